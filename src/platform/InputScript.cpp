/*
 * Turns script text into input events grouped by frame number, to be looked up with at(). load()
 * reads a file and hands its text to parse(), which returns nothing at the first bad line, so a
 * partly read script never reaches the caller. Lines need not be in frame order; events of one
 * frame keep the order in which they were added.
 */
#include "platform/InputScript.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace platform {

std::optional<InputScript> InputScript::parse(const std::string& text, std::string* error) {
  InputScript script;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "input line " + std::to_string(number) + ": " + why + ": '" + line + "'";
    return std::nullopt;
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream words(line);
    long frame;
    std::string verb;
    // Blank lines and comments fail to read as a number too, so the line is probed again before it
    // counts as an error.
    if (!(words >> frame)) {
      std::string first;
      std::istringstream probe(line);
      if (!(probe >> first) || first[0] == '#') continue;
      return fail("expected a frame number");
    }
    if (frame < 0) return fail("negative frame");
    if (!(words >> verb)) return fail("expected an event");
    InputEvent e{InputEvent::Kind::Down};
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
      if (!(words >> e.x >> e.y)) return fail("expected X Y");
      std::string finger;
      if (words >> finger) {
        std::size_t used = 0;
        int n = -1;
        try {
          n = std::stoi(finger, &used);
        } catch (const std::exception&) {
          n = -1;
        }
        // stoi stops at the first non-digit, so "1x" yields 1 with used = 1; comparing with the
        // word's length of 2 refuses it.
        if (used != finger.size() || n < 0) return fail("a finger is a whole number from 0");
        e.finger = n;
      }
      // e still has its initial kind, Down, for the first add. "5 tap 10 20" stores Down at frame
      // 5 and Up at frame 6, ahead of events that later lines add to frame 6.
      if (verb == "tap") {
        script.add(frame, e);
        e.kind = InputEvent::Kind::Up;
        script.add(frame + 1, e);
        continue;
      }
      e.kind = verb == "down" ? InputEvent::Kind::Down : verb == "move" ? InputEvent::Kind::Move : InputEvent::Kind::Up;
    } else if (verb == "key") {
      std::string key;
      if (!(words >> key) || key != "back") return fail("only the back key is known");
      e.kind = InputEvent::Kind::Back;
    } else if (verb == "deactivate") {
      e.kind = InputEvent::Kind::Deactivate;
    } else if (verb == "activate") {
      e.kind = InputEvent::Kind::Activate;
    } else if (verb == "screenshot") {
      if (!(words >> e.file)) return fail("expected a file");
      e.kind = InputEvent::Kind::Screenshot;
    } else {
      return fail("unknown event");
    }
    script.add(frame, e);
  }
  return script;
}

std::optional<InputScript> InputScript::load(const std::string& path, std::string* error) {
  std::ifstream f(path);
  if (!f) {
    if (error) *error = "cannot read input script " + path;
    return std::nullopt;
  }
  std::stringstream ss;
  ss << f.rdbuf();
  return parse(ss.str(), error);
}

// Gives null for a frame without events. The pointer refers into the script, so it must not be
// used after the script is gone.
const std::vector<InputEvent>* InputScript::at(long frame) const {
  auto it = events_.find(frame);
  return it == events_.end() ? nullptr : &it->second;
}

}  // namespace platform
