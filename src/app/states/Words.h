#pragma once
#include <array>
#include <memory>
#include <vector>

#include "MainP/Words_Collection.h"
#include "Objects/SetAnimation.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Texture;
class TextureAtlas;
}  // namespace engine
class ManageWords;

// State 4: a word is spoken and its letters lie scrambled on tiles; the child taps them in the
// order of the word. Credited words walk the strip's animal; each set's misses set the length
// of the next set's words.
class Words : public Screen, public Resumable, public SetAnimationGame {
 public:
  static constexpr int kMinLevel = 3, kMaxLevel = 6;
  // Words finished with more wrong tiles than this earn nothing.
  static constexpr int kMostMisses = 15;

  explicit Words(Game& game);
  ~Words() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }

  void startWords();
  void setWordsArray();
  void comeBackFromMovie() override;
  void FinishMovie() override;
  void comeBackFromInter();
  // The level after a set with this many misses.
  static int nextLevel(int level, int totalFailed);

  int& stripCount() override { return countLevelSuccess; }
  void setAllowClick(bool open) override;

  Words_Collection collection;
  int level = kMinLevel;
  std::vector<int> wordsThisLevel;
  int countLevelSuccess = 0;
  int totalFailed = 0;
  // Set while the end of a set waits for its advert to close.
  bool breakWaiting = false;
  std::shared_ptr<ManageWords> manW;
  std::shared_ptr<SetAnimation> setan;
  std::shared_ptr<engine::Texture> background;
  std::vector<std::shared_ptr<engine::Image>> backgroundTiles;
  std::shared_ptr<engine::TextureAtlas> ta;

 private:
  void setUp();
  void backgroundArrived(std::shared_ptr<engine::Texture> texture);
  void newStrip();
  std::array<int, 2> stripSize_{0, 0};
};
