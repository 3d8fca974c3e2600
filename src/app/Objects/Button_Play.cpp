/*
 * Ties one engine button to the quiz's answer check. showOption stores the option's name on the
 * sprite, and a tap compares that name with play.rightTexture. A right tap closes the answers
 * before it tells Play, so a further tap does not count twice; a wrong one leaves them open.
 */
#include "Objects/Button_Play.h"

#include "MainP/Game.h"
#include "MainP/General.h"
#include "engine/Button.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "states/Play.h"

Button_Play::Button_Play(Play& play, int width, int height) : play(play) {
  auto empty = General::ta ? General::ta->getTexture("emtyTexture") : nullptr;
  if (!empty) empty = engine::Texture::empty(1, 1);
  buttonplay = std::make_shared<engine::Button>(empty);
  buttonplay->setWidth(width);
  buttonplay->setHeight(height);
  buttonplay->addEventListener(engine::EventType::Triggered, [this](engine::Event&) { checkIfRight(); });
  addChild(buttonplay);
}

void Button_Play::showOption(const std::string& option, std::shared_ptr<engine::Texture> picture) {
  setName(option);
  if (picture) buttonplay->setUpState(std::move(picture));
}

void Button_Play::checkIfRight() {
  PlayGenericSound& sound = *play.game.playSound;
  // Only the spoken prompt may be cut short; praise and the end clip play to their end.
  if (play.promptPlaying() && sound.callbackBusy() && sound.positionFB() > Play::kPromptGateMs) {
    // Opening the answers here lets the same tap that cuts the prompt be judged below.
    play.allowClick = true;
    sound.killSoundFB();
  }
  if (!play.allowClick) return;
  if (name() == play.rightTexture) {
    play.allowClick = false;
    play.ChooseRightButton();
  } else {
    sound.PlaySoundNow("Tryagain");
  }
}
