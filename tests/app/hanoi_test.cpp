// The Towers of Hanoi: picking a pole, dragging a disk, the drop rule and the growing tower.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "AppHarness.h"
#include "HeadlessRun.h"
#include "Objects/Dialogs.h"
#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/TextField.h"
#include "states/Hanoi.h"

namespace {

Hanoi& openHanoi(AppHarness& app) {
  app.game().changeState(Game::HANOI);
  auto* h = dynamic_cast<Hanoi*>(app.game().current_state);
  EXPECT_TRUE(h && app.until([&] { return h->disks[0].size() == 3; }));
  return *h;
}

// A finger drags the top disk of one pole to another, passing over the poles between them: to
// the middle of a pole on the right, to the left edge of a pole's disks on the left (a step
// left is measured from the disks' left edge).
void drag(AppHarness& app, Hanoi& h, int from, int to) {
  auto centre = [&](int p) { return h.diskPositionsx[p] + h.disckW / 2.0; };
  auto over = [&](int p, int step) { return step > 0 ? centre(p) : h.diskPositionsx[p]; };
  const float y = static_cast<float>(0.6 * app.game().stageH);
  app.runtime->onPointerDown(0, static_cast<float>(centre(from)), y);
  app.frames(1);
  const int step = to > from ? 1 : -1;
  for (int p = from; p != to;) {
    p += step;
    app.runtime->onPointerMove(0, static_cast<float>(over(p, step)), y);
    app.frames(1);
  }
  app.runtime->onPointerUp(0, static_cast<float>(over(to, to > from ? 1 : -1)), y);
  app.frames(1);
}

void solve(AppHarness& app, Hanoi& h, int n, int from, int to, int via) {
  if (n == 0) return;
  solve(app, h, n - 1, from, via, to);
  drag(app, h, from, to);
  solve(app, h, n - 1, via, to, from);
}

}  // namespace

TEST(Hanoi, FingersPickPolesByTheGapMiddlesAndTheTargetStepsOnePoleAtATime) {
  const double W = 1000;
  struct Pick {
    double x;
    int pole;
  } picks[] = {{0, 0}, {320, 0}, {324.9, 0}, {325, 1}, {330, 1}, {675, 1}, {675.1, 2}, {999, 2}};
  for (const auto& p : picks) EXPECT_EQ(hanoi::poleAt(p.x, W), p.pole) << p.x;

  struct Step {
    int target;
    double finger, reference;
    int next;
  } steps[] = {
      {0, 181, 100, 1},   // more than the threshold (80) to the right
      {0, 180, 100, 0},   // exactly the threshold: no step
      {2, 500, 100, 2},   // never past the right pole
      {1, 19, 100, 0},    // to the left
      {0, 0, 100, 0},     // never past the left pole
  };
  for (const auto& s : steps) EXPECT_EQ(hanoi::nextTarget(s.target, s.finger, s.reference, 80), s.next);
}

TEST(Hanoi, ALargerDiskDroppedOnASmallerOneGoesBackAndNineDisksStayNine) {
  AppHarness app(1280, 800);
  ASSERT_TRUE(app.startToMenu());
  Hanoi& h = openHanoi(app);
  EXPECT_EQ(app.game().whichScreenMI, 21);
  ASSERT_EQ(app.game().dialogs().open().size(), 1u) << "the how-to alert on a first visit";
  app.game().dialogs().choose(0);

  drag(app, h, 0, 2);  // disk 3 to the right
  EXPECT_EQ(h.poles(), (hanoi::Poles{{{1, 2}, {}, {3}}}));
  EXPECT_DOUBLE_EQ(h.disks[2][0]->x(), h.diskPositionsx[2]);
  EXPECT_DOUBLE_EQ(h.disks[2][0]->y(), h.startYDisck);
  drag(app, h, 0, 2);  // disk 2 onto disk 3: refused
  EXPECT_EQ(h.poles(), (hanoi::Poles{{{1, 2}, {}, {3}}}));
  EXPECT_DOUBLE_EQ(h.disks[0][1]->x(), h.diskPositionsx[0]);
  EXPECT_DOUBLE_EQ(h.disks[0][1]->y(), h.startYDisck - 0.88 * h.disckH);
  for (auto& mot : h.mots) EXPECT_EQ(mot->alpha(), 0.5);
  // A touch over an empty pole lifts nothing.
  drag(app, h, 1, 0);
  EXPECT_EQ(h.poles(), (hanoi::Poles{{{1, 2}, {}, {3}}}));

  // Plus up to nine and past it: a fresh tower each time.
  for (int i = 0; i < 7; ++i) app.tap(*h.plus);
  EXPECT_EQ(h.howManyDisks, 9);
  EXPECT_EQ(h.howManyDisksTex->text(), "9");
  EXPECT_EQ(h.disks[0].size(), 9u);
  solve(app, h, 9, 0, 1, 2);
  EXPECT_EQ(h.disks[1].size(), 9u);
  EXPECT_EQ(app.count("hanoiFinish", "9"), 1);
  EXPECT_EQ(h.howManyDisks, 9);
  EXPECT_EQ(app.game().rt->readObject("playedHanoi"), 99);
  auto open = app.game().dialogs().open();
  ASSERT_EQ(open.size(), 1u);
  EXPECT_EQ(open.back().message, " פתרתם את חידת הנוי ברמה- 9");
  app.game().dialogs().choose(0);
  app.frames(2);
  EXPECT_EQ(h.disks[0].size(), 9u) << "the next tower has nine disks";
  for (int i = 0; i < 8; ++i) app.tap(*h.minus);
  EXPECT_EQ(h.howManyDisks, 3);
  EXPECT_EQ(h.disks[0].size(), 3u);
}

TEST(Hanoi, AChildSolvesThreeDisksFromTheMenuAndThenFour) {
  // At 1280x800 the disks are 345 wide: pole centres at 192, 640 and 1088, the disks' left
  // edges at 19.5, 467.5 and 915.5. Drags to the left go to the left edges.
  const double centre[3] = {192, 640, 1088}, left[3] = {20, 468, 916};
  std::ostringstream script;
  script << "60 tap 819 137\n100 tap 640 340\n160 key back\n";
  long frame = 170;
  std::function<void(int, int, int, int)> solve = [&](int n, int from, int to, int via) {
    if (n == 0) return;
    solve(n - 1, from, via, to);
    script << frame << " down " << centre[from] << " 500\n";
    const int step = to > from ? 1 : -1;
    long f = frame;
    for (int p = from; p != to;) {
      p += step;
      script << ++f << " move " << (step > 0 ? centre[p] : left[p]) << " 500\n";
    }
    script << f + 1 << " up " << (step > 0 ? centre[to] : left[to]) << " 500\n";
    frame = f + 3;
    solve(n - 1, via, to, from);
  };
  solve(3, 0, 2, 1);
  script << frame + 2 << " key back\n";
  frame += 10;
  solve(4, 0, 1, 2);
  HeadlessRun run("hanoi");
  std::string output;
  ASSERT_EQ(run.run(script.str(), frame + 10, &output), 0) << output;
  EXPECT_TRUE(run.hasEvent("hanoiFinish", "3")) << run.analytics();
  EXPECT_TRUE(run.hasEvent("hanoiFinish", "4")) << "the next tower has four disks";
  EXPECT_EQ(run.stored("playedHanoi"), 99);
}
