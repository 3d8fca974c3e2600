#include "Objects/AssetReads.h"

#include "Runtime.h"
#include "engine/Texture.h"
#include "platform/Log.h"

namespace assetreads {

namespace {
// Start-up's files: the font, then the shared atlas (see Game::init).
const char* const kEarlyPictures[] = {"GeneralAssets/fonts/fontAnswersAndNumbersAssistant100.png",
                                      "GeneralAssets/General.png"};
const char* const kEarlyTexts[] = {"GeneralAssets/fonts/fontAnswersAndNumbersAssistant100.fnt",
                                   "GeneralAssets/General.xml"};

std::string key(const std::string& path) { return path.empty() || path[0] != '/' ? path : path.substr(1); }
}  // namespace

Early::Early(platform::WorkerPool& workers, const platform::AssetFolder& assets) {
  auto start = [&](const char* path, bool picture) {
    auto slot = std::make_shared<Slot>();
    slots_[path] = slot;
    workers.submit([this, slot, path, picture, &assets] {
      Slot result;
      if (picture) {
        if (auto bytes = assets.readBytes(path)) result.picture = engine::Texture::decode(*bytes);
      } else {
        result.text = assets.readText(path);
      }
      std::lock_guard<std::mutex> lock(mutex_);
      slot->picture = std::move(result.picture);
      slot->text = std::move(result.text);
      slot->done = true;
      ready_.notify_all();
    });
  };
  for (const char* p : kEarlyPictures) start(p, true);
  for (const char* p : kEarlyTexts) start(p, false);
}

std::shared_ptr<Early::Slot> Early::take(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  auto it = slots_.find(key(path));
  if (it == slots_.end()) return nullptr;
  auto slot = it->second;
  slots_.erase(it);
  // The early job was queued before this one and has started: the wait ends.
  ready_.wait(lock, [&] { return slot->done; });
  return slot;
}

std::optional<std::optional<engine::DecodedImage>> Early::takePicture(const std::string& path) {
  auto slot = take(path);
  if (!slot) return std::nullopt;
  return std::move(slot->picture);
}

std::optional<std::optional<std::string>> Early::takeText(const std::string& path) {
  auto slot = take(path);
  if (!slot) return std::nullopt;
  return std::move(slot->text);
}

void picture(Runtime& rt, const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> done) {
  rt.workers.submit([&rt, path, done = std::move(done)]() mutable {
    std::optional<engine::DecodedImage> image;
    std::string error;
    bool read = true;
    // An early read that failed is read again here, to tell a missing file from a damaged one.
    if (auto early = rt.early.takePicture(path); early && *early) {
      image = std::move(*early);
    } else if (auto bytes = rt.assets.readBytes(path)) {
      image = engine::Texture::decode(*bytes, &error);
    } else {
      read = false;
    }
    rt.mainQueue.post([path, read, image = std::move(image), error, done = std::move(done)]() mutable {
      if (!image) {
        // A file that could not be read was logged by the asset folder already.
        if (read) platform::logLine("load: picture " + path + " is damaged: " + error);
        done(nullptr);
        return;
      }
      done(engine::Texture::fromDecoded(std::move(*image)));
    });
  });
}

void text(Runtime& rt, const std::string& path, std::function<void(std::optional<std::string>)> done) {
  rt.workers.submit([&rt, path, done = std::move(done)]() mutable {
    auto early = rt.early.takeText(path);
    auto text = early && *early ? std::move(*early) : rt.assets.readText(path);
    // A file that could not be read was logged by the asset folder already.
    rt.mainQueue.post([text = std::move(text), done = std::move(done)]() mutable {
      done(std::move(text));
    });
  });
}

}  // namespace assetreads
