#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Wobble.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace engine {
class Button;
class Image;
class Quad;
class TextField;
class TextureAtlas;
}  // namespace engine
class MorningReadyActivity;
class MorningReadySettings;

// State 29: the morning planner. Six activities, one after another, each with its countdown and
// its own music looping in the background until the child taps "finish". A gear opens the
// settings, where a parent sets each activity's duration and music; the app keeps them.
class GettingReadyInMorning : public Screen, public SettingsPanelHooks {
 public:
  static constexpr int kActivities = 6;
  // The stored value of an activity without music; drawn as stored with the bitmap font.
  static constexpr const char* kSilence = "טקש";
  static const std::array<const char*, kActivities> imagesNames, activityLabels, defaultTimes, defaultSounds;
  // The sounds by their number in the settings (1 to 5); 6 is silence.
  static const std::array<const char*, 5> soundOptions;

  static constexpr std::int64_t kMaxMinutes = 1'000'000'000'000;
  // Seconds of a duration "m:ss" (ss 00 to 59), or nothing when it is not one.
  static std::optional<std::int64_t> durationSeconds(const std::string& text);
  // A duration as it may be stored: its seconds fit an int.
  static bool isStoredDuration(const std::string& text);
  static bool isKnownSound(const std::string& name);
  // A stored list read entry by entry: entries 0 to 5 that are valid, the defaults for the rest.
  static std::array<std::string, kActivities> readList(SaveRetriveLocalStorage& rt, const std::string& key,
                                                       const std::array<const char*, kActivities>& defaults,
                                                       bool (*valid)(const std::string&));

  explicit GettingReadyInMorning(Game& game);
  void update() override;
  void destroy() override;
  bool settingsPanelOpen() const override { return settingsScreen && settingsOpen; }
  void openCloseSettingsNow() override;

  // The finish of the activity under way (or the start of the first).
  void startOrFinish(int tile);
  // The music of an activity as it starts.
  void playActivitySound(int index);

  std::array<std::string, kActivities> activityTime, activitySounds;
  int activityNow = 0;
  std::vector<std::shared_ptr<MorningReadyActivity>> activities;
  std::shared_ptr<engine::Image> star;
  bool settingsOpen = false;
  std::shared_ptr<MorningReadySettings> settingsScreen;
  std::array<int, kActivities> activitySoundOptions{1, 2, 3, 4, 5, 6};
  int firstTimePlay = 0;
  bool shake = false;
  Wobble wobble;
  double activityWH = 0, startY = 0;
  bool updating = false;
  std::shared_ptr<engine::Quad> back;
  std::shared_ptr<engine::Image> goodM;
  std::shared_ptr<engine::Button> settings;
  std::shared_ptr<engine::TextField> timeNow;
  std::shared_ptr<engine::TextureAtlas> ta;

 private:
  void setUp();
  void atlasArrived();
  void dim(double alpha);
};
