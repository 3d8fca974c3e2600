// Headless runs of the executable that open each finding and matching game from the menu and
// play it by touch: drags swept over the play area, taps swept over the boards or the scene,
// presses on the ticks. Places come from the same layout run in this process.
#include <gtest/gtest.h>

#include <string>

#include "Objects/SaveRetriveLocalStorage.h"
#include "cli_menu.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "platform/Files.h"
#include "states/Emotions.h"
#include "states/FindMe.h"
#include "states/FindTheSame.h"

using namespace clisupport;

namespace {

// Plays the finding and matching games in the executable by sweeping touches over whole areas, so
// the scripts need not know where the answers lie. An in-process harness of the same size gives
// the menu places and, where needed, the play area. The script builders turn these into timed
// lines, and run plays them with adverts off. Progress is then read from the storage folder, the
// event log or screenshots. Since hits depend on the deal, most checks ask for a least amount of
// progress and for stored values and events that agree.
constexpr int W = 1280, H = 800;
const std::string kNoAds = "--set enableAds=false";

std::string line(long frame, const char* verb, double x, double y) {
  return std::to_string(frame) + " " + verb + " " + std::to_string(static_cast<int>(x)) + " " +
         std::to_string(static_cast<int>(y)) + "\n";
}

// One drag: down on the stack, a raster of moves over the play area, up.
std::string sweptDrag(long frame, double x0, double x1, double y0, double y1, double step) {
  std::string s = line(frame, "down", 0.1 * W, H / 2.0);
  bool forward = true;
  for (double y = y0; y < y1; y += step, forward = !forward)
    for (int i = 0; i <= static_cast<int>((x1 - x0) / step); ++i)
      s += line(frame + 1, "move", forward ? x0 + i * step : x1 - i * step, y);
  return s + line(frame + 2, "up", 0.1 * W, H / 2.0);
}

// Taps (a press and a release each) along one row, all in one frame, away from the home button.
std::string tapRow(long frame, double x0, double x1, double y, double step) {
  std::string s;
  for (double x = x0; x < x1; x += step) {
    // The home button's corner is left out because a tap there would leave the game in the middle
    // of the script.
    if (x < 80 && y < 80) continue;
    s += line(frame, "down", x, y) + line(frame, "up", x, y);
  }
  return s;
}

class FindingCli : public ScriptedRun {
 protected:
  platform::StorageFolder folder() const { return platform::StorageFolder(dir_ / "storage"); }
  std::int32_t stored(const std::string& key) {
    auto f = folder();
    return SaveRetriveLocalStorage(f).readObject(key);
  }
  // Counts the entries stored under the key.
  std::size_t storedCount(const std::string& key) {
    auto f = folder();
    return SaveRetriveLocalStorage(f).readObjectArray(key).dense.size();
  }
  void store(std::int32_t value, const std::string& key) {
    // A value may be stored before the executable has run, when the folder does not exist yet.
    std::filesystem::create_directories(dir_ / "storage");
    auto f = folder();
    SaveRetriveLocalStorage(f).writeObject(value, key);
  }
  // "howManyLevelsPlayed- N" of the leaving event.
  int levelsPlayed(const std::string& events) {
    const auto at = events.find("howManyLevelsPlayed- ");
    // 21 is the length of the searched text with its trailing space, so stoi starts at the number
    // and stops after its digits: "howManyLevelsPlayed- 3" gives 3. Without the text the result is
    // -1, which fails a check for a minimum.
    return at == std::string::npos ? -1 : std::stoi(events.substr(at + 21));
  }
};

}  // namespace

TEST_F(FindingCli, HalvesAndShadowsAreDraggedHomeSetAfterSet) {
  struct Case {
    const char* key;
    double areaX, areaW, step;
    // The matching game is swept with a step of 15 and the shadows with 40; the play areas differ
    // as well.
    const char *saveKey, *doneKey, *startEvent;
  } games[] = {{"matching", 0.2, 0.79, 15, "saveGameMatching", "donePuzzles", "MatchStartWithAtlasNumberHowManyLevels"},
               {"shadow", 0.25, 0.73, 40, "saveGameShadows", "doneShadows", "shadowStartWithAtlasNumberHowManyLevels"}};
  for (const Case& g : games) {
    SCOPED_TRACE(g.key);
    AppHarness app(W, H);
    const MenuPlaces menu = menuPlaces(app, "1", g.key);
    std::string script = tap(60, menu.age) + tap(80, menu.game);
    long frame = 120;
    // The 16 drags start five frames apart, on frames 120 to 195. A drag uses three frames, which
    // leaves a short pause before the next.
    for (int drag = 0; drag < 16; ++drag, frame += 5)
      script += sweptDrag(frame, g.areaX * W, (g.areaX + g.areaW) * W, 0.02 * H, 0.96 * H - 1, g.step);
    script += std::to_string(frame + 10) + " key back\n";
    // Both games share the run folder, so it is emptied to let each start without saved progress.
    std::filesystem::remove_all(dir_ / "storage");
    ASSERT_TRUE(run(script, kNoAds, frame + 20)) << output_;
    const std::string events = analytics();
    ASSERT_NE(events.find(g.startEvent), std::string::npos) << events;
    // The search begins at the game's own start event, so the count comes from a leaving event
    // after it.
    const int levels = levelsPlayed(events.substr(events.find(g.startEvent)));
    EXPECT_GE(levels, 2);
    // The sets kept in storage and the number reported on leaving must agree, whatever number the
    // sweeps reached.
    EXPECT_EQ(storedCount(g.doneKey), static_cast<std::size_t>(levels)) << "every finished set kept";
    EXPECT_GE(stored(g.saveKey), 1);
    EXPECT_NE(events.find("atlasStartedWith- 0"), std::string::npos);
  }
}

TEST_F(FindingCli, NitziIsFoundSceneAfterScene) {
  AppHarness app(W, H);
  const MenuPlaces menu = menuPlaces(app, "2", "findNitzi");
  app.game().changeState(Game::FINDME);
  ASSERT_TRUE(app.until([&] {
    auto* f = dynamic_cast<FindMe*>(app.game().current_state);
    return f && f->back;
  }));
  auto bounds = dynamic_cast<FindMe&>(*app.game().current_state).back->getBounds(nullptr);
  std::string script = tap(60, menu.age) + tap(80, menu.game);
  long frame = 150;
  std::vector<std::string> shots;
  for (int pass = 0; pass < 3; ++pass)
    for (double y = bounds.y + 10; y < bounds.y + bounds.height; y += 40, frame += 12) {
      script += tapRow(frame, bounds.x + 5, bounds.x + bounds.width, y, 20);
      shots.push_back("shot" + std::to_string(shots.size()) + ".png");
      script += std::to_string(frame + 10) + " screenshot " + path(shots.back()) + "\n";
    }
  // After the loop frame is already 12 past the last row, so the run still includes the last
  // screenshot.
  ASSERT_TRUE(run(script, kNoAds, frame + 5)) << output_;
  // The scenes' top edges: red, blue, yellow.
  const std::uint32_t tops[3] = {0xE8524A, 0x3A6FD8, 0xF2B705};
  std::vector<int> seen;
  const int x = static_cast<int>(bounds.x + bounds.width / 2);
  // The sample is taken just below the top edge, at 2 percent of the height, where the scenes
  // differ in colour.
  const int y = static_cast<int>(bounds.y + 0.02 * bounds.height);
  for (const auto& name : shots) {
    const auto b = shot(name);
    ASSERT_EQ(b.width(), W) << name;
    int scene = -1;
    for (int i = 0; i < 3; ++i)
      if (b.rgb(x, y) == tops[i]) scene = i;
    ASSERT_NE(scene, -1) << name << std::hex << " " << b.rgb(x, y);
    // Repeated scenes are folded together: shots of 0, 0, 1, 1, 2 leave 0, 1, 2. Three entries
    // therefore mean two finds.
    if (seen.empty() || seen.back() != scene) seen.push_back(scene);
  }
  ASSERT_GE(seen.size(), 3u) << "found at least twice";
  // Besides the order, this shows that the first scene is 0 and that the cycle starts over after
  // 2.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], static_cast<int>(i % 3)) << i;
}

TEST_F(FindingCli, ThePictureWithoutATwinIsTappedStageAfterStage) {
  AppHarness app(W, H);
  const MenuPlaces menu = menuPlaces(app, "3", "findOneImageNoCopy");
  std::string script = tap(60, menu.age) + tap(80, menu.game);
  long frame = 150;
  for (int pass = 0; pass < 4; ++pass)
    for (double y = 20; y < 0.85 * H; y += 30, frame += 3) script += tapRow(frame, 10, W, y, 30);
  script += std::to_string(frame + 60) + " key back\n";
  ASSERT_TRUE(run(script, kNoAds, frame + 70)) << output_;
  const int stage = stored("findOneImageNoCopyStage");
  EXPECT_GE(stage, 3);
  const std::string events = analytics();
  EXPECT_NE(events.find("\"Find Image No Copy Stage\""), std::string::npos) << events;
  // The stage in the log must be the one kept in storage, so the two records are checked against
  // each other.
  EXPECT_NE(events.find("\"theEvent\":\"" + std::to_string(stage) + "\""), std::string::npos) << events;
}

TEST_F(FindingCli, ParentAndChildRaceToTheFinish) {
  AppHarness app(W, H);
  // The same value is stored for the executable further down, so the layout read here and the
  // scripted run start from the same state.
  app.game().rt->writeObject(3, "findTheSameFirstTime");
  const MenuPlaces sameMenu = menuPlaces(app, "5", "FindSameParentKid");
  const MenuPlaces emotionsMenu = menuPlaces(app, "5", "emotions");
  app.game().changeState(Game::FINDTHESAME);
  ASSERT_TRUE(app.until([&] {
    auto* f = dynamic_cast<FindTheSame*>(app.game().current_state);
    return f && !f->decided;
  }));
  const auto& race = dynamic_cast<FindTheSame&>(*app.game().current_state).race;
  // The limits are copied out as numbers, because race belongs to the current state and this
  // harness later changes to another game.
  const double top = race.startY + race.labelH / 2, bottom = race.startY + race.openSpaceH;

  // Find the same: taps swept over both boards until a player has twelve points.
  std::string script = tap(60, sameMenu.age) + tap(80, sameMenu.game);
  long frame = 150;
  // A row takes one frame, and the sweep over both boards is repeated 60 times since the pictures
  // to find change as points are made.
  for (int sweep = 0; sweep < 60; ++sweep)
    for (double y = top + 8; y < bottom; y += 24, ++frame) script += tapRow(frame, 0.035 * W, 0.99 * W, y, 24);
  script += std::to_string(frame + 10) + " key back\n";
  store(3, "findTheSameFirstTime");
  ASSERT_TRUE(run(script, kNoAds, frame + 20)) << output_;
  std::string events = analytics();
  // The taps favour neither player, so either may be the one to reach twelve.
  EXPECT_TRUE(events.find("parent score 12") != std::string::npos || events.find("kidScore 12") != std::string::npos)
      << events;

  // Emotions: the alert closes with the back key; then the ticks are pressed in turn.
  app.game().changeState(Game::EMOTIONS);
  ASSERT_TRUE(app.until([&] {
    auto* e = dynamic_cast<Emotions*>(app.game().current_state);
    return e && e->allowTouch;
  }));
  auto& e = dynamic_cast<Emotions&>(*app.game().current_state);
  const Point ticks[2] = {middle(*e.parentTrue), middle(*e.kidTrue)};
  script = tap(60, emotionsMenu.age) + tap(80, emotionsMenu.game) + "130 key back\n";
  frame = 160;
  // Presses alternate between parent and child, eight frames apart, 150 for each.
  for (int press = 0; press < 300; ++press, frame += 8) script += tap(frame, ticks[press % 2]);
  script += std::to_string(frame + 10) + " key back\n";
  // Removes what the first game stored, so that the events and the value read below come from the
  // Emotions run.
  std::filesystem::remove_all(dir_ / "storage");
  ASSERT_TRUE(run(script, kNoAds, frame + 20)) << output_;
  events = analytics();
  EXPECT_NE(events.find("Emotions finish"), std::string::npos) << events;
  EXPECT_EQ(stored("Emotions"), 99);
}
