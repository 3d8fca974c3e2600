#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Settings.h"

namespace platform {

using AnalyticsParams = std::map<std::string, std::string>;

struct AnalyticsRecord {
  std::string event;
  AnalyticsParams params;
  std::int64_t t = 0;  // milliseconds of the app's clock
};

// The app's analytics sink. Main thread only. A phone build forwards to the cloud service;
// nothing here is ever reported back to the caller as a failure.
class Analytics {
 public:
  virtual ~Analytics() = default;
  // Starts the service; true when it runs. Events logged before the start are still kept.
  virtual bool start() = 0;
  virtual bool started() const = 0;
  virtual void logEvent(const std::string& name, const AnalyticsParams& params) = 0;
  // A screen view is the event "screen_view" with the parameter "screen_name".
  virtual void logScreenView(const std::string& screenName) { logEvent("screen_view", {{"screen_name", screenName}}); }
};

// Keeps every record in memory only (tests, and runs with no storage).
class MemoryAnalytics : public Analytics {
 public:
  explicit MemoryAnalytics(const Clock* clock = nullptr, bool startsOk = true) : clock_(clock), startsOk_(startsOk) {}
  bool start() override { return started_ = startsOk_; }
  bool started() const override { return started_; }
  void logEvent(const std::string& name, const AnalyticsParams& params) override;
  const std::vector<AnalyticsRecord>& records() const { return records_; }
  void clear() { records_.clear(); }

 private:
  const Clock* clock_;
  bool startsOk_;
  bool started_ = false;
  std::vector<AnalyticsRecord> records_;
};

// Appends one JSON object per line, {"event": ..., "params": {...}, "t": ms}, to a file in the
// storage folder ("analyticsFile", default "analytics.jsonl"; an absolute path is used as it is),
// and keeps every record in memory too. The file is opened at the start or the first event; a
// file that cannot be opened or written is logged once, and the records then stay in memory only.
// started() tells whether the file is being written.
class JsonLinesAnalytics : public Analytics {
 public:
  JsonLinesAnalytics(const StorageFolder& storage, const Settings& settings, const Clock& clock);
  bool start() override;
  bool started() const override { return out_.is_open() && !failed_; }
  void logEvent(const std::string& name, const AnalyticsParams& params) override;
  const std::vector<AnalyticsRecord>& records() const { return records_; }
  const std::filesystem::path& file() const { return path_; }

  // One record as its line (without the line break). Invalid UTF-8 is replaced, never thrown.
  static std::string toJsonLine(const AnalyticsRecord& record);

 private:
  void open();
  void fail(const std::string& why);
  const Clock& clock_;
  std::filesystem::path path_;
  std::ofstream out_;
  std::vector<AnalyticsRecord> records_;
  bool triedOpen_ = false;
  bool failed_ = false;
};

}  // namespace platform
