#include "Objects/Utils.h"

#include <cstring>
#include <exception>
#include <filesystem>

#include "MainP/Game.h"
#include "Objects/AssetReads.h"
#include "Runtime.h"
#include "engine/BitmapFont.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "platform/Log.h"

// The two halves of an atlas or font request: whichever arrives second builds the result.
struct Utils::FilePair {
  std::shared_ptr<engine::Texture> picture;
  std::string text;
  // Halves received so far; the result is built when this reaches 2.
  int arrived = 0;
  std::function<void(FilePair&)> complete;
};

namespace {

// "{assets}" in a link stands for the asset folder, as the path of a file:// link.
std::string withAssetFolder(std::string url, const std::filesystem::path& root) {
  const auto at = url.find("{assets}");
  if (at == std::string::npos) return url;
  std::error_code ec;
  std::string path = std::filesystem::absolute(root, ec).lexically_normal().generic_string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  static const char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || std::strchr("/-._~", c)) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[u >> 4];
      encoded += kHex[u & 15];
    }
  }
  return url.replace(at, std::strlen("{assets}"), encoded);
}

}  // namespace

Utils::Utils(Game& game) : game_(game) {}

// Expires the weak copies held by requests under way, so their answers return before touching this
// object.
Utils::~Utils() { alive_.reset(); }

// Keeps an exception from a screen's function out of the main loop: it is logged and sent as an
// event, and the loader stays usable.
void Utils::guarded(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    platform::logLine(std::string("load: a loader's function failed: ") + e.what());
    game_.GAEvent("CrashCatch", e.what());
  } catch (...) {
    platform::logLine("load: a loader's function failed: unknown exception");
    game_.GAEvent("CrashCatch", "unknown exception");
  }
}

void Utils::fetchPicture(Loader& loader, const std::string& path,
                         std::function<void(std::shared_ptr<engine::Texture>)> done, std::function<void()> failed) {
  // If requests 4 and 5 are both under way, the loader holds 5, so the answer to 4 is dropped even
  // if it comes last.
  const std::uint64_t serial = ++loader.serial;
  std::weak_ptr<char> alive = alive_;
  // Without `failed`, a missing picture gives no answer: the screen that waits stays as far as it got.
  assetreads::picture(game_.runtime(), path,
                      [&loader, alive, serial, done = std::move(done), failed = std::move(failed)](auto texture) {
                        // `alive` must be tested first: the loader is a member of this object, so
                        // reading its serial after destruction would be invalid.
                        if (alive.expired() || loader.serial != serial) return;
                        if (texture) done(std::move(texture));
                        else if (failed) failed();
                      });
}

// A missing text gives no answer at all, so a pair waiting for it never completes and its function
// is not called.
void Utils::fetchText(Loader& loader, const std::string& path, std::function<void(std::string)> done) {
  const std::uint64_t serial = ++loader.serial;
  std::weak_ptr<char> alive = alive_;
  assetreads::text(game_.runtime(), path, [&loader, alive, serial, done = std::move(done)](auto text) {
    if (!alive.expired() && loader.serial == serial && text) done(std::move(*text));
  });
}

void Utils::loadImage(const std::string& path, TextureFn fn, std::function<void()> failed) {
  std::function<void()> onFailure;
  // Wrapped only when given: a wrapper around an empty function would itself count as present, and
  // a missing picture would then be reported as a crash.
  if (failed) onFailure = [this, failed = std::move(failed)] { guarded(failed); };
  fetchPicture(
      picture_, path,
      [this, fn = std::move(fn)](std::shared_ptr<engine::Texture> texture) { guarded([&] { fn(std::move(texture)); }); },
      std::move(onFailure));
}

void Utils::loadImageByUrl(const std::string& url, TextureFn fn, std::function<void()> failed) {
  const std::uint64_t serial = ++web_.serial;
  Runtime& rt = game_.runtime();
  std::weak_ptr<char> alive = alive_;
  // Loads cannot be cancelled: a failure that comes after its screen was left must not raise
  // an alert over whatever the child is doing now.
  std::weak_ptr<engine::DisplayObject> asker = game_.currentScreen;
  const bool fromScreen = game_.currentScreen != nullptr;
  rt.webPictures.submit([this, &rt, alive, serial, url = withAssetFolder(url, rt.assets.root()), asker, fromScreen,
                         fn = std::move(fn), failed = std::move(failed)]() mutable {
    platform::HttpRequest request;
    request.url = url;
    // A picture on this machine (such as one shipped in the asset folder) comes the same way.
    platform::HttpResponse response =
        platform::isFileLink(url) ? platform::readFileLink(request) : rt.http.perform(std::move(request));
    std::optional<engine::DecodedImage> image;
    std::string error;
    if (response.ok()) image = engine::Texture::decode(reinterpret_cast<const std::uint8_t*>(response.body.data()),
                                                       response.body.size(), &error);
    rt.mainQueue.post([this, alive, serial, response, image = std::move(image), error, asker, fromScreen,
                       fn = std::move(fn), failed = std::move(failed)]() mutable {
      if (alive.expired() || web_.serial != serial) return;
      if (!image) {
        int number = response.ok() ? -1 : response.error;  // an answer that is not a picture
        platform::logLine("load: web picture failed: " + (response.ok() ? error : response.errorText));
        game_.GAEvent("load Image By Url Failed", "Error" + std::to_string(number));
        const auto stillThere = asker.lock();
        const bool askerGone = fromScreen && (!stillThere || stillThere != game_.currentScreen);
        if (!askerGone)
          game_.showSimpleAlert("Connection error",
                                "This mini game require internet, check your internet connection and try again", "OK",
                                nullptr);
        if (failed) failed();
        return;
      }
      auto texture = engine::Texture::fromDecoded(std::move(*image));
      guarded([&] { fn(std::move(texture)); });
    });
  });
}

// The two halves use separate loaders, since on one loader the second request would cancel the
// first. They may arrive in either order, and each stores its part before calling arrive().
void Utils::loadPair(const std::string& base, const std::string& textExtension,
                     std::function<void(FilePair&)> complete) {
  auto pair = std::make_shared<FilePair>();
  pair->complete = std::move(complete);
  pair_ = pair;
  auto arrive = [this, pair] {
    // The first arrival raises the count to 1 and returns; the second makes it 2 and goes on. A
    // pair that is no longer the current one is ignored.
    if (pair_ != pair || ++pair->arrived < 2) return;
    // Cleared before completing, because the function may start the next atlas or font, whose new
    // pair would otherwise be wiped here.
    pair_.reset();
    pair->complete(*pair);
  };
  fetchPicture(pairPicture_, base + ".png", [pair, arrive](std::shared_ptr<engine::Texture> t) {
    pair->picture = std::move(t);
    arrive();
  });
  fetchText(pairText_, base + textExtension, [pair, arrive](std::string text) {
    pair->text = std::move(text);
    arrive();
  });
}

void Utils::loadAtlas(const std::string& folder, const std::string& name, AtlasFn fn) {
  // Joined without a separator, so `folder` must end in a slash: "a/" and "b" give a/b.png and
  // a/b.xml.
  const std::string base = folder + name;
  loadPair(base, ".xml", [this, base, fn = std::move(fn)](FilePair& p) {
    std::string error;
    auto atlas = engine::TextureAtlas::fromXml(p.picture, p.text, &error);
    // With a bad index the caller's function is not run; the log line is the only trace.
    if (!atlas) {
      platform::logLine("load: atlas " + base + " has a bad index: " + error);
      return;
    }
    guarded([&] { fn(std::move(atlas)); });
  });
}

void Utils::loadFont(const std::string& folder, const std::string& name, std::function<void()> fn) {
  const std::string base = folder + name;
  loadPair(base, ".fnt", [base, fn = std::move(fn)](FilePair& p) {
    std::string error;
    auto font = engine::BitmapFont::fromXml(p.picture, p.text, &error);
    if (!font) {
      platform::logLine("load: font " + base + " has a bad description: " + error);
      return;
    }
    // Registered before fn runs, so text fields made there can already use the font. Whichever
    // font is loaded, it goes under this one name.
    engine::BitmapFont::registerFont(kFontName, font);
    if (fn) fn();
  });
}

// With maxNumber 5 the range is 1 to 4, so a count of 3 gives three of them and a count of 10
// gives all four. A maxNumber of 1 or less gives an empty list.
std::vector<int> Utils::GiveMeDifferntsRandomNumbersFromRange(int maxNumber, int count) {
  std::vector<int> range;
  for (int i = 1; i < maxNumber; ++i) range.push_back(i);
  return GiveMeXCellsFromTheArray(range, count);
}

std::vector<std::array<double, 4>> Utils::calculatePieceSize(int count, double ratio, double areaWidth,
                                                             double areaHeight, double areaX, double areaY) const {
  return layout::calculatePieceSize(count, ratio, areaWidth, areaHeight, areaX, areaY, game_.stageW);
}

std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> Utils::getTExtureAndNamesFromAtlasTextures(
    const engine::TextureAtlas& atlas) const {
  std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> list;
  for (const auto& name : atlas.getNames()) list.emplace_back(name, atlas.getTexture(name));
  return list;
}
