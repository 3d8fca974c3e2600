// The way back to the menu and out of the app: the home button, the back key, activation.
#include <charconv>

#include "MainP/Game.h"
#include "Objects/Dialogs.h"
#include "Objects/AdView.h"
#include "Runtime.h"
#include "engine/Engine.h"
#include "interfaces/ScreenHooks.h"
#include "managers/PlayGenericSound.h"
#include "platform/App.h"
#include "platform/services/ReviewPrompter.h"

namespace {
// Gives the current screen as one of the optional interfaces, or null on the menu or when the
// screen does not implement it, so callers must test the result.
template <class Hook>
Hook* hook(Game& game) {
  return game.current_state ? dynamic_cast<Hook*>(game.current_state) : nullptr;
}
}  // namespace

// Screens 1, 2 and 8 may show an advert on the way out once the child has done enough there.
bool Game::advertOnLeaving() const {
  // Screen 1 needs a totalCounter of at least 1, the other two at least 3.
  return (whichScreenMI == 1 && totalCounter > 0) || (whichScreenMI == 2 && totalCounter > 2) ||
         (whichScreenMI == 8 && totalCounter > 2);
}

// An open settings panel or enlarged picture takes the press for itself and the screen stays; the
// next press leaves.
void Game::backToMenu() {
  if (whichScreenMI == GETTINGREADYINMORNING) {
    if (auto* planner = hook<SettingsPanelHooks>(*this); planner && planner->settingsPanelOpen()) {
      planner->openCloseSettingsNow();
      return;
    }
    // On this screen the sound stops only on really leaving, so closing the panel lets it play on.
    // The other screens are silenced at once, below.
    playSound->globalStop();
    changeState(MENU_STATE);
    return;
  }
  playSound->globalStop();
  if (whichScreenMI == STEREOGRAM) {
    if (auto* viewer = hook<EnlargedPictureHooks>(*this); viewer && viewer->stereoImageVisible()) {
      viewer->hideStereoImage();
      viewer->showButtons();
      return;
    }
    // Unlike the screens in advertOnLeaving, this one asks for an advert whatever totalCounter
    // says.
    if (interIsReady()) showTheInter();
    changeState(MENU_STATE);
    return;
  }
  // The order matters: interIsReady restarts the interval when it says yes, so asking it first
  // would use up the wait on exits that show no advert.
  if (advertOnLeaving() && interIsReady()) showTheInter();
  if (whichScreenMI == SHAPES) GAEvent("SHAPES", std::to_string(totalCounter));
  changeState(MENU_STATE);
}

void Game::onKeyDown(int keyCode) {
  if (keyCode != platform::kBackKeyCode) return;
  // What is drawn on top takes the back key first: an open dialog (as a close other than its
  // first button), then a full-screen advert (its close).
  if (dialogs_ && dialogs_->backKey()) return;
  if (runtime_.adView && runtime_.adView->backKey()) return;
  switch (whichScreenMI) {
    case GETTINGREADYINMORNING:
      backToMenu();
      return;
    case STEREOGRAM:
      if (auto* viewer = hook<EnlargedPictureHooks>(*this); viewer && viewer->stereoImageVisible()) {
        viewer->hideStereoImage();
        return;
      }
      if (interIsReady()) showTheInter();
      changeState(MENU_STATE);
      return;
    case MENU_STATE:
      // The first press may bring an advert or the review question instead of the dialog. exitNow
      // clears firstExit, so the next press opens the dialog directly, until doNothing sets it
      // again.
      if (firstExit) exitNow();
      else openExitDialog();
      return;
    default:
      if (advertOnLeaving() && interIsReady()) {
        playSound->globalStop();
        showTheInter();
      }
      playSound->globalStop();
      changeState(MENU_STATE);
  }
}

void Game::exitNow() {
  firstExit = false;
  if (interIsReady()) {
    showTheInter();
    return;
  }
  const double now = runtime_.clock().nowMs();
  // More than 700 seconds must have passed since start-up or since the question was last put, as
  // timeFromStartGame is moved forward below.
  if (runtime_.review->conditionsMet() && now - timeFromStartGame > 700000) {
    GAEvent("Review_From_Exit", "showAlertMessage");
    timeFromStartGame = now;
    showAlertWithOptions("אנחנו אוהבים אתכם :)", "נשמח לשמוע את דעתכם!\n\nספרו לנו על החוויה שלכם מהמשחק.",
                         "כתבו ביקרות", [this] { rateTheApp(); }, "בפעם אחרת", [this] { doNothing(); });
    return;
  }
  openExitDialog();
}

void Game::openExitDialog() {
  showAlertWithOptions("כל הכבוד :)", "תודה ששיחקתם בניצי!\n\nתרצו לצאת כעת?", "כן, להתראות בקרוב",
                       [this] { exit(); }, "לא, המשיכו לשחק", [this] { doNothing(); });
}

void Game::rateTheApp() {
  GAEvent("Review_From_Exit", "Review");
  runtime_.review->openReviewPage();
}

// Reports the seconds since the user last chose to stay, as stamped by doNothing, or "0" if that
// never happened. A failed conversion also leaves "0".
void Game::exit() {
  std::string text = "0";
  if (cancelTime != 0) {
    // Plain decimals however long the stay ("1234.5", never "1.2345e+03").
    char buffer[64];
    const double seconds = (runtime_.clock().nowMs() - cancelTime) * 0.001;
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, seconds, std::chars_format::fixed);
    // to_chars writes no terminating zero, so the end pointer marks the length.
    if (ec == std::errc()) text.assign(buffer, end);
  }
  GAEvent("exit", text);
  runtime_.requestQuit();
}

void Game::doNothing() {
  firstExit = true;
  cancelTime = runtime_.clock().nowMs();
}

void Game::handleDeactivate() {
  // Cleared first, so that an earlier pause cannot make handleActivate restart letters that were
  // not dropped this time.
  lettersDropped_ = false;
  if (whichScreenMI == PLAY_LETTERS) {
    if (auto* engine = engine::Engine::current()) engine->clock().clear();
    if (auto* letters = hook<LetterStreamHooks>(*this)) lettersDropped_ = letters->dropLetterStream();
  }
  // The planner screen is left out, so its sound is not stopped when the app goes to the
  // background.
  if (whichScreenMI != GETTINGREADYINMORNING) {
    playSound->ResetSound();
    playSound->killSoundFB();
    playSound->killSoundBack();
    playSound->globalStop();
  }
}

void Game::handleActivate() {
  if (whichScreenMI == PLAY_LETTERS && lettersDropped_) {
    lettersDropped_ = false;
    // Restarts the letters only if the screen has no stream by now, so that two never run
    // together.
    if (auto* letters = hook<LetterStreamHooks>(*this); letters && !letters->hasLetterStream()) letters->comeBack();
  }
}
