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
}  // namespace engine

// State 23: seventeen colour-vision plates, each with five answers; a wrong answer names what
// normal sight sees, and the end of a pass gives the count of wrong answers.
class ColorBlind : public Screen, public Resumable {
 public:
  static constexpr int kPlates = 17;
  using Row = std::array<std::string, 5>;

  explicit ColorBlind(Game& game);
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter();

  // The plates' answers from their manifest: the right number, three wrong ones, "Non".
  static const std::vector<Row>& answerTable();
  void setOtherAnswers();

  std::vector<Row> allAnswers;
  int counter = 1;
  std::string theRightNumber;
  int wrongAnswers = 0;
  // Open only while the plate on screen carries its own answers.
  bool answersOpen = false;
  std::vector<std::shared_ptr<engine::Button>> buttons;
  std::shared_ptr<engine::Image> plate;
  std::shared_ptr<engine::Quad> band;
  std::shared_ptr<engine::Texture> plateTexture, buttonTexture;

 private:
  void layOut();
  void requestPlate();
  void plateArrived(int number, std::shared_ptr<engine::Texture> texture);
  void answer(const engine::Button& button);
  void nextOrEnd();
  void endOfPass();
  void showPass(bool shown);
};
