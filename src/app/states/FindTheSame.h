#pragma once
#include <array>
#include <memory>
#include <string>

#include "Objects/CharacterBoards.h"
#include "Objects/RaceBoard.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class TextureAtlas;
}  // namespace engine

// State 26: a race for a parent and a child. Each has a board of nine characters and one
// character stands on both; whoever taps it first on their own board scores. Twelve points
// win the match.
class FindTheSame : public Screen, public Resumable {
 public:
  static constexpr const char* kHelpText =
      "מי זריז יותר?\n\nלחצו על התמונה המופיעה בשני הצדדים.\n\nשימו לב שאתם לוחצים על התמונה בצד שלכם.";

  explicit FindTheSame(Game& game);
  ~FindTheSame() override;
  void update() override { race.update(); }
  void destroy() override;
  void resumeAfterInter() override { setImagesToPlayWith(); }

  void setImagesToPlayWith();
  void checkAnswer(engine::Button& button);

  RaceBoard race;
  CharacterBoards boards{game, life};
  std::shared_ptr<engine::TextureAtlas> ta;
  double imageMaxW = 0, imageMaxH = 0, startXLeft = 0;
  std::string theMathcingImageName;
  bool setMatchingImage = false;
  bool decided = true;
  int firstTimePlay = 0;

 private:
  void setUp();
  void setTheImagesOnTheScreen();
  double shapePicture(engine::Button& button, CharacterBoards::Cell cell, double x, double w, double h);
};
