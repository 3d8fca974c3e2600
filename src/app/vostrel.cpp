#include "vostrel.h"

#include "MainP/Game.h"
#include "MainP/General.h"
#include "Objects/Dialogs.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "engine/Stage.h"

vostrel::vostrel(Runtime& runtime) : runtime_(runtime) {
  // A soft sky under every screen; screens draw their own backgrounds over it.
  runtime_.engine->setBackgroundColor(0xEAF7F9);
  game_ = std::make_shared<Game>(runtime);
  runtime_.engine->stage()->addChild(game_);
}

vostrel::~vostrel() {
  if (game_) game_->removeFromParent();
  game_.reset();
  General::reset();
}

void vostrel::resize(int width, int height) {
  runtime_.engine->resize(width, height);
  if (game_) game_->dialogs().relayout();
}
