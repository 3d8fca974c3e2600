#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Objects/SaveRetriveLocalStorage.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Image;
class Quad;
class Texture;
class TextureAtlas;
class DropShadowFilter;
class TouchEvent;
}  // namespace engine
class particleManagerGeneral;

// Picture sets of pairs named stem + "L" and stem + "R": one member of each pair stands in a
// random cell of a grid on the right, the other lies on a stack in the left strip, and the
// child drags the stack's top piece onto its partner. An empty stack ends the set; sets follow
// one another, and the set to start with is kept for the next visit.
class DragToPartner : public Screen, public Resumable {
 public:
  // What one game brings to the scheme.
  struct Values {
    int screenId;
    std::string atlasFolder, atlasPrefix;
    std::vector<int> atlasNumbers;
    double areaX, areaW;            // the play area, in fractions of stageW
    std::string saveKey, doneKey;   // the next visit's set, the finished sets
    int randomSets;                 // a first visit's later sets: 1 to randomSets
    std::string doneEvent, doneText, leaveEvent, startEvent;
  };

  DragToPartner(Game& game, Values values);
  ~DragToPartner() override;
  void update() override;
  void destroy() override;
  void resumeAfterInter() override { comeBackFromInter(); }
  void comeBackFromInter();

  int sets() const { return static_cast<int>(values_.atlasNumbers.size()); }
  // The set index a stored value names: outside the table it reads as absent (-1).
  int storedSet(std::int32_t stored) const { return stored >= 0 && stored < sets() ? stored : -1; }
  // The piece in hand, or -1.
  int inHand() const { return hand_; }
  // The stack piece a drag takes next, or -1 when the stack is empty.
  int top() const { return onTopOfTheStackCards.empty() ? -1 : onTopOfTheStackCards.back(); }
  const Values& values() const { return values_; }

  double screenStartX = 0, screenStartY = 0, screenW = 0, screenH = 0;
  int setIndex = 0;
  int atlasNumberSaved = -1;
  int startTheGameWithAtlas = 0;
  int countHowManyLevelsPlayedWithAtlasedStartedAt = 0;
  int counterToCommercial = 0;
  static constexpr int goingToComercialsAfterHowManyLevels = 3;
  StoredArray doneSets;
  std::shared_ptr<engine::TextureAtlas> ta;
  std::vector<std::pair<std::string, std::shared_ptr<engine::Texture>>> currentAtlasTexures;
  std::vector<std::array<double, 4>> possibleLocationsForCards;
  std::vector<std::shared_ptr<engine::Image>> cards;
  std::vector<int> onTopOfTheStackCards;
  std::shared_ptr<engine::Quad> backgroundLayer;
  bool moving = false, matched = false;
  bool shake = false;
  int counterShake = 0;
  std::unique_ptr<particleManagerGeneral> prt;

 protected:
  // Starts the visit: reads the stored set, then the game's own entry (which ends in loadSet).
  void begin();
  virtual void enter() = 0;
  void loadSet();
  // The touch handler of the background layer, attached once.
  void attachTouch();
  // Whether the stack holds the "L" members.
  virtual bool draggedIsLeft() const = 0;
  // The grid's cell ratio (height / width) for the listed pictures.
  virtual double cellRatio() const = 0;
  virtual void placeTarget(engine::Image& piece, const std::array<double, 4>& cell) = 0;
  virtual void placeOnStack(engine::Image& piece, const std::array<double, 4>& firstCell, bool bottom) = 0;
  virtual void afterLayOut() {}
  // The partner's reference point and whether the touch point matches it.
  virtual bool matches(double px, double py, const engine::Image& piece, const engine::Image& partner,
                       bool draggingLeft) const = 0;
  virtual void placeMatched(engine::Image& piece, const engine::Image& partner) = 0;
  virtual void afterMatch() {}
  virtual void beforeNextSet() {}
  virtual void releaseOwn() {}
  static bool isLeft(const std::string& name) { return !name.empty() && name.back() == 'L'; }
  static double random01();

 private:
  void putTheCardsOnTheScreen(std::shared_ptr<engine::TextureAtlas> atlas);
  void cardTouched(engine::TouchEvent& event);
  void takeTop(double x, double y);
  void putBack();
  int manipulateNameToGetTheTarget(int piece) const;
  void Matchedsuccessfuly();
  void setDone();
  void nowInter();
  void releaseSet();

  Values values_;
  int hand_ = -1, target_ = -1;
  double handX_ = 0, handY_ = 0;
  bool listening_ = false;
};
