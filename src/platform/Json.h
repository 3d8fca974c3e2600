#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Log.h"

namespace platform {

// Answers from the network are untrusted: a bad one is logged and read as nothing.
inline std::optional<nlohmann::json> parseJson(std::string_view text) {
  try {
    return nlohmann::json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    logLine(std::string("bad JSON: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace platform
