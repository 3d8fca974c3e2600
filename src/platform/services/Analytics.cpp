/*
 * Turns each logged event into a timestamped record in memory and, in the file-backed class, also
 * into one JSON line appended to a file. The record is stored before the file is touched, so a
 * failed open or write loses only the line on disk. The file is opened once, by start() or by the
 * first event, and after one failure no more lines are written.
 */
#include "platform/services/Analytics.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/Log.h"

namespace platform {

namespace {

std::int64_t stamp(const Clock* clock) {
  if (!clock) return 0;
  double ms = clock->nowMs();
  // Floor rounds down where a bare cast would round toward zero, so -0.5 gives -1. NaN and
  // infinity have no integer form and give 0, like a missing clock.
  return std::isfinite(ms) ? static_cast<std::int64_t>(std::floor(ms)) : 0;
}

}  // namespace

void MemoryAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
  records_.push_back({name, params, stamp(clock_)});
}

JsonLinesAnalytics::JsonLinesAnalytics(const StorageFolder& storage, const Settings& settings, const Clock& clock)
    : clock_(clock) {
  std::filesystem::path name = settings.get("analyticsFile", "analytics.jsonl");
  if (name.empty()) name = "analytics.jsonl";
  path_ = name.is_absolute() ? name : storage.dir() / name;
}

bool JsonLinesAnalytics::start() {
  open();
  return started();
}

void JsonLinesAnalytics::open() {
  if (triedOpen_) return;
  // Set before the attempt, so a failed open is not repeated at each later event.
  triedOpen_ = true;
  std::error_code ec;
  if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
  out_.open(path_, std::ios::binary | std::ios::app);
  if (!out_) fail("cannot open");
}

void JsonLinesAnalytics::fail(const std::string& why) {
  if (failed_) return;
  failed_ = true;
  logLine("analytics file " + path_.string() + ": " + why + "; events are kept in memory only");
}

std::string JsonLinesAnalytics::toJsonLine(const AnalyticsRecord& record) {
  nlohmann::json params = nlohmann::json::object();
  for (const auto& [key, value] : record.params) params[key] = value;
  nlohmann::json line = {{"event", record.event}, {"params", std::move(params)}, {"t", record.t}};
  // Text from anywhere in the app reaches here; a stray byte must not cost the event.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalytics::logEvent(const std::string& name, const AnalyticsParams& params) {
  records_.push_back({name, params, stamp(&clock_)});
  open();
  if (failed_ || !out_.is_open()) return;
  out_ << toJsonLine(records_.back()) << '\n';
  out_.flush();
  if (!out_) fail("write failed");
}

}  // namespace platform
