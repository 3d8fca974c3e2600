/*
 * Builds a train from atlas pictures sized by the stage width, and turns its wheels. SeriesTrain
 * sets its geometry before it makes the locomotive and cars, because their constructors read it,
 * and the screen's atlas, through their reference to the train. After that, update() has them add
 * the screen's current rotation to their wheels, and showCars() sets how much of the train is
 * seen.
 */
#include "Objects/series/SeriesTrain.h"

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/AtlasPicture.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextureAtlas.h"
#include "states/Seires.h"

namespace {
constexpr double kDegree = 3.14159265358979323846 / 180;

std::shared_ptr<engine::Image> piece(const engine::TextureAtlas* atlas, const char* name, double w, double h) {
  auto image = std::make_shared<engine::Image>(atlasPicture(atlas, name, "series"));
  image->resize(w, h);
  image->setTouchable(false);
  return image;
}

// A wheel turns about its centre, which stands at (cx, cy).
std::shared_ptr<engine::Image> wheel(const engine::TextureAtlas* atlas, const char* name, double d, double cx,
                                     double cy) {
  auto image = piece(atlas, name, d, d);
  image->setPivotX(d / 2);
  image->setPivotY(d / 2);
  image->setPosition(cx, cy);
  return image;
}

std::shared_ptr<engine::Image> rod(const engine::TextureAtlas* atlas, const char* name, double x1, double x2, double cy,
                                   double h) {
  auto image = piece(atlas, name, x2 - x1, h);
  // x1 and x2 are wheel centres and cy is the rod's middle line, hence the half height taken off.
  image->setPosition(x1, cy - h / 2);
  return image;
}
}  // namespace

// Every size and height comes from W; H only gives the coupling bar its thickness. A W of 1000
// gives Lw 150, Lh 102.72, Cw 112.5 and groundY about 490.6.
SeriesGeometry::SeriesGeometry(double stageW, double stageH) : W(stageW), H(stageH) {
  G = 0.5058 * W;
  groundY = 0.97 * G;
  Lw = 0.15 * W;
  Lh = 0.6848 * Lw;
  Cw = 0.75 * Lw;
  Ch = 0.6526 * Cw;
  carTop = groundY - 0.9 * Ch;
}

SeriesTrainLocumotive::SeriesTrainLocumotive(SeriesTrain& train) : train(train) {
  const auto& g = train.geometry;
  const auto* atlas = train.screen.ta.get();
  setTouchable(false);
  addChild(piece(atlas, "locomotive", g.Lw, g.Lh));
  const double small = 0.114 * g.Lw, big = 0.187 * g.Lw;
  const double smallY = g.Lh - small / 2, bigY = g.Lh - big / 2;
  const double xs[4] = {0.13 * g.Lw, 0.31 * g.Lw, 0.56 * g.Lw, 0.82 * g.Lw};
  for (int i = 0; i < 4; ++i) {
    auto w = wheel(atlas, "frontWheelLocomotive", i < 2 ? small : big, xs[i], i < 2 ? smallY : bigY);
    addChild(w);
    wheels.push_back(w);
  }
  addChild(rod(atlas, "frontWheelLocomotiveCOnnector", xs[0], xs[1], smallY, 0.025 * g.Lw));
  addChild(rod(atlas, "bigtWheelLocomotiveConnector", xs[2], xs[3], bigY, 0.03 * g.Lw));
}

void SeriesTrainLocumotive::update() {
  // The step is in degrees and adds up from call to call: 90 adds about 1.571 radians to each
  // wheel, small or big.
  for (auto& w : wheels) w->setRotation(w->rotation() + train.screen.rotationDeg * kDegree);
}

seriesCar::seriesCar(SeriesTrain& train) : train(train) {
  const auto& g = train.geometry;
  const auto* atlas = train.screen.ta.get();
  setTouchable(false);
  addChild(piece(atlas, "car", g.Cw, g.Ch));
  const double d = 0.284 * g.Cw, cy = 0.78 * g.Ch;
  wheels[0] = wheel(atlas, "carWheel", d, 0.27 * g.Cw, cy);
  wheels[1] = wheel(atlas, "carWheel", d, 0.71 * g.Cw, cy);
  addChild(wheels[0]);
  addChild(wheels[1]);
  addChild(rod(atlas, "frontWheelLocomotiveCOnnector", 0.27 * g.Cw, 0.71 * g.Cw, cy, 0.05 * g.Cw));
  // Blank until a series fills it: the shared atlas's placeholder (the series atlas has none).
  pattern = std::make_shared<engine::Image>(General::emptyTexture());
  pattern->resize(g.Cw, g.Cw);
  pattern->setTouchable(false);
  // The centre pivot lets the picture turn in place without shifting off the car.
  pattern->setPivotX(g.Cw / 2);
  pattern->setPivotY(g.Cw / 2);
  // Directly above the body, in the car's own coordinates.
  pattern->setPosition(g.Cw / 2, -g.Cw / 2);
  addChild(pattern);
}

void seriesCar::update() {
  for (auto& w : wheels) w->setRotation(w->rotation() + train.screen.rotationDeg * kDegree);
}

SeriesTrain::SeriesTrain(Seires& screen) : screen(screen), geometry(screen.layoutW, screen.game.stageH) {
  setTouchable(false);
  locomotive = std::make_shared<SeriesTrainLocumotive>(*this);
  locomotive->setY(geometry.groundY - geometry.Lh);
  addChild(locomotive);
  carConnector = std::make_shared<engine::Quad>(1, 0.01 * geometry.H, 0x000000);
  carConnector->setTouchable(false);
  carConnector->setPosition(geometry.Lw, geometry.groundY - geometry.Lh + 0.805 * geometry.Lh);
  // Index 0 puts the bar behind the locomotive and cars; its width of 1 lasts until showCars()
  // sets the length.
  addChildAt(carConnector, 0);
  for (int i = 0; i < kCars; ++i) {
    auto car = std::make_shared<seriesCar>(*this);
    car->setPosition(geometry.carX(i), geometry.carTop);
    addChild(car);
    seriesCarS.push_back(car);
  }
}

void SeriesTrain::update() {
  locomotive->update();
  for (auto& car : seriesCarS) car->update();
}

void SeriesTrain::showCars(int n) {
  for (int i = 0; i < kCars; ++i) {
    auto& car = *seriesCarS[static_cast<std::size_t>(i)];
    car.setVisible(i < n);
    car.pattern->setRotation(0);
    // Set on every car, so a picture hidden by an earlier call comes back.
    car.pattern->setVisible(i != n - 1);
  }
  // The bar runs from the locomotive's right edge to the middle of car n: with W 1000 and n 3 it
  // is 3 * 132.5 - 56.25 = 341.25 long and ends at 491.25, where the third car spans 435 to 547.5.
  carConnector->resize(n * (geometry.Cw + 0.02 * geometry.W) - 0.5 * geometry.Cw, 0.01 * geometry.H);
}
