#include "assetgen/Packer.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

namespace {
// Shelves left to right, top to bottom, tallest first; returns the height used or -1.
int shelves(std::vector<PackItem>& items, int sheetWidth, int padding, int maxSize) {
  int x = 0, y = 0, shelfHeight = 0;
  for (PackItem& it : items) {
    if (it.width > sheetWidth) return -1;
    if (x > 0 && x + it.width > sheetWidth) {
      y += shelfHeight + padding;
      x = 0;
      shelfHeight = 0;
    }
    it.x = x;
    it.y = y;
    x += it.width + padding;
    shelfHeight = std::max(shelfHeight, it.height);
    if (y + shelfHeight > maxSize) return -1;
  }
  return y + shelfHeight;
}
}  // namespace

PackResult pack(std::vector<PackItem>& items, int padding, int maxSize) {
  std::sort(items.begin(), items.end(), [](const PackItem& a, const PackItem& b) {
    if (a.height != b.height) return a.height > b.height;
    if (a.width != b.width) return a.width > b.width;
    return a.name < b.name;
  });
  if (items.empty()) return {1, 1, true};
  long area = 0;
  int widest = 0;
  for (const PackItem& it : items) {
    area += static_cast<long>(it.width + padding) * (it.height + padding);
    widest = std::max(widest, it.width);
  }
  if (widest > maxSize) return {};
  PackResult best;
  double bestScore = -1;
  const int start = std::max(widest, static_cast<int>(std::sqrt(static_cast<double>(area))) / 2);
  for (int w = start; w <= maxSize; w += std::max(16, (maxSize - start) / 256)) {
    const int h = shelves(items, w, padding, maxSize);
    if (h < 0) continue;
    int usedWidth = 0;
    for (const PackItem& it : items) usedWidth = std::max(usedWidth, it.x + it.width);
    // The smaller sheet wins, with a mild preference for squarer ones (kinder to texture caches).
    const double score = static_cast<double>(usedWidth) * h *
                         (1 + 0.25 * std::abs(std::log(static_cast<double>(usedWidth) / std::max(1, h))));
    if (bestScore < 0 || score < bestScore) {
      bestScore = score;
      best = {usedWidth, h, true};
    }
  }
  if (!best.fits) return {};
  // The loop left the last trial's places. At the used width every shelf breaks where it did
  // in the best trial, so laying out again there gives the same places.
  shelves(items, best.width, padding, maxSize);
  return best;
}

}  // namespace assetgen
