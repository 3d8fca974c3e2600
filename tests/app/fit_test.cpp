// Every screen at the stage shapes children use, from 4:3 tablets to wide phones: what a child
// touches and the board a screen names lie on the stage, above the advert strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "AppHarness.h"
#include "Objects/AdView.h"
#include "engine/Button.h"
#include "engine/Event.h"
#include "interfaces/Screen.h"
#include "screen_support.h"
#include "states/Menu.h"

namespace {

struct StageSize {
  int width, height;
};
void PrintTo(const StageSize& s, std::ostream* out) { *out << s.width << "x" << s.height; }
constexpr StageSize kSizes[] = {{1024, 768}, {1280, 800}, {1920, 1080}, {2340, 1080}, {2048, 1536}};

// Frames from the tap on the menu until the first board is dealt and has flown in (the series
// train takes the longest to pull in and show its answers).
constexpr int kSettleFrames = 480;
// The layout prints were taken this many frames after the tap.
constexpr int kPrintFrames = 240;

bool shown(const engine::DisplayObject& o) { return o.visible() && o.alpha() > 0; }

bool takesTouches(const engine::DisplayObject& o) {
  return dynamic_cast<const engine::Button*>(&o) || o.hasEventListener(engine::EventType::Touch) ||
         o.hasEventListener(engine::EventType::Triggered);
}

// The stage bounds of what an object shows: hidden children take no room.
engine::Rectangle shownBounds(const engine::DisplayObject& o) {
  if (!o.isContainer()) return o.getBounds(nullptr);
  bool any = false;
  engine::Rectangle r{};
  for (const auto& c : static_cast<const engine::DisplayObjectContainer&>(o).children()) {
    if (!shown(*c)) continue;
    const auto b = shownBounds(*c);
    if (b.width <= 0 && b.height <= 0) continue;
    r = any ? r.united(b) : b;
    any = true;
  }
  return r;
}

std::string describe(const engine::DisplayObject& o, const engine::Rectangle& b) {
  std::ostringstream out;
  out << (o.name().empty() ? typeid(o).name() : o.name()) << " at " << b.x << "," << b.y << " " << b.width << "x"
      << b.height;
  return out.str();
}

// The free area is the stage above the advert strip; a quarter of a hundredth of the stage's
// longer side (a train that pulls in a step past the edge) is allowed.
bool inside(const engine::Rectangle& b, double W, double H, double freeH) {
  const double slack = std::max(2.0, 0.0025 * std::max(W, H));
  return b.x >= -slack && b.y >= -slack && b.x + b.width <= W + slack && b.y + b.height <= freeH + slack;
}

// Touchable objects that take touches, under shown, touchable containers; the screen itself (a
// stage-wide surface) is not one of them.
void collectTouchables(const engine::DisplayObject& o, const engine::DisplayObject& screen,
                       std::vector<const engine::DisplayObject*>& out) {
  if (!shown(o) || !o.touchable()) return;
  if (&o != &screen && takesTouches(o)) out.push_back(&o);
  if (o.isContainer())
    for (const auto& c : static_cast<const engine::DisplayObjectContainer&>(o).children())
      collectTouchables(*c, screen, out);
}

bool shownOnStage(const engine::DisplayObject& o) {
  for (const engine::DisplayObject* p = &o; p; p = p->parent())
    if (!shown(*p)) return false;
  return o.stage() != nullptr;
}

// The advert strip counts where it is shown (a few screens take the banner away).
double advertStrip(AppHarness& app) {
  const auto& view = app.runtime->adView;
  return view && (view->bannerVisible() || view->nativeVisible()) ? app.game().admobHeight : 0;
}

bool overlap(const engine::Rectangle& a, const engine::Rectangle& b, double slack) {
  return a.x + a.width > b.x + slack && b.x + b.width > a.x + slack && a.y + a.height > b.y + slack &&
         b.y + b.height > a.y + slack;
}
bool contains(const engine::Rectangle& outer, const engine::Rectangle& inner, double slack) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
         inner.x + inner.width <= outer.x + outer.width + slack && inner.y + inner.height <= outer.y + outer.height + slack;
}

// What a child cannot see or reach whole: a touchable or named piece off the free area, named
// pieces that cover part of each other (a piece wholly inside another, as a picture in its
// frame, is fine), and the shell's home button over a named piece. Overlaps of less than a
// hundredth of the stage's height are edges touching.
std::vector<std::string> outOfFreeArea(AppHarness& app, engine::DisplayObject& screen) {
  const double W = app.game().stageW, H = app.game().stageH, freeH = H - advertStrip(app);
  std::vector<const engine::DisplayObject*> pieces;
  collectTouchables(screen, screen, pieces);
  std::vector<const engine::DisplayObject*> named;
  if (auto* s = dynamic_cast<Screen*>(&screen))
    for (const auto& p : s->boardPieces())
      if (shownOnStage(*p)) named.push_back(p.get());
  pieces.insert(pieces.end(), named.begin(), named.end());
  std::vector<std::string> out;
  for (const auto* p : pieces) {
    const auto b = shownBounds(*p);
    if (b.width <= 0 || b.height <= 0) continue;
    // A surface over the whole stage takes touches anywhere; it is no piece of the board.
    if (b.x <= 0 && b.y <= 0 && b.x + b.width >= W && b.y + b.height >= H) continue;
    if (!inside(b, W, H, freeH)) out.push_back(describe(*p, b));
  }
  const double edge = 0.01 * H;
  for (std::size_t i = 0; i < named.size(); ++i)
    for (std::size_t j = i + 1; j < named.size(); ++j) {
      const auto a = shownBounds(*named[i]), b = shownBounds(*named[j]);
      if (overlap(a, b, edge) && !contains(a, b, edge) && !contains(b, a, edge))
        out.push_back(describe(*named[i], a) + " overlaps " + describe(*named[j], b));
    }
  if (const auto& home = app.game().home; home && shownOnStage(*home))
    for (const auto* p : named) {
      const auto a = shownBounds(*home), b = shownBounds(*p);
      if (overlap(a, b, edge)) out.push_back("the home button overlaps " + describe(*p, b));
    }
  return out;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string s;
  for (const auto& l : lines) s += "\n  " + l;
  return s;
}

// Back to the menu, past a full-screen advert that leaving may bring.
bool backToMenu(AppHarness& app) {
  app.back();
  if (!app.until([&] { return app.game().current_state == nullptr; }, 30)) app.game().changeState(Game::MENU_STATE);
  const bool back = app.until([&] { return app.game().current_state == nullptr; }, 60);
  app.frames(10);
  if (auto& view = app.runtime->adView; view && view->interstitialShowing()) view->closeInterstitial();
  app.frames(10);
  return back;
}

}  // namespace

// Enters every game from the menu, age by age, and calls `check` on each dealt first board (and
// `menuCheck` on the menu of each age).
template <class Check, class MenuCheck>
void forEveryScreen(AppHarness& app, int settleFrames, Check check, MenuCheck menuCheck) {
  ASSERT_TRUE(app.startToMenu());
  app.frames(60);
  Menu& menu = *app.game().Menu_state;
  const auto& rows = Menu::rows();
  for (std::size_t age = 0; age < rows.size(); ++age) {
    const std::string ageName = std::to_string(age + 1);
    menu.selectAge(ageName);
    app.frames(30);
    menuCheck(menu, ageName);
    for (const MenuKey& key : rows[age]) {
      ASSERT_TRUE(app.tapGameOnMenu(ageName, key.key)) << key.key;
      const bool entered = app.until([&] { return app.game().current_state != nullptr; }, 120);
      EXPECT_TRUE(entered) << key.key << " does not open from the menu";
      if (!entered) continue;
      app.frames(settleFrames);
      auto* screen = dynamic_cast<engine::DisplayObject*>(app.game().current_state);
      ASSERT_NE(screen, nullptr) << key.key;
      check(std::string(key.key), *screen);
      ASSERT_TRUE(backToMenu(app)) << key.key;
    }
  }
}

class EveryStage : public ::testing::TestWithParam<StageSize> {};

TEST_P(EveryStage, EveryScreenKeepsItsBoardAndTouchablesInTheFreeArea) {
  const StageSize size = GetParam();
  AppHarness app(size.width, size.height);
  forEveryScreen(
      app, kSettleFrames,
      [&](const std::string& key, engine::DisplayObject& screen) {
        const auto faults = outOfFreeArea(app, screen);
        EXPECT_TRUE(faults.empty()) << key << " at " << size.width << "x" << size.height << " (advert strip "
                                    << advertStrip(app) << ")" << joined(faults);
      },
      [&](Menu& menu, const std::string& age) {
        const auto faults = outOfFreeArea(app, menu);
        EXPECT_TRUE(faults.empty()) << "menu, age " << age << joined(faults);
      });
}

INSTANTIATE_TEST_SUITE_P(Stages, EveryStage, ::testing::ValuesIn(kSizes), [](const auto& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
});

namespace {

// The layout of what a screen shows, as one number: the stage bounds of every shown object to a
// hundredth of a pixel, in any order (a change of layering alone is no change of layout).
std::uint64_t layoutPrint(const engine::DisplayObject& root) {
  std::vector<std::array<long long, 4>> boxes;
  std::function<void(const engine::DisplayObject&)> walk = [&](const engine::DisplayObject& o) {
    if (!shown(o)) return;
    const auto b = o.getBounds(nullptr);
    if (b.width > 0 && b.height > 0)
      boxes.push_back({std::llround(b.x * 100), std::llround(b.y * 100), std::llround(b.width * 100),
                       std::llround(b.height * 100)});
    if (o.isContainer())
      for (const auto& c : static_cast<const engine::DisplayObjectContainer&>(o).children()) walk(*c);
  };
  walk(root);
  std::sort(boxes.begin(), boxes.end());
  std::uint64_t h = 1469598103934665603ull;
  for (const auto& box : boxes)
    for (long long v : box) {
      h ^= static_cast<std::uint64_t>(v);
      h *= 1099511628211ull;
    }
  return h;
}

struct Print {
  const char* key;
  std::uint64_t at1280x800, at1920x1080;  // 0: the screen did not fit there, and was mended
};
// Taken from the screens as they were before they were made to fit every stage; a run with
// NITZI_PRINT_LAYOUT set prints the lines of this table instead of comparing.
const Print kPrints[] = {
#include "fit_prints.inc"
};

}  // namespace

// The screens that fitted at 1280x800 and 1920x1080 lay out exactly as they did.
TEST(EveryStageLayout, ScreensThatFittedKeepTheirLayoutAt1280x800And1920x1080) {
  const bool printing = std::getenv("NITZI_PRINT_LAYOUT") != nullptr;
  for (const StageSize size : {StageSize{1280, 800}, StageSize{1920, 1080}}) {
    // Ludo's board as scripted runs deal it, at once without the player-count sheet: the prints
    // were taken of the board.
    AppHarness app(size.width, size.height, [](RuntimeOptions& o) { o.settings.set("desktopMaker", "Linux"); });
    auto compare = [&](const std::string& key, const engine::DisplayObject& screen) {
      const std::uint64_t print = layoutPrint(screen);
      if (printing) {
        std::printf("PRINT %s %d %llu\n", key.c_str(), size.width, static_cast<unsigned long long>(print));
        return;
      }
      const auto* row = std::find_if(std::begin(kPrints), std::end(kPrints), [&](const Print& p) { return key == p.key; });
      ASSERT_NE(row, std::end(kPrints)) << key << " has no layout print";
      const std::uint64_t before = size.width == 1280 ? row->at1280x800 : row->at1920x1080;
      if (before) {
        EXPECT_EQ(print, before) << key << " at " << size.width << "x" << size.height << " moved";
      }
    };
    forEveryScreen(app, kPrintFrames, compare, [&](Menu& menu, const std::string& age) { compare("menu" + age, menu); });
  }
}

// The menu's title reads on every stage: never lower than on a 1280x800 one, and above the age
// buttons.
TEST(EveryStageLayout, TheMenuTitleIsNeverSmallerThanAt1280x800) {
  auto titleOf = [](AppHarness& app) {
    EXPECT_TRUE(app.startToMenu());
    app.frames(30);
    return app.game().Menu_state->title->getBounds(nullptr);
  };
  AppHarness reference(1280, 800);
  const double least = titleOf(reference).height;
  for (const StageSize size : kSizes) {
    AppHarness app(size.width, size.height);
    const auto title = titleOf(app);
    EXPECT_GE(title.height, least - 1e-6) << size.width << "x" << size.height;
    EXPECT_LE(title.x + title.width, size.width);
    for (const auto& age : app.game().Menu_state->ages) {
      EXPECT_LE(title.y + title.height, age->getBounds(nullptr).y + 1e-6) << size.width << "x" << size.height;
    }
  }
}
