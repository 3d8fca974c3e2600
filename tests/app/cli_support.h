#pragma once
// Runs the built executable as a person or a script would, and collects what it printed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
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

// A fresh folder per test, named after it, removed afterwards.
class CliDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir_ = std::filesystem::temp_directory_path() /
           ("nitzi-cli-" + std::string(info->test_suite_name()) + "-" + std::string(info->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::filesystem::path dir_;
};
