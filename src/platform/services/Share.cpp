/*
 * Stands in for a share sheet by writing the text and picture to numbered files and copying the
 * text to the clipboard. share() first takes the wanted result from a setting; only for "complete"
 * does it call write(), whose error text turns the result into Failed. The event is then posted to
 * the queue and reaches the handler from there. A text file and its picture carry the same number,
 * and a failed picture takes its text file with it.
 */
#include "platform/services/Share.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <system_error>

#include "platform/Log.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

// Bounds the buffer size: 16384 x 16384 x 4 bytes is 1 GiB, and a row is at most 65536 bytes, so
// the int row length passed to SDL cannot overflow.
constexpr int kMaxSide = 16384;

bool writeFile(const fs::path& file, const void* data, std::size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out && size > 0) out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  // Closing flushes the buffer, so a write error that shows up only then is still caught by the
  // test below. A partly written file is removed.
  out.close();
  if (out) return true;
  std::error_code ec;
  fs::remove(file, ec);
  return false;
}

// The highest n of the "share-n.txt" / "share-n.png" files already there, so a new run never
// writes over an earlier share.
int lastNumber(const fs::path& folder) {
  int last = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    int n = 0;
    char tail[8] = {};
    // Both fields must match, so "share-0007.png" gives 7 while "share-7" without an extension is
    // passed over. At most 4 characters of the extension are read, which fit in tail with the
    // closing NUL.
    if (std::sscanf(name.c_str(), "share-%d.%4s", &n, tail) == 2 && n > last) last = n;
  }
  return last;
}

std::string numbered(int n) {
  char buf[32];
  // The width is a minimum: 7 gives "share-0007" and 10000 gives "share-10000", which lastNumber
  // reads back just as well.
  std::snprintf(buf, sizeof buf, "share-%04d", n);
  return buf;
}

std::string picturePng(const RgbaPicture& p, const fs::path& file) {
  if (p.width <= 0 || p.height <= 0 || p.width > kMaxSide || p.height > kMaxSide) {
    return "picture size " + std::to_string(p.width) + "x" + std::to_string(p.height) + " refused";
  }
  const std::size_t expected = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4;
  // SDL uses this buffer in place and relies on the given size, so a shorter one would be read
  // past its end. A 2x3 picture needs exactly 24 bytes.
  if (p.pixels.size() != expected) {
    return "picture has " + std::to_string(p.pixels.size()) + " bytes, " + std::to_string(expected) + " expected";
  }
  // SDL only reads the pixels here; the const_cast never leads to a write.
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface(
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p.pixels.data()), p.width, p.height, 32,
                                         p.width * 4, SDL_PIXELFORMAT_RGBA32),
      SDL_FreeSurface);
  if (!surface) return std::string("picture not converted: ") + SDL_GetError();
  if (IMG_SavePNG(surface.get(), file.string().c_str()) != 0) {
    std::error_code ec;
    fs::remove(file, ec);
    return std::string("picture not written: ") + SDL_GetError();
  }
  return "";
}

std::string picturePng(const PngPicture& p, const fs::path& file) {
  static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length test must come first, as the comparison reads 8 bytes. Only the signature is
  // checked; the rest is written unchanged.
  if (p.bytes.size() < 8 || !std::equal(signature, signature + 8, p.bytes.begin())) return "picture is not a PNG";
  return writeFile(file, p.bytes.data(), p.bytes.size()) ? "" : "picture not written";
}

}  // namespace

const char* shareEventType(ShareResult result) {
  switch (result) {
    case ShareResult::Complete: return "share:complete";
    case ShareResult::Cancelled: return "share:cancelled";
    case ShareResult::Failed: return "share:failed";
    case ShareResult::Closed: return "share:closed";
  }
  return "share:failed";
}

std::optional<ShareResult> shareResultFromName(const std::string& name) {
  if (name == "complete") return ShareResult::Complete;
  if (name == "cancelled") return ShareResult::Cancelled;
  if (name == "failed") return ShareResult::Failed;
  if (name == "closed") return ShareResult::Closed;
  return std::nullopt;
}

LocalShareService::LocalShareService(const StorageFolder& storage, const Settings& settings, TaskQueue& mainQueue)
    : folder_(storage.dir() / "shares"), settings_(settings), queue_(mainQueue) {}

std::string LocalShareService::write(const ShareRequest& request) {
  std::error_code ec;
  fs::create_directories(folder_, ec);
  if (ec) return "shares folder cannot be made: " + ec.message();
  // The number comes from the folder itself, so numbering goes on across runs without a saved
  // counter.
  const std::string base = numbered(lastNumber(folder_) + 1);

  std::string whole = request.text;
  // A link already contained in the text is not added again; otherwise it goes on a line of its
  // own.
  if (!request.link.empty() && whole.find(request.link) == std::string::npos) {
    if (!whole.empty() && whole.back() != '\n') whole += '\n';
    whole += request.link;
  }
  const fs::path textFile = folder_ / (base + ".txt");
  if (!writeFile(textFile, whole.data(), whole.size())) return "text not written to " + textFile.string();
  if (request.picture) {
    const fs::path pngFile = folder_ / (base + ".png");
    // The variant's type selects the picturePng overload: raw pixels are encoded, PNG bytes are
    // written as they are.
    std::string error = std::visit([&](const auto& p) { return picturePng(p, pngFile); }, *request.picture);
    if (!error.empty()) {
      fs::remove(textFile, ec);
      return error;
    }
  }
  // The files are already written by now, so a clipboard error is only logged and the share still
  // counts as complete.
  if (SDL_SetClipboardText(whole.c_str()) != 0) {
    logLine(std::string("share: clipboard not set: ") + SDL_GetError());
  }
  return "";
}

void LocalShareService::share(const ShareRequest& request) {
  std::string name = settings_.get("shareResult", "complete");
  auto configured = shareResultFromName(name);
  if (!configured) {
    logLine("setting shareResult is not complete, cancelled, failed or closed: '" + name + "'");
    configured = ShareResult::Complete;
  }
  ShareEvent event;
  event.result = *configured;
  event.activityType = kActivity;
  if (event.result == ShareResult::Complete) {
    std::string error = write(request);
    if (!error.empty()) {
      logLine("share failed: " + error);
      event.result = ShareResult::Failed;
      event.error = error;
    }
  } else if (event.result == ShareResult::Failed) {
    event.error = "share failed (setting shareResult)";
  }
  // Done after write(), so a share that failed while writing loses its activity name too.
  if (event.result != ShareResult::Complete) event.activityType.clear();
  event.type = shareEventType(event.result);
  // The event is copied into the task, and deliver looks up the handler when the task runs, so a
  // handler set after share() but before that still gets the result.
  queue_.post(life_.bind([this, event] { deliver(event); }));
}

}  // namespace platform
