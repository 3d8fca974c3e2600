#pragma once
#include <memory>
#include <string>

#include "Objects/airHocky/PuckPhysics.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class TextField;
class Texture;
class TextureAtlas;
class TouchEvent;
}  // namespace engine
class AirHocky_Handle;
class particleManagerGeneral;

// State 36: air hockey for two on one device, a finger each. The left half is the parent's,
// whose goal can be made larger; the first to seven goals wins and a new match follows.
class AirHocky : public Screen, public Resumable {
 public:
  static constexpr int kWinAbove = 6;

  explicit AirHocky(Game& game);
  ~AirHocky() override;
  void update() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }

  void comeBackFromInter();
  // After each goal: "left" when the left player scored, "right" when the right one did.
  void afterGoal(const std::string& leftOrRight);
  void openSettings();
  void kidAdvantage();
  void sameGoalSize();
  std::string scoreText() const;

  double handleSize = PuckPhysics::handleSize;
  std::shared_ptr<engine::TextureAtlas> ta;
  PuckPhysics physics;
  bool shake = false;
  int counterShake = 0;
  std::shared_ptr<engine::Texture> tableTexture;
  std::shared_ptr<engine::Image> table, leftTable, rightTable;
  std::shared_ptr<engine::Image> goalLeft, goalRight, scoreBack, goalSign, puck, settings, youWin;
  std::shared_ptr<engine::TextField> scoreField;
  std::shared_ptr<AirHocky_Handle> handle1, handle2;
  std::unique_ptr<particleManagerGeneral> prt;

 private:
  void setUp();
  void setTable(std::shared_ptr<engine::Texture> texture);
  void setAtlas(std::shared_ptr<engine::TextureAtlas> atlas);
  void readGoalSize();
  void layMarkings();
  // A move on one half drives that half's handle.
  void onTouchTable(const engine::TouchEvent& e, bool left);
  void leftGoalSize(double size);
  void burst(double x, double y, bool underTheSign = false);
  void finishGoal();
  void startOver();
  void showScore();
  void placePuckAndHandles();
};
