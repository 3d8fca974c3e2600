#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "interfaces/Screen.h"

namespace engine {
class Button;
class Image;
class TextureAtlas;
}  // namespace engine
class Game;
class MenuButton;
class Age;

// One game of the menu: its key names its icon, its button, its title and what a tap starts.
struct MenuKey {
  const char* key;
  const char* title;       // in reading order; shown reversed for the bitmap font
  const char* screenName;  // sent with GAScreen
  const char* whichGame;   // null: left as it was
  int state;
};

// State 0: the five age groups with their game buttons, built once and then hidden and shown.
class Menu : public Screen {
 public:
  explicit Menu(Game& game);
  void update() override;
  void destroy() override;

  void selectAge(const std::string& n);
  void setGameButtonsOnBoard(const std::string& n);
  // The stored title of a key, or nothing for a key that is not in the table.
  static std::optional<std::string> giveMeTheButtonText(const std::string& key);
  static const MenuKey* keyInfo(const std::string& key);
  static const std::vector<std::vector<MenuKey>>& rows();
  void moveToPlay(const std::string& key);

  // Gift bar.
  void moveProgressBarAndCheck();
  void resetBarAndGiftBox();
  void openStickerBook();
  bool swipeTheGift = false;
  double barRandomProgress = 0;
  // A stored bar value brought into [0.35, 1]; 0 (the key is missing) and damaged values read as 0.35.
  static double barValueInRange(double stored);
  // The album button's box, the bar's full length and the gift icon's slide.
  double albumX = 0, albumY = 0, albumW = 0, albumH = 0, barFullW = 0;
  double slideDistance = 0, slideStep = 0, slideMoved = 0;
  std::shared_ptr<engine::Button> stickerBookButton;
  std::shared_ptr<engine::Image> barBack, bar, barBackLines, giftIcon;

  // Layout and state, readable for tests.
  int buttonW = 0, buttonH = 0;
  double ageWH = 0;
  double gridLeft = 0, gridTop = 0, gap = 0;
  int nowAge = 0;
  std::string nowAgeText;
  std::shared_ptr<engine::TextureAtlas> atlas;
  std::vector<std::shared_ptr<MenuButton>> games;
  std::vector<std::shared_ptr<Age>> ages;
  std::shared_ptr<engine::Image> title;
  std::shared_ptr<engine::Button> rightArrow, leftArrow;

 private:
  void firstShow();
  void setUpGiftBarValues();
  void addAlbumAndGiftBar(double agesRight, double agesTop);
  void setBarWidth(double value);
  double storedBarValue_ = 0;
  bool filling_ = false;
};
