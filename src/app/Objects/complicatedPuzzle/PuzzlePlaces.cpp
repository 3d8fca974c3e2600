/*
 * Turns JSON tables into piece positions indexed by piece number, and lays loose pieces out on a
 * tray. loadAll() runs parse() for each puzzle, and parse() uses pieceNumber() to find a row's
 * slot. A table is taken whole or not at all: the first bad row leaves the entry without places.
 */
#include "Objects/complicatedPuzzle/PuzzlePlaces.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "BuiltinMedia.h"
#include "platform/Log.h"

namespace puzzleplaces {

int pieceNumber(const std::string& name) {
  if (name.size() <= 4 || name.compare(0, 4, "part") != 0) return 0;
  int n = 0;
  for (std::size_t i = 4; i < name.size(); ++i) {
    // The size test comes before the multiplication, so n never passes 1000009 and cannot
    // overflow. "part12" gives 12, "part1a" gives 0.
    if (name[i] < '0' || name[i] > '9' || n > 100000) return 0;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}

PuzzleEntry parse(int number, const char* text) {
  PuzzleEntry entry;
  entry.number = number;
  const std::string label = "complicatedPuzzle: puzzle " + std::to_string(number);
  if (!text) {
    platform::logLine(label + " has no table of places");
    return entry;
  }
  // With exceptions off, malformed text yields a discarded value, which is not an array and so
  // ends in the branch below.
  const auto rows = nlohmann::json::parse(text, nullptr, false);
  if (!rows.is_array()) {
    platform::logLine(label + ": its table of places is not a list");
    return entry;
  }
  std::vector<PuzzlePlace> places(rows.size() + 1);
  for (const auto& row : rows) {
    const int k = row.is_array() && row.size() == 3 && row[0].is_string() ? pieceNumber(row[0].get<std::string>()) : 0;
    // N rows with numbers from 1 to N and no repeats must fill every slot from 1 to N, so a gap
    // cannot pass unnoticed.
    if (k < 1 || k > static_cast<int>(rows.size()) || !row[1].is_number() || !row[2].is_number() ||
        !places[static_cast<std::size_t>(k)].name.empty()) {
      platform::logLine(label + ": a bad row in its table of places: " + row.dump());
      return entry;
    }
    places[static_cast<std::size_t>(k)] = {row[0].get<std::string>(), row[1].get<double>(), row[2].get<double>()};
  }
  entry.places = std::move(places);
  return entry;
}

std::vector<PuzzleEntry> loadAll() {
  std::vector<PuzzleEntry> all(kPuzzles + 1);
  for (int n = 1; n <= kPuzzles; ++n)
    all[static_cast<std::size_t>(n)] =
        parse(n, builtin::findTable("complicatedPuzzle/Cpuzzle" + std::to_string(n) + "/thePuzzle"));
  return all;
}

std::vector<std::array<double, 2>> layPieces(const Tray& tray, const std::vector<std::array<double, 2>>& sizes,
                                             const std::function<double()>& random01) {
  std::vector<std::array<double, 2>> at;
  const double left = 0.05 * tray.stageW;
  double x = left, y = tray.startY, rowH = 0;
  bool room = true;
  for (const auto& [w, h] : sizes) {
    // A piece that wraps still counts toward the height of the row it leaves.
    rowH = std::max(rowH, h);
    // With stage and tray both 1000 wide, pieces of width 300 start at 50, 353 and 656; the fourth
    // would start at 959 and wraps. Once room is false it stays so, and the remaining pieces are
    // scattered.
    if (room && x + w > tray.placeOfPartsW) {
      y += rowH;
      x = left;
      rowH = 0;
      if (y + h > tray.screenH) room = false;
    }
    if (room) {
      at.push_back({x, y});
      x += 1.01 * w;
    } else {
      // A piece wider than the tray (4:3 screens) has no range to the right: it lies at the edge.
      at.push_back({std::floor(random01() * std::max(0.0, tray.placeOfPartsW - w)),
                    std::floor(random01() * std::max(0.0, tray.screenH - h))});
    }
  }
  return at;
}

}  // namespace puzzleplaces
