#pragma once
// The asset generator's entry points: one run over a manifest folder into an output folder.
#include <iosfwd>
#include <string>
#include <utility>
#include <vector>

#include "assetgen/Util.h"

namespace assetgen {

struct Options {
  fs::path manifests;
  fs::path out;
  fs::path twemoji;
  fs::path builtinSource;  // empty: no C++ source of the built-in clips
  fs::path dotsSource;     // empty: no C++ source of the connect-the-dots table
  int jobs = 0;            // 0: one per core
  bool force = false;      // rebuild every output
};

struct RunSummary {
  int outputs = 0;  // steps in the plan
  int rebuilt = 0;
  int failed = 0;
  bool sourceWritten = false;
  double seconds = 0;
};

// Returns 0 on success and 1 on bad input or a failed step; progress and faults go to `log`.
int run(const Options& options, std::ostream& log, RunSummary* summary = nullptr);

int runCli(int argc, char** argv);

// The C++ source that holds the built-in clips as byte arrays (name, bytes; sorted by name) and
// the manifests' data tables as JSON texts (name, JSON; sorted by name).
std::string builtinSource(const std::vector<std::pair<std::string, std::string>>& clips,
                          const std::vector<std::pair<std::string, std::string>>& tables = {});

// Writes only when the content differs, so a build does not recompile an unchanged source.
bool writeIfChanged(const fs::path& path, const std::string& content);

}  // namespace assetgen
