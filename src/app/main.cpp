// The executable: parses the command line, builds the runtime and runs the app.
#include <cstdio>
#if __has_include(<malloc.h>)
#include <malloc.h>
#endif
#include <cstdlib>
#include <string>

#include "Runtime.h"
#include "platform/Log.h"

namespace {

void printHelp() {
  std::puts(
      "nitzi - ניצי, thinking and learning games for young children\n"
      "\n"
      "  --assets DIR         the GeneralAssets folder (default: beside the executable)\n"
      "  --storage DIR        the private storage folder (default: $XDG_DATA_HOME/nitzi)\n"
      "  --size WxH           a window of that size (default: full screen; headless 1280x800)\n"
      "  --headless           no window: dummy video and audio, stepped clock, software renderer\n"
      "  --frames N           quit after N frames\n"
      "  --screenshot FILE    save the last frame as a PNG\n"
      "  --input FILE         a script of input events (FRAME tap X Y [FINGER], FRAME key back, ...)\n"
      "  --seed N             seed every random draw of the app\n"
      "  --set KEY=VALUE      override a setting\n"
      "  --help, --version");
}

// Both numbers must be read and be above zero: "1280x800" fills w with 1280 and h with 800, while
// "1280" reads one number and fails. A failed call may already have changed w or h, so a caller
// must not go on with them; main quits.
bool parseSize(const std::string& text, int& w, int& h) {
  return std::sscanf(text.c_str(), "%dx%d", &w, &h) == 2 && w > 0 && h > 0;
}

}  // namespace

// Returns 0 after help or version, 2 for a bad command line or input script, 1 when the runtime
// did not come up, and otherwise what the run returns.
int main(int argc, char** argv) {
#ifdef M_MMAP_THRESHOLD
  // Decoded pictures are large and freed soon after their upload, often on a worker thread:
  // mapped on their own, they give their memory back when freed instead of leaving each
  // thread's heap at its peak.
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
  RuntimeOptions options;
  // Runs before the arguments are read, so a --set on the command line is applied after the
  // environment's values.
  options.settings.applyEnvironment();
  long frames = -1;
  std::string screenshot, inputFile;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // Takes the next argument and moves i past it, so the loop does not read the value as an
    // option. The next word is taken as it stands: in "--assets --headless" the folder becomes
    // "--headless". With no word left it ends the process with code 2.
    auto value = [&](const char* name) -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "nitzi: %s needs a value\n", name);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h") {
      printHelp();
      return 0;
    } else if (arg == "--version") {
      std::puts("nitzi " NITZI_VERSION);
      return 0;
    } else if (arg == "--assets") {
      options.assets = value("--assets");
    } else if (arg == "--storage") {
      options.storage = value("--storage");
    } else if (arg == "--size") {
      if (!parseSize(value("--size"), options.width, options.height)) {
        std::fprintf(stderr, "nitzi: --size takes WxH, such as 1280x800\n");
        return 2;
      }
    } else if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--frames") {
      frames = std::strtol(value("--frames").c_str(), nullptr, 10);
    } else if (arg == "--screenshot") {
      screenshot = value("--screenshot");
    } else if (arg == "--input") {
      inputFile = value("--input");
    } else if (arg == "--seed") {
      options.seed = std::strtoull(value("--seed").c_str(), nullptr, 10);
    } else if (arg == "--set") {
      if (!options.settings.parseAssignment(value("--set"))) {
        std::fprintf(stderr, "nitzi: --set takes KEY=VALUE\n");
        return 2;
      }
    } else {
      std::fprintf(stderr, "nitzi: unknown option %s (see --help)\n", arg.c_str());
      return 2;
    }
  }
  // Filled in after the loop, so a default is looked up just for a folder that was left out or
  // given as an empty string.
  if (options.assets.empty()) options.assets = platform::AssetFolder::defaultRoot(argv[0]);
  if (options.storage.empty()) options.storage = platform::StorageFolder::defaultDir();

  // Declared here because run receives a pointer into it, so it must outlive the run. A script
  // that fails to load ends the program before the runtime is built.
  std::optional<platform::InputScript> script;
  if (!inputFile.empty()) {
    std::string error;
    script = platform::InputScript::load(inputFile, &error);
    if (!script) {
      std::fprintf(stderr, "nitzi: %s\n", error.c_str());
      return 2;
    }
  }
  // The options are moved out here and must not be read afterwards.
  Runtime runtime(std::move(options));
  if (!runtime.ok()) return 1;
  return runtime.run(frames, script ? &*script : nullptr, screenshot);
}
