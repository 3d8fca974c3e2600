#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Objects/Layout.h"
#include "platform/Random.h"

namespace engine {
class Texture;
class TextureAtlas;
}  // namespace engine
class Game;

// Asset loaders, random picks and layout helpers for every screen.
//
// Each loader serves one request at a time: a newer request on a loader replaces the one still
// under way, whose function is then never called. Screens that need several files of one kind
// chain their requests. Functions run between frames on the main thread; callers bind them to
// their screen's lifetime.
class Utils {
 public:
  using TextureFn = std::function<void(std::shared_ptr<engine::Texture>)>;
  using AtlasFn = std::function<void(std::shared_ptr<engine::TextureAtlas>)>;

  explicit Utils(Game& game);
  ~Utils();

  // `failed`, when given, runs instead of fn when the picture is missing or damaged.
  void loadImage(const std::string& path, TextureFn fn, std::function<void()> failed = nullptr);
  // A failed download is reported (event, and an alert while the asking screen is still the
  // current one) and then `failed` runs, so the caller can undo what it started.
  void loadImageByUrl(const std::string& url, TextureFn fn, std::function<void()> failed = nullptr);
  void loadAtlas(const std::string& folder, const std::string& name, AtlasFn fn);
  void loadFont(const std::string& folder, const std::string& name, std::function<void()> fn);

  // Random picks: each pick is the floor of a uniform [0, 1) draw times the items left.
  template <class T>
  std::vector<T> scrumbleArray(std::vector<T>& items) {
    return GiveMeXCellsFromTheArray(items, static_cast<int>(items.size()));
  }
  template <class T>
  std::vector<T> GiveMeXCellsFromTheArray(std::vector<T>& items, int count) {
    std::vector<T> picked;
    for (int i = 0; i < count && !items.empty(); ++i) {
      auto index = static_cast<std::size_t>(platform::Random::shared().next() * static_cast<double>(items.size()));
      if (index >= items.size()) index = items.size() - 1;
      picked.push_back(std::move(items[index]));
      items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
    }
    return picked;
  }
  // `count` distinct whole numbers from 1 to maxNumber - 1, in the order drawn.
  std::vector<int> GiveMeDifferntsRandomNumbersFromRange(int maxNumber, int count);

  std::array<int, 2> calcProportion(double maxWidth, double maxHeight, double ratio) const {
    return layout::calcProportion(maxWidth, maxHeight, ratio);
  }
  std::array<int, 2> calcXY(double x, double y, double placementWidth, double placementHeight, double actualWidth,
                            double actualHeight) const {
    return layout::calcXY(x, y, placementWidth, placementHeight, actualWidth, actualHeight);
  }
  std::vector<std::array<double, 4>> calculatePieceSize(int count, double ratio, double areaWidth, double areaHeight,
                                                        double areaX, double areaY) const;
  bool inRange(double x, double y, double startX, double endX, double startY, double endY) const {
    return layout::inRange(x, y, startX, endX, startY, endY);
  }
  std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> getTExtureAndNamesFromAtlasTextures(
      const engine::TextureAtlas& atlas) const;
  std::string flipString(const std::string& text) const { return layout::flipString(text); }

  // The name every bitmap-font text field of the app uses.
  static constexpr const char* kFontName = "fontQustionsBoogaloo118";

 private:
  struct Loader {
    std::uint64_t serial = 0;
  };
  struct FilePair;
  // Reads and decodes on a worker; `done` runs on the main thread unless the loader moved on,
  // and `failed` (if any) in its place for a missing or damaged picture.
  void fetchPicture(Loader& loader, const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> done,
                    std::function<void()> failed = nullptr);
  void fetchText(Loader& loader, const std::string& path, std::function<void(std::string)> done);
  // A picture and its text index on the shared file pair; the second to arrive completes.
  void loadPair(const std::string& base, const std::string& textExtension, std::function<void(FilePair&)> complete);
  void guarded(const std::function<void()>& call);

  Game& game_;
  Loader picture_, web_, pairPicture_, pairText_;
  std::shared_ptr<FilePair> pair_;
  std::shared_ptr<char> alive_ = std::make_shared<char>(1);
};
