/*
 * Shows a parents' page with a background, a title and a hanging share button. The constructor
 * starts a chain of two loads: the background picture first and, once it is in place, the atlas
 * from which the rest is built. Until that second load ends, only the background can be on screen.
 */
#include "states/ScreeParents.h"

#include <algorithm>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"

ScreeParents::ScreeParents(Game& game) : Screen(game) {
  game.whichScreenMI = Game::SCREENPARENTS;
  game.utils->loadImage("GeneralAssets/ParentsScreen/backGround.png",
                        life.bind([this](std::shared_ptr<engine::Texture> texture) {
                          backImg = std::make_shared<engine::Image>(std::move(texture));
                          // Inside the lambda a plain game would name the constructor's parameter,
                          // which is not captured; this-> reaches the member.
                          backImg->resize(this->game.stageW, this->game.stageH);
                          backImg->setTouchable(false);
                          // The picture fills the whole stage and lies at the bottom, so there is
                          // nothing beneath it to blend with.
                          backImg->setBlendMode(engine::BlendMode::None);
                          addChildAt(backImg, 0);
                          this->game.utils->loadAtlas(
                              "GeneralAssets/ParentsScreen/", "parents",
                              life.bind([this](std::shared_ptr<engine::TextureAtlas> a) { atlasArrived(std::move(a)); }));
                        }));
}

void ScreeParents::atlasArrived(std::shared_ptr<engine::TextureAtlas> atlas) {
  ta = std::move(atlas);
  const double W = game.stageW, H = game.stageH;

  title = std::make_shared<engine::Image>(ta->getTexture("title"));
  // Sizes are measured against a width of 2048: on a stage 1024 wide the title is 160.5 wide and
  // starts at 853.
  const double titleW = 321.0 / 2048 * W;
  title->resize(titleW, 0.27725 * titleW);
  title->setPosition(1706.0 / 2048 * W, 0.01 * H);
  title->setTouchable(false);
  addChild(title);

  const double w = std::min(378.0 / 2048 * W, 0.8 * W), h = 0.455026 * 378.0 / 2048 * W;
  const double top = 0.10677 * H;
  // The button hangs on a string that runs from the top of the screen into its top edge.
  string = std::make_shared<engine::Quad>(0.00195 * W, top + 0.17 * h, 0x62766C);
  string->setPosition(0.29 * W + 0.414 * w, 0);
  string->setTouchable(false);
  addChild(string);

  // Added after the string, so the button covers the string's lower end.
  shareButton = std::make_shared<engine::Button>(ta->getTexture("ButtonShare"));
  shareButton->setWidth(w);
  shareButton->setHeight(h);
  shareButton->setPosition(0.29 * W, top);
  shareButton->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) {
    game.GAEvent("perents", "shareButton");
    game.shareUsFromButton();
  }));
  addChild(shareButton);
}

// Life ends before the pictures are released. The title and background are still on display when
// their pointers are reset, and the final removeChildren takes them off.
void ScreeParents::destroy() {
  endLife();
  if (shareButton) shareButton->removeFromParent();
  if (string) string->removeFromParent();
  shareButton.reset();
  string.reset();
  backImg.reset();
  title.reset();
  ta.reset();
  removeChildren();
}
