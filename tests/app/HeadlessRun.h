#pragma once
// Runs the built executable headless with an input script, in a folder of its own, and reads
// back what the run left: its analytics log and its stored keys.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Objects/SaveRetriveLocalStorage.h"
#include "platform/Files.h"

class HeadlessRun {
 public:
  explicit HeadlessRun(const std::string& name)
      : dir_(std::filesystem::temp_directory_path() / ("nitzi-run-" + name)) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~HeadlessRun() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  // Runs `frames` frames at 1280x800 without adverts; returns the exit status and the output.
  int run(const std::string& script, long frames, std::string* output = nullptr) {
    const auto input = dir_ / "input.txt";
    std::ofstream(input) << script;
    const std::string command = std::string(NITZI_BINARY_DIR) + "/nitzi --headless --size 1280x800 --seed 5 --storage " +
                                (dir_ / "storage").string() +
                                " --set remoteBaseUrl=http://127.0.0.1:9/ --set enableAds=false --frames " +
                                std::to_string(frames) + " --input " + input.string() + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    std::string out;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) out += buffer;
    if (output) *output = out;
    return pclose(pipe);
  }

  std::string analytics() const {
    std::ifstream log(dir_ / "storage" / "analytics.jsonl");
    return std::string((std::istreambuf_iterator<char>(log)), {});
  }
  // Whether the log holds an event of this category with this text.
  bool hasEvent(const std::string& category, const std::string& text) const {
    std::ifstream log(dir_ / "storage" / "analytics.jsonl");
    const std::string name = "\"" + category + "\"", value = "\"theEvent\":\"" + text + "\"";
    for (std::string line; std::getline(log, line);)
      if (line.find(name) != std::string::npos && line.find(value) != std::string::npos) return true;
    return false;
  }
  int stored(const std::string& key) const {
    platform::StorageFolder folder(dir_ / "storage");
    return SaveRetriveLocalStorage(folder).readObject(key);
  }

 private:
  std::filesystem::path dir_;
};
