#pragma once
// Runs the built executable as a person or a script would, and collects what it printed.
#include <cstdio>
#include <string>

struct CliOutcome {
  int status;
  std::string output;
};

inline CliOutcome runNitzi(const std::string& args) {
  const std::string command = std::string(NITZI_BINARY_DIR) + "/nitzi " + args + " 2>&1";
  CliOutcome run{0, {}};
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return {-1, "popen failed"};
  char buffer[512];
  while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
  run.status = pclose(pipe);
  return run;
}
