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

// The machine's pipes, laid from their table; the letters travel above them.
class LayPipeLine : public engine::Sprite {
 public:
  static const std::vector<MachinePart> kPipes;
  LayPipeLine(PlayLetters& playLetters, int totalWidth, int totalHeight);
  void layOnePipe(const MachinePart& part);

  std::vector<std::shared_ptr<engine::Image>> pipesTokill;

 private:
  PlayLetters& plt_;
  int w_, h_;
};

// The joints between the pipes, laid above the letters so that they cover them there.
class LayConnectors : public engine::Sprite {
 public:
  static const std::vector<MachinePart> kConnectors;
  LayConnectors(PlayLetters& playLetters, int totalWidth, int totalHeight);
  void layOneConnector(const MachinePart& part);

  std::vector<std::shared_ptr<engine::Image>> partsToKill;

 private:
  PlayLetters& plt_;
  int w_, h_;
};
