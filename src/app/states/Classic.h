#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class Quad;
class Texture;
class TextureAtlas;
}  // namespace engine

// State 32: face-down cards in pairs on 24 places; the last six pairs of a level stand on a
// shelf along the top, and the sixth ends the level with a deal of two cards more or fewer.
class Classic : public Screen, public Resumable {
 public:
  struct CardLocation {
    int x = 0, y = 0;
  };

  explicit Classic(Game& game);
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }

  void comeBackFromInter();

  static constexpr int cardsNumbers = 12;
  int howManyCards = 12;
  int howManyFailds = 0;
  int counterSuccess = 0;
  int counterLocateUp = 0;
  bool locked = false;
  double cardW = 0, cardH = 0;
  std::array<CardLocation, 24> cardsLocations{};
  std::vector<std::shared_ptr<engine::Button>> cards;
  std::vector<engine::Button*> openCards;

  std::shared_ptr<engine::Quad> white;
  std::shared_ptr<engine::Image> background;
  std::shared_ptr<engine::Texture> backgroundTexture;
  std::shared_ptr<engine::TextureAtlas> ta;

 private:
  void setCards();
  void tapCard(engine::Button& card);
  void pairFound();
  void endLevel();
  void showFace(engine::Button& card, bool open);
};
