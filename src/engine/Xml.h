#pragma once
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>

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

// Parses a document; the reason when it is not well-formed.
inline std::optional<std::string> loadXml(pugi::xml_document& doc, std::string_view xml) {
  pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (parsed) return std::nullopt;
  return std::string("malformed XML (") + parsed.description() + " at offset " + std::to_string(parsed.offset) + ")";
}

}  // namespace engine
