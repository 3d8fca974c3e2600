// Connect the dots: the compiled dot table against the built pictures, and the screen played
// by touch: choosing a dot, the rubber band, arrivals, chains, the reveal slide, the arrow and
// the advert break.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "AppHarness.h"
#include "Objects/connectTheDots/DotTable.h"
#include "engine/Bitmap.h"
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/Texture.h"
#include "services_support.h"
#include "states/ConnectTheDots.h"

namespace {

using Picture = ConnectTheDots::Picture;

// The dots lie in one flat array and each chain gives only its picture and its length, so `at`
// runs on across chains and is never reset. Chains must therefore be listed in the same order as
// their dots. Picture numbers start at 1, and `at()` throws on one outside 1 to 26 instead of
// writing past the vector.
std::vector<Picture> table() {
  std::vector<Picture> pictures(26);
  std::size_t at = 0;
  for (std::size_t c = 0; c < dots::kChainCount; ++c) {
    std::vector<ConnectTheDots::DotXY> chain;
    for (std::size_t k = 0; k < dots::kChains[c].count; ++k, ++at) chain.push_back({dots::kDots[at].x, dots::kDots[at].y});
    pictures.at(static_cast<std::size_t>(dots::kChains[c].picture - 1)).push_back(chain);
  }
  return pictures;
}

// A picture that does not decode comes back as an empty bitmap, which the size checks in the test
// then report.
engine::Bitmap picture(const std::string& name) {
  std::ifstream in(std::string(NITZI_ASSETS_DIR) + "/connectTheDots/" + name, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto decoded = engine::Texture::decode(bytes);
  return decoded ? engine::Bitmap(decoded->width, decoded->height, decoded->pixels) : engine::Bitmap();
}

// Connected regions (4-neighbour) of pixels of exactly this opaque colour.
int blobs(const engine::Bitmap& b, std::uint32_t rgb) {
  std::vector<char> seen(static_cast<std::size_t>(b.width() * b.height()), 0);
  // The match is exact and includes full opacity, so blended pixels at a dot's rim do not count
  // and cannot join two dots.
  auto match = [&](int x, int y) { return b.pixel(x, y) == (0xFF000000u | rgb); };
  int count = 0;
  std::vector<std::pair<int, int>> stack;
  for (int y = 0; y < b.height(); ++y)
    for (int x = 0; x < b.width(); ++x) {
      if (seen[static_cast<std::size_t>(y * b.width() + x)] || !match(x, y)) continue;
      ++count;
      stack.push_back({x, y});
      // Marked when pushed, not when popped, so a pixel reached from several neighbours enters the
      // stack once.
      seen[static_cast<std::size_t>(y * b.width() + x)] = 1;
      while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        // Diagonal steps are left out: two areas that touch only at a corner count as two.
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
          const int nx = px + dx, ny = py + dy;
          if (nx < 0 || ny < 0 || nx >= b.width() || ny >= b.height()) continue;
          auto& s = seen[static_cast<std::size_t>(ny * b.width() + nx)];
          if (!s && match(nx, ny)) {
            s = 1;
            stack.push_back({nx, ny});
          }
        }
      }
    }
  return count;
}

}  // namespace

TEST(ConnectTheDotsTable, HoldsTheCountsTheGivenRowsAndSaneDots) {
  // Picture 3 is the only one with several chains, five of them, which makes 25 + 5 = 30 chains in
  // all.
  const std::map<int, std::vector<std::size_t>> chains = {
      {1, {10}}, {2, {24}}, {3, {16, 5, 4, 6, 4}}, {4, {20}}, {5, {14}}, {6, {100}}, {7, {79}}, {8, {110}}, {9, {102}},
      {10, {28}}, {11, {74}}, {12, {33}}, {13, {64}}, {14, {77}}, {15, {79}}, {16, {97}}, {17, {82}}, {18, {25}},
      {19, {72}}, {20, {55}}, {21, {52}}, {22, {31}}, {23, {31}}, {24, {25}}, {25, {25}}, {26, {66}}};
  EXPECT_EQ(dots::kChainCount, 30u);
  EXPECT_EQ(dots::kDotCount, 1410u);
  const auto pictures = table();
  for (const auto& [n, sizes] : chains) {
    const Picture& p = pictures[static_cast<std::size_t>(n - 1)];
    ASSERT_EQ(p.size(), sizes.size()) << n;
    for (std::size_t c = 0; c < p.size(); ++c) {
      EXPECT_EQ(p[c].size(), sizes[c]) << n;
      for (std::size_t k = 0; k < p[c].size(); ++k) {
        EXPECT_TRUE(p[c][k].x >= 0.01 && p[c][k].x <= 0.99 && p[c][k].y >= 0.01 && p[c][k].y <= 0.99) << n;
        // Each dot is compared with the earlier ones of its own chain, so every pair is checked
        // once. Two dots at the same place would give a segment of no length or a target hidden
        // under another dot.
        for (std::size_t j = 0; j < k; ++j)
          EXPECT_FALSE(p[c][j].x == p[c][k].x && p[c][j].y == p[c][k].y) << n << " chain " << c;
      }
    }
  }
  // Colours: white for pictures 1 and 2 and chain 0 of picture 3, red for the rest.
  std::size_t at = 0;
  for (std::size_t c = 0; c < dots::kChainCount; ++c)
    for (std::size_t k = 0; k < dots::kChains[c].count; ++k, ++at) {
      // Pictures 1 and 2 have one chain each, at indexes 0 and 1, so index 2 is the first chain of
      // picture 3.
      const bool white = dots::kChains[c].picture <= 2 || c == 2;
      EXPECT_EQ(dots::kDots[at].color, white ? 0xFFFFFFu : 0xE20000u) << at;
    }
  const Picture& one = pictures[0];
  EXPECT_DOUBLE_EQ(one[0][0].x, 0.286078098);
  EXPECT_DOUBLE_EQ(one[0][0].y, 0.895078);
  EXPECT_DOUBLE_EQ(one[0][1].x, 0.690152801);
  EXPECT_DOUBLE_EQ(one[0][1].y, 0.887305699);
  EXPECT_DOUBLE_EQ(one[0][2].x, 0.957555178);
  EXPECT_DOUBLE_EQ(one[0][2].y, 0.529792746);
  EXPECT_DOUBLE_EQ(one[0][9].x, 0.488964346);
  EXPECT_DOUBLE_EQ(one[0][9].y, 0.889896373);
  const Picture& three = pictures[2];
  EXPECT_DOUBLE_EQ(three[0][0].x, 0.025394);
  EXPECT_DOUBLE_EQ(three[0][0].y, 0.373494);
  EXPECT_DOUBLE_EQ(three[1][0].x, 0.316112);
  EXPECT_DOUBLE_EQ(three[1][0].y, 0.799197);
  for (std::size_t c = 2; c < 5; ++c) EXPECT_TRUE(three[c][0].y >= 0.11 && three[c][0].y <= 0.15) << c;
  // Picture 3's chains stay apart, so a touch never reaches into another chain.
  const double aspect = static_cast<double>(dots::kPictureHeight) / dots::kPictureWidth;
  // Positions are fractions of each side, so the vertical difference is scaled by height over
  // width to measure both in picture widths. Dots of different chains must be at least 0.2 of a
  // width apart.
  for (std::size_t a = 0; a < three.size(); ++a)
    for (std::size_t b = a + 1; b < three.size(); ++b)
      for (const auto& p : three[a])
        for (const auto& q : three[b]) EXPECT_GE(std::hypot(p.x - q.x, (p.y - q.y) * aspect), 0.2) << a << " " << b;
}

TEST(ConnectTheDotsTable, EveryBuiltPictureShowsItsDotsWhereTheTableSaysAndNothingBetween) {
  const auto pictures = table();
  for (int n = 1; n <= 26; ++n) {
    SCOPED_TRACE(n);
    const engine::Bitmap dotsPicture = picture(std::to_string(n) + ".png");
    const engine::Bitmap after = picture(std::to_string(n) + "After.png");
    ASSERT_EQ(dotsPicture.width(), dots::kPictureWidth);
    ASSERT_EQ(dotsPicture.height(), dots::kPictureHeight);
    EXPECT_EQ(after.width(), dotsPicture.width());
    EXPECT_EQ(after.height(), dotsPicture.height());
    const double W = dotsPicture.width(), H = dotsPicture.height();
    std::map<std::uint32_t, int> perColour;
    std::vector<const dots::Dot*> mine;
    // `j` is the flat index of chain c's first dot. The step adds the length of the chain just
    // passed before c moves on; the other way round it would add the next chain's length and shift
    // every later dot.
    for (std::size_t c = 0, j = 0; c < dots::kChainCount; j += dots::kChains[c].count, ++c)
      if (dots::kChains[c].picture == n)
        for (std::size_t k = 0; k < dots::kChains[c].count; ++k) mine.push_back(&dots::kDots[j + k]);
    std::size_t at = 0;
    for (std::size_t c = 0; c < dots::kChainCount; ++c) {
      if (dots::kChains[c].picture != n) {
        // Dots of other pictures are still counted past, or `at` would fall out of step with the
        // flat array.
        at += dots::kChains[c].count;
        continue;
      }
      for (std::size_t k = 0; k < dots::kChains[c].count; ++k, ++at) {
        const dots::Dot& d = dots::kDots[at];
        EXPECT_EQ(dotsPicture.pixel(static_cast<int>(d.x * W), static_cast<int>(d.y * H)), 0xFF000000u | d.color) << k;
        ++perColour[d.color];
        // The last dot of a chain has no segment after it, and the next entry in the array belongs
        // to another chain.
        if (k + 1 < dots::kChains[c].count) {
          const dots::Dot& e = dots::kDots[at + 1];
          const double mx = (d.x + e.x) / 2 * W, my = (d.y + e.y) / 2 * H;
          // Picture 1's last dot lies on its first segment; that midpoint is a dot, not a gap.
          bool onADot = false;
          // The segment's own two ends are left out, and any other dot of this picture within 12
          // pixels of the midpoint excuses it from the check that follows.
          for (const dots::Dot* o : mine)
            onADot |= o != &d && o != &e && std::hypot(o->x * W - mx, o->y * H - my) < 12;
          if (!onADot) {
            EXPECT_EQ(dotsPicture.pixel(static_cast<int>(mx), static_cast<int>(my)) >> 24, 0u) << "midpoint after dot " << k;
          }
        }
      }
    }
    // One region for each dot of a colour means that no two dots run together, none is broken up,
    // and there is no stray patch of that colour. Picture 3 is counted separately for white and
    // red.
    for (const auto& [colour, count] : perColour) EXPECT_EQ(blobs(dotsPicture, colour), count) << std::hex << colour;
    // The after picture has a drawing, and the corners are see-through.
    EXPECT_EQ(after.pixel(0, 0) >> 24, 0u);
    EXPECT_EQ(dotsPicture.pixel(0, 0) >> 24, 0u);
  }
}

namespace {

// Each test gets its own app at 1280x800, which the fixed touch points such as (1050, 120) and
// (640, 60) rely on to lie away from the dots.
class Dots : public ::testing::Test {
 protected:
  AppHarness app{1280, 800};

  // Looked up afresh on each call, because changing state replaces the screen. It is null while
  // another screen is current.
  ConnectTheDots* screen() { return dynamic_cast<ConnectTheDots*>(app.game().current_state); }
  ConnectTheDots& open() {
    EXPECT_TRUE(app.startToMenu());
    app.game().changeState(Game::CONNECTTHEDOTS);
    EXPECT_TRUE(app.until([&] { return screen() && !screen()->dotsImages.empty(); }));
    return *screen();
  }
  // The number alone is not enough: the dots of the new picture must be there too before a test
  // touches them.
  bool waitForPicture(int n) {
    return app.until([&] { return screen()->imageNumNow == n && !screen()->dotsImages.empty(); });
  }
  // The name is the chain's digit followed by the index, so "010" is dot 10 of chain 0 and "10" is
  // dot 0 of chain 1. Chains go no higher than 4, so one digit keeps the names distinct. A missing
  // dot is reported with ADD_FAILURE, as a fatal assertion cannot be used in a function that
  // returns a value.
  const ConnectTheDots::DotRecord& dot(int chain, int index) {
    const std::string name = std::to_string(chain) + std::to_string(index);
    for (const auto& r : screen()->dotsImages)
      if (r.name == name) return r;
    ADD_FAILURE() << "no dot " << name;
    return screen()->dotsImages.front();
  }
  engine::Point centre(const ConnectTheDots::DotRecord& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
  // Each touch event is followed by a frame, so the screen deals with it before the next one is
  // sent.
  void down(engine::Point p) {
    app.runtime->onPointerDown(0, static_cast<float>(p.x), static_cast<float>(p.y));
    app.frames(1);
  }
  void move(engine::Point p) {
    app.runtime->onPointerMove(0, static_cast<float>(p.x), static_cast<float>(p.y));
    app.frames(1);
  }
  void up(engine::Point p) {
    app.runtime->onPointerUp(0, static_cast<float>(p.x), static_cast<float>(p.y));
    app.frames(1);
  }
  // One drag from the chain's dot `from` through each later dot up to `to`, lifted on `to`.
  void drawChain(int chain, int from, int to) {
    down(centre(dot(chain, from)));
    for (int k = from + 1; k <= to; ++k) move(centre(dot(chain, k)));
    up(centre(dot(chain, to)));
  }
  // Counts lines with something drawn, so a running rubber band is included. The screen's
  // linesCounter holds the fixed segments alone.
  int segments() {
    int n = 0;
    for (const auto& l : screen()->lines) n += l->numSegments() > 0;
    return n;
  }
};

}  // namespace

TEST_F(Dots, TouchesChooseDotsStartLinesAndFixSegmentsOnPictureOne) {
  ConnectTheDots& s = open();
  EXPECT_EQ(app.game().whichScreenMI, Game::CONNECTTHEDOTS);
  ASSERT_EQ(s.imageNumNow, 1);
  ASSERT_EQ(s.dotsImages.size(), 10u);
  EXPECT_EQ(s.dotsImages[0].name, "00");
  EXPECT_EQ(s.dotsImages[9].name, "09");
  // Kept as a plain number, because the loop below opens a fresh screen for every case and the one
  // behind `s` is no longer the current one. The touches go through dot() and screen() for the
  // same reason.
  const double d = s.dotWH;

  struct Case {
    const char* what;
    std::function<void()> touch;
    const char* target;  // the rubber band's target after it, "zz" for none
    int fixed;           // fixed segments
    int drawn;           // shapes with a stroke: the fixed ones and a running band
  };
  // Arrival is measured from the target square's corner. The centre is 0.5 of a side across and
  // down, about 0.71 away, and arrives; 0.3 further on both axes gives 0.8 and 0.8, about 1.13
  // away, and does not.
  const std::vector<Case> cases = {
      {"a touch within reach of dot 0 starts a line toward dot 1",
       [&] { down(centre(dot(0, 0))); }, "01", 0, 1},
      {"within reach of dot 3 only: nothing",
       [&] { down({dot(0, 3).x + 2.2 * d, dot(0, 3).y}); }, "zz", 0, 0},
      {"within reach of dots 0 and 9: dot 0, the lower index",
       [&] { down({(dot(0, 0).x + dot(0, 9).x) / 2, dot(0, 0).y}); }, "01", 0, 1},
      {"on the backdrop beside the picture, within reach of dot 7: nothing",
       [&] { down({screen()->startX - 0.4 * d, dot(0, 7).y}); }, "zz", 0, 0},
      {"the finger on the target's centre arrives",
       [&] { down(centre(dot(0, 0))); move(centre(dot(0, 1))); }, "02", 1, 1},
      {"0.3 of a square beyond the centre is too far from the corner",
       [&] { down(centre(dot(0, 0))); move({centre(dot(0, 1)).x + 0.3 * d, centre(dot(0, 1)).y + 0.3 * d}); }, "01", 0, 1},
      {"a drag is followed off the picture",
       [&] { down(centre(dot(0, 0))); move({centre(dot(0, 0)).x, screen()->startY + screen()->imageH + 40}); move(centre(dot(0, 1))); },
       "02", 1, 1},
      {"lifting mid-line drops the band; a touch away from the dots takes it up again",
       [&] {
         down(centre(dot(0, 0)));
         move(centre(dot(0, 1)));
         move({700, 300});
         up({700, 300});
         // The band toward dot 2 went with the lift, leaving the fixed segment from dot 0 to dot
         // 1. The next press, away from any dot, continues from dot 1, hence two drawn shapes.
         EXPECT_EQ(segments(), 1);
         down({1050, 120});
       },
       "02", 1, 2},
      {"a touch by a dot that is not current, then one away from the dots: nothing",
       [&] {
         // Dot 3 is within reach but no line has begun, so this touch must not make it current. If
         // it did, the press that follows would take up a line from there.
         down({dot(0, 3).x + 2.2 * d, dot(0, 3).y});
         up({dot(0, 3).x + 2.2 * d, dot(0, 3).y});
         down({1050, 120});
       },
       "zz", 0, 0},
      {"a finger lifted on the arrival point fixes the segment first",
       [&] { down(centre(dot(0, 0))); up(centre(dot(0, 1))); }, "zz", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Reopening the screen clears the segments and the current dot left by the case before.
    app.game().changeState(Game::CONNECTTHEDOTS);
    ASSERT_TRUE(app.until([&] { return screen() && !screen()->dotsImages.empty(); }));
    c.touch();
    // Checked before the lift below, which would drop a running band and change both the target
    // and the drawn count.
    EXPECT_EQ(screen()->touchingRight, c.target);
    EXPECT_EQ(segments(), c.drawn);
    EXPECT_EQ(screen()->linesCounter, c.fixed);
    up({640, 60});
  }
}

TEST_F(Dots, LiftingOnTheLastDotKeepsEverySegmentAndTheFinishedPictureSlidesToTheNext) {
  ConnectTheDots& s = open();
  // Ten dots make nine segments, and the finger goes up on dot 9 itself, the moment at which a
  // band would normally be dropped.
  drawChain(0, 0, 9);
  EXPECT_EQ(s.linesCounter, 9);
  EXPECT_EQ(segments(), 9) << "the last segment stays after the finger lifts on the last dot";
  EXPECT_FALSE(s.allowTouch);
  ASSERT_TRUE(app.until([&] { return s.flashTHeImage; }));
  // Lines of picture 1 stay over its after picture; the arrow does nothing during the slide.
  for (const auto& l : s.lines) EXPECT_TRUE(l->visible());
  app.tap(*s.next);
  EXPECT_EQ(s.imageNumNow, 1);
  double furthest = 0;
  // The largest x is collected while waiting, because the picture is back at 0 once the next one
  // is in place and the slide could no longer be seen.
  ASSERT_TRUE(app.until([&] {
    furthest = std::max(furthest, s.theImageDots->x());
    return s.imageNumNow == 2;
  }));
  EXPECT_GT(furthest, 0.25 * app.game().stageW);
  ASSERT_TRUE(waitForPicture(2));
  EXPECT_EQ(s.theImageDots->x(), 0);
  EXPECT_EQ(segments(), 0);
  EXPECT_EQ(s.linesCounter, 0);
  // A touch away from every dot starts nothing in the new picture.
  down({640, 60});
  EXPECT_EQ(s.touchingRight, "zz");
  up({640, 60});
}

TEST_F(Dots, PictureThreeFinishesAtItsThirtiethSegmentInAnyChainOrder) {
  ConnectTheDots& s = open();
  // Picture 3 is at index 12 of the play order, twelve taps from the start. Each tap waits for its
  // picture's dots before the next.
  for (int i = 0; i < 12; ++i) {
    app.tap(*s.next);
    ASSERT_TRUE(waitForPicture(ConnectTheDots::imagesNumber[static_cast<std::size_t>(i + 1)]));
  }
  ASSERT_EQ(s.imageNumNow, 3);
  const int sizes[5] = {16, 5, 4, 6, 4};
  // Chains are drawn last to first, giving 3 + 5 + 3 + 4 + 15 = 30 segments. Touch stays allowed
  // until chain 0 is done, so the end depends on the total and not on which chain comes last in
  // the table.
  for (int chain = 4; chain >= 0; --chain) {
    drawChain(chain, 0, sizes[chain] - 1);
    // The last dot of a complete chain starts nothing.
    down(centre(dot(chain, sizes[chain] - 1)));
    EXPECT_EQ(s.touchingRight, "zz");
    up(centre(dot(chain, sizes[chain] - 1)));
    EXPECT_EQ(s.allowTouch, chain != 0) << chain;
  }
  EXPECT_EQ(s.linesCounter, 30);
  // Picture 3's lines stay over its after picture too.
  ASSERT_TRUE(app.until([&] { return s.flashTHeImage; }));
  for (const auto& l : s.lines) EXPECT_TRUE(l->visible());
}

TEST_F(Dots, TheArrowWalksThePlayOrderAndWrapsAfterPictureNine) {
  ConnectTheDots& s = open();
  std::vector<int> seen{s.imageNumNow};
  for (int i = 0; i < 26; ++i) {
    app.tap(*s.next);
    // After 25 taps the index is 25, picture 9; the 26th gives 26 % 26 = 0, which is picture 1
    // again.
    const int expected = ConnectTheDots::imagesNumber[static_cast<std::size_t>((i + 1) % 26)];
    ASSERT_TRUE(waitForPicture(expected));
    seen.push_back(s.imageNumNow);
    std::size_t count = 0;
    // The dot lists are indexed by picture number, not by place in the play order, and a picture's
    // chains are summed: picture 3 has 16 + 5 + 4 + 6 + 4 = 35 dots.
    for (const auto& chain : s.allImagesDots[static_cast<std::size_t>(expected - 1)]) count += chain.size();
    EXPECT_EQ(s.dotsImages.size(), count);
  }
  EXPECT_EQ(seen[25], 9);
  EXPECT_EQ(seen[26], 1);
}

TEST_F(Dots, AnAdvertAfterTheSlideMovesOnOncePreparedBehindIt) {
  ConnectTheDots& s = open();
  servicetest::passInterval(app);
  drawChain(0, 0, 9);
  ASSERT_TRUE(app.until([&] { return s.flashTHeImage; }));
  // The advert must wait for the slide: none is up when the slide begins, and it appears only
  // later.
  EXPECT_FALSE(servicetest::interstitialShowing(app));
  ASSERT_TRUE(app.until([&] { return servicetest::interstitialShowing(app); }));
  // The short limit matters: the move to the next picture has to happen while the advert is up,
  // not when it closes.
  ASSERT_TRUE(app.until([&] { return s.imageCounter == 1; }, 10)) << "moved on as the advert opens";
  EXPECT_EQ(s.imageNumNow, 2);
  app.back();  // the advert closes
  app.frames(5);
  EXPECT_FALSE(servicetest::interstitialShowing(app));
  ASSERT_TRUE(waitForPicture(2));
  // A second move on closing would leave the counter at 2 and skip a picture.
  EXPECT_EQ(s.imageCounter, 1) << "no second move when the advert closes";
}
