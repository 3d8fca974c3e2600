/*
 * Builds its screen in a chain: setUp() loads the background, its arrival loads the atlas, and the
 * atlas brings the instructions and nine numbered buttons. A tap goes to LoadTheImage(), which
 * reads the picture's address from the settings and starts a download. While that runs, update()
 * dims the grid through hideButtons and interval. Both outcomes, setTheImage() and
 * downloadFailed(), clear hideButtons and bring the grid back to full opacity.
 */
#include "states/Stereogram.h"

#include <algorithm>

#include "MainP/Game.h"
#include "Objects/AtlasPicture.h"
#include "Objects/BackgroundTiles.h"
#include "Objects/Layout.h"
#include "Objects/Utils.h"
#include "Runtime.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

Stereogram::Stereogram(Game& game) : Screen(game) {
  whenAdded([this] { setUp(); });
}

void Stereogram::setUp() {
  game.whichScreenMI = Game::STEREOGRAM;
  game.utils->loadImage("GeneralAssets/Background.png", life.bind([this](std::shared_ptr<engine::Texture> texture) {
    backgroundArrived(std::move(texture));
  }));
}

void Stereogram::backgroundArrived(std::shared_ptr<engine::Texture> texture) {
  backs = addBackgroundTiles(*this, texture, game.stageW, game.stageH);
  game.utils->loadAtlas("GeneralAssets/stereogram/", "atlas",
                        life.bind([this](std::shared_ptr<engine::TextureAtlas> atlas) { atlasArrived(std::move(atlas)); }));
}

void Stereogram::atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  const double W = game.stageW, H = game.stageH;
  ta = std::move(atlas);
  Utils& utils = *game.utils;

  lab = std::make_shared<engine::Image>(atlasPicture(*ta, "instructions"));
  lab->setTouchable(false);
  const auto labSize = utils.calcProportion(0.28 * W, 0.9 * H, 0.7731958762886598);
  lab->setWidth(labSize[0]);
  lab->setHeight(labSize[1]);
  lab->setX(0.02 * W);
  addChild(lab);

  const auto size = utils.calcProportion(0.23 * W, 0.27 * H, 1.3191489);
  double bw = size[0], bh = size[1];
  double gx = 0.01 * W;
  // The first term is 0.095 H, so rows and columns share the gap of 0.01 W unless the stage is
  // more than 9.5 times as wide as it is high.
  double gy = std::min((H - 3 * 0.27 * H) / 2, gx);
  // Centres the grid in the room to the right of the instructions; on a narrow stage that half
  // remainder can be negative, which the fit below deals with.
  double left = lab->x() + lab->width() + (W - (3 * bw + 2 * gx + lab->width() + lab->x())) / 2;
  double gridH = 3 * bh + 2 * gy;
  double top = (0.9 * H - gridH) / 2;
  lab->setY(top + (gridH - lab->height()) / 2);
  // On narrow stages the grid fits between the instructions and the stage's edge.
  const double labRight = lab->x() + lab->width();
  const layout::Box grid{left, top, 3 * bw + 2 * gx, gridH};
  const layout::Fit fit = layout::fitBox(grid, {labRight, 0, W - labRight, 0.9 * H});
  if (fit.scale < 1 || fit.dx != 0) {
    const layout::Box fitted = fit.apply(grid);
    left = fitted.x;
    top = fitted.y;
    bw *= fit.scale;
    bh *= fit.scale;
    gx *= fit.scale;
    gy *= fit.scale;
    gridH *= fit.scale;
  }

  for (int n = 1; n <= 9; ++n) {
    const std::string name = std::to_string(n);
    auto button = std::make_shared<engine::Button>(atlasPicture(*ta, "but" + name));
    button->setName(name);
    button->setWidth(bw);
    button->setHeight(bh);
    // Button 6 gives row 5 / 3 = 1 and column 5 % 3 = 2: the right end of the middle row.
    const int row = (n - 1) / 3, column = (n - 1) % 3;
    button->setPosition(left + column * (bw + gx), top + row * (bh + gy));
    button->addEventListener(engine::EventType::Triggered,
                             life.bind([this, name](engine::Event&) { LoadTheImage(name); }));
    addChild(button);
    buttons.push_back(button);
  }
}

void Stereogram::LoadTheImage(const std::string& number) {
  game.GAEvent("stereogram", number);
  game.utils->loadImageByUrl(
      game.runtime().settings.get("stereogram." + number),
      life.bind([this](std::shared_ptr<engine::Texture> texture) { setTheImage(std::move(texture)); }),
      life.bind([this] { downloadFailed(); }));
  // Starts the fade at full opacity; at kFadeStep a frame it lasts about 200 updates, and another
  // tap starts it over.
  hideButtons = true;
  interval = 1;
}

// Nothing came: the grid stops fading and stands ready for another tap.
void Stereogram::downloadFailed() {
  hideButtons = false;
  showButtons();
}

void Stereogram::update() {
  if (!hideButtons || interval <= 0) return;
  setGridAlpha(interval);
  interval -= kFadeStep;
}

void Stereogram::setTheImage(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  // The image is made once, after the buttons, so it lies above them. Hiding it keeps the object,
  // and that is why a later picture has to make it visible again as well as swap the texture.
  if (!stereoImage) {
    stereoImage = std::make_shared<engine::Image>(texture);
    addChild(stereoImage);
  } else {
    stereoImage->setTexture(texture);
    stereoImage->setVisible(true);
  }
  // One picture is held at a time: the previous one goes as its successor takes its place.
  imgTxture = std::move(texture);
  stereoImage->resize(W, H);
  hideButtons = false;
  showButtons();
}

void Stereogram::setGridAlpha(double alpha) {
  for (auto& button : buttons) button->setAlpha(alpha);
  if (lab) lab->setAlpha(alpha);
}

void Stereogram::showButtons() { setGridAlpha(1); }

bool Stereogram::stereoImageVisible() const { return stereoImage && stereoImage->visible(); }

void Stereogram::hideStereoImage() {
  if (stereoImage) stereoImage->setVisible(false);
}

// Life ends before the members are released, because the bound callbacks work on those members.
void Stereogram::destroy() {
  endLife();
  imgTxture.reset();
  ta.reset();
  removeChildren();
  stereoImage.reset();
  lab.reset();
  buttons.clear();
  backs.clear();
}
