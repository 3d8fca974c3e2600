#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Texture;
}
class Runtime;

// Reading files of the asset folder off the main thread: the read (and a picture's decoding)
// runs on a worker, and `done` gets the result on the main thread between frames. A missing or
// damaged file logs one line and gives nothing. Loaders build their request rules on these.
namespace assetreads {
void picture(Runtime& rt, const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> done);
void text(Runtime& rt, const std::string& path, std::function<void(std::optional<std::string>)> done);
}  // namespace assetreads
