#pragma once
#include <map>
#include <optional>
#include <string>

namespace platform {

// Built-in defaults (remote base address, advert units, links, store identifiers, web
// picture addresses, switches), each overridable from the environment (NITZI_<KEY>, with
// the key upper-cased and dots as underscores) or from the command line (`--set KEY=VALUE`,
// which wins).
class Settings {
 public:
  Settings();  // the built-in defaults

  std::string get(const std::string& key, const std::string& fallback = "") const;
  bool getBool(const std::string& key, bool fallback = false) const;
  double getNumber(const std::string& key, double fallback = 0) const;
  bool has(const std::string& key) const { return values_.count(key) != 0; }

  void set(const std::string& key, const std::string& value) { values_[key] = value; }
  // "KEY=VALUE"; false when the text has no '=' or an empty key.
  bool parseAssignment(const std::string& assignment);
  // Applies NITZI_<KEY> environment variables over every known key.
  void applyEnvironment();

  const std::map<std::string, std::string>& all() const { return values_; }

 private:
  std::map<std::string, std::string> values_;
};

}  // namespace platform
