#include "interfaces/Screen.h"

#include "MainP/Game.h"
#include "Runtime.h"

void Screen::later(std::function<void()> fn) { game.runtime().mainQueue.post(life.bind(std::move(fn))); }

void Screen::after(double ms, std::function<void()> fn) { game.runtime().timers.after(ms, life.bind(std::move(fn))); }
