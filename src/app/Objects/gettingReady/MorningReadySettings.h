#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/DisplayObjectContainer.h"
#include "interfaces/Istate.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine
class GettingReadyInMorning;

class MorningReadySettings;

// One activity's line of the settings: its label, its duration between minus and plus, its music
// by number between minus and plus, and a tick that ends the preview.
class GettingReadySettingsOneLine : public engine::Sprite {
 public:
  GettingReadySettingsOneLine(MorningReadySettings& panel, int index);

  void changeDuration(bool plus);
  void changeSound(bool plus);
  // The next duration text from one of the form m:ss.
  static std::string steppedDuration(const std::string& text, bool plus);
  // The settings number of a stored sound (1 to 5, 6 for silence).
  static int soundNumber(const std::string& stored);

  MorningReadySettings& panel;
  const int index;
  std::shared_ptr<engine::Button> minus, plus, minusSound, plusSound, vi;
  std::shared_ptr<engine::TextField> activityTime, soundType;
};

// The planner's settings panel: six lines, one per activity.
class MorningReadySettings : public engine::Sprite, public Istate {
 public:
  explicit MorningReadySettings(GettingReadyInMorning& planner);
  void update() override {}
  void destroy() override {}

  void playSoundByNumbers(const std::string& number);
  void hideVi();

  GettingReadyInMorning& grim;
  double settingLabelWidh = 0, oneLineHeight = 0, gap = 0, startX = 0;
  std::vector<std::shared_ptr<GettingReadySettingsOneLine>> settingLabels;
};
