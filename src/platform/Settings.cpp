#include "platform/Settings.h"

#include <cctype>
#include <cstdlib>

#include "platform/Log.h"

namespace platform {

Settings::Settings() {
  // Switches.
  values_["enableAds"] = "true";
}

std::string Settings::get(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  return it == values_.end() ? fallback : it->second;
}

bool Settings::getBool(const std::string& key, bool fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string& v = it->second;
  if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
  if (v == "0" || v == "false" || v == "no" || v == "off") return false;
  logLine("setting " + key + " is not a truth value: '" + v + "'");
  return fallback;
}

double Settings::getNumber(const std::string& key, double fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  char* end = nullptr;
  double d = std::strtod(it->second.c_str(), &end);
  if (end == it->second.c_str() || *end != '\0') {
    logLine("setting " + key + " is not a number: '" + it->second + "'");
    return fallback;
  }
  return d;
}

bool Settings::parseAssignment(const std::string& assignment) {
  auto eq = assignment.find('=');
  if (eq == std::string::npos || eq == 0) return false;
  values_[assignment.substr(0, eq)] = assignment.substr(eq + 1);
  return true;
}

void Settings::applyEnvironment() {
  for (auto& [key, value] : values_) {
    std::string name = "NITZI_";
    for (char c : key) name += (c == '.' || c == '-') ? '_' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (const char* v = std::getenv(name.c_str())) value = v;
  }
}

}  // namespace platform
