#pragma once
// The work of one run: manifests read and checked, turned into build steps ("tasks"), each with
// the files it writes and the key that decides their bytes.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "assetgen/Emoji.h"
#include "assetgen/Sound.h"
#include "assetgen/Util.h"

namespace assetgen {

using json = nlohmann::json;

// Part of every stamp besides the hash of the generator's code; bump to redraw everything.
inline constexpr const char* kGeneratorVersion = "assetgen-1";

// Hidden folders of the output: stamps, the built-in clips, scratch space.
inline constexpr const char* kStampsFolder = ".stamps";
inline constexpr const char* kBuiltinFolder = ".builtin";
inline constexpr const char* kWorkFolder = ".work";

struct BuildContext {
  fs::path out;
  const EmojiLibrary* emoji = nullptr;
  Voice voice;
  fs::path workDir;  // private scratch folder of this task, made on demand
};

struct Task {
  std::string label;                 // shown in progress lines
  std::vector<std::string> outputs;  // relative to the output folder
  json key;                          // everything that decides the outputs' bytes
  std::vector<fs::path> inputs;      // files whose content decides them too
  double weight = 1;                 // rough cost, for scheduling the slow ones first
  std::function<void(const BuildContext&)> build;
};

struct Plan {
  std::vector<Task> tasks;
  std::vector<std::string> builtinNames;  // sorted
  // Data tables compiled into the program beside the built-in clips (name -> JSON).
  std::map<std::string, json> tables;
  std::string dotTableSource;             // C++ of the connect-the-dots table; empty without one
  Voice voice;
  std::vector<std::string> errors;  // "<manifest>: entry \"<name>\": <fault>"
};

Plan loadPlan(const fs::path& manifestsDir, const EmojiLibrary& emoji);

}  // namespace assetgen
