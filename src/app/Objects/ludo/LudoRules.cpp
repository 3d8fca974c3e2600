/*
 * Works out Ludo moves from a list of pawns without changing it or keeping any state. A pawn's
 * place is one code: 0-51 on the shared track, from 100 in the colour's last march, from 200 in
 * the base, and kFinished when done. For a turn, possibleForMoving gives the candidates,
 * automaticMove may pick one, calculatePawnToDestination gives its path, and capturedBy tells whom
 * it hits. Pawns are named by their index in the list, so its order must stay the same between
 * these calls.
 */
#include "Objects/ludo/LudoRules.h"

#include <algorithm>

#include "Objects/ludo/LudoGrid.h"

namespace ludo {

namespace {
// In the order of kColourNames: blue owns slots 212-215, red 200-203, green 204-207 and yellow
// 208-211.
constexpr int kFirstSlot[4] = {212, 200, 204, 208};
std::size_t at(int i) { return static_cast<std::size_t>(i); }
}  // namespace

Pawn setPawnObject(const std::string& whichColor, int locationCode, const std::string& humanOrComputer) {
  // The starting code is stored twice: locationCode changes in play, while baseLocationCode
  // remembers the slot a captured pawn returns to.
  return Pawn{whichColor, locationCode, humanOrComputer, locationCode};
}

int colourIndex(const std::string& colour) {
  for (int i = 0; i < 4; ++i)
    if (colour == ludogrid::kColourNames[at(i)]) return i;
  return -1;
}

// An unknown colour gives index -1, which max turns into 0, so these three lookups answer with
// blue's values.
int startSquare(const std::string& colour) { return ludogrid::kStartSquare[at(std::max(0, colourIndex(colour)))]; }
int entrySquare(const std::string& colour) { return ludogrid::kEntrySquare[at(std::max(0, colourIndex(colour)))]; }
int firstBaseSlot(const std::string& colour) { return kFirstSlot[std::max(0, colourIndex(colour))]; }

bool isSafeSquare(int code) {
  return std::find(ludogrid::kSafeSquares.begin(), ludogrid::kSafeSquares.end(), code) != ludogrid::kSafeSquares.end();
}

SetUp setArrayOfPawnsToPlayWith(int howManyHumanPlayers) {
  SetUp s;
  // Counts outside 1-4 are treated as one human, who plays blue against three computer colours.
  const int humans = howManyHumanPlayers >= 1 && howManyHumanPlayers <= 4 ? howManyHumanPlayers : 1;
  std::vector<std::string> colours;
  if (humans == 1 || humans == 4) colours = {"blue", "red", "green", "yellow"};
  else if (humans == 2) colours = {"blue", "green"};
  else colours = {"blue", "red", "green"};
  for (const std::string& colour : colours) {
    const std::string who = humans == 1 && colour != "blue" ? "computer" : "human";
    for (int k = 0; k < 4; ++k) s.pawns.push_back(setPawnObject(colour, firstBaseSlot(colour) + k, who));
  }
  s.howManyPlayers = humans == 1 ? 4 : humans;
  for (int i = 0; i < s.howManyPlayers; ++i) s.playersHumanOrComputer.push_back(humans == 1 && i > 0 ? "computer" : "human");
  // The playing colours must come first: with two players, blue and green fill the first two
  // turns.
  s.turns = humans == 2 ? std::vector<std::string>{"blue", "green", "red", "yellow"}
                        : std::vector<std::string>{"blue", "red", "green", "yellow"};
  return s;
}

std::vector<int> possibleForMoving(const std::vector<Pawn>& pawns, const std::string& colour, int roll) {
  std::vector<int> list;
  for (std::size_t i = 0; i < pawns.size(); ++i) {
    const Pawn& p = pawns[i];
    if (p.whichColor != colour || p.locationCode >= kFinished) continue;
    const int c = p.locationCode;
    // A base pawn needs a 6, a track pawn can move with any roll, and a marching pawn must not
    // pass kHome.
    if ((c >= 200 && roll == 6) || c < 100 || (c >= 100 && c < 200 && c + roll <= kHome))
      list.push_back(static_cast<int>(i));
  }
  return list;
}

bool isEnteringFinalMarch(const Pawn& pawn, int roll) {
  const int c = pawn.locationCode;
  if (c >= 100) return false;
  const int d = entrySquare(pawn.whichColor) - c;
  // With d equal to the roll the pawn stops on the entry square itself, which is still track.
  return d >= 0 && d < roll;
}

Move calculatePawnToDestination(const Pawn& pawn, int roll) {
  Move m;
  const int c = pawn.locationCode;
  if (c >= 200) {
    m.destination = startSquare(pawn.whichColor);
    m.steps = {m.destination};
  } else if (c >= 100) {
    // Nothing here stops an overshoot; possibleForMoving has to rule it out beforehand.
    m.destination = c + roll;
    for (int s = 1; s <= roll; ++s) m.steps.push_back(c + s);
  } else if (isEnteringFinalMarch(pawn, roll)) {
    const int e = entrySquare(pawn.whichColor), d = e - c;
    // The d steps up to the entry square come off the roll. Red on 10 rolling 5 has its entry at
    // 12, so d is 2, the destination 102 and the steps 11, 12, 100, 101, 102.
    m.destination = 99 + roll - d;
    for (int s = c + 1; s <= e; ++s) m.steps.push_back(s);
    for (int row = 0; row <= roll - d - 1; ++row) m.steps.push_back(100 + row);
  } else {
    // The track is a ring: 50 with a roll of 4 passes 51, 0 and 1 and ends on 2.
    m.destination = (c + roll) % 52;
    for (int s = 1; s <= roll; ++s) m.steps.push_back((c + s) % 52);
  }
  return m;
}

std::vector<int> capturedBy(const std::vector<Pawn>& pawns, int mover, int destination) {
  std::vector<int> list;
  // March codes belong to one colour and safe squares protect everyone, so neither gives a
  // capture.
  if (destination < 0 || destination > 51 || isSafeSquare(destination)) return list;
  const std::string& colour = pawns[at(mover)].whichColor;
  for (std::size_t i = 0; i < pawns.size(); ++i)
    if (pawns[i].whichColor != colour && pawns[i].locationCode == destination) list.push_back(static_cast<int>(i));
  return list;
}

std::vector<int> buildArrayOfGettingBackToStartPoint(const Pawn& pawn) {
  std::vector<int> way;
  const int start = startSquare(pawn.whichColor);
  int code = pawn.locationCode;
  // A track square's way back is at most one lap; the bound keeps bad input finite.
  for (int n = 0; n < 52 && code >= 0 && code <= 51; ++n) {
    // Walks backwards round the ring, so green on 30 passes 29, 28 and 27, then goes to its base
    // slot.
    code = code == 0 ? 51 : code - 1;
    way.push_back(code);
    if (code == start) break;
  }
  way.push_back(pawn.baseLocationCode);
  return way;
}

int automaticMove(const std::vector<Pawn>& pawns, const std::vector<int>& movable, int roll) {
  // -1 means either no movable pawn or a real choice; the caller tells them apart by whether
  // movable is empty.
  if (movable.empty()) return -1;
  if (movable.size() == 1) return movable.front();
  const bool allInBase =
      std::all_of(movable.begin(), movable.end(), [&](int i) { return pawns[at(i)].locationCode >= 200; });
  // Base pawns all come out on the same start square, so the choice makes no difference.
  if (roll == 6 && allInBase) return movable.front();
  const int first = pawns[at(movable.front())].locationCode;
  if (std::all_of(movable.begin(), movable.end(), [&](int i) { return pawns[at(i)].locationCode == first; }))
    return movable.front();
  return -1;
}

bool rollsAgain(int roll, bool gotHome, bool captured) { return roll == 6 || gotHome || captured; }

bool checkIfTheGameEnd(const std::vector<Pawn>& pawns, const std::string& colour) {
  return std::count_if(pawns.begin(), pawns.end(), [&](const Pawn& p) {
           // A pawn counts only once its code is kFinished; standing on a march cell is not
           // enough.
           return p.whichColor == colour && p.locationCode == kFinished;
         }) >= 4;
}

int finishingRow(const std::vector<Pawn>& pawns, int index) {
  const Pawn& p = pawns[at(index)];
  int k = 0;
  for (int i = 0; i < index; ++i)
    if (pawns[at(i)].whichColor == p.whichColor) ++k;
  // Four rows per colour, ranked by pawn order and not by who finished first: green's second pawn
  // gets 2 * 4 + 1 = 9.
  return std::max(0, colourIndex(p.whichColor)) * 4 + std::min(k, 3);
}

}  // namespace ludo
