#include "interfaces/Screen.h"

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Image.h"

void Screen::whenAdded(std::function<void()> fn) {
  addEventListener(engine::EventType::AddedToStage, life.bind([this, fn = std::move(fn)](engine::Event&) mutable {
    // Out of the listener first: removing it may release this closure.
    auto run = std::move(fn);
    removeEventListeners(engine::EventType::AddedToStage);
    run();
  }));
}

void Screen::later(std::function<void()> fn) { game.runtime().mainQueue.post(life.bind(std::move(fn))); }

void Screen::after(double ms, std::function<void()> fn) { game.runtime().timers.after(ms, life.bind(std::move(fn))); }

std::vector<std::shared_ptr<engine::Image>> Screen::tileBackground(const std::shared_ptr<engine::Texture>& picture) {
  const double W = game.stageW, H = game.stageH;
  std::vector<std::shared_ptr<engine::Image>> tiles;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) {
      auto tile = std::make_shared<engine::Image>(picture);
      tile->setTouchable(false);
      tile->setWidth(0.25 * W);
      tile->setHeight(0.25 * H);
      tile->setPosition(c * 0.25 * W, r * 0.25 * H);
      addChild(tile);
      tiles.push_back(tile);
    }
  return tiles;
}
