#pragma once
// Runs an external tool (espeak-ng, sox, lame) without a shell.
#include <string>
#include <vector>

namespace assetgen {

struct ProcessResult {
  int exitCode = -1;     // -1 when it could not start or was killed
  std::string errors;    // what it wrote to stderr (stdout is discarded)
};

ProcessResult runProcess(const std::vector<std::string>& argv);

// Throws Error with the tool's message unless it exits with 0.
void runTool(const std::vector<std::string>& argv);

}  // namespace assetgen
