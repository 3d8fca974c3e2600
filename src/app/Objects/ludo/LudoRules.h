#pragma once
#include <array>
#include <string>
#include <vector>

// Ludo's board and move rules, apart from any screen: where each location code stands on the
// 15 × 15 board, which pawns may move with a roll, where a move ends and which codes it passes,
// captures, the way back to the base, moves made without asking and who plays next.
namespace ludo {

struct Cell {
  int column, row;  // of the 15 × 15 grid, 0-14 from the left and from the top
  bool operator==(const Cell&) const = default;
};

// The shared track, square 0-51 clockwise, as runs of cells.
inline std::array<Cell, 52> trackCells() {
  std::array<Cell, 52> t{};
  int i = 0;
  auto run = [&](int c0, int r0, int dc, int dr, int n) {
    for (int k = 0; k < n; ++k) t[static_cast<std::size_t>(i++)] = {c0 + dc * k, r0 + dr * k};
  };
  run(6, 14, 0, -1, 6);  // 0-5
  run(5, 8, -1, 0, 6);   // 6-11
  run(0, 7, 0, 0, 1);    // 12
  run(0, 6, 1, 0, 6);    // 13-18
  run(6, 5, 0, -1, 6);   // 19-24
  run(7, 0, 0, 0, 1);    // 25
  run(8, 0, 0, 1, 6);    // 26-31
  run(9, 6, 1, 0, 6);    // 32-37
  run(14, 7, 0, 0, 1);   // 38
  run(14, 8, -1, 0, 6);  // 39-44
  run(8, 9, 0, 1, 6);    // 45-50
  run(7, 14, 0, 0, 1);   // 51
  return t;
}

inline constexpr std::array<const char*, 4> colours = {"blue", "red", "green", "yellow"};

struct ColourRules {
  const char* name;
  int firstBaseSlot;  // four slot codes from here
  int start, entry;   // track squares
  int finalRow;       // first of its four rows of finishing points
  Cell marchFrom;     // the last march's outer cell; it runs six cells inward
  int marchDc, marchDr;
};

inline constexpr std::array<ColourRules, 4> colourRules = {{
    {"blue", 212, 1, 51, 0, {7, 13}, 0, -1},
    {"red", 200, 14, 12, 4, {1, 7}, 1, 0},
    {"green", 204, 27, 25, 8, {7, 1}, 0, 1},
    {"yellow", 208, 40, 38, 12, {13, 7}, -1, 0},
}};

inline const ColourRules& rulesOf(const std::string& colour) {
  for (const auto& r : colourRules)
    if (colour == r.name) return r;
  return colourRules[0];
}

// Cell of a colour's last march, row 0 (outer end) to 5 (the home cell on the centre square's edge).
inline Cell marchCell(const std::string& colour, int row) {
  const ColourRules& r = rulesOf(colour);
  return {r.marchFrom.column + r.marchDc * row, r.marchFrom.row + r.marchDr * row};
}

inline constexpr std::array<int, 8> safeLocationsAtCommonTrack = {1, 9, 14, 22, 27, 35, 40, 48};

inline bool isSafe(int code) {
  for (int s : safeLocationsAtCommonTrack)
    if (s == code) return true;
  return false;
}

struct Pawn {
  std::string whichColor;
  int locationCode = 0;
  std::string humanOrComputer;
  int baseLocationCode = 0;
};

inline Pawn setPawnObject(const std::string& whichColor, int locationCode, const std::string& humanOrComputer) {
  return {whichColor, locationCode, humanOrComputer, locationCode};
}

struct Setup {
  std::vector<Pawn> pawns;
  int howManyPlayers = 0;
  std::vector<std::string> playersHumanOrComputer;
  std::array<std::string, 4> turns{"blue", "red", "green", "yellow"};
};

inline Setup setArrayOfPawnsToPlayWith(int howManyHumanPlayers) {
  Setup s;
  std::vector<std::string> made;
  if (howManyHumanPlayers == 2) {
    made = {"blue", "green"};
    s.turns = {"blue", "green", "red", "yellow"};
  } else if (howManyHumanPlayers == 3) {
    made = {"blue", "red", "green"};
  } else {
    made = {"blue", "red", "green", "yellow"};
  }
  const bool alone = howManyHumanPlayers <= 1;
  for (std::size_t c = 0; c < made.size(); ++c) {
    const std::string who = alone && c > 0 ? "computer" : "human";
    for (int k = 0; k < 4; ++k) s.pawns.push_back(setPawnObject(made[c], rulesOf(made[c]).firstBaseSlot + k, who));
    s.playersHumanOrComputer.push_back(who);
  }
  s.howManyPlayers = static_cast<int>(made.size());
  return s;
}

// The current colour's pawns that may move with the roll, in pawn order.
inline std::vector<int> checkPlayersToPossibleMove(const std::vector<Pawn>& pawns, const std::string& colour, int roll) {
  std::vector<int> out;
  for (std::size_t i = 0; i < pawns.size(); ++i) {
    const Pawn& p = pawns[i];
    if (p.whichColor != colour || p.locationCode >= 300) continue;
    const int c = p.locationCode;
    if ((c >= 200 && roll == 6) || c < 100 || (c >= 100 && c < 200 && c + roll <= 105)) out.push_back(static_cast<int>(i));
  }
  return out;
}

struct Move {
  int destination = 0;
  std::vector<int> steps;  // the location codes passed, the last being the destination
};

inline Move calculatePawnToDestination(const Pawn& pawn, int roll) {
  const ColourRules& r = rulesOf(pawn.whichColor);
  const int c = pawn.locationCode;
  Move m;
  if (c >= 200) {
    m.destination = r.start;
    m.steps = {r.start};
  } else if (c >= 100) {
    m.destination = c + roll;
    for (int k = 1; k <= roll; ++k) m.steps.push_back(c + k);
  } else if (const int d = r.entry - c; d >= 0 && d < roll) {
    m.destination = 99 + roll - d;
    for (int k = 1; k <= d; ++k) m.steps.push_back(c + k);
    for (int row = 0; row <= roll - d - 1; ++row) m.steps.push_back(100 + row);
  } else {
    m.destination = (c + roll) % 52;
    for (int k = 1; k <= roll; ++k) m.steps.push_back((c + k) % 52);
  }
  return m;
}

// The pawns of other colours captured by a move of `mover` ending on `destination`, in pawn order.
inline std::vector<int> captures(const std::vector<Pawn>& pawns, int mover, int destination) {
  std::vector<int> out;
  if (destination >= 52 || isSafe(destination)) return out;
  for (std::size_t i = 0; i < pawns.size(); ++i)
    if (pawns[i].locationCode == destination && pawns[i].whichColor != pawns[static_cast<std::size_t>(mover)].whichColor)
      out.push_back(static_cast<int>(i));
  return out;
}

// Back along the track to the colour's start square, then into the pawn's own base slot.
inline std::vector<int> buildArrayOfGettingBackToStartPoint(const Pawn& pawn) {
  const int start = rulesOf(pawn.whichColor).start;
  std::vector<int> way;
  int code = pawn.locationCode;
  do {
    code = code == 0 ? 51 : code - 1;
    way.push_back(code);
  } while (code != start && way.size() < 52);
  way.push_back(pawn.baseLocationCode);
  return way;
}

// The pawn that moves without asking, or −1 when the player must choose.
inline int moveWithoutAsking(const std::vector<Pawn>& pawns, const std::vector<int>& movable, int roll) {
  if (movable.empty()) return -1;
  if (movable.size() == 1) return movable[0];
  bool allInBase = true, allTogether = true;
  for (int i : movable) {
    allInBase = allInBase && pawns[static_cast<std::size_t>(i)].locationCode >= 200;
    allTogether = allTogether && pawns[static_cast<std::size_t>(i)].locationCode ==
                                     pawns[static_cast<std::size_t>(movable[0])].locationCode;
  }
  if ((roll == 6 && allInBase) || allTogether) return movable[0];
  return -1;
}

// The turn slot that plays next: the same one after a 6, a pawn brought home or a capture.
inline int afterPlayerTurn(int slot, int roll, bool gotHome, bool captured, int howManyPlayers) {
  if (roll == 6 || gotHome || captured) return slot;
  return (slot + 1) % howManyPlayers;
}

inline bool checkIfTheGameEnd(const std::vector<Pawn>& pawns, const std::string& colour) {
  int home = 0;
  for (const auto& p : pawns) home += p.whichColor == colour && p.locationCode == 300;
  return home >= 4;
}

}  // namespace ludo
