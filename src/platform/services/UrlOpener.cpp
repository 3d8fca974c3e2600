/*
 * Hands web links to the desktop or merely records them. Both open methods put the address through
 * the same check first, so a recording run refuses exactly what a real one refuses. The factory
 * picks the opener from the settings and, in auto mode, from the video driver.
 */
#include "platform/services/UrlOpener.h"

#include <SDL.h>

#include <cstdlib>

#include "platform/Log.h"

namespace platform {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// SDL names no driver until video is initialised, so the environment variable is asked then. With
// neither known, the run counts as having a screen.
bool headlessVideo() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) driver = std::getenv("SDL_VIDEODRIVER");
  if (!driver) return false;
  std::string_view d(driver);
  return d == "dummy" || d == "offscreen";
}

}  // namespace

bool UrlOpener::acceptable(std::string_view url) {
  std::string_view rest;
  if (startsWith(url, "https://")) {
    rest = url.substr(8);
  } else if (startsWith(url, "http://")) {
    rest = url.substr(7);
  } else {
    return false;
  }
  if (rest.empty()) return false;
  // Unreserved characters, '%' escapes and the delimiters a link needs; quotes, '$', '`',
  // spaces and control characters are refused.
  static constexpr std::string_view allowed = "-._~:/?#[]@!&()*+,;=%";
  // The scan goes byte by byte, so non-ASCII text passes only once it is percent-encoded.
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    bool alnum = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
    if (!alnum && allowed.find(c) == std::string_view::npos) return false;
  }
  return true;
}

bool SystemUrlOpener::open(const std::string& url) {
  if (!acceptable(url)) {
    // Refused text may hold line breaks; encoding keeps it on one log line.
    logLine("address refused, not opened: " + percentEncode(url));
    return false;
  }
  if (SDL_OpenURL(url.c_str()) != 0) {
    logLine("cannot open " + url + ": " + SDL_GetError());
    return false;
  }
  return true;
}

bool RecordingUrlOpener::open(const std::string& url) {
  if (!acceptable(url)) {
    logLine("address refused, not opened: " + percentEncode(url));
    return false;
  }
  opened_.push_back(url);
  return true;
}

std::shared_ptr<UrlOpener> makeUrlOpener(const Settings& settings) {
  std::string mode = settings.get("urlOpener", "auto");
  if (mode == "record") return std::make_shared<RecordingUrlOpener>();
  if (mode == "system") return std::make_shared<SystemUrlOpener>();
  // An unknown mode is logged and then treated as auto.
  if (mode != "auto") logLine("setting urlOpener is not system, record or auto: '" + mode + "'");
  if (headlessVideo()) return std::make_shared<RecordingUrlOpener>();
  return std::make_shared<SystemUrlOpener>();
}

std::string percentEncode(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '-' || u == '.' ||
        u == '_' || u == '~') {
      out += c;
    } else {
      out += '%';
      // High half first: a space, 0x20, becomes "%20". '%' becomes "%25", so encoding twice
      // changes the text again.
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

}  // namespace platform
