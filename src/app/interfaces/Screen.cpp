#include "interfaces/Screen.h"

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Event.h"

void Screen::later(std::function<void()> fn) { game.runtime().mainQueue.post(life.bind(std::move(fn))); }

void Screen::after(double ms, std::function<void()> fn) { game.runtime().timers.after(ms, life.bind(std::move(fn))); }

void Screen::setUpWhenAdded(std::function<void()> fn) {
  addEventListener(engine::EventType::AddedToStage, life.bind([this, fn = std::move(fn)](engine::Event&) {
    removeEventListeners(engine::EventType::AddedToStage);
    fn();
  }));
}
