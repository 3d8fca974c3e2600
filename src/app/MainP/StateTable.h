#pragma once
#include <functional>
#include <memory>

class Game;
class Screen;

// The screen class of every state id, and each screen's resume method after a full-screen
// advert. A game arrives by adding its rows here.
namespace states {

using Factory = std::function<std::shared_ptr<Screen>(Game&)>;

// The factory of a state id, or an empty function when the screen is not built yet.
Factory factoryFor(int state);

// Puts a screen class under a state id (the built-in table, and tests' own screens).
void registerScreen(int state, Factory factory);

// Whether the screen that records `screenId` waits for a closing advert to go on.
bool resumesAfterInter(int screenId);

}  // namespace states
