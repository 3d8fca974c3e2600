#pragma once
// Shared pieces of the shell-services tests: a stand-in screen that offers every hook the shell
// consults, a scoped registration of it under a state id, and waits on the wall clock for
// answers that come from a real socket.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AppHarness.h"
#include "MainP/StateTable.h"
#include "Objects/AdView.h"
#include "Objects/Dialogs.h"
#include "Objects/MenuButton.h"
#include "engine/Button.h"
#include "interfaces/Screen.h"
#include "interfaces/ScreenHooks.h"

namespace servicetest {

// Every hook call of the stand-in screens, in order (kept after a screen is gone).
inline std::vector<std::string> hookLog;

// Records its screen id when added, like the games, and logs every hook the shell calls.
struct HookScreen : Screen,
                    Resumable,
                    SettingsPanelHooks,
                    EnlargedPictureHooks,
                    LetterStreamHooks,
                    RestartOnAdvertHooks {
  // recordId < 0: records nothing (a game that records its id only after a load).
  HookScreen(Game& g, int recordId) : Screen(g) {
    addEventListener(engine::EventType::AddedToStage, life.bind([this, recordId](engine::Event&) {
      if (recordId >= 0) game.whichScreenMI = recordId;
    }));
  }
  void destroy() override {
    hookLog.push_back("destroy");
    endLife();
    if (showsBannerAgain) game.showAdBannr();
  }
  void resumeAfterInter() override { hookLog.push_back("resume"); }
  bool settingsPanelOpen() const override { return panelOpen; }
  void openCloseSettingsNow() override {
    hookLog.push_back("openCloseSettingsNow");
    panelOpen = !panelOpen;
  }
  bool stereoImageVisible() const override { return pictureShown; }
  void hideStereoImage() override {
    hookLog.push_back("hideStereoImage");
    pictureShown = false;
  }
  void showButtons() override { hookLog.push_back("showButtons"); }
  bool dropLetterStream() override {
    hookLog.push_back("dropLetterStream");
    const bool had = stream;
    stream = false;
    return had;
  }
  bool hasLetterStream() const override { return stream; }
  void comeBack() override {
    hookLog.push_back("comeBack");
    stream = true;
  }
  void startOver() override { hookLog.push_back("startOver"); }

  bool panelOpen = false, pictureShown = false, stream = false, showsBannerAgain = false;
};

// Puts a HookScreen under a state id for the life of the object, then gives the id back to
// whatever screen it had.
class ScreenSlot {
 public:
  ScreenSlot(int state, int recordId) : state_(state), before_(states::factoryFor(state)) {
    states::registerScreen(state, [recordId](Game& g) { return std::make_shared<HookScreen>(g, recordId); });
  }
  explicit ScreenSlot(int state) : ScreenSlot(state, state) {}
  ~ScreenSlot() { states::registerScreen(state_, before_); }
  ScreenSlot(const ScreenSlot&) = delete;
  ScreenSlot& operator=(const ScreenSlot&) = delete;

 private:
  int state_;
  states::Factory before_;
};

inline HookScreen* current(AppHarness& app) { return dynamic_cast<HookScreen*>(app.game().current_state); }

// Steps frames until the condition holds or the wall-clock time is up (socket answers do not
// follow the stepped clock).
inline bool untilWall(AppHarness& app, const std::function<bool()>& condition, double seconds = 8) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    app.frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Moves the app's clock past the advert interval (the loaded advert stays loaded).
inline void passInterval(AppHarness& app, double seconds = 81) {
  app.runtime->steppedClock()->step(seconds * 1000);
  app.frames(1);
}

inline std::vector<std::string> openTitles(Game& game) {
  std::vector<std::string> titles;
  for (const auto& d : game.dialogs().open()) titles.push_back(d.title);
  return titles;
}

inline bool interstitialShowing(AppHarness& app) { return app.runtime->adView->interstitialShowing(); }

inline const char* const kExitTitle = "כל הכבוד :)";
inline const char* const kReviewTitle = "אנחנו אוהבים אתכם :)";
inline const char* const kUpdateTitle = "גרסה חדשה!";

}  // namespace servicetest
