#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {
class Texture;
class TextureAtlas;
}  // namespace engine
class Runtime;

// Loaders a class keeps for itself, apart from the shared ones of Utils, so its files never
// replace (or get replaced by) another screen's request. Each serves one request at a time: a
// newer request voids the one still under way, whose function is then never called. A missing
// or damaged file logs one line and calls nothing. Functions run on the main thread between
// frames; callers bind them to the lifetime of whoever waits.

// One picture file.
class OwnPictureLoader {
 public:
  using Fn = std::function<void(std::shared_ptr<engine::Texture>)>;
  void load(Runtime& rt, const std::string& path, Fn fn);
  void cancel() { current_.reset(); }

 private:
  struct Request;
  std::shared_ptr<Request> current_;
};

// An atlas from two loaders of its own: the picture and its XML index load at the same time;
// whichever arrives first only counts, the second builds the atlas.
class OwnAtlasLoader {
 public:
  using Fn = std::function<void(std::shared_ptr<engine::TextureAtlas>)>;
  // Reads base + ".png" and base + ".xml".
  void load(Runtime& rt, const std::string& base, Fn fn);
  void cancel();
  // Files of the request under way that have arrived (0 or 1; 0 when idle).
  int count() const;

 private:
  struct Request;
  std::shared_ptr<Request> current_;
};
