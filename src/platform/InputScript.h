#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A script of input events for headless runs, one per line: `FRAME tap X Y`, `FRAME down X Y`,
// `FRAME move X Y`, `FRAME up X Y`, `FRAME key back`, `FRAME deactivate`, `FRAME activate`,
// `FRAME screenshot FILE`. A tap is a press at FRAME and a release at FRAME + 1. Pointer events
// take an optional finger number after X Y (0, the mouse, when left out), so that a script can
// hold several fingers down at once. Blank lines and lines starting with '#' are skipped.
struct InputEvent {
  enum class Kind { Down, Move, Up, Back, Deactivate, Activate, Screenshot };
  Kind kind;
  float x = 0, y = 0;
  int finger = 0;
  std::string file;
};

class InputScript {
 public:
  // Parses the text; a bad line is reported with its number and the script is refused.
  static std::optional<InputScript> parse(const std::string& text, std::string* error);
  static std::optional<InputScript> load(const std::string& path, std::string* error);

  void add(long frame, InputEvent event) { events_[frame].push_back(std::move(event)); }
  const std::vector<InputEvent>* at(long frame) const;
  long lastFrame() const { return events_.empty() ? -1 : events_.rbegin()->first; }

 private:
  std::map<long, std::vector<InputEvent>> events_;
};

}  // namespace platform
