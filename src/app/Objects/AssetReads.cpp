#include "Objects/AssetReads.h"

#include "Runtime.h"
#include "engine/Texture.h"
#include "platform/Log.h"

namespace assetreads {

void picture(Runtime& rt, const std::string& path, std::function<void(std::shared_ptr<engine::Texture>)> done) {
  rt.workers.submit([&rt, path, done = std::move(done)]() mutable {
    auto bytes = rt.assets.readBytes(path);
    std::optional<engine::DecodedImage> image;
    std::string error;
    if (bytes) image = engine::Texture::decode(*bytes, &error);
    const bool read = bytes.has_value();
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
    auto text = rt.assets.readText(path);
    // A file that could not be read was logged by the asset folder already.
    rt.mainQueue.post([text = std::move(text), done = std::move(done)]() mutable {
      done(std::move(text));
    });
  });
}

}  // namespace assetreads
