#pragma once
#include <functional>
#include <string>

namespace platform {

// One line per problem: bad input, a missing file, a failed request. Tests can capture the lines.
void logLine(const std::string& line);

// Replaces where lines go (stderr by default); an empty function restores the default.
void setLogSink(std::function<void(const std::string&)> sink);

}  // namespace platform
