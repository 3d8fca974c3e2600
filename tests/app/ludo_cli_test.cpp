// Ludo played by touch through the executable, from the menu, at 1280x800.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "Objects/Dialogs.h"
#include "cli_support.h"
#include "engine/Engine.h"
#include "engine/Stage.h"
#include "screen_support.h"
#include "states/Ludo.h"

namespace {

// Searches depth first and returns the first button whose whole label matches, or null, which the
// caller has to check.
const engine::Button* buttonWithText(const engine::DisplayObjectContainer& c, const std::string& text) {
  for (const auto& child : c.children()) {
    if (auto* b = dynamic_cast<const engine::Button*>(child.get()); b && b->text() == text) return b;
    if (auto* inner = dynamic_cast<const engine::DisplayObjectContainer*>(child.get()))
      if (auto* found = buttonWithText(*inner, text)) return found;
  }
  return nullptr;
}

// The centre is used as stage coordinates, so it can go straight into a tap.
std::array<double, 2> middle(const engine::DisplayObject& o) {
  const auto b = o.getBounds(nullptr);
  return {b.x + b.width / 2, b.y + b.height / 2};
}

class LudoCli : public clisupport::RunFolderTest {};

}  // namespace

TEST_F(LudoCli, TwoChildrenChosenOnTheSheetAndATapOnBluesDiceRolls) {
  // Where the sheet's second choice and blue's dice stand, measured in the harness at this size.
  std::array<double, 2> choice{}, dice{};
  {
    // The harness lives only in this block; just the two points outlast it, for the executable's
    // script. The dice appear only after a choice, so the sheet has to be answered here before
    // they can be measured.
    AppHarness app(1280, 800);
    ASSERT_TRUE(app.tapMenuGame("5", "ludo"));
    ASSERT_TRUE(app.until([&] { return !app.game().dialogs().open().empty(); }));
    const engine::Button* two = buttonWithText(*app.runtime->engine->stage(), "2 👤👤");
    ASSERT_TRUE(two);
    choice = middle(*two);
    app.tap(choice[0], choice[1]);
    Ludo* l = currentScreen<Ludo>(app);
    ASSERT_TRUE(l && l->cube);
    dice = middle(*l->cube);
  }
  // The same run with and without the tap on the dice: only a roll tells them apart.
  auto play = [&](bool rollTheDice, const std::string& name) {
    std::ostringstream script;
    // Each script line is a frame, an action and a place. The choice at frame 200 comes before the
    // dice tap at 260, and the run ends at 340, leaving 80 frames for the roll to show.
    script << "60 tap 998 137\n90 tap 169 340\n200 tap " << choice[0] << " " << choice[1] << "\n";
    if (rollTheDice) script << "260 tap " << dice[0] << " " << dice[1] << "\n";
    std::ofstream(dir_ / "input.txt") << script.str();
    return clisupport::runNitzi(common() + " --size 1280x800 --frames 340 --input " +
                                (dir_ / "input.txt").string() + " --screenshot " + (dir_ / name).string());
  };
  const auto still = play(false, "still.png");
  ASSERT_EQ(still.status, 0) << still.output;
  // Both runs have to start without stored data. Otherwise the second would begin from what the
  // first saved, and the log read below could hold events of both.
  std::filesystem::remove_all(dir_ / "storage");
  const auto run = play(true, "rolled.png");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string log = clisupport::fileText(dir_ / "storage" / "analytics.jsonl");
  EXPECT_NE(log.find("\"Ludo\""), std::string::npos) << log;
  EXPECT_NE(log.find("Human P 2"), std::string::npos) << log;
  const std::string a = clisupport::fileText(dir_ / "still.png"), b = clisupport::fileText(dir_ / "rolled.png");
  ASSERT_FALSE(a.empty());
  EXPECT_NE(a, b);
}
