#pragma once
// Runs the built executable headless with an input script, in a folder of its own, and reads
// back what the run left: its analytics log and its stored keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Objects/SaveRetriveLocalStorage.h"
#include "cli_support.h"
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
    const auto outcome = clisupport::runNitzi("--headless --size 1280x800 --seed 5 --storage " + (dir_ / "storage").string() +
                                              " --set remoteBaseUrl=http://127.0.0.1:9/ --set enableAds=false --frames " +
                                              std::to_string(frames) + " --input " + input.string());
    if (output) *output = outcome.output;
    return outcome.status;
  }

  std::string analytics() const { return clisupport::fileText(dir_ / "storage" / "analytics.jsonl"); }
  // Whether the log holds an event of this category with this text.
  bool hasEvent(const std::string& category, const std::string& text) const {
    return clisupport::linesWith(analytics(), {"\"" + category + "\"", "\"theEvent\":\"" + text + "\""}) > 0;
  }
  int stored(const std::string& key) const {
    platform::StorageFolder folder(dir_ / "storage");
    return SaveRetriveLocalStorage(folder).readObject(key);
  }

 private:
  std::filesystem::path dir_;
};
