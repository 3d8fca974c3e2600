#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Files.h"
#include "platform/Lifetime.h"
#include "platform/Settings.h"
#include "platform/TaskQueue.h"

namespace platform {

// Straight RGBA, 4 bytes a pixel, rows from the top, no padding.
struct RgbaPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;
};
struct PngPicture {
  Bytes bytes;
};
using SharePicture = std::variant<RgbaPicture, PngPicture>;

struct ShareRequest {
  std::string text;
  std::optional<SharePicture> picture;
  std::string link;
};

enum class ShareResult { Complete, Cancelled, Failed, Closed };

// "share:complete", "share:cancelled", "share:failed", "share:closed".
const char* shareEventType(ShareResult result);
std::optional<ShareResult> shareResultFromName(const std::string& name);  // "complete", ...

struct ShareEvent {
  ShareResult result = ShareResult::Complete;
  std::string type;          // shareEventType(result)
  std::string activityType;  // where the share went, as the share sheet names it
  std::string error;         // empty unless it failed
};

// The share sheet. Results arrive later on the main thread, never inside share().
class ShareService {
 public:
  using Handler = std::function<void(const ShareEvent&)>;
  virtual ~ShareService() = default;
  virtual bool supported() const = 0;
  virtual void share(const ShareRequest& request) = 0;
  // One handler receives all four results; a new one replaces it.
  void setResultHandler(Handler handler) { handler_ = std::move(handler); }
  bool hasResultHandler() const { return static_cast<bool>(handler_); }

 protected:
  void deliver(const ShareEvent& event) const {
    if (handler_) handler_(event);
  }

 private:
  Handler handler_;
};

// Writes each share to "shares/" in the storage folder (share-0001.txt with the text and the
// link, share-0001.png with the picture), puts the text on the clipboard and reports
// "share:complete". The setting "shareResult" (complete | cancelled | failed | closed) makes it
// report that result instead, and then nothing is written. A share that cannot be written, or
// whose picture is damaged, reports "share:failed" with the reason.
class LocalShareService : public ShareService {
 public:
  LocalShareService(const StorageFolder& storage, const Settings& settings, TaskQueue& mainQueue);
  bool supported() const override { return true; }
  void share(const ShareRequest& request) override;

  std::filesystem::path folder() const { return folder_; }
  static constexpr const char* kActivity = "local.sharesFolder";

 private:
  // The error text, empty on success.
  std::string write(const ShareRequest& request);
  std::filesystem::path folder_;
  const Settings& settings_;
  TaskQueue& queue_;
  LifeToken life_;
};

}  // namespace platform
