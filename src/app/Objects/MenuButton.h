#pragma once
#include <memory>
#include <string>

#include "engine/DisplayObjectContainer.h"
#include "interfaces/Istate.h"

namespace engine {
class Button;
class Image;
class TextField;
class TextureAtlas;
}  // namespace engine
class Menu;

// A game button of the menu: the frame, the game's icon and its title.
class MenuButton : public engine::Sprite, public Istate {
 public:
  MenuButton(Menu& menu, const std::string& key);
  void update() override {}
  void destroy() override {}
  // Gives the button another key: icon, name and title.
  void setKey(const std::string& key);

  std::shared_ptr<engine::Button> backButton;
  std::shared_ptr<engine::Image> gameIcon;
  std::shared_ptr<engine::TextField> buttonTittle;

 private:
  Menu& menu_;
};

// An age-group button of the menu.
class Age : public engine::Sprite, public Istate {
 public:
  Age(const std::string& number, Menu& menu);
  void update() override {}
  void destroy() override {}
  void setSelected(bool selected);

  std::shared_ptr<engine::Button> backAge;
  std::shared_ptr<engine::Image> ageIcon;
  std::string number;

 private:
  Menu& menu_;
};
