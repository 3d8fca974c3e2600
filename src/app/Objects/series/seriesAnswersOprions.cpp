/*
 * Makes the three answer tiles once and reuses them: reset() clears names and turns, and comeOut()
 * places and animates the tiles. A back must be given its answer's name after reset(), because a
 * tap reports the name the back holds at that moment.
 */
#include "Objects/series/seriesAnswersOprions.h"

#include "Objects/AtlasPicture.h"
#include "Objects/series/SeriesTrain.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/TextureAtlas.h"
#include "engine/Tween.h"
#include "states/Seires.h"

seriesAnswersOprions::seriesAnswersOprions(Seires& screen) : screen(screen) {
  const double side = screen.train->geometry.Cw;
  auto back = atlasPicture(screen.ta.get(), "backOptions", "series");
  for (std::size_t i = 0; i < 3; ++i) {
    auto button = std::make_shared<engine::Button>(back);
    button->setWidth(side);
    button->setHeight(side);
    button->setScaleWhenDown(1);
    button->addEventListener(engine::EventType::Triggered, screen.bound([this, i](engine::Event&) {
      this->screen.checkTheAnswer(optionsBack[i]->name());
    }));
    addChild(button);
    optionsBack[i] = button;
  }
  // A second loop, so that the pictures are all added after the backs and lie in front; being
  // untouchable, they let taps through.
  for (std::size_t i = 0; i < 3; ++i) {
    auto picture = std::make_shared<engine::Image>(engine::Texture::empty(4, 4));
    picture->resize(side, side);
    picture->setPivotX(side / 2);
    picture->setPivotY(side / 2);
    picture->setTouchable(false);
    addChild(picture);
    options[i] = picture;
  }
  setVisible(false);
}

void seriesAnswersOprions::reset() {
  for (std::size_t i = 0; i < 3; ++i) {
    optionsBack[i]->setName("99");
    optionsBack[i]->setVisible(true);
    options[i]->setName("99");
    options[i]->setRotation(0);
    options[i]->setVisible(true);
  }
}

void seriesAnswersOprions::comeOut(int n, bool hideFirst) {
  const auto& g = screen.train->geometry;
  const double side = g.Cw;
  // The column's left edge is a tenth of a car to the right of car n's, at carX(n - 1) + 0.1 * Cw.
  const double centreX = g.Lw + n * (g.Cw + 0.02 * g.W) - 0.9 * g.Cw + side / 2;
  auto& clock = engine::Engine::current()->clock();
  setVisible(true);
  for (std::size_t i = 0; i < 3; ++i) {
    // The centres end 0.73, 1.83 and 2.93 sides above the car's top, leaving a tenth of a side
    // between tiles.
    const double centreY = g.carTop - (0.73 + 1.1 * static_cast<double>(i)) * side;
    optionsBack[i]->setVisible(!(hideFirst && i == 0));
    options[i]->setVisible(!(hideFirst && i == 0));
    optionsBack[i]->setPosition(centreX - side / 2, g.carTop - 0.53 * side - side / 2);
    options[i]->setPosition(centreX, g.carTop - 0.93 * side);
    // A tween left from an earlier call would keep pulling the tile toward its old place.
    clock.removeTweens(optionsBack[i]);
    clock.removeTweens(options[i]);
    clock.tween(optionsBack[i], 1.0, "easeOutBounce")->moveTo(centreX - side / 2, centreY - side / 2);
    clock.tween(options[i], 1.0, "easeOutBounce")->moveTo(centreX, centreY);
  }
}
