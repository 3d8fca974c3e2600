/*
 * Lays the letter machine's pipes and connectors from two constant tables. Each constructor walks
 * its table and passes every row to the shared lay, which makes the image, scales the row's
 * fractions to the given area and adds it as a child. The subclasses keep the returned images in
 * their own lists.
 */
#include "Objects/letters/LayPipeLine.h"

#include "Objects/AtlasPicture.h"
#include "engine/Image.h"
#include "states/PlayLetters.h"

MachineTable::MachineTable(PlayLetters& playLetters, int totalWidth, int totalHeight)
    : plt_(playLetters), w_(totalWidth), h_(totalHeight) {
  setTouchable(false);
}

std::shared_ptr<engine::Image> MachineTable::lay(const MachinePart& part) {
  auto image = std::make_shared<engine::Image>(atlasPicture(plt_.ta.get(), part.picture, "letter machine"));
  image->setTouchable(false);
  image->setName(part.picture);
  // Horizontal values scale with the width and vertical ones with the height: in an area 1000
  // wide, x = 0.632 gives 632.
  image->setPosition(part.x * w_, part.y * h_);
  image->setWidth(part.width * w_);
  image->setHeight(part.height * h_);
  addChild(image);
  return image;
}

// Rows are laid in this order. A picture may occur twice, as pipe2 does, so an image's name does
// not identify a single row.
const std::vector<MachinePart> LayPipeLine::kPipes = {
    {"pipe1", 0.632, 0, 0.08, 0.174},     {"pipe2", 0.731, 0.068, 0.252, 0.178}, {"pipe3", 0.886, 0.277, 0.08, 0.177},
    {"pipe4", 0.609, 0.347, 0.262, 0.108}, {"pipe5", 0.521, 0.35, 0.08, 0.177},  {"pipe6", 0.496, 0.536, 0.08, 0.385},
    {"pipe7", 0.285, 0.817, 0.208, 0.178}, {"pipe2", 0.027, 0.818, 0.251, 0.178},
};

const std::vector<MachinePart> LayConnectors::kConnectors = {
    {"connector1Up", 0.622, 0, 0.075, 0.01},         {"connector3", 0.709, 0.044, 0.032, 0.154},
    {"connector2", 0.864, 0.046, 0.022, 0.151},      {"connector2", 0.978, 0.046, 0.022, 0.151},
    {"connector3Offside", 0.898, 0.225, 0.085, 0.07}, {"connectorSpecial", 0.584, 0.27, 0.053, 0.216},
    {"connector2", 0.867, 0.327, 0.022, 0.151},      {"connector2Offside", 0.511, 0.518, 0.076, 0.044},
    {"connector2Offside", 0.511, 0.721, 0.076, 0.044}, {"connector3", 0, 0.799, 0.032, 0.154},
    {"connector1Down", 0.191, 0.99, 0.074, 0.008},   {"connector1Down", 0.389, 0.99, 0.074, 0.008},
    {"connector2", 0.266, 0.802, 0.022, 0.151},      {"connector2", 0.476, 0.799, 0.022, 0.151},
};

LayPipeLine::LayPipeLine(PlayLetters& playLetters, int totalWidth, int totalHeight)
    : MachineTable(playLetters, totalWidth, totalHeight) {
  // By now the base class has stored the planned area and the PlayLetters reference that lay
  // needs.
  for (const auto& part : kPipes) layOnePipe(part);
}

LayConnectors::LayConnectors(PlayLetters& playLetters, int totalWidth, int totalHeight)
    : MachineTable(playLetters, totalWidth, totalHeight) {
  for (const auto& part : kConnectors) layOneConnector(part);
}
