/*
 * Hides a small tappable figure at a random spot of a scene and moves to the next scene when it is
 * tapped. The figure's texture must arrive first, because both the example beside the scene and
 * the hidden button are made from it; only then is a background asked for. Each background's
 * arrival places the figure anew and opens it to taps, and a tap closes it again and loads the
 * following scene. After three finds a level break comes between the tap and the next load.
 */
#include "states/FindMe.h"

#include <cmath>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Texture.h"
#include "managers/PlayGenericSound.h"
#include "platform/Random.h"

// The first index is whichBack, so the rows must keep the order of the back0 to back2 pictures.
// Each pair is x, then y, as a share of the scene's shown size.
const std::array<std::array<FindMe::Spot, 19>, 3>& FindMe::posibbleLocations() {
  // The same spots as the scenes' manifest, where each scene has a bush to hide in.
  static const std::array<std::array<Spot, 19>, 3> table = {{
      {{{0.048, 0.345714286}, {0.500665, 0.73342}, {0.912865, 0.314597}, {0.730141, 0.650418}, {0.6317, 0.169231},
        {0.711611, 0.284431}, {0.481507, 0.337122}, {0.805548, 0.845607}, {0.387495, 0.888742}, {0.068461, 0.738213},
        {0.832798, 0.202242}, {0.610447, 0.330452}, {0.455653, 0.887024}, {0.143111, 0.737885}, {0.362339, 0.707244},
        {0.533408, 0.855488}, {0.261168, 0.71704}, {0.191183, 0.569156}, {0.532214, 0.528319}}},
      {{{0.883333333, 0.234741784}, {0.729543, 0.735217}, {0.624328, 0.206027}, {0.279041, 0.734313},
        {0.795002, 0.212524}, {0.696662, 0.355681}, {0.925533, 0.475911}, {0.53988, 0.859191}, {0.168789, 0.565289},
        {0.865394, 0.837977}, {0.446598, 0.331314}, {0.068721, 0.702888}, {0.506835, 0.347468}, {0.014539, 0.860427},
        {0.561217, 0.485114}, {0.719637, 0.206971}, {0.804473, 0.464861}, {0.214644, 0.263371}, {0.873254, 0.104031}}},
      {{{0.260666667, 0.239396795}, {0.564663, 0.496113}, {0.22422, 0.430454}, {0.30619, 0.404484},
        {0.277132, 0.869432}, {0.87222, 0.561327}, {0.816246, 0.735715}, {0.914887, 0.299971}, {0.638319, 0.80256},
        {0.382397, 0.802619}, {0.07446, 0.145745}, {0.939484, 0.868642}, {0.710761, 0.834586}, {0.471478, 0.868433},
        {0.02806, 0.658439}, {0.655236, 0.176781}, {0.779593, 0.379592}, {0.865673, 0.88258}, {0.159804, 0.257789}}},
  }};
  return table;
}

FindMe::FindMe(Game& game) : Screen(game) {
  whenAdded([this] { setUp(); });
}

void FindMe::setUp() {
  game.whichScreenMI = Game::FINDME;
  game.utils->loadImage("GeneralAssets/findMe/findMe.png", life.bind([this](std::shared_ptr<engine::Texture> t) {
    figureArrived(std::move(t));
  }));
}

void FindMe::figureArrived(std::shared_ptr<engine::Texture> texture) {
  figureTexture = std::move(texture);
  const double W = game.stageW;
  findMeExample = std::make_shared<engine::Button>(figureTexture);
  findMeExample->setWidth(0.05 * W);
  findMeExample->setHeight(0.05 * kRatio * W);
  findMeExample->setPosition(0.01 * W, 0);
  findMeExample->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) {
    game.playSound->PlaySoundNow("findMe");
  }));
  addChild(findMeExample);
  game.playSound->PlaySoundNow("findMe");
  loadBack();
}

void FindMe::loadBack() {
  game.utils->loadImage("GeneralAssets/findMe/back" + std::to_string(whichBack) + ".png",
                        life.bind([this](std::shared_ptr<engine::Texture> t) { backArrived(std::move(t)); }));
}

void FindMe::backArrived(std::shared_ptr<engine::Texture> texture) {
  const double W = game.stageW, H = game.stageH;
  // Scene 0 coming round again means a full pass is done, so the repeat prompt plays; firstTime
  // keeps it silent on the opening scene.
  if (!firstTime && whichBack == 0) game.playSound->PlaySoundNow("findMeAgain");
  firstTime = false;
  backTexture = std::move(texture);
  const auto size = game.utils->calcProportion(0.9 * W, 0.88 * H, 1.42045);
  // The scene image and the hidden button are made once. Later scenes swap the texture, so the tap
  // listener is not added twice.
  if (!back) {
    back = std::make_shared<engine::Image>(backTexture);
    back->setTouchable(false);
    addChild(back);
    findMe = std::make_shared<engine::Button>(figureTexture);
    findMe->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { found(); }));
  } else {
    back->setTexture(backTexture);
  }
  back->resize(size[0], size[1]);
  back->setPosition((W - size[0]) / 2, 0.01 * H);
  // Centres the example in the margin left of the scene. With W = 1000 and a scene 900 wide, the
  // margin is 50, as wide as the example, which then stands at x = 0.
  findMeExample->setPosition((back->x() - 0.05 * W) / 2, 0.01 * H + (size[1] - findMeExample->height()) / 2);

  const double w = 0.02933 * size[0];
  findMe->setWidth(w);
  findMe->setHeight(kRatio * w);
  // A draw of 0.5 gives floor(9.5) = 9. The remainder keeps the index within 0 to 18 even if the
  // draw were 1.
  spot = static_cast<int>(std::floor(platform::Random::shared().next() * 19)) % 19;
  const Spot& s = posibbleLocations()[static_cast<std::size_t>(whichBack)][static_cast<std::size_t>(spot)];
  findMe->setPosition(back->x() + s[0] * size[0], back->y() + s[1] * size[1]);
  // Added again for each scene to stand above the background; taps open only after the figure has
  // its new place.
  addChild(findMe);
  findMe->setTouchable(true);
}

void FindMe::found() {
  // The button's own touchable flag is the guard against counting one find twice while the next
  // scene loads.
  if (!findMe->touchable()) return;
  findMe->setTouchable(false);
  // On the third find whichBack is left alone here, since comeBackFromInter advances it after the
  // break; advancing it in both places would skip a scene.
  if (++howManySuccess == 3) {
    howManySuccess = 0;
    levelBreak([this] { comeBackFromInter(); }, true);
    return;
  }
  game.playSound->commentGood();
  whichBack = (whichBack + 1) % 3;
  loadBack();
}

void FindMe::comeBackFromInter() {
  whichBack = (whichBack + 1) % 3;
  loadBack();
}

void FindMe::destroy() {
  endLife();
  figureTexture.reset();
  backTexture.reset();
  removeChildren();
  back.reset();
  findMe.reset();
  findMeExample.reset();
}
