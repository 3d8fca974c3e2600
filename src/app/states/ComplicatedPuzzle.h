#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Objects/complicatedPuzzle/PuzzlePlaces.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Event;
class Image;
class Quad;
class TextureAtlas;
}  // namespace engine
class particleManagerGeneral;

// State 15, recorded as screen 43: a picture puzzle of pre-cut pieces. The board fills the right
// of the screen; the pieces lie on a coloured tray at the left and snap onto their places while
// dragged. The 31 puzzles follow each other in a cycle from a random start.
class ComplicatedPuzzle : public Screen, public Resumable {
 public:
  static constexpr std::array<std::uint32_t, 36> colorOptions{
      0xD583C9, 0xA1CAFF, 0xFF7A74, 0x00D4A4, 0xE64277, 0xFF5D38, 0xFF8B00, 0x6AA200, 0x5BB8E1, 0xFF90CA, 0x6ACDFF, 0x6A9F3A,
      0x6D8BF7, 0xFF8B00, 0xFF8B00, 0x91C985, 0xAC81B7, 0xFF7C90, 0xFF9000, 0xAEC526, 0xA7D2FF, 0xF0E38D, 0xC4EDFC, 0xD4F0E1,
      0xD4C6F3, 0xD4C6F3, 0xC6DEF6, 0xBDE5F4, 0xD3C6F2, 0xC7CD00, 0x08B3E6, 0xD583C9, 0xA1CAFF, 0xFF7A74, 0x00D4A4, 0xE64277};

  explicit ComplicatedPuzzle(Game& game);
  ~ComplicatedPuzzle() override;
  void update() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter();

  double screenW = 0, screenH = 0, screenStartX = 0, screenStartY = 0;
  double theImageW = 0, theImageH = 0, theImageX = 0, theImageY = 0, placeOfPartsW = 0;
  std::vector<int> puzzlePossibleForThisGame;
  int atlasNumber = 0;
  std::vector<std::shared_ptr<engine::Image>> parts;
  int partsOnPlaceCount = 0;
  std::shared_ptr<engine::Image> partMovingNow;
  double partMovingNowinitialX = 0, partMovingNowInitialY = 0, halfW = 0, halfH = 0;
  bool touchedToMove = false;
  std::array<double, 2> pointDest{}, pointMovingNow{};
  std::vector<PuzzleEntry> allAtlasesPlaces;
  std::shared_ptr<engine::Image> theImage;
  std::shared_ptr<engine::Quad> placeOfParts;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::unique_ptr<particleManagerGeneral> prt;

  // The puzzle in play (1 to 31).
  int puzzleNumber() const { return puzzlePossibleForThisGame[static_cast<std::size_t>(atlasNumber)]; }

 private:
  void init();
  void loadAllAtlasesPlaces();
  void setAndLoadAtlasFromLocalOrFireBase();
  void setAtlasAndRetriveTexturesAndCalculatePlaces(std::shared_ptr<engine::TextureAtlas> atlas);
  void putTheCardsOnTheScreen();
  void partTouched(const std::shared_ptr<engine::Image>& part, engine::Event& e);
  void bringPartXYDestination(const engine::Image& part);
  void Matchedsuccessfuly();
  void nowInter();

  std::array<double, 2> pointer_{};
};
