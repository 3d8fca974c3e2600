#pragma once
// Places rectangles into one sheet with a gap between them (shelf packing, best width of several).
#include <string>
#include <vector>

namespace assetgen {

struct PackItem {
  std::string name;
  int width = 0, height = 0;
  int x = 0, y = 0;  // filled by pack
};

struct PackResult {
  int width = 0, height = 0;
  bool fits = false;
};

// Deterministic: the same items in any order give the same places.
PackResult pack(std::vector<PackItem>& items, int padding, int maxSize);

}  // namespace assetgen
