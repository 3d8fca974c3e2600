#include "interfaces/Screen.h"

#include "MainP/Game.h"
#include "Runtime.h"
#include "managers/PlayGenericSound.h"

void Screen::later(std::function<void()> fn) { game.runtime().mainQueue.post(life.bind(std::move(fn))); }

void Screen::after(double ms, std::function<void()> fn) { game.runtime().timers.after(ms, life.bind(std::move(fn))); }

void Screen::levelBreak(std::function<void()> resume) {
  game.playSound->PlaySoundNowWithFuncBack("endLevel", life.bind([this, resume = std::move(resume)] {
    later([this, resume] {
      if (game.interIsReady()) game.showTheInter();
      else resume();
    });
  }));
}
