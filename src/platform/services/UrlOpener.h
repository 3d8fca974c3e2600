#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Settings.h"

namespace platform {

// Opens an external link (store pages) with the system's handler. Main thread only.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // False when the address is refused or the system could not open it.
  virtual bool open(const std::string& url) = 0;

  // Only http(s) addresses made of the characters of a link pass (no spaces, quotes, '$' or
  // control characters): whatever the system hands the address to must never read it as more
  // than one address.
  static bool acceptable(std::string_view url);
};

// SDL_OpenURL: starts the desktop's handler directly (no shell) with the address as one argument.
class SystemUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
};

// Tests and headless runs: remembers the addresses and opens nothing.
class RecordingUrlOpener : public UrlOpener {
 public:
  bool open(const std::string& url) override;
  const std::vector<std::string>& openedUrls() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

// The setting "urlOpener": "system", "record", or "auto" (record when the video driver is
// headless: dummy or offscreen, else system).
std::shared_ptr<UrlOpener> makeUrlOpener(const Settings& settings);

// Percent-encodes everything but the unreserved characters (letters, digits, "-._~").
std::string percentEncode(std::string_view text);

}  // namespace platform
