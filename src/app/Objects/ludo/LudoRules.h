#pragma once
// Ludo's move rules over location codes: 0-51 track squares, 100-105 the mover's own last march
// (105 the home cell), 200-215 base slots, 300 finished. Nothing here draws or waits.
#include <string>
#include <vector>

namespace ludo {

constexpr int kHome = 105;
constexpr int kFinished = 300;

struct Pawn {
  std::string whichColor;
  int locationCode = 0;
  std::string humanOrComputer;
  int baseLocationCode = 0;
};

Pawn setPawnObject(const std::string& whichColor, int locationCode, const std::string& humanOrComputer);

// 0 blue, 1 red, 2 green, 3 yellow; -1 for any other text.
int colourIndex(const std::string& colour);
int startSquare(const std::string& colour);
int entrySquare(const std::string& colour);
// The first base slot code of a colour (its four slots follow).
int firstBaseSlot(const std::string& colour);
bool isSafeSquare(int code);

struct SetUp {
  std::vector<Pawn> pawns;
  int howManyPlayers = 0;
  std::vector<std::string> playersHumanOrComputer;
  std::vector<std::string> turns;
};
// The pawns and players for 1-4 humans (anything else counts as 1).
SetUp setArrayOfPawnsToPlayWith(int howManyHumanPlayers);

// Indexes of the colour's pawns that may move with the roll, in pawn order.
std::vector<int> possibleForMoving(const std::vector<Pawn>& pawns, const std::string& colour, int roll);

// Whether the roll takes a track pawn into its last march.
bool isEnteringFinalMarch(const Pawn& pawn, int roll);

struct Move {
  int destination = 0;
  // The location codes walked through, in order; march cells as 100 + row, the last is the destination.
  std::vector<int> steps;
};
Move calculatePawnToDestination(const Pawn& pawn, int roll);

// Pawns of other colours captured by the mover landing on `destination`, in pawn order.
std::vector<int> capturedBy(const std::vector<Pawn>& pawns, int mover, int destination);

// Codes of a captured pawn's way back: down the track to its start square, then its base slot.
std::vector<int> buildArrayOfGettingBackToStartPoint(const Pawn& pawn);

// With at least one movable pawn: the pawn that moves without asking, or -1 when the player chooses.
int automaticMove(const std::vector<Pawn>& pawns, const std::vector<int>& movable, int roll);

// Whether the same turn slot rolls again.
bool rollsAgain(int roll, bool gotHome, bool captured);

bool checkIfTheGameEnd(const std::vector<Pawn>& pawns, const std::string& colour);

// The row of the finishing table where the pawn stands when it is finished.
int finishingRow(const std::vector<Pawn>& pawns, int index);

}  // namespace ludo
