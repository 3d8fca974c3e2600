#include "interfaces/Screen.h"

#include "MainP/Game.h"
#include "Runtime.h"
#include "engine/Event.h"
#include "managers/PlayGenericSound.h"

void Screen::later(std::function<void()> fn) { game.runtime().mainQueue.post(life.bind(std::move(fn))); }

void Screen::after(double ms, std::function<void()> fn) { game.runtime().timers.after(ms, life.bind(std::move(fn))); }

void Screen::whenAdded(std::function<void()> fn) {
  addEventListener(engine::EventType::AddedToStage, life.bind([this, fn = std::move(fn)](engine::Event&) mutable {
    // Out of the listener first: removing it may release this closure.
    auto run = std::move(fn);
    removeEventListeners(engine::EventType::AddedToStage);
    run();
  }));
}

void Screen::levelBreak(std::function<void()> next, bool waitForAdvert) {
  // changeState may run this step while the screen leaves: it may still ask for the advert, but
  // what comes next goes through later(), which a leaving screen never runs.
  game.playSound->PlaySoundNowWithFuncBack("endLevel", life.bind([this, next = std::move(next), waitForAdvert] {
    const bool advert = game.interIsReady();
    if (advert) game.showTheInter();
    if (!advert || !waitForAdvert) later(next);
  }));
}
