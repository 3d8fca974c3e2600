/*
 * Brings the app's root object up in stages and then switches between the menu and the game
 * screens. Being put on the stage triggers init(), which reads the settings, builds the helpers
 * and starts two loads, the font and the General atlas. Once both are in, GeneralLoadFinish()
 * hooks up the runtime's handlers, creates the two corner buttons and opens the menu. From then on
 * changeState() does the switching, and onFrame() drives the current screen and the menu.
 */
#include "MainP/Game.h"

#include <cmath>

#include "MainP/General.h"
#include "MainP/StateTable.h"
#include "Objects/AdView.h"
#include "Objects/Dialogs.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/Utils.h"
#include "Runtime.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Quad.h"
#include "engine/Stage.h"
#include "engine/TextureAtlas.h"
#include "interfaces/Screen.h"
#include "managers/PlayGenericSound.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/services/Analytics.h"
#include "platform/services/ReviewPrompter.h"
#include "states/Menu.h"

Game::Game(Runtime& runtime) : runtime_(runtime) {
  // Start-up waits until the framework has put the root on its stage.
  addEventListener(engine::EventType::AddedToStage, life_.bind([this](engine::Event&) {
    // Dropped before init() so that being added to a stage again does not repeat the set-up.
    removeEventListeners(engine::EventType::AddedToStage);
    init();
  }));
}

// The callbacks given to the runtime, the font loader and the event listeners capture this and are
// bound through life_, so it is ended before the members go.
Game::~Game() { life_.end(); }

void Game::init() {
  engine::Stage* st = stage();
  stageW = st ? st->stageWidth() : 0;
  stageH = st ? st->stageHeight() : 0;
  admobHeight = static_cast<int>(stageH * 0.1);
  analyticsRandomNumber = std::to_string(static_cast<long long>(platform::Random::shared().next() * 100000000.0));

  const std::string maker = runtime_.settings.get("deviceMaker", "Linux");
  ios = maker.find("iOS") != std::string::npos;
  reviewStoreId_ = ios ? runtime_.settings.get("store.iosId") : runtime_.settings.get("store.androidPackage");
  reviewPlatform_ = ios ? "iOS" : "Android";
  // This build draws its own dialogs, so it is no desktop test environment unless a setting says so.
  const std::string desktopMaker = runtime_.settings.get("desktopMaker");
  // With desktopMaker unset this stays false even though deviceMaker falls back to "Linux";
  // setting desktopMaker to "Linux" then makes it true.
  runingOnEmulator = !desktopMaker.empty() && maker == desktopMaker;

  utils = std::make_unique<Utils>(*this);
  playSound = std::make_unique<PlayGenericSound>(*this);
  rt = std::make_unique<SaveRetriveLocalStorage>(runtime_.storage);

  if (rt->readObject("volumeFirstTime") == 0) rt->writeObject(1, "volumeFirstTime");

  startAdverts();
  thisMobileVersion = NITZI_VERSION;
  sendRemoteRequests();

  firstExit = true;
  animationNum = 99;
  analyticSupport = false;
  analyticSupport = runtime_.analytics->start();

  utils->loadFont("/GeneralAssets/fonts/", "fontAnswersAndNumbersAssistant100", life_.bind([this] { fontLoaded(); }));
  General::init(*this);
  timeCounter = runtime_.clock().nowMs();
  timeFromStartGame = runtime_.clock().nowMs();
}

void Game::fontLoaded() {
  upBack = std::make_shared<engine::Quad>(stageW, stageH * 0.26, 0x228896);
  upBack->setTouchable(false);
  addChild(upBack);
  fontReady_ = true;
  // The two loads may end in either order. If the atlas came first, generalLoaded() found
  // fontReady_ false and did nothing, so the set-up continues from here.
  if (General::ta) GeneralLoadFinish();
}

void Game::generalLoaded() {
  if (fontReady_) GeneralLoadFinish();
}

void Game::GeneralLoadFinish() {
  platform::ReviewConfig review;
  review.title = "אנחנו אוהבים אותך";
  review.message = "אם אתם אוהבים את ניצי, נשמח מאוד אם תדרגו אותנו.";
  review.rateLabel = "דרגו כעת";
  review.neverLabel = "אל תשאל שוב";
  review.laterLabel = "בפעם אחרת";
  review.daysUntilPrompt = -1;
  review.timeBeforeReminding = 7;
  review.launchesUntilPrompt = 5;
  review.significantEventsUntilPrompt = 5;
  review.allConditionsRequired = true;
  review.storeId = reviewStoreId_;
  review.platformName = reviewPlatform_;
  runtime_.review->configure(review);
  runtime_.review->reportLaunch();

  runtime_.keyHandler = life_.bind([this](int code) { onKeyDown(code); });
  runtime_.deactivateHandler = life_.bind([this] { handleDeactivate(); });
  runtime_.activateHandler = life_.bind([this] { handleActivate(); });
  addEventListener(engine::EventType::EnterFrame, life_.bind([this](engine::Event&) { onFrame(); }));

  engine::Stage* st = stage();
  stageW = st->stageWidth();
  stageH = st->stageHeight();

  home = std::make_shared<engine::Button>(General::ta->getTexture("home"));
  home->setWidth(stageW / 20.0);
  // The height is computed from the width just set, so the order matters: on a 1280-wide stage the
  // button is 64 wide and about 59 high.
  home->setHeight(0.924137 * home->width());
  home->setPosition(0.005 * stageW, 0.005 * stageW);
  home->addEventListener(engine::EventType::Triggered, life_.bind([this](engine::Event&) { backToMenu(); }));
  home->setVisible(false);
  addChild(home);

  parentsZone = std::make_shared<engine::Button>(General::ta->getTexture("parentButton"));
  parentsZone->setWidth(0.1 * stageW);
  parentsZone->setHeight(0.1 * stageW);
  parentsZone->setPosition(0, 0);
  parentsZone->addEventListener(engine::EventType::Triggered, life_.bind([this](engine::Event&) { moveToParentZone(); }));
  addChild(parentsZone);

  // Both buttons must exist by now, because changeState() uses them without a null check.
  changeState(MENU_STATE);
  parentsZone->setVisible(true);
  // The first switch to the menu raises this button before adding the menu, which would leave it
  // covered, so it is raised again.
  raiseToTop(parentsZone.get());
}

void Game::moveToParentZone() {
  GAEvent("parentScreen", "open");
  changeState(SCREENPARENTS);
}

bool Game::isBuilt(int state) { return state == MENU_STATE || static_cast<bool>(states::factoryFor(state)); }

void Game::changeState(int state) {
  // Refused before anything is torn down, so the present screen and its sounds carry on.
  if (!isBuilt(state)) {
    platform::logLine("changeState: screen " + std::to_string(state) + " is not built yet");
    return;
  }
  playSound->killSoundBack();
  playSound->killSoundFB();
  playSound->ResetSound();
  // Nothing the leaving screen asked to hear may start after it is gone.
  playSound->cancelLoads();

  if (current_state) {
    // Keep the screen alive through its own destroy, which takes it off the display.
    auto leaving = currentScreen;
    current_state->destroy();
    // A plain pointer to the object currentScreen owns; the two are set and cleared together.
    current_state = nullptr;
    currentScreen.reset();
  }

  std::shared_ptr<Screen> screen;
  if (state == MENU_STATE) {
    // The menu is built once and then only hidden and shown, while a game screen is built afresh
    // on every entry.
    if (!Menu_state) {
      Menu_state = std::make_shared<Menu>(*this);
      giftBarProgressContinue = giftBarProgress;
    } else {
      whichScreenMI = 0;
      Menu_state->setTouchable(true);
    }
  } else {
    if (state == SERIES || state == RELAX || state == STICKERSBOOK || state == AIRHOCKY) destroyTheBanner();
    screen = states::factoryFor(state)(*this);
    // Recorded before addChild(), so that a changeState() made during the screen's own set-up
    // finds it and destroys it.
    current_state = screen.get();
    currentScreen = screen;
  }

  if (state != MENU_STATE) {
    home->setVisible(true);
    if (upBack) upBack->setVisible(false);
    parentsZone->setVisible(false);
    addChild(screen);
    // The screen may have been left again from inside its own set-up.
    if (currentScreen == screen) raiseToTop(home.get());
    if (Menu_state) {
      Menu_state->setVisible(false);
      Menu_state->setTouchable(false);
    }
  } else {
    if (upBack) upBack->setVisible(true);
    parentsZone->setVisible(true);
    raiseToTop(parentsZone.get());
    home->setVisible(false);
    if (firstAddMenu) {
      firstAddMenu = false;
      addChild(Menu_state);
    } else {
      Menu_state->setVisible(true);
      Menu_state->setTouchable(true);
      if (!Menu_state->swipeTheGift) Menu_state->moveProgressBarAndCheck();
    }
  }
}

void Game::onFrame() {
  // Null while the menu is up. The menu, once built, is updated even while hidden behind a screen.
  if (current_state) current_state->update();
  if (Menu_state) Menu_state->update();
}
