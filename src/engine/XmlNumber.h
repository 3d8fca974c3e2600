#pragma once
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <pugixml.hpp>

namespace engine {

// A number attribute of an index or description: nothing when it is missing or is not wholly a
// finite number, so a damaged file is refused instead of read as zeros.
inline std::optional<double> xmlNumber(const pugi::xml_node& n, const char* name) {
  pugi::xml_attribute a = n.attribute(name);
  if (!a) return std::nullopt;
  const char* s = a.value();
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(s, &end);
  if (end == s || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
  while (*end == ' ') ++end;
  if (*end != '\0') return std::nullopt;
  return v;
}

}  // namespace engine
