// The colour-vision plates: passes with and without wrong answers, the alerts and events that
// carry the plate before it advances, and answers that come before the next plate is shown.
#include <gtest/gtest.h>

#include <set>

#include "Objects/Dialogs.h"
#include "engine/Button.h"
#include "screen_support.h"
#include "states/ColorBlind.h"

namespace {

const char* kDisclaimer =
    "הבדיקה לא יכולה להבטיח דיוק מושלם. הבדיקה איננה מחליפה בדיקת רופא ואיננו יכולים לקחת אחריות חלקית או מלאה על "
    "תוצאות הבדיקה כמאבחנות עיוורון צבעים.";

// Answers open only after the disclaimer is dismissed, so its text and single button are checked
// first, then button 0 is chosen and the first plate awaited.
ColorBlind& openPlates(AppHarness& app) {
  EXPECT_TRUE(app.startToMenu());
  tapMenuGame(app, "4", "colorBlind");
  EXPECT_TRUE(app.until([&] { return !app.game().dialogs().open().empty(); }));
  auto open = app.game().dialogs().open();
  EXPECT_EQ(open.back().title, "אבחון עיוורון צבעים");
  EXPECT_EQ(open.back().message, kDisclaimer);
  EXPECT_EQ(open.back().buttons, std::vector<std::string>{"התחילו באבחון"});
  app.game().dialogs().choose(0);
  auto* cb = currentScreen<ColorBlind>(app);
  EXPECT_TRUE(cb);
  EXPECT_TRUE(app.until([&] { return cb->answersOpen; }));
  return *cb;
}

// For a wrong answer this gives the first button whose label differs from the right number. Labels
// change with each plate, so look the button up again every time.
engine::Button* withLabel(ColorBlind& cb, bool right) {
  for (auto& b : cb.buttons)
    if ((b->text() == cb.theRightNumber) == right) return b.get();
  return nullptr;
}

// Waits first, because a tap made before the answers open is ignored.
void answer(AppHarness& app, ColorBlind& cb, bool right) {
  ASSERT_TRUE(app.until([&] { return cb.answersOpen; }));
  app.tap(*withLabel(cb, right));
}

}  // namespace

TEST(ColorBlind, TheTableGivesFiveDistinctLabelsPerPlateAndTheButtonsKeepItsOrder) {
  AppHarness app(1280, 800);
  ColorBlind& cb = openPlates(app);
  ASSERT_EQ(cb.allAnswers.size(), 17u);
  for (int plate = 1; plate <= 17; ++plate) {
    SCOPED_TRACE(plate);
    // The counter starts at 1 and must match too, so the row read below, at plate - 1, belongs to
    // the plate on show.
    ASSERT_TRUE(app.until([&] { return cb.answersOpen && cb.counter == plate; }));
    const auto& row = cb.allAnswers[static_cast<std::size_t>(plate - 1)];
    EXPECT_EQ(cb.theRightNumber, row[0]);
    EXPECT_EQ(row[4], "Non");
    EXPECT_EQ(std::set<std::string>(row.begin(), row.end()).size(), 5u);
    std::vector<std::string> others;
    for (auto& b : cb.buttons)
      if (b->text() != row[0]) others.push_back(b->text());
    // Wherever the right label stands among the buttons, the other four must follow the table's
    // order, row[1] to row[4].
    EXPECT_EQ(others, std::vector<std::string>(row.begin() + 1, row.end()));
    // The right answer brings up the next plate, which the next turn of the loop waits for.
    app.tap(*withLabel(cb, true));
  }
}

TEST(ColorBlind, ACleanPassAndAPassEndingWrong) {
  AppHarness app(1280, 800);
  ColorBlind& cb = openPlates(app);
  auto& dialogs = app.game().dialogs();
  for (int plate = 1; plate <= 17; ++plate) answer(app, cb, true);
  ASSERT_TRUE(app.until([&] { return !dialogs.open().empty(); }));
  EXPECT_EQ(dialogs.open().back().title, "סיום");
  EXPECT_EQ(dialogs.open().back().message, "סיימתם את האבחון ללא שגיאות");
  // The summary event is sent even with no mistakes, with the value 0, and is already there while
  // the dialog is open.
  EXPECT_EQ(app.count("ColorBlindNumberOfWongAnswers", "0"), 1);
  EXPECT_FALSE(cb.buttons[0]->visible());
  // Closing the summary starts a new pass at plate 1 and shows the buttons again.
  dialogs.choose(0);
  ASSERT_TRUE(app.until([&] { return cb.answersOpen; }));
  EXPECT_EQ(cb.counter, 1);
  EXPECT_TRUE(cb.buttons[0]->visible());

  // Second pass: a wrong answer on plate 3 and on the last plate.
  for (int plate = 1; plate <= 17; ++plate) {
    const bool wrong = plate == 3 || plate == 17;
    // The comma answers first, then reads the right label from the table by plate number, so it
    // holds even if the screen has moved on.
    const std::string right = (answer(app, cb, !wrong), cb.allAnswers[static_cast<std::size_t>(plate - 1)][0]);
    if (!wrong) continue;
    ASSERT_TRUE(app.until([&] { return !dialogs.open().empty(); }));
    EXPECT_EQ(dialogs.open().back().title, "שגיאה");
    EXPECT_EQ(dialogs.open().back().message, "אנשים בעלי ראיה תקינה רואים את המספר- " + right);
    EXPECT_EQ(dialogs.open().back().buttons, std::vector<std::string>{"Ok"});
    // The error alert has to be closed before play goes on; after plate 17 that leads to the
    // summary checked below.
    dialogs.choose(0);
  }
  int wrongEvents = 0;
  for (const auto& r : app.analytics())
    if (r.event == "colorBlindWrong") {
      ++wrongEvents;
      const std::string text = r.params.begin()->second;
      // rfind from position 0 is a prefix test. The first event must name series 3 and the second
      // series 17, the plate that was answered and not the one after it. The clean first pass adds
      // no such event.
      EXPECT_TRUE(text.rfind(wrongEvents == 1 ? "series 3 seeNumber:" : "series 17 seeNumber:", 0) == 0) << text;
    }
  EXPECT_EQ(wrongEvents, 2);
  ASSERT_TRUE(app.until([&] { return !dialogs.open().empty(); }));
  EXPECT_EQ(dialogs.open().back().title, "סיום");
  EXPECT_EQ(dialogs.open().back().message, " מספר התשובות השגויות הינו- 2");
  EXPECT_EQ(app.count("ColorBlindNumberOfWongAnswers", "2"), 1);
  dialogs.choose(0);
  ASSERT_TRUE(app.until([&] { return cb.answersOpen; }));
  EXPECT_EQ(cb.counter, 1);
  // The count starts again from 0 with the new pass, so the 2 mistakes are not carried over.
  EXPECT_EQ(cb.wrongAnswers, 0);
}

TEST(ColorBlind, AnswersBeforeTheNextPlateIsShownAreIgnored) {
  AppHarness app(1280, 800);
  ColorBlind& cb = openPlates(app);
  for (int plate = 1; plate <= 6; ++plate) {
    ASSERT_TRUE(app.until([&] { return cb.answersOpen; }));
    // The right answer, and in the same frame a second tap on the same button, which still
    // carries this plate's labels.
    auto b = withLabel(cb, true)->getBounds(nullptr);
    // The middle is worked out once, so both taps land on the same spot whatever the first one
    // changes.
    const float x = static_cast<float>(b.x + b.width / 2), y = static_cast<float>(b.y + b.height / 2);
    app.runtime->onPointerDown(0, x, y);
    app.frames(1);
    app.runtime->onPointerUp(0, x, y);
    // No frame runs between this press and the release before it, so the second tap comes before
    // the next plate can be shown.
    app.runtime->onPointerDown(0, x, y);
    app.runtime->onPointerUp(0, x, y);
    app.frames(1);
    // Exactly one step per turn: on plate 1 the counter must read 2, and a second tap taken as an
    // answer would move it further or count as a mistake.
    EXPECT_EQ(cb.counter, plate + 1);
  }
  EXPECT_EQ(cb.wrongAnswers, 0);
  EXPECT_EQ(app.count("colorBlindWrong"), 0);
}
