#pragma once
#include <memory>
#include <string>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Button;
class Texture;
}  // namespace engine
class Play;

// One answer button of the quiz. Its name is the name of the option it shows.
class Button_Play : public engine::Sprite {
 public:
  Button_Play(Play& play, int width, int height);

  // Shows an option's picture and takes its name.
  void showOption(const std::string& option, std::shared_ptr<engine::Texture> picture);
  // The tap: may cut the prompt, then judges the answer while answers are open.
  void checkIfRight();

  std::shared_ptr<engine::Button> buttonplay;
  Play& play;
};
