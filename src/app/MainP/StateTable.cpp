/*
 * Maps state ids to functions that build their screens, in one table made on first use. factoryFor
 * reads the table, registerScreen adds to it or overrides it, and the caller runs the factory it
 * gets with the Game to make a screen. resumesAfterInter keeps a separate list of ids, so a new
 * row in the table does not change its answer.
 */
#include "MainP/StateTable.h"

#include <map>

#include "MainP/Game.h"
#include "interfaces/Screen.h"
#include "states/A2048.h"
#include "states/AirHocky.h"
#include "states/Animals.h"
#include "states/AnimalsSlide.h"
#include "states/Changer.h"
#include "states/Classic.h"
#include "states/ColorBlind.h"
#include "states/ColorsParticles.h"
#include "states/ComplicatedPuzzle.h"
#include "states/Connect4.h"
#include "states/ConnectTheDots.h"
#include "states/Count.h"
#include "states/Emotions.h"
#include "states/FindImageNoCopy.h"
#include "states/FindMe.h"
#include "states/FindTheSame.h"
#include "states/FixImage.h"
#include "states/FlyingLetters.h"
#include "states/GettingReadyInMorning.h"
#include "states/Hanoi.h"
#include "states/LogicStory.h"
#include "states/Lotto.h"
#include "states/Ludo.h"
#include "states/Matching.h"
#include "states/Matrix.h"
#include "states/Monsters.h"
#include "states/Paint.h"
#include "states/PegSolitare.h"
#include "states/Play.h"
#include "states/PlayLetters.h"
#include "states/Relax.h"
#include "states/ScreeParents.h"
#include "states/Seires.h"
#include "states/Shadow.h"
#include "states/Shapes.h"
#include "states/SlidePuzzle.h"
#include "states/SnakesNLeaders.h"
#include "states/Sort.h"
#include "states/Stereogram.h"
#include "states/StickersBook.h"
#include "states/TicTacToe.h"
#include "states/Words.h"
#include "states/findObjects.h"

namespace states {
namespace {

// The factory captures nothing but knows its type T, so no screen exists until it is called, and
// each call makes a new one.
template <class T>
Factory make() {
  return [](Game& game) { return std::make_shared<T>(game); };
}

std::map<int, Factory>& factories() {
  // A function-local static is built on the first call, so registerScreen also works from another
  // file's static initialiser. Ids 9 and 43 have no row here.
  static std::map<int, Factory> table = {
      {1, make<Play>()},
      {2, make<PlayLetters>()},
      {3, make<Count>()},
      {4, make<Words>()},
      {5, make<FlyingLetters>()},
      {6, make<FixImage>()},
      {7, make<LogicStory>()},
      {8, make<Shapes>()},
      {10, make<Matrix>()},
      {11, make<ScreeParents>()},
      {12, make<ConnectTheDots>()},
      {13, make<ColorsParticles>()},
      {14, make<Seires>()},
      {15, make<ComplicatedPuzzle>()},
      {16, make<Sort>()},
      {17, make<FindMe>()},
      {18, make<SlidePuzzle>()},
      {19, make<A2048>()},
      {20, make<PegSolitare>()},
      {21, make<Hanoi>()},
      {22, make<Relax>()},
      {23, make<ColorBlind>()},
      {24, make<FindImageNoCopy>()},
      {25, make<Stereogram>()},
      {26, make<FindTheSame>()},
      {27, make<Emotions>()},
      {28, make<SnakesNLeaders>()},
      {29, make<GettingReadyInMorning>()},
      {30, make<TicTacToe>()},
      {31, make<Monsters>()},
      {32, make<Classic>()},
      {33, make<Paint>()},
      {34, make<StickersBook>()},
      {35, make<Changer>()},
      {36, make<AirHocky>()},
      {37, make<Animals>()},
      {38, make<Connect4>()},
      {39, make<AnimalsSlide>()},
      {40, make<Lotto>()},
      {41, make<Matching>()},
      {42, make<Shadow>()},
      {44, make<findObjects>()},
      {45, make<Ludo>()},
  };
  return table;
}

}  // namespace

// An id that already has a row gets the new factory in its place.
void registerScreen(int state, Factory factory) { factories()[state] = std::move(factory); }

// Looks up with find, since operator[] would insert an empty factory for an unknown id. Test the
// copy returned before calling it: for id 9 the built-in table gives an empty one, and calling
// that throws std::bad_function_call.
Factory factoryFor(int state) {
  auto it = factories().find(state);
  return it == factories().end() ? Factory{} : it->second;
}

bool resumesAfterInter(int screenId) {
  switch (screenId) {
    // These ids need no factory: 43 answers true without a built-in row, while 2 and 5 have rows
    // and answer false.
    case 1: case 3: case 4: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 23: case 24:
    case 26: case 27: case 28: case 30: case 31: case 32: case 35: case 36: case 37: case 38: case 40: case 41:
    case 42: case 43: case 44: case 45:
      return true;
    default:
      return false;
  }
}

}  // namespace states
