#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "AppHarness.h"
#include "MainP/General.h"
#include "MainP/StateTable.h"
#include "Objects/MenuButton.h"
#include "Objects/SaveRetriveLocalStorage.h"
#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine/Quad.h"
#include "interfaces/Screen.h"
#include "managers/PlayGenericSound.h"
#include "managers/particleManagerGeneral.h"
#include "states/Menu.h"

namespace {
// A stand-in game: records its life so tests can check the order of the state machine.
struct ProbeScreen : Screen {
  static inline std::vector<std::string>* log = nullptr;
  explicit ProbeScreen(Game& g) : Screen(g) {
    addEventListener(engine::EventType::AddedToStage, life.bind([this](engine::Event&) {
      game.whichScreenMI = 1;
      if (log) log->push_back("added");
    }));
  }
  void update() override { ++updates; }
  void destroy() override {
    if (log) log->push_back("destroy");
    endLife();
  }
  int updates = 0;
};

int childIndex(Game& game, const engine::DisplayObject* child) { return game.getChildIndex(child); }
}  // namespace

TEST(Shell, StartsToTheMenuWithTheParentsButtonOnTop) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  EXPECT_EQ(game.whichScreenMI, 0);
  EXPECT_EQ(game.current_state, nullptr);
  EXPECT_EQ(game.stageW, 1024);
  EXPECT_EQ(game.admobHeight > 0, true);
  EXPECT_EQ(game.analyticsRandomNumber.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_FALSE(game.home->visible());
  EXPECT_TRUE(game.parentsZone->visible());
  EXPECT_GT(childIndex(game, game.parentsZone.get()), childIndex(game, game.Menu_state.get()));
  EXPECT_EQ(childIndex(game, game.upBack.get()), 0) << "the band is drawn first";
  EXPECT_EQ(game.rt->readObject("volumeFirstTime"), 1);
  EXPECT_GE(app.count("ageSelected"), 1);
  // The font and the shared atlas, read while the window was made, came in on the first frame;
  // the menu's own atlas, which needs the age drawn by the menu, on the second.
  EXPECT_EQ(app.runtime->frameCount(), 2);
}

TEST(Shell, MenuGroupsHoldTheirGamesAndTheArrowsWrap) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Menu& menu = *app.game().Menu_state;
  const int sizes[] = {10, 9, 9, 6, 8};
  for (int n = 1; n <= 5; ++n) {
    menu.selectAge(std::to_string(n));
    ASSERT_TRUE(app.until([&] { return menu.nowAge == n && menu.games.size() >= static_cast<std::size_t>(sizes[n - 1]) &&
                                       menu.games[0]->visible() && menu.games[0]->name() == Menu::rows()[n - 1][0].key; }));
    int shown = static_cast<int>(std::count_if(menu.games.begin(), menu.games.end(), [](auto& b) { return b->visible(); }));
    EXPECT_EQ(shown, sizes[n - 1]) << "group " << n;
  }
  // Group 4: five in the first line, one at the start of the second.
  menu.selectAge("4");
  app.frames(3);
  EXPECT_EQ(menu.games[5]->x(), menu.games[0]->x());
  EXPECT_GT(menu.games[5]->y(), menu.games[0]->y());
  // Titles are shown reversed for the left-to-right bitmap font.
  EXPECT_EQ(menu.games[0]->buttonTittle->text(), "2048");

  menu.selectAge("1");
  app.frames(3);
  app.tap(*menu.leftArrow);
  EXPECT_EQ(menu.nowAge, 5);
  app.tap(*menu.rightArrow);
  EXPECT_EQ(menu.nowAge, 1);
  // Tapping an age button selects its group.
  app.tap(*menu.ages[2]);
  EXPECT_EQ(menu.nowAge, 3);
  EXPECT_GE(app.count("ageSelected", "3"), 1);
}

TEST(Shell, TheMenuHoldsOneGroupsPicturesAndNoDecodedCopyOfWhatItDraws) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Menu& menu = *app.game().Menu_state;
  auto shown = [&](int n) {
    menu.selectAge(std::to_string(n));
    EXPECT_TRUE(app.until([&] {
      return menu.nowAge == n && menu.games[0]->visible() && menu.games[0]->name() == Menu::rows()[n - 1][0].key;
    }));
    app.frames(2);
    return app.livePictures();
  };
  // Group 1 fills all ten buttons and group 4 only six: the four left over must not keep the
  // first group's atlas alive.
  const auto first = shown(1);
  for (int n : {4, 5, 1, 4, 2}) EXPECT_EQ(shown(n), first) << "group " << n;
  // What the menu draws went to the renderer; at most the banner strip (1280x200) waits decoded
  // to show, never a full-screen advert or another group's atlas.
  EXPECT_LE(engine::Texture::cpuPixelBytes(), std::size_t{1280 * 200 * 4});
}

TEST(Shell, GameButtonsSendTheirScreenAndEnterTheirState) {
  std::vector<std::string> log;
  ProbeScreen::log = &log;
  states::registerScreen(1, [](Game& g) { return std::make_shared<ProbeScreen>(g); });
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  Menu& menu = *game.Menu_state;
  menu.selectAge("2");
  ASSERT_TRUE(app.until([&] { return menu.games.size() >= 9 && menu.games[6]->name() == "numbers" && menu.games[6]->visible(); }));
  app.tap(*menu.games[6]);
  EXPECT_EQ(game.whichGame, "numbersWithColors");
  EXPECT_EQ(app.count("screen_view", "numbersWithColors"), 1);
  ASSERT_NE(game.current_state, nullptr);
  auto* probe = dynamic_cast<ProbeScreen*>(game.current_state);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(game.whichScreenMI, 1);
  EXPECT_FALSE(menu.visible());
  EXPECT_TRUE(game.home->visible());
  EXPECT_EQ(childIndex(game, game.home.get()), game.numChildren() - 1);
  app.frames(5);
  EXPECT_GE(probe->updates, 5);

  // Leaving with a callback sound still playing runs its function before the screen goes.
  game.playSound->PlaySoundNowWithFuncBack("endLevel", [&] { log.push_back("sound function"); });
  app.tap(*game.home);
  EXPECT_EQ(log, (std::vector<std::string>{"added", "sound function", "destroy"}));
  EXPECT_EQ(game.whichScreenMI, 0);
  EXPECT_TRUE(menu.visible());
  EXPECT_EQ(menu.nowAge, 2) << "the menu comes back on its group";

  // "colors" sets its own variant.
  app.tap(*menu.leftArrow);
  ASSERT_TRUE(app.until([&] { return menu.games.size() >= 2 && menu.games[1]->name() == "colors"; }));
  app.tap(*menu.games[1]);
  EXPECT_EQ(game.whichGame, "colors");
  ProbeScreen::log = nullptr;
  states::registerScreen(1, nullptr);
}

TEST(Shell, AStateWithoutItsScreenLeavesTheAppWhereItIs) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  game.changeState(Game::COMPLICATEDPUZZLES);  // the one state id that names no screen
  EXPECT_EQ(game.whichScreenMI, 0);
  EXPECT_TRUE(game.Menu_state->visible());
  EXPECT_EQ(game.current_state, nullptr);
}

TEST(Shell, ParticleBurstsShowAtTheLastPointAndRestartTheirSecond) {
  AppHarness app;
  ASSERT_TRUE(app.startToMenu());
  Game& game = app.game();
  particleManagerGeneral bursts(game);
  for (int i = 0; i < 6; ++i) bursts.spawn(0.1 * i * game.stageW, 0.5 * game.stageH);
  bursts.spawn(0.3 * game.stageW, 0.5 * game.stageH);
  auto ps = bursts.system();
  ASSERT_TRUE(ps);
  EXPECT_EQ(ps->parent(), &game);
  EXPECT_EQ(childIndex(game, ps.get()), game.numChildren() - 1) << "above the screen and the home button";
  EXPECT_DOUBLE_EQ(ps->emitterX(), static_cast<int>(0.3 * game.stageW));
  app.frames(30);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_GT(ps->numParticles(), 0u);
  bursts.spawn(10, 20);  // half a second later: jumps and emits one more second from now
  app.frames(50);
  EXPECT_TRUE(ps->isEmitting());
  EXPECT_DOUBLE_EQ(ps->emitterX(), 10);
  ASSERT_TRUE(app.until([&] { return !ps->isEmitting() && ps->numParticles() == 0; }, 240));
  EXPECT_FALSE(app.runtime->engine->clock().contains(ps)) << "a finished burst leaves the clock";

  // destroy also clears every other animation on the shared clock, calling no completion.
  bool completed = false;
  auto quad = std::make_shared<engine::Quad>(10, 10);
  auto tween = app.runtime->engine->clock().tween(quad, 5.0);
  tween->animate("x", 100);
  tween->onComplete = [&] { completed = true; };
  bursts.destroy();
  app.frames(400);
  EXPECT_FALSE(completed);
  EXPECT_EQ(app.runtime->engine->clock().size(), 0u);
}

TEST(Shell, HeadlessRunShowsTheMenuAndSwitchesGroupsByTouch) {
  AppHarness app(800, 600);
  ASSERT_TRUE(app.startToMenu());
  Menu& menu = *app.game().Menu_state;
  const int before = menu.nowAge;
  const int target = before == 5 ? 1 : before + 1;
  app.tap(*menu.ages[static_cast<std::size_t>(target - 1)]);
  ASSERT_TRUE(app.until([&] { return menu.nowAge == target && menu.games[0]->name() == Menu::rows()[target - 1][0].key; }));
  app.frames(2);
  auto shot = std::filesystem::temp_directory_path() / "nitzi-menu-shot.png";
  ASSERT_TRUE(app.runtime->saveScreenshot(shot.string()));
  EXPECT_GT(std::filesystem::file_size(shot), 1000u);
  auto bitmap = app.runtime->engine->drawToBitmap();
  // The band behind the title is the menu's teal.
  EXPECT_EQ(bitmap.pixel(static_cast<int>(0.02 * 800), static_cast<int>(0.2 * 600)) & 0xFFFFFF, 0x228896u);
  EXPECT_GE(app.count("ageSelected", std::to_string(target)), 1);
  std::filesystem::remove(shot);
}
