#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/DisplayObjectContainer.h"
#include "Objects/OwnLoaders.h"
#include "interfaces/Istate.h"
#include "platform/Lifetime.h"

namespace engine {
class Button;
class Quad;
}  // namespace engine
class Runtime;
class Utils;
class PlayGenericSound;
class SaveRetriveLocalStorage;
class Menu;
class Dialogs;
namespace platform {
class BannerAd;
class InterstitialAd;
class NativeAd;
struct AdError;
struct AdRect;
}  // namespace platform

// The root of the display and the one shared context of the run: the services, the floating
// buttons, the current screen, the fields games read and write, and the screen state machine.
class Game : public engine::Sprite {
 public:
  // State ids.
  static constexpr int MENU_STATE = 0, PLAY_STATE = 1, PLAY_LETTERS = 2, COUNTING = 3, WORDS = 4, FLYINGLETTERS = 5,
                       FixImages = 6, LOGICSTORY = 7, SHAPES = 8, MENU_STATE2 = 9, MATRIX = 10, SCREENPARENTS = 11,
                       CONNECTTHEDOTS = 12, COLORSPARTICLES = 13, SERIES = 14, PUZZLEGAME = 15, SORT = 16, FINDME = 17,
                       SLIDEPUZZLE = 18, AA2048 = 19, PEGSOLITARE = 20, HANOI = 21, RELAX = 22, COLORBLIND = 23,
                       FINDIMAGENOCOPY = 24, STEREOGRAM = 25, FINDTHESAME = 26, EMOTIONS = 27, SNAKENLEADERS = 28,
                       GETTINGREADYINMORNING = 29, TICTACTOE = 30, MONSTERS = 31, CLASSIC = 32, PAINT = 33,
                       STICKERSBOOK = 34, CHANGER = 35, AIRHOCKY = 36, ANIMALS = 37, CONNECTFOUR = 38, ANIMALSSLIDE = 39,
                       LOTTO = 40, MATCHING = 41, SHADOW = 42, COMPLICATEDPUZZLES = 43, FINDOBJECTS = 44, LUDO = 45;

  explicit Game(Runtime& runtime);
  ~Game() override;

  Runtime& runtime() const { return runtime_; }

  // ---- start-up ----
  void init();
  void fontLoaded();
  void GeneralLoadFinish();
  // The font and the shared atlas load at the same time; the app goes on when both are in,
  // always the font first.
  void generalLoaded();
  OwnAtlasLoader generalLoader;

  // ---- screens ----
  void changeState(int state);
  // Whether a screen class exists for the state id (games arrive issue by issue).
  static bool isBuilt(int state);
  void onFrame();
  void moveToParentZone();

  // ---- home button, back key, activation, exit ----
  void backToMenu();
  void onKeyDown(int keyCode);
  void exitNow();
  void exit();
  void doNothing();
  void rateTheApp();
  void handleDeactivate();
  void handleActivate();

  // ---- adverts ----
  void setAdmob();
  bool interIsReady();
  void showTheInter();
  double getCurrentTime() const;
  void destroyTheBanner();
  void showAdBannr();
  void setNativeAdd();

  // ---- alerts, analytics, sharing ----
  void showSimpleAlert(const std::string& title, const std::string& message, const std::string& button = "OK",
                       std::function<void()> fn = nullptr);
  void showAlertWithOptions(const std::string& title, const std::string& message, const std::string& first,
                            std::function<void()> firstFn, const std::string& second, std::function<void()> secondFn);
  void GAEvent(const std::string& category, const std::string& text);
  void GAScreen(const std::string& name);
  void sendLogToCrashllytics(const std::string& text);
  // The title line of everything the app shares.
  static constexpr const char* kShareText = "ניצי משחקי חשיבה לילדים בעברית \n\n";
  void shareUsFromButton();
  // Registers share_shareHandler for the share sheet's results, once a run, whoever shares first.
  void listenToShareResults();
  void share_shareHandler(const std::string& kind, const std::string& target, const std::string& error);
  // The in-app dialog layer (alerts and the action sheet).
  Dialogs& dialogs();

  // ---- shared context ----
  int stageW = 0, stageH = 0;
  int admobHeight = 0;
  int whichScreenMI = 99;
  Istate* current_state = nullptr;
  std::shared_ptr<Menu> Menu_state;
  std::string whichGame;
  std::unique_ptr<Utils> utils;
  std::unique_ptr<PlayGenericSound> playSound;
  std::unique_ptr<SaveRetriveLocalStorage> rt;
  std::shared_ptr<engine::Button> home;
  std::shared_ptr<engine::Button> parentsZone;
  int totalCounter = 0;
  int animationNum = 99;
  std::string analyticsRandomNumber;
  bool ios = false;
  bool runingOnEmulator = false;
  bool analyticSupport = false;
  bool enableAds = true;
  bool firstTimeShare = true;
  double giftBarProgress = 0.35;
  std::optional<double> giftBarProgressContinue;
  int giftsIndex = 0;
  std::array<std::string, 8> gifts{"green", "blue", "orange", "green", "green", "blue", "green", "orange"};
  bool albumFinished = false;
  bool gotPresent = false;

  // Fields only Game uses (readable for tests).
  bool firstAddMenu = true;
  bool firstExit = true;
  double cancelTime = 0;
  double timeCounter = 0;
  double timeFromStartGame = 0;
  std::string thisMobileVersion;
  std::string storeVersion;
  int adsInterval = 80;
  bool admobAlreadySet = false;
  int numberOfTry = 0;
  bool youCanShowNativeAd = false;
  std::shared_ptr<engine::Quad> upBack;
  // The screen object that current_state points into (it owns the screen while it is current).
  std::shared_ptr<engine::DisplayObject> currentScreen;

 private:
  // Set-up of the advertising network and the two remote requests of start-up.
  void startAdverts();
  void sendRemoteRequests();
  bool advertOnLeaving() const;
  void networkInitialised();
  void bannerLoaded(int height);
  void bannerError(const platform::AdError& e);
  void nativeLoaded();
  void nativeError(const platform::AdError& e);
  platform::AdRect nativePlacement() const;
  void interstitialError(const platform::AdError& e);
  void interHasOpend();
  void showTheBanner();
  void openExitDialog();

  Runtime& runtime_;
  std::string reviewStoreId_, reviewPlatform_;
  bool lettersDropped_ = false;
  std::unique_ptr<Dialogs> dialogs_;
  std::shared_ptr<platform::BannerAd> banner_;
  std::shared_ptr<platform::InterstitialAd> interstitial_;
  std::shared_ptr<platform::NativeAd> native_;
  bool bannerReceived_ = false;
  bool nativeShowing_ = false;
  // Set while one of the screens that hide the banner is shown.
  bool bannerHidden_ = false;
  platform::LifeToken life_;
  bool fontReady_ = false;
};
