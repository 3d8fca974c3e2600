#pragma once
// What every fuzzer here shares: a silent log (damaged input logs a line per problem, which would
// drown libFuzzer's own output) and the input as text.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Log.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::setLogSink([](const std::string&) {});
  return 0;
}

inline std::string_view fuzzText(const std::uint8_t* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}
