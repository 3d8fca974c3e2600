#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Image;
}
class PlayLetters;

// One row of a machine table: a picture and its place and size as fractions of the area.
struct MachinePart {
  const char* picture;
  double x, y, width, height;
};

// A part of the machine laid from a table in an area of w x h pixels; it takes no touches.
class MachineTable : public engine::Sprite {
 protected:
  MachineTable(PlayLetters& playLetters, int totalWidth, int totalHeight);
  std::shared_ptr<engine::Image> lay(const MachinePart& part);

 private:
  PlayLetters& plt_;
  int w_, h_;
};

// The machine's pipes; the letters travel above them.
class LayPipeLine : public MachineTable {
 public:
  static const std::vector<MachinePart> kPipes;
  LayPipeLine(PlayLetters& playLetters, int totalWidth, int totalHeight);
  void layOnePipe(const MachinePart& part) { pipesTokill.push_back(lay(part)); }

  std::vector<std::shared_ptr<engine::Image>> pipesTokill;
};

// The joints between the pipes, laid above the letters so that they cover them there.
class LayConnectors : public MachineTable {
 public:
  static const std::vector<MachinePart> kConnectors;
  LayConnectors(PlayLetters& playLetters, int totalWidth, int totalHeight);
  void layOneConnector(const MachinePart& part) { partsToKill.push_back(lay(part)); }

  std::vector<std::shared_ptr<engine::Image>> partsToKill;
};
