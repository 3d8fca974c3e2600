// libFuzzer target for the remote configuration's answers (the version and the advert interval).
// Built by scripts/fuzz, not by CMake.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/Http.h"
#include "platform/services/RemoteConfig.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::HttpResponse response;
  response.status = 200;
  response.body = std::string(fuzzText(data, size));
  const platform::RemoteValue value = platform::RemoteConfig::fromResponse(response);
  if (value.kind != platform::RemoteValue::Kind::Text && value.kind != platform::RemoteValue::Kind::Unreadable)
    std::abort();
  if (value.kind != platform::RemoteValue::Kind::Text) return 0;
  const std::string& text = value.text;

  // As the version: only dotted whole numbers rank, and they rank consistently.
  const auto newer = platform::compareVersions(text, "1.0.0");
  if (newer.has_value() != platform::isVersion(text)) std::abort();
  if (newer) {
    if (platform::compareVersions("1.0.0", text) != -*newer) std::abort();
    if (platform::compareVersions(text, text) != 0) std::abort();
    if (platform::compareVersions(text + ".0", text) != 0) std::abort();
  }
  // As the interval: a positive whole number of seconds or nothing.
  if (auto seconds = platform::parsePositiveWholeSeconds(text); seconds && *seconds <= 0) std::abort();
  return 0;
}
