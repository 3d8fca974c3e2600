/*
 * Runs a morning routine of six activities in turn, each with a duration and a sound that a
 * settings panel can show. setUp() reads both lists from local storage and requests the atlas;
 * atlasArrived() then builds the tiles, the clock and the star, and lets update() work.
 * startOrFinish() carries activityNow from 0 to 6, and that index is shared by the tiles, the
 * stored lists and the arrays of names and defaults. Opening the panel dims the screen and stops
 * the background sound; closing it writes both lists back.
 */
#include "states/GettingReadyInMorning.h"

#include <charconv>
#include <climits>
#include <ctime>

#include "MainP/Game.h"
#include "Objects/Utils.h"
#include "Objects/gettingReady/MorningReadyActivity.h"
#include "Objects/gettingReady/MorningReadySettings.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/TextureAtlas.h"
#include "engine/Touch.h"
#include "managers/PlayGenericSound.h"
#include "platform/Log.h"

const std::array<const char*, 6> GettingReadyInMorning::imagesNames = {"wakeUp",    "brushTeeth", "sport",
                                                                       "brushHair", "getDressed", "eatBreakfast"};
const std::array<const char*, 6> GettingReadyInMorning::activityLabels = {
    "LabelWakeUp", "LabelBrushTeeth", "LabelMorningExercise", "LabelBrushHair", "LabelgetDress", "LabelEatBreakfast"};
const std::array<const char*, 6> GettingReadyInMorning::defaultTimes = {"2:00", "3:30", "2:00", "3:00", "8:30", "10:00"};
// Indexed by activity, so a sound may repeat: morningReadyHappy serves activities 0 and 4.
// soundOptions below holds each sound once.
const std::array<const char*, 6> GettingReadyInMorning::defaultSounds = {
    "morningReadyHappy",     "morningReadyteethBrush", "morningReadysport",
    "morningReadyInspiring", "morningReadyHappy",      "winGame"};
const std::array<const char*, 5> GettingReadyInMorning::soundOptions = {
    "morningReadyHappy", "morningReadyteethBrush", "morningReadysport", "morningReadyInspiring", "winGame"};

// For "8:30" the colon is at 1 and the length is 1 + 3, so the result is 8 * 60 + 3 * 10 + 0 =
// 510. Text of any other shape gives nullopt, not a partial value.
std::optional<std::int64_t> GettingReadyInMorning::durationSeconds(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || text.size() != colon + 3) return std::nullopt;
  std::int64_t minutes = 0;
  const char* end = text.data() + colon;
  // from_chars skips no spaces and stops at the first character that is not a digit, so p != end
  // turns away "1a:30". It does accept a minus sign, hence the separate test for negative minutes.
  auto [p, ec] = std::from_chars(text.data(), end, minutes);
  // A parent may add half minutes without end; far beyond any morning, but never overflowing.
  if (ec != std::errc() || p != end || minutes < 0 || minutes > kMaxMinutes) return std::nullopt;
  const char tens = text[colon + 1], ones = text[colon + 2];
  if (tens < '0' || tens > '5' || ones < '0' || ones > '9') return std::nullopt;
  // The cap on minutes keeps this near 6e13 at most, well inside 64 bits.
  return minutes * 60 + (tens - '0') * 10 + (ones - '0');
}

bool GettingReadyInMorning::isStoredDuration(const std::string& text) {
  const auto seconds = durationSeconds(text);
  // With a 32-bit int the longest duration that passes is 35791394:07, exactly 2147483647 seconds.
  return seconds && *seconds <= INT_MAX;
}

bool GettingReadyInMorning::isKnownSound(const std::string& name) {
  // Silence is a valid stored choice but has no entry in soundOptions, so the loop would reject
  // it.
  if (name == kSilence) return true;
  for (const char* s : soundOptions)
    if (name == s) return true;
  return false;
}

std::array<std::string, 6> GettingReadyInMorning::readList(SaveRetriveLocalStorage& rt, const std::string& key,
                                                           const std::array<const char*, 6>& defaults,
                                                           bool (*valid)(const std::string&)) {
  std::array<std::string, 6> list;
  for (std::size_t i = 0; i < list.size(); ++i) list[i] = defaults[i];
  const StoredArray stored = rt.readObjectArray(key);
  // An empty list does not count as damaged: the defaults go back without a log line.
  if (stored.dense.empty()) return list;
  // A wrong length counts as a repair by itself. Seven valid entries still give the first six, but
  // the line is logged.
  bool repaired = stored.dense.size() != list.size();
  for (std::size_t i = 0; i < list.size(); ++i) {
    // Both an index past the stored end and an entry that holds no string give null here, and so
    // keep the default.
    const std::string* text = i < stored.dense.size() ? std::get_if<std::string>(&stored.dense[i].v) : nullptr;
    if (text && valid(*text)) list[i] = *text;
    else repaired = true;
  }
  if (repaired) platform::logLine("planner: stored \"" + key + "\" is not six valid entries; the others keep their defaults");
  return list;
}

GettingReadyInMorning::GettingReadyInMorning(Game& game) : Screen(game) {
  whenAdded([this] { setUp(); });
}

void GettingReadyInMorning::setUp() {
  game.whichScreenMI = Game::GETTINGREADYINMORNING;
  const double W = game.stageW, H = game.stageH;
  activityWH = W / 6;
  startY = 0.3 * H;
  back = std::make_shared<engine::Quad>(W, H, 0x2594A3);
  // Touchable only while the panel is open; a touch that begins on it then closes the panel.
  back->setTouchable(false);
  back->addEventListener(engine::EventType::Touch, life.bind([this](engine::Event& e) {
    if (settingsOpen && static_cast<engine::TouchEvent&>(e).getTouch(back.get(), engine::TouchPhase::Began))
      openCloseSettingsNow();
  }));
  addChild(back);
  // Both lists are filled before the atlas is requested, so they are complete when atlasArrived()
  // creates the tiles.
  activityTime = readList(*game.rt, "activityTime", defaultTimes, &isStoredDuration);
  activitySounds = readList(*game.rt, "activitySounds", defaultSounds, &isKnownSound);
  game.utils->loadAtlas("GeneralAssets/", "morningReady", life.bind([this](std::shared_ptr<engine::TextureAtlas> a) {
    ta = std::move(a);
    atlasArrived();
  }));
}

void GettingReadyInMorning::atlasArrived() {
  const double W = game.stageW, H = game.stageH;
  const double titleH = 0.1 * H, titleW = 5.675 * titleH;
  goodM = std::make_shared<engine::Image>(ta->getTexture("goodMorning"));
  goodM->resize(titleW, titleH);
  goodM->setPosition((W - titleW) / 2, 0.02 * H);
  goodM->setTouchable(false);
  addChild(goodM);

  const double gearW = 0.05 * W, gearH = 0.927203065134 * gearW;
  settings = std::make_shared<engine::Button>(ta->getTexture("settings"));
  settings->setWidth(gearW);
  settings->setHeight(gearH);
  settings->setPosition(W - (gearW + 0.005 * W), 0.005 * W);
  settings->addEventListener(engine::EventType::Triggered, life.bind([this](engine::Event&) { openCloseSettingsNow(); }));
  addChild(settings);

  for (int i = 0; i < kActivities; ++i) {
    auto tile = std::make_shared<MorningReadyActivity>(*this, i);
    tile->setPosition(i * W / 6, startY);
    addChild(tile);
    activities.push_back(tile);
  }

  timeNow = std::make_shared<engine::TextField>(0.2 * W, 0.1 * H, "", Utils::kFontName, engine::BitmapFont::NativeSize,
                                                0xFFFFFF);
  timeNow->setHAlign(engine::HAlign::Center);
  timeNow->setVAlign(engine::VAlign::Top);
  timeNow->setAutoScale(true);
  timeNow->setTouchable(false);
  // Centres the 0.2 W wide field midway between 0.05 W and the title's left edge, so the title
  // must be placed first.
  timeNow->setPosition((0.05 * W + goodM->x()) / 2 - 0.1 * W, 0.02 * H);
  addChild(timeNow);

  const double starH = 0.9 * startY, starW = 1.0516717325 * starH;
  star = std::make_shared<engine::Image>(ta->getTexture("star1"));
  star->resize(starW, starH);
  // Centred between the title's right edge and the gear's left edge; both must already have their
  // positions.
  star->setPosition((goodM->x() + titleW + settings->x()) / 2 - starW / 2, settings->y());
  star->setTouchable(false);
  addChild(star);

  // Set only now because update() uses timeNow without a null check.
  updating = true;
  firstTimePlay = game.rt->readObject("GettingReadyFirstTime");
  // The gear wobbles until the settings are opened for the first time, which stores 99 under this
  // key.
  shake = firstTimePlay == 0;
}

void GettingReadyInMorning::update() {
  if (shake && settings) wobble.step(*settings, 0.0002 * game.stageW, 20);
  if (!updating) return;
  for (auto& tile : activities) tile->update();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  // The text takes 8 characters and a terminator, so it fits the 16 bytes.
  std::strftime(text, sizeof text, "%I:%M:%S", &local);
  // The text changes once a second while update() may run far more often, so an unchanged text is
  // not set again.
  if (timeNow->text() != text) timeNow->setText(text);
}

// Only the current tile responds. The first tap on tile 0 starts it; a tap on a running tile
// finishes it and starts the next one at once, so later activities need no start tap of their own.
void GettingReadyInMorning::startOrFinish(int tile) {
  if (tile != activityNow || activityNow >= kActivities) return;
  auto& current = *activities[static_cast<std::size_t>(tile)];
  if (!current.running) {
    current.startActivityNow();
    playActivitySound(tile);
    return;
  }
  current.finish();
  ++activityNow;
  // The star picture runs one ahead of the count of finished activities: star1 at the start, star7
  // after the sixth. It must change before the return below, or the last finish would not show.
  star->setTexture(ta->getTexture("star" + std::to_string(activityNow + 1)));
  if (activityNow >= kActivities) return;
  activities[static_cast<std::size_t>(activityNow)]->startActivityNow();
  playActivitySound(activityNow);
}

void GettingReadyInMorning::playActivitySound(int index) {
  auto& sound = *game.playSound;
  const std::string& name = activitySounds[static_cast<std::size_t>(index)];
  // The last activity differs: the background sound is stopped and its own sound goes through
  // PlaySoundNow instead of the background player.
  if (index == kActivities - 1) {
    sound.killSoundBack();
    if (name != kSilence) sound.PlaySoundNow(name);
    return;
  }
  if (name == kSilence) sound.killSoundBack();
  else sound.PlayBackGroundSound(name);
}

// The gear and the panel are left out, so they stay at full strength over the dimmed screen.
void GettingReadyInMorning::dim(double alpha) {
  for (auto* o : std::initializer_list<engine::DisplayObject*>{goodM.get(), star.get(), timeNow.get()})
    if (o) o->setAlpha(alpha);
  for (auto& tile : activities) tile->setAlpha(alpha);
}

void GettingReadyInMorning::openCloseSettingsNow() {
  // Without the atlas there is no gear yet, and the code below reads its width. destroy() also
  // clears ta, which turns later calls into no-ops.
  if (!ta) return;
  auto& sound = *game.playSound;
  sound.killSoundBack();
  if (!settingsOpen) {
    shake = false;
    if (firstTimePlay == 0) {
      firstTimePlay = 99;
      game.rt->writeObject(99, "GettingReadyFirstTime");
    }
    game.GAScreen("gettingReadySettings");
    settingsOpen = true;
    dim(0.2);
    // The panel is built at the first opening and afterwards only hidden and shown.
    if (!settingsScreen) {
      settingsScreen = std::make_shared<MorningReadySettings>(*this);
      settingsScreen->setPosition(game.stageW - (0.75 * game.stageW + settings->width() / 2), 0.01 * game.stageH);
      addChild(settingsScreen);
    } else {
      settingsScreen->setVisible(true);
    }
    // A newly added panel would otherwise lie over the gear that closes it.
    raiseToTop(settings.get());
    back->setTouchable(true);
    return;
  }
  back->setTouchable(false);
  settingsOpen = false;
  if (settingsScreen) settingsScreen->setVisible(false);
  // Both lists are saved whole at each close, in activity order, because readList() matches
  // entries by position.
  StoredArray times, sounds;
  for (const auto& t : activityTime) times.dense.emplace_back(t);
  for (const auto& s : activitySounds) sounds.dense.emplace_back(s);
  game.rt->writeObjectArray(times, "activityTime");
  game.rt->writeObjectArray(sounds, "activitySounds");
  if (settingsScreen) settingsScreen->hideVi();
  sound.ResetSound();
  dim(1);
}

// endLife() comes first, before the objects that the bound callbacks use are released. The tiles
// get their own destroy() call before the list drops them.
void GettingReadyInMorning::destroy() {
  game.GAEvent("gettingReadyMorning", std::to_string(activityNow));
  endLife();
  updating = false;
  auto& sound = *game.playSound;
  sound.killSoundBack();
  for (auto& tile : activities) tile->destroy();
  activities.clear();
  sound.killSoundBack();
  sound.ResetSound();
  settingsScreen.reset();
  back.reset();
  timeNow.reset();
  ta.reset();
  removeChildren();
}
