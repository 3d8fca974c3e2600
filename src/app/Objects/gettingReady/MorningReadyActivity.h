#pragma once
#include <cstdint>
#include <memory>

#include "engine/DisplayObjectContainer.h"

namespace engine {
class Button;
class Image;
class TextField;
}  // namespace engine
class GettingReadyInMorning;
class particleManagerGeneral;

// One activity of the morning planner: its picture, label, progress bar and countdown, and the
// button that starts and then finishes it.
class MorningReadyActivity : public engine::Sprite {
 public:
  MorningReadyActivity(GettingReadyInMorning& planner, int index);
  ~MorningReadyActivity() override;

  void startActivityNow();
  void finish();
  void update();
  void destroy();

  // The countdown text for a number of seconds left.
  static std::string countdownText(std::int64_t secondsLeft);

  GettingReadyInMorning& planner;
  const int index;
  std::shared_ptr<engine::Image> activityImage, activityLabelBack, activityLabel, greenProgress;
  std::shared_ptr<engine::TextField> activityTimeTxt;
  std::shared_ptr<engine::Button> startStopCmplete;
  std::shared_ptr<engine::Image> vi;
  std::int64_t totalSec = 0;
  bool timeDown = false;
  bool running = false;
  double timeFromStartActivity = 0;
  std::unique_ptr<particleManagerGeneral> prt;

 private:
  void readTotal();
};
