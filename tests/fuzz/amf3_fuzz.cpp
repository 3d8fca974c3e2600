// libFuzzer target for the storage format's reader. Built by scripts/fuzz, not by CMake.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/Amf3.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto result = platform::amf3::decode(data, size);
  if (!result.value) {
    if (result.error.empty()) std::abort();
    return 0;
  }
  if (result.consumed == 0 || result.consumed > size) std::abort();
  // What was read must write and read back the same (compared as bytes, since NaN != NaN).
  platform::Bytes once = platform::amf3::encode(*result.value);
  auto again = platform::amf3::decode(once);
  if (!again.value || again.consumed != once.size()) std::abort();
  if (platform::amf3::encode(*again.value) != once) std::abort();
  return 0;
}
