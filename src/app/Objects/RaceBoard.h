#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/Lifetime.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Image;
class Quad;
class TextField;
class TextureAtlas;
class Tween;
}  // namespace engine
class Game;
class particleManagerGeneral;

// The board of the parent-against-child races: the parent's panel on the left and the child's
// on the right, their labels and scores, and the match's end: the place pictures grow on the
// panels, the scores start again and the level break follows. A screen owns one.
class RaceBoard {
 public:
  static constexpr int kWinning = 12;
  static constexpr std::uint32_t kGreen = 0x0B9444;

  // Sizes in fractions of the stage (panels) or of the panel's width (labels).
  struct Values {
    double panelW, panelH, startY, leftX, rightX;
    double labelW, labelX, parentLabelH, kidLabelH;
    std::string finishEvent;
    bool wholePixels;  // the panels' width and the right panel's x cut to whole pixels
  };

  RaceBoard(Game& game, const platform::LifeToken& life, Values values);
  ~RaceBoard();

  // The background goes in first, under everything; the rest when the atlas has come.
  void addBack(engine::DisplayObjectContainer& parent);
  void layOut(engine::DisplayObjectContainer& parent, const engine::TextureAtlas& atlas);
  // A point for a player: the count and text, in green.
  void point(bool parent);
  void writeScores();
  void whiten();
  bool over() const { return parentScoreNow >= kWinning || kidScoreNow >= kWinning; }
  // The winner's first place and the other's second; both grow, and a second later the match
  // ends and `resume` deals the next one, at once or after an advert. The left panel's
  // picture is centred on a box that starts at leftBoxX.
  void win(bool parentWon, double leftBoxX, std::function<void()> resume);
  void release();

  // The first-play help: an alert that explains the game, and the right answer wobbling on
  // both sides until a first answer.
  void showHelp(const char* text);
  void update();
  // A burst from one point (the particle object is made at the first).
  void burst(double x, double y);

  double openSpaceW = 0, openSpaceH = 0, startY = 0, startXLeft = 0, startXRight = 0;
  double labelH = 0;  // L: the height the labels' placement follows
  int parentScoreNow = 0, kidScoreNow = 0;
  std::shared_ptr<engine::Quad> back;
  std::shared_ptr<engine::Image> leftPanel, rightPanel, parentLabel, kidLabel, parentPlate, kidPlate;
  std::shared_ptr<engine::TextField> parentTxt, kidTxt;
  std::shared_ptr<engine::Image> number1, number2;
  // Runs in the finish before its event (the emotions game marks its first finished match).
  std::function<void()> beforeFinish;
  bool growing() const { return growth_ != nullptr; }
  bool shake = false;
  int counterShake = 0;
  std::array<std::shared_ptr<engine::DisplayObject>, 2> imagesToHake;
  std::unique_ptr<particleManagerGeneral> prt;

 private:
  void tryToShowAd();
  std::string scoreText(int points) const;

  Game& game_;
  const platform::LifeToken& life_;
  Values values_;
  engine::DisplayObjectContainer* parent_ = nullptr;
  std::shared_ptr<engine::Tween> growth_, growthSecond_;
  std::function<void()> resume_;
};
