/*
 * Writes log lines one at a time under a mutex, to the installed sink or else to stderr.
 */
#include "platform/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {
namespace {
std::mutex& logMutex() {
  static std::mutex m;
  return m;
}
std::function<void(const std::string&)>& logSink() {
  static std::function<void(const std::string&)> sink;
  return sink;
}
}  // namespace

void logLine(const std::string& line) {
  std::lock_guard<std::mutex> lock(logMutex());
  if (logSink()) {
    // The sink runs with the mutex held, so it must not call logLine or setLogSink itself:
    // std::mutex is not recursive.
    logSink()(line);
  } else {
    std::fprintf(stderr, "nitzi: %s\n", line.c_str());
  }
}

void setLogSink(std::function<void(const std::string&)> sink) {
  std::lock_guard<std::mutex> lock(logMutex());
  logSink() = std::move(sink);
}

}  // namespace platform
