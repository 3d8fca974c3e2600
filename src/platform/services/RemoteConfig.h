#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Http.h"
#include "platform/Lifetime.h"
#include "platform/Settings.h"
#include "platform/TaskQueue.h"

namespace platform {

// What a remote-configuration request came back with.
struct RemoteValue {
  enum class Kind {
    Text,           // the answer was a JSON text or number: `text` is its text form
    Unreadable,     // the answer came but is not a JSON text or number (null, object, bad JSON, ...)
    SecurityError,  // refused for safety (TLS, a scheme that is not allowed): `error` is its number
    IoError,        // no usable answer (no connection, time-out, non-2xx status): `error` is its number
  };
  Kind kind = Kind::Unreadable;
  std::string text;
  int error = 0;
  std::string errorText;
};

// GETs the small remote values from a realtime-database service: base + "version.json" and
// base + "IntervalAndroid.json" / "IntervalIos.json", with "Content-Type: application/json".
// The base is the setting "remoteBaseUrl"; "remoteTimeoutMs" bounds each request. Answers
// come later on the main thread; none comes once this object is gone.
class RemoteConfig {
 public:
  using Callback = std::function<void(const RemoteValue&)>;
  RemoteConfig(Http& http, const Settings& settings, TaskQueue& mainQueue);

  // False while "remoteBaseUrl" is empty: a fetch then fails at once.
  bool enabled() const { return !settings_.get("remoteBaseUrl").empty(); }

  void fetchVersion(Callback callback);
  void fetchInterval(bool ios, Callback callback);
  // Any file under the base address.
  void fetch(const std::string& file, Callback callback);

  std::string urlFor(const std::string& file) const;

  // Reads an answer's body: the text of a JSON string, the text of a JSON number, else nothing.
  static std::optional<std::string> readValue(std::string_view body);
  // Curl's TLS failures and refused schemes are security errors; everything else is I/O.
  static RemoteValue fromResponse(const HttpResponse& response);

  static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

 private:
  Http& http_;
  const Settings& settings_;
  TaskQueue& queue_;
  LifeToken life_;
};

// A version is whole numbers joined by single dots ("2", "1.10", "2.9.0"), nothing else: no
// sign, space, letter, suffix ("1.0.0-beta") or empty part.
bool isVersion(std::string_view text);

// -1, 0 or 1 as a is older than, the same as or newer than b, comparing dotted parts as numbers
// ("10.0" > "9.9"), a missing part as 0 ("2.9" == "2.9.0"). Nothing, with a log line, when
// either is not a version.
std::optional<int> compareVersions(std::string_view a, std::string_view b);

// The whole number of seconds at the start of a text ("25", "25.7", " 25s"); nothing for a text
// that does not start with one, and for 0 or a negative number. Too large a number gives INT_MAX.
std::optional<int> parsePositiveWholeSeconds(std::string_view text);

}  // namespace platform
