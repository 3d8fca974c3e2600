/*
 * Loads a picture, or a picture with its XML index, and hands the result to one waiting function.
 * The loader owns the current request and the read callbacks hold only weak pointers to it.
 * Replacing or dropping the request therefore silences late arrivals without having to stop the
 * reads.
 */
#include "Objects/OwnLoaders.h"

#include "Objects/AssetReads.h"

#include <optional>

#include "Runtime.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "platform/Log.h"


struct OwnPictureLoader::Request {
  Fn fn;
};

void OwnPictureLoader::load(Runtime& rt, const std::string& path, Fn fn) {
  auto request = std::make_shared<Request>();
  request->fn = std::move(fn);
  // Releases the previous request, so its callback finds an expired pointer and returns.
  current_ = request;
  std::weak_ptr<Request> weak = request;
  assetreads::picture(rt, path, [weak](std::shared_ptr<engine::Texture> texture) {
    auto r = weak.lock();
    if (!r || !texture || !r->fn) return;
    // Takes the function out before calling it, so it runs at most once and may itself start
    // another load.
    auto fn = std::move(r->fn);
    r->fn = nullptr;
    fn(std::move(texture));
  });
}

struct OwnAtlasLoader::Request {
  std::string base;
  Fn fn;
  std::shared_ptr<engine::Texture> picture;
  std::string text;
  int arrived = 0;
  bool failed = false;
};

void OwnAtlasLoader::load(Runtime& rt, const std::string& base, Fn fn) {
  auto request = std::make_shared<Request>();
  request->base = base;
  request->fn = std::move(fn);
  current_ = request;
  std::weak_ptr<Request> weak = request;
  // The second file to arrive builds the atlas; a missing file leaves the request unanswered.
  auto arrive = [weak] {
    auto r = weak.lock();
    // A failed request stops before counting; the first good file raises the count to 1 and
    // returns, the second makes it 2 and goes on.
    if (!r || r->failed || ++r->arrived < 2 || !r->fn) return;
    std::string error;
    auto atlas = engine::TextureAtlas::fromXml(r->picture, r->text, &error);
    auto call = std::move(r->fn);
    r->fn = nullptr;
    // The request stays in current_ after it is answered, so it must not keep holding the picture.
    r->picture.reset();
    if (!atlas) {
      platform::logLine("load: atlas " + r->base + " has a bad index: " + error);
      return;
    }
    call(std::move(atlas));
  };
  assetreads::picture(rt, base + ".png", [weak, arrive](std::shared_ptr<engine::Texture> texture) {
    auto r = weak.lock();
    if (!r) return;
    if (!texture) {
      r->failed = true;
      return;
    }
    r->picture = std::move(texture);
    arrive();
  });
  assetreads::text(rt, base + ".xml", [weak, arrive](std::optional<std::string> text) {
    auto r = weak.lock();
    if (!r) return;
    if (!text) {
      r->failed = true;
      return;
    }
    r->text = std::move(*text);
    arrive();
  });
}

void OwnAtlasLoader::cancel() { current_.reset(); }

// The function is emptied once both files are in, which is why 2 is not reported as progress.
int OwnAtlasLoader::count() const { return current_ && current_->fn ? current_->arrived : 0; }
