// The morning planner and its settings panel.
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "CliRun.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "Objects/gettingReady/MorningReadyActivity.h"
#include "Objects/gettingReady/MorningReadySettings.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "engine/Texture.h"
#include "engine/TextureAtlas.h"
#include "managers/PlayGenericSound.h"
#include "states/GettingReadyInMorning.h"

namespace {

namespace fs = std::filesystem;
using Planner = GettingReadyInMorning;

// Gives null while another state, or none, is current, so the callers that poll for the planner
// test the pointer before they read it.
Planner* planner(AppHarness& app) { return dynamic_cast<Planner*>(app.game().current_state); }

// Opens the planner by a direct state change instead of menu taps and waits for its updating flag,
// because the state may exist before it is ready. Tests that store lists call startToMenu first
// themselves, so this also has to work with the menu already up.
Planner& open(AppHarness& app) {
  EXPECT_TRUE(app.startToMenu());
  app.game().changeState(Game::GETTINGREADYINMORNING);
  EXPECT_TRUE(app.until([&] { auto* p = planner(app); return p && p->updating; }));
  return *planner(app);
}

// Builds a list in the form the storage takes. The entries needn't be strings: the damaged-entries
// case passes a number as well.
StoredArray texts(std::initializer_list<StoredValue> values) {
  StoredArray a;
  a.dense.assign(values.begin(), values.end());
  return a;
}

// Reads a stored list back and drops entries that aren't strings, so a check for six results also
// proves that all six were written as text.
std::vector<std::string> storedTexts(AppHarness& app, const std::string& key) {
  std::vector<std::string> out;
  for (const auto& v : app.game().rt->readObjectArray(key).dense)
    if (const auto* s = std::get_if<std::string>(&v.v)) out.push_back(*s);
  return out;
}

MorningReadyActivity& tile(Planner& p, int i) { return *p.activities[static_cast<std::size_t>(i)]; }
// Moves the clock without running a frame. The tests run one afterwards so that the planner can
// take in the elapsed time.
void stepClock(AppHarness& app, double ms) { app.runtime->steppedClock()->step(ms); }

}  // namespace

// Gathers 34 texture names, 15 fixed ones, 7 stars and 12 from the planner's own tables, then
// looks each up in the loaded atlas. The failing name is printed, since a missing picture would
// otherwise be hard to trace.
TEST(MorningPlanner, EveryPictureAndLoopItNamesExists) {
  AppHarness app(1280, 800);
  Planner& p = open(app);
  std::vector<std::string> names = {"goodMorning", "settings", "downDoing", "downProgress", "down", "start", "finish",
                                    "vi", "settingsBack", "settingsLabel", "activityDuration", "activitySound",
                                    "backPlusMinus", "minus", "plus"};
  // Seven stars serve six activities because the star shown is one ahead of the finishes: star4
  // after three of them, star7 after all six.
  for (int i = 1; i <= 7; ++i) names.push_back("star" + std::to_string(i));
  for (int i = 0; i < 6; ++i) {
    names.push_back(Planner::imagesNames[static_cast<std::size_t>(i)]);
    names.push_back(Planner::activityLabels[static_cast<std::size_t>(i)]);
  }
  for (const auto& n : names) EXPECT_TRUE(p.ta->getTexture(n)) << n;
  // The loops are files and not atlas entries, so they are looked up through the sound manager's
  // own path rule.
  for (const char* loop : Planner::soundOptions)
    EXPECT_TRUE(app.runtime->assets.exists(PlayGenericSound::soundPath(loop))) << loop;
}

// Each position of a stored list is judged by itself: a good entry replaces the default, a bad or
// missing one leaves it, and entries past the sixth are ignored. One bad value therefore never
// costs the user the rest of the list.
TEST(MorningPlanner, StoredListsAreTakenEntryByEntryAndDamagedEntriesKeepTheirDefaults) {
  using Times = std::array<std::string, 6>;
  const Times defaults{"2:00", "3:30", "2:00", "3:00", "8:30", "10:00"};
  // In the last case only 0:00 survives. The word, the 75 seconds, the number 5.0, the huge minute
  // count and the one-digit seconds each fall back, which gives 3:30, 2:00, 3:00, 8:30 and 10:00
  // for positions two to six.
  struct Case {
    const char* what;
    StoredArray stored;
    Times expected;
  } cases[] = {
      {"empty", texts({}), defaults},
      {"three entries", texts({StoredValue("1:00"), StoredValue("0:30"), StoredValue("7:00")}),
       {"1:00", "0:30", "7:00", "3:00", "8:30", "10:00"}},
      {"seven entries",
       texts({StoredValue("1:00"), StoredValue("1:30"), StoredValue("2:00"), StoredValue("2:30"), StoredValue("3:00"),
              StoredValue("3:30"), StoredValue("4:00")}),
       {"1:00", "1:30", "2:00", "2:30", "3:00", "3:30"}},
      {"0:00, abc, 2:75, a number, 99999999999:00, 12:5",
       texts({StoredValue("0:00"), StoredValue("abc"), StoredValue("2:75"), StoredValue(5.0),
              StoredValue("99999999999:00"), StoredValue("12:5")}),
       {"0:00", "3:30", "2:00", "3:00", "8:30", "10:00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AppHarness app(1280, 800);
    ASSERT_TRUE(app.startToMenu());
    // Both lists have to be stored before the planner opens, because opening is when it takes them
    // over.
    app.game().rt->writeObjectArray(c.stored, "activityTime");
    app.game().rt->writeObjectArray(texts({StoredValue("winGame"), StoredValue("noSuchSound"),
                                           StoredValue(Planner::kSilence)}),
                                    "activitySounds");
    Planner& p = open(app);
    EXPECT_EQ(p.activityTime, c.expected);
    // The unknown second name falls back to its default, while silence in third place is a valid
    // choice and is kept. The last three positions weren't stored and show their defaults.
    EXPECT_EQ(p.activitySounds, (std::array<std::string, 6>{"winGame", "morningReadyteethBrush", Planner::kSilence,
                                                             "morningReadyInspiring", "morningReadyHappy", "winGame"}));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(tile(p, i).activityTimeTxt->text(), c.expected[static_cast<std::size_t>(i)]);
  }
}

// Follows one countdown from start to finish. Time is measured on the clock and not by counted
// frames, so a long gap without frames shortens it by the full gap. Reaching zero only stops the
// countdown; the next activity begins when the user taps finish.
TEST(MorningPlanner, CountdownsRunOnTheClockAlsoAcrossADeactivationAndWaitForFinish) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  app.game().rt->writeObjectArray(texts({StoredValue("3:30"), StoredValue("0:00")}), "activityTime");
  Planner& p = open(app);
  MorningReadyActivity& first = tile(p, 0);
  EXPECT_TRUE(first.startStopCmplete->visible());
  // Only the activity whose turn it is offers its button, so the activities can't be started out
  // of order.
  EXPECT_FALSE(tile(p, 1).startStopCmplete->visible());
  app.tap(*first.startStopCmplete);
  ASSERT_TRUE(first.timeDown);
  app.frames(1);
  // The label drops the fraction of a second: a moment after the start, slightly less than 210
  // seconds remain, which reads 3:29.
  EXPECT_EQ(first.activityTimeTxt->text(), "3:29");
  // Away from the app for three minutes: the music goes on and the countdown has moved on.
  app.runtime->onDeactivate();
  stepClock(app, 180000);
  app.runtime->onActivate();
  app.frames(1);
  // The three minutes away come off in one go, 3:29 less 3:00.
  EXPECT_EQ(first.activityTimeTxt->text(), "0:29");
  // The step is shortened by two frame lengths of 1000/60 ms, because the frames run around it use
  // up time too. Without that the label could slip past 0:02.
  stepClock(app, 27000 - 2 * 1000.0 / 60);
  app.frames(1);
  EXPECT_EQ(first.activityTimeTxt->text(), "0:02");
  stepClock(app, 1000);
  app.frames(1);
  EXPECT_EQ(first.activityTimeTxt->text(), "0:00");
  EXPECT_FALSE(first.timeDown);
  // The countdown is over but the activity isn't: the index stays at 0 and the button stays up
  // until it is tapped.
  EXPECT_EQ(p.activityNow, 0);
  EXPECT_TRUE(first.startStopCmplete->visible());
  app.tap(*first.startStopCmplete);
  EXPECT_EQ(p.activityNow, 1);
  EXPECT_TRUE(first.vi->visible());
  EXPECT_FALSE(first.startStopCmplete->visible());
  // A duration of 0:00 is over at once with a full bar.
  MorningReadyActivity& second = tile(p, 1);
  EXPECT_EQ(second.activityTimeTxt->text(), "0:00");
  EXPECT_FALSE(second.timeDown);
  // The full bar is 0.92 of the tile size, reached here without any time passing.
  EXPECT_NEAR(second.greenProgress->width(), 0.92 * p.activityWH, 1e-6);
}

// Covers the step rule by itself first, then the panel: each change must show in the panel line,
// on the tile and in the planner's own lists together.
TEST(MorningPlanner, TheSettingsStepDurationsAndSoundsWithinTheirBounds) {
  using Line = GettingReadySettingsOneLine;
  // A step is 30 seconds, with a carry into the minutes (3:30 to 4:00) and a floor at 0:00. The
  // last row is 35791394 * 60 + 30 = 2147483670 seconds, above the largest 32-bit signed integer,
  // 2147483647, and must still step correctly.
  struct Step {
    const char* from;
    bool plus;
    const char* to;
  } steps[] = {{"3:30", true, "4:00"}, {"3:30", false, "3:00"}, {"0:30", false, "0:00"}, {"0:00", false, "0:00"},
               {"0:00", true, "0:30"}, {"9:00", true, "9:30"},  {"120:30", true, "121:00"},
               // Past what may be stored, the steps still count on.
               {"35791394:30", true, "35791395:00"}};
  for (const auto& s : steps) EXPECT_EQ(Line::steppedDuration(s.from, s.plus), s.to) << s.from << (s.plus ? " +" : " -");

  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  // The checks rely on the sixth entry, silence. Entries that name no sound give way to the
  // defaults, as the stored-lists test shows.
  app.game().rt->writeObjectArray(texts({StoredValue("2:00"), StoredValue("3:30"), StoredValue("2:00"),
                                         StoredValue("3:00"), StoredValue("8:30"), StoredValue(Planner::kSilence)}),
                                  "activitySounds");
  Planner& p = open(app);
  app.tap(*p.settings);
  ASSERT_TRUE(p.settingsPanelOpen());
  auto& lines = p.settingsScreen->settingLabels;
  Line& last = *lines[5];
  // Stored as silence: shown as stored; plus stays, minus gives 5.
  EXPECT_EQ(last.soundType->text(), Planner::kSilence);
  // Silence is the upper end of the choices, so plus has nowhere to go. The tap still counts as a
  // choice and puts the tick on this line.
  app.tap(*last.plusSound);
  EXPECT_EQ(last.soundType->text(), Planner::kSilence);
  EXPECT_TRUE(last.vi->visible());
  app.tap(*last.minusSound);
  EXPECT_EQ(last.soundType->text(), "5");
  // The panel shows a number, but the planner keeps the sound's name: 5 stands for winGame.
  EXPECT_EQ(p.activitySounds[5], "winGame");
  // Sound 1 minus stays 1 and plays it again; the tick moves to that line.
  Line& first = *lines[0];
  app.tap(*first.minusSound);
  EXPECT_EQ(first.soundType->text(), "1");
  EXPECT_TRUE(first.vi->visible());
  EXPECT_FALSE(last.vi->visible());
  app.frames(2);
  EXPECT_TRUE(app.game().playSound->mainBusy());
  // Tapping the tick stops the sample that the last choice started.
  app.tap(*first.vi);
  EXPECT_FALSE(app.game().playSound->mainBusy());
  // A duration changed before its activity starts is the one it counts down.
  app.tap(*first.minus);
  // The default 2:00 less one step is 1:30, and all three places that hold the duration must agree
  // at once.
  EXPECT_EQ(first.activityTime->text(), "1:30");
  EXPECT_EQ(tile(p, 0).activityTimeTxt->text(), "1:30");
  EXPECT_EQ(p.activityTime[0], "1:30");
  app.tap(*p.settings);
  EXPECT_FALSE(p.settingsPanelOpen());
  EXPECT_FALSE(first.vi->visible());
  app.tap(*tile(p, 0).startStopCmplete);
  // The total is worked out from the changed text at the start: 1 * 60 + 30 = 90.
  EXPECT_EQ(tile(p, 0).totalSec, 90);
}

// On a first visit the planner shakes until the settings are opened. That opening stores the key,
// so the hint is gone on later visits. The lists are checked in storage only after the panel has
// closed, which is when they are written.
TEST(MorningPlanner, TheFirstOpeningIsStoredClosingWritesBothListsAndHomeClosesTheOpenPanel) {
  AppHarness app(1280, 800);
  Planner& p = open(app);
  EXPECT_TRUE(p.shake);
  app.tap(*p.settings);
  EXPECT_EQ(app.game().rt->readObject("GettingReadyFirstTime"), 99);
  EXPECT_EQ(app.count("screen_view", "gettingReadySettings"), 1);
  EXPECT_FALSE(p.shake);
  // The tiles are dimmed while the panel is open and return to full alpha when it closes.
  EXPECT_DOUBLE_EQ(tile(p, 0).alpha(), 0.2);
  app.tap(*p.settingsScreen->settingLabels[2]->plus);
  // Home with the panel open closes it and stays on the planner.
  app.tap(*app.game().home);
  EXPECT_EQ(app.game().whichScreenMI, Game::GETTINGREADYINMORNING);
  EXPECT_FALSE(p.settingsPanelOpen());
  EXPECT_DOUBLE_EQ(tile(p, 0).alpha(), 1);
  // Only the third duration was stepped, 2:00 to 2:30, yet the whole list is written, defaults
  // included. The same holds for the sounds, none of which were touched.
  EXPECT_EQ(storedTexts(app, "activityTime"),
            (std::vector<std::string>{"2:00", "3:30", "2:30", "3:00", "8:30", "10:00"}));
  EXPECT_EQ(storedTexts(app, "activitySounds").size(), 6u);
  // The back key does the same; a touch on the dimmed screen closes it too.
  app.tap(*p.settings);
  EXPECT_EQ(app.count("screen_view", "gettingReadySettings"), 2);
  app.back();
  EXPECT_FALSE(p.settingsPanelOpen());
  app.tap(*p.settings);
  // The point (5, 760) lies near the lower left corner, away from the panel.
  app.tap(5, 0.95 * 800);
  EXPECT_FALSE(p.settingsPanelOpen());
  EXPECT_EQ(app.game().whichScreenMI, Game::GETTINGREADYINMORNING);
}

TEST(MorningPlanner, ThreeFinishesThenLeavingReportsThreeAndTheNextVisitStartsOver) {
  AppHarness app(1280, 800);
  Planner& p = open(app);
  PlayGenericSound& sound = *app.game().playSound;
  app.tap(*tile(p, 0).startStopCmplete);
  // Music may start some frames after the tap, so the test waits for it; otherwise the later check
  // for quiet could pass before any music had played.
  ASSERT_TRUE(app.until([&] { return sound.backgroundBusy(); }));
  // The music stops with the panel and stays off until the next activity.
  app.tap(*p.settings);
  EXPECT_FALSE(sound.backgroundBusy());
  app.tap(*p.settings);
  app.frames(3);
  EXPECT_FALSE(sound.backgroundBusy());
  // Opening the panel silences the music but doesn't stop the countdown.
  EXPECT_TRUE(tile(p, 0).timeDown);
  // Each tap finishes one activity and starts the next, so after tiles 0 to 2 the fourth is
  // already running.
  for (int i = 0; i < 3; ++i) app.tap(*tile(p, i).startStopCmplete);
  EXPECT_EQ(p.activityNow, 3);
  ASSERT_TRUE(app.until([&] { return sound.backgroundBusy(); }));
  EXPECT_EQ(p.star->texture(), p.ta->getTexture("star4"));
  EXPECT_TRUE(tile(p, 3).timeDown);
  // With the panel closed, home really leaves, and the finishes are reported at that moment.
  app.tap(*app.game().home);
  ASSERT_EQ(app.game().whichScreenMI, Game::MENU_STATE);
  EXPECT_EQ(app.count("gettingReadyMorning", "3"), 1);
  EXPECT_FALSE(sound.backgroundBusy());
  Planner& again = open(app);
  EXPECT_EQ(again.activityNow, 0);
  // The settings were opened during the first visit, so the hint stays off although progress is
  // back at zero.
  EXPECT_FALSE(again.shake);
  EXPECT_FALSE(tile(again, 0).running);
}

TEST(MorningPlanner, AnActivitySetToSilenceAfterOneWithMusicStartsInSilence) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  app.game().rt->writeObjectArray(texts({StoredValue("morningReadyHappy"), StoredValue(Planner::kSilence)}),
                                  "activitySounds");
  Planner& p = open(app);
  PlayGenericSound& sound = *app.game().playSound;
  app.tap(*tile(p, 0).startStopCmplete);
  ASSERT_TRUE(app.until([&] { return sound.backgroundBusy(); }));
  app.tap(*tile(p, 0).startStopCmplete);
  EXPECT_TRUE(tile(p, 1).timeDown);
  // A few frames give music that starts late the chance to show itself; checking right after the
  // tap would prove little.
  app.frames(3);
  EXPECT_FALSE(sound.backgroundBusy());
}

TEST(MorningPlanner, AllSixFinishedShowTheSeventhStarAndTheLastActivityPlaysOnce) {
  AppHarness app(1280, 800);
  Planner& p = open(app);
  PlayGenericSound& sound = *app.game().playSound;
  // The first tap starts the first activity and the next five finish tiles 0 to 4, which leaves
  // the sixth running.
  app.tap(*tile(p, 0).startStopCmplete);
  for (int i = 0; i < 5; ++i) app.tap(*tile(p, i).startStopCmplete);
  EXPECT_EQ(p.activityNow, 5);
  // The sixth default sound, winGame, plays on the main channel and not as background music, so it
  // isn't repeated.
  EXPECT_FALSE(sound.backgroundBusy());
  ASSERT_TRUE(app.until([&] { return sound.mainBusy(); }));
  app.tap(*tile(p, 5).startStopCmplete);
  EXPECT_EQ(p.activityNow, 6);
  EXPECT_EQ(p.star->texture(), p.ta->getTexture("star7"));
  for (int i = 0; i < 6; ++i) EXPECT_TRUE(tile(p, i).vi->visible());
  app.frames(5);
  EXPECT_FALSE(sound.backgroundBusy());
}

namespace {
// Fixture for running the whole program as a separate process, with its input script and storage
// under dir_.
class MorningPlannerRun : public cli::Run {};
}  // namespace

TEST_F(MorningPlannerRun, GearGearStartTwoFinishesAndHomeReportTwoAndKeepTheSettings) {
  // This harness only measures where to tap. Its size has to match the --size given to the
  // program, or the scripted taps would miss.
  AppHarness app(1280, 800);
  const cli::MenuTaps taps = cli::menuTaps(app, 5, "gettingReady");
  Planner& p = open(app);
  const cli::Point gear = cli::centreOf(*p.settings), first = cli::centreOf(*tile(p, 0).startStopCmplete);
  // The second button is hidden until its turn, so it is shown here just to take its position.
  tile(p, 1).startStopCmplete->setVisible(true);
  const cli::Point second = cli::centreOf(*tile(p, 1).startStopCmplete);
  const cli::Point home = cli::centreOf(*app.game().home);
  const fs::path script = dir_ / "input.txt";
  // Each line is a frame number and a tap. The gear opens and closes the panel before the first
  // start, as home would otherwise only close the panel. Frame 300 finishes the first activity and
  // starts the second, 400 finishes that, and 420 leaves. The temporary stream closes at the end
  // of the statement, so the script is complete before the program reads it.
  std::ofstream(script) << "60 tap " << taps.age.x << " " << taps.age.y << "\n"
                        << "70 tap " << taps.game.x << " " << taps.game.y << "\n"
                        << "100 tap " << gear.x << " " << gear.y << "\n"
                        << "110 tap " << gear.x << " " << gear.y << "\n"
                        << "120 tap " << first.x << " " << first.y << "\n"
                        << "300 tap " << first.x << " " << first.y << "\n"
                        << "400 tap " << second.x << " " << second.y << "\n"
                        << "420 tap " << home.x << " " << home.y << "\n";
  // The run goes on for 30 frames after the last tap, so the leave is carried out before the
  // program ends.
  cli::Outcome run = cli::runNitzi(common() + " --size 1280x800 --frames 450 --input " + script.string());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(cli::logged(dir_ / "storage", "gettingReadyMorning", "2")) << cli::textOf(dir_ / "storage" / "analytics.jsonl");
  for (const char* key : {"activityTime", "activitySounds", "GettingReadyFirstTime"})
    EXPECT_TRUE(fs::exists(dir_ / "storage" / key)) << key;
}
