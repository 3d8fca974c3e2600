#pragma once
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/Texture.h"

namespace platform {
class WorkerPool;
class AssetFolder;
}  // namespace platform

class Runtime;

// Reading files of the asset folder off the main thread: the read (and a picture's decoding)
// runs on a worker, and `done` gets the result on the main thread between frames. A missing or
// damaged file logs one line and gives nothing. Loaders build their request rules on these.
namespace assetreads {
void picture(Runtime& rt, const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> done);
void text(Runtime& rt, const std::string& path, std::function<void(std::optional<std::string>)> done);

// Files start-up asks for, read and decoded on the workers while the window is still being made.
// The app asks for them as before and in the same order; a read of one of them takes the early
// result (waiting for it when it is not done yet) instead of reading the file again.
class Early {
 public:
  Early(platform::WorkerPool& workers, const platform::AssetFolder& assets);
  Early(const Early&) = delete;
  Early& operator=(const Early&) = delete;
  // The early result for path, once (nothing when the path was not read early or was taken).
  // Worker threads only: it may wait.
  std::optional<std::optional<engine::DecodedImage>> takePicture(const std::string& path);
  std::optional<std::optional<std::string>> takeText(const std::string& path);

 private:
  struct Slot {
    bool done = false;
    std::optional<engine::DecodedImage> picture;
    std::optional<std::string> text;
  };
  std::shared_ptr<Slot> take(const std::string& path);
  std::mutex mutex_;
  std::condition_variable ready_;
  std::map<std::string, std::shared_ptr<Slot>> slots_;
};
}  // namespace assetreads
