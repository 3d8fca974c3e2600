#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/BitmapFont.h"
#include "engine/Canvas.h"
#include "engine/DisplayObjectContainer.h"
#include "engine/Filters.h"
#include "engine/Image.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine_fixture.h"
#include "text_fixture.h"

using namespace engine;

namespace {

long long coveredArea(const std::vector<PixelRect>& areas) {
  long long n = 0;
  for (const PixelRect& a : areas) n += a.area();
  return n;
}

bool anyContains(const std::vector<PixelRect>& areas, const PixelRect& r) {
  for (const PixelRect& a : areas)
    if (a.contains(r)) return true;
  return false;
}

// The first pixel where two pictures differ, as text (empty when they are the same).
std::string firstDifference(const Bitmap& a, const Bitmap& b) {
  if (a.width() != b.width() || a.height() != b.height()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y))
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(a.pixel(x, y)) + " vs " +
               std::to_string(b.pixel(x, y));
  return {};
}

}  // namespace

class Redraw : public enginetest::EngineFixture {
 protected:
  // The picture as the partial path left it, then the same stage drawn whole.
  std::string partialAgainstWhole() {
    Bitmap partial = engine->drawToBitmap();
    if (coveredArea(engine->redrawnAreas()) < static_cast<long long>(kWidth) * kHeight) ++partialFrames;
    engine->requestRedraw();
    Bitmap whole = engine->drawToBitmap();
    return firstDifference(partial, whole);
  }
  int partialFrames = 0;
};

// The same on both ways to the screen: the stage's own picture copied to the screen, and the
// window's surface, which keeps its pixels, drawn straight.
class RedrawOnEitherPath : public Redraw, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    Redraw::SetUp();
    if (GetParam()) {
      engine.reset();
      engine = std::make_unique<Engine>(renderer, kWidth, kHeight, window);
      ASSERT_TRUE(engine->renderer().screenKeepsPixels());
    }
  }
};
INSTANTIATE_TEST_SUITE_P(Paths, RedrawOnEitherPath, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WindowSurface" : "Picture"; });

TEST_P(RedrawOnEitherPath, OnlyTheAreasAChangeTouchesAreDrawn) {
  stage().setColor(0x203040);
  auto ground = std::make_shared<Quad>(kWidth, kHeight, 0x203040);
  stage().addChild(ground);
  for (int i = 0; i < 12; ++i) {
    auto q = std::make_shared<Quad>(30, 30, 0x102030u * static_cast<std::uint32_t>(i + 1));
    q->setPosition(10 + (i % 6) * 50, 120 + (i / 6) * 50);
    stage().addChild(q);
  }
  auto moving = std::make_shared<Quad>(20, 20, 0xFF0000);
  moving->setPosition(10, 10);
  stage().addChild(moving);
  engine->render();
  EXPECT_EQ(engine->redrawnAreas(), (std::vector<PixelRect>{{0, 0, kWidth, kHeight}}));  // the first frame is whole

  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<PixelRect> mustCover;  // areas that have to be redrawn
    int x, y;                          // a pixel, and its colour after the frame
    std::uint32_t colour;
  };
  const PixelRect before{10, 10, 30, 30}, after{200, 40, 220, 60};
  const std::vector<Case> cases = {
      {"moved", [&] { moving->setPosition(200, 40); }, {before, after}, 15, 15, 0x203040},
      {"hidden", [&] { moving->setVisible(false); }, {after}, 205, 45, 0x203040},
      {"shown again", [&] { moving->setVisible(true); }, {after}, 205, 45, 0xFF0000},
      {"removed", [&] { moving->removeFromParent(); }, {after}, 205, 45, 0x203040},
      {"added", [&] { stage().addChild(moving); }, {after}, 205, 45, 0xFF0000},
      {"faded", [&] { moving->setAlpha(0); }, {after}, 205, 45, 0x203040},
  };
  for (const Case& c : cases) {
    c.change();
    ASSERT_TRUE(engine->renderIfNeeded()) << c.what;
    const auto& areas = engine->redrawnAreas();
    for (const PixelRect& r : c.mustCover) EXPECT_TRUE(anyContains(areas, r)) << c.what;
    // A 20 px square's change redraws a few of its sizes, never most of the stage.
    EXPECT_LT(coveredArea(areas), 8 * 24 * 24) << c.what;
    EXPECT_EQ(engine->drawToBitmap().rgb(c.x, c.y), c.colour) << c.what;
    EXPECT_EQ(partialAgainstWhole(), "") << c.what;
    engine->render();
  }

  // Most of the stage changing draws it whole; nothing changing draws nothing.
  ground->setColor(0x405060);
  engine->render();
  EXPECT_EQ(engine->redrawnAreas(), (std::vector<PixelRect>{{0, 0, kWidth, kHeight}}));
  EXPECT_FALSE(engine->renderIfNeeded());
  engine->render();  // shown again on request, drawing nothing
  EXPECT_TRUE(engine->redrawnAreas().empty());
}

TEST_P(RedrawOnEitherPath, EveryFrameIsPresentedOnce) {
  auto q = std::make_shared<Quad>(20, 20, 0x00FF00);
  stage().addChild(q);
  for (int i = 0; i < 30; ++i) {
    if (i % 3 == 0) q->setX(i);
    if (i % 7 == 0) engine->drawToBitmap();  // a snapshot is not a frame
    frame();
    engine->renderIfNeeded();
  }
  EXPECT_EQ(engine->framesDrawn(), 10);
  EXPECT_EQ(engine->renderer().presents(), engine->framesDrawn());
}

// Random changes of every kind of object, each frame drawn partially and compared with the same
// stage drawn whole.
// Once with a plain group, once with the group under a drop shadow.
TEST_P(RedrawOnEitherPath, PartialFramesMatchWholeFrames) {
  BitmapFont::registerFont("redrawFont", enginetest::makeTestFont());
  stage().setColor(0x336699);
  for (bool shadowedGroup : {false, true}) {
    SCOPED_TRACE(shadowedGroup ? "shadowed group" : "plain group");
    stage().removeChildren();
    partialFrames = 0;
    std::mt19937 rng(5);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    auto texture = Texture::fromColor(16, 16, 0xC0FFAA00);
    std::vector<std::shared_ptr<DisplayObject>> objects;
    auto group = std::make_shared<Sprite>();
    stage().addChild(group);
    for (int i = 0; i < 24; ++i) {
      std::shared_ptr<DisplayObject> o;
      switch (i % 4) {
        case 0: o = std::make_shared<Quad>(12 + pick(30), 12 + pick(30), rng() & 0xFFFFFF); break;
        case 1: o = std::make_shared<Image>(texture); break;
        case 2: o = std::make_shared<TextField>(60, 30, "AB", "redrawFont", 20, rng() & 0xFFFFFF); break;
        default: {
          auto c = std::make_shared<Canvas>();
          c->lineStyle(4, rng() & 0xFFFFFF);
          c->moveTo(0, 0);
          c->lineTo(25, 18);
          o = c;
        }
      }
      o->setPosition(pick(kWidth), pick(kHeight));
      (i % 3 ? group->addChild(o) : stage().addChild(o));
      objects.push_back(o);
    }
    auto glow = std::make_shared<GlowFilter>(0xFFFFFF, 1.0, 0.5, 2.0);
    objects[5]->setFilter(glow);
    auto shadow = std::make_shared<DropShadowFilter>(6, 0.7, 0x000000, 0.8, 0.5);
    group->setFilter(shadowedGroup ? std::make_shared<DropShadowFilter>(5, 0.9, 0x402000, 0.7, 1) : nullptr);
    objects[9]->setFilter(shadow);
    ASSERT_EQ(partialAgainstWhole(), "");

    for (int step = 0; step < 120; ++step) {
      const int changes = 1 + pick(3);
      for (int c = 0; c < changes; ++c) {
        auto& o = objects[static_cast<size_t>(pick(static_cast<int>(objects.size())))];
        switch (pick(9)) {
          case 0: o->setPosition(pick(kWidth) - 10, pick(kHeight) - 10); break;
          case 1: o->setRotation(0.1 * pick(60)); break;
          case 2: o->setAlpha(0.25 * pick(5)); break;
          case 3: o->setVisible(!o->visible()); break;
          case 4: o->setScale(0.5 + 0.25 * pick(6)); break;
          case 5:
            if (o->parent()) o->removeFromParent();
            else (pick(2) ? group->addChild(o) : stage().addChild(o));
            break;
          case 6:
            if (o->parent()) o->parent()->setChildIndex(o.get(), pick(8));
            break;
          case 7: group->setPosition(pick(40) - 20, pick(40) - 20); break;
          default:
            if (auto q = std::dynamic_pointer_cast<Quad>(o)) q->setColor(rng() & 0xFFFFFF);
            if (auto t = std::dynamic_pointer_cast<TextField>(o)) t->setText(pick(2) ? "ABBA" : "B");
            if (step % 10 == 0) glow->setBlur(0.25 * (1 + pick(3)));
        }
      }
      ASSERT_EQ(partialAgainstWhole(), "") << "step " << step;
    }
    EXPECT_GT(partialFrames, 60);  // most steps took the partial path
  }
  BitmapFont::unregisterFont("redrawFont");
}

// Frames in which most of the stage changes, one after another, are drawn straight to the screen;
// the screen and the stage's picture still show the same thing whatever comes next.
TEST_P(RedrawOnEitherPath, WholeFramesInARowGoStraightToTheScreenAndThePictureCatchesUp) {
  auto ground = std::make_shared<Quad>(kWidth, kHeight, 0x000000);
  auto spot = std::make_shared<Quad>(10, 10, 0xFFFFFF);
  stage().addChild(ground);
  stage().addChild(spot);
  auto screen = [&] {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(kWidth) * kHeight);
    engine->renderer().setRenderTarget(nullptr);
    EXPECT_TRUE(engine->renderer().readPixels(0, 0, kWidth, kHeight, px.data()));
    return Bitmap(kWidth, kHeight, std::move(px));
  };
  const std::uint32_t colours[] = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
  for (std::uint32_t c : colours) {
    ground->setColor(c);
    frame();
    ASSERT_TRUE(engine->renderIfNeeded());
    EXPECT_EQ(screen().pixel(100, 100) & 0xFFFFFF, c);
  }
  // A small change after them: the picture is brought up to date before it is copied.
  spot->setX(200);
  frame();
  ASSERT_TRUE(engine->renderIfNeeded());
  const Bitmap shown = screen();
  EXPECT_EQ(shown.pixel(100, 100) & 0xFFFFFF, 0xA0B0C0u);
  EXPECT_EQ(shown.pixel(205, 5) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(shown.pixel(5, 5) & 0xFFFFFF, 0xA0B0C0u);
  EXPECT_EQ(firstDifference(shown, engine->drawToBitmap()), "");
  // A snapshot taken right after a frame drawn straight shows that frame.
  ground->setColor(0x010203);
  frame();
  engine->renderIfNeeded();
  ground->setColor(0x040506);
  frame();
  engine->renderIfNeeded();
  EXPECT_EQ(engine->drawToBitmap().pixel(100, 100) & 0xFFFFFF, 0x040506u);
  EXPECT_EQ(engine->renderer().presents(), engine->framesDrawn());
}

// A filtered container whose children change computes its effect again only where the changes
// reach, and shows the same pixels as its effect made whole.
TEST_F(Redraw, AFilteredContainerRedrawsItsEffectOnlyWhereItsChildrenChanged) {
  struct Case {
    const char* what;
    std::shared_ptr<FragmentFilter> filter;
  };
  const std::vector<Case> cases = {
      {"shadow", std::make_shared<DropShadowFilter>(8, 0.6, 0x204080, 0.6, 1)},
      {"knocked-out shadow", std::make_shared<DropShadowFilter>(6, 2.0, 0x000000, 0.9, 1.5, 1.0, true)},
      {"glow", std::make_shared<GlowFilter>(0xFFEE00, 1.0, 1.0, 2.0)},
  };
  stage().setColor(0x808080);
  auto seeThrough = Texture::fromColor(20, 26, 0x90FF2040);
  for (const Case& c : cases) {
    stage().removeChildren();
    auto crowd = std::make_shared<Sprite>();
    crowd->setPosition(12, 10);
    stage().addChild(crowd);
    std::vector<std::shared_ptr<Quad>> quads;
    for (int i = 0; i < 24; ++i) {
      auto q = std::make_shared<Quad>(30, 28, 0x103050u * static_cast<std::uint32_t>(i % 5 + 1));
      q->setPosition(10 + (i % 6) * 48.5, 10 + (i / 6) * 50.25);
      q->setRotation(i % 4 == 3 ? 0.3 : 0);
      crowd->addChild(q);
      quads.push_back(q);
    }
    auto hand = std::make_shared<Image>(seeThrough);
    hand->setPosition(22, 30);
    hand->setFilter(std::make_shared<DropShadowFilter>(8, 0.6, 0x000000, 0.8, 1));
    crowd->addChild(hand);
    const auto& far = quads.back();

    // Drawn, then drawn again after its effect is thrown away and made whole.
    auto againstWhole = [&] {
      Bitmap kept = engine->drawToBitmap();
      crowd->setFilter(nullptr);
      crowd->setFilter(c.filter);
      return firstDifference(kept, engine->drawToBitmap());
    };
    crowd->setFilter(c.filter);
    engine->drawToBitmap();
    const long long whole = c.filter->lastRedrawn().area();
    ASSERT_GT(whole, 200 * 150) << c.what;
    long made = c.filter->updates();

    // The hand bobs: only the part of the effect around it is made again, and only its place
    // on the stage is drawn.
    engine->render();
    for (int step = 0; step < 8; ++step) {
      hand->setY(hand->y() + (step % 2 ? -1.35 : 0.9));
      frame();
      if (c.filter->spread() >= 0) {
        ASSERT_TRUE(engine->renderIfNeeded());
        EXPECT_LT(coveredArea(engine->redrawnAreas()), 100 * 100) << c.what << " step " << step;
      }
      EXPECT_EQ(partialAgainstWhole(), "") << c.what << " step " << step;
      EXPECT_EQ(c.filter->updates(), made + 1) << c.what << " step " << step;
      const PixelRect redone = c.filter->lastRedrawn();
      EXPECT_TRUE(redone.intersects(hand->drawnArea())) << c.what << " step " << step;
      EXPECT_FALSE(redone.intersects(far->drawnArea())) << c.what << " step " << step;
      EXPECT_LT(redone.area() * 6, whole) << c.what << " step " << step;
      EXPECT_EQ(againstWhole(), "") << c.what << " step " << step;
      made = c.filter->updates();
    }

    // Another child changes: its part is made again, the hand's is not.
    far->setColor(0xE0C020);
    EXPECT_EQ(partialAgainstWhole(), "") << c.what;
    EXPECT_EQ(c.filter->updates(), made + 1) << c.what;
    EXPECT_TRUE(c.filter->lastRedrawn().intersects(far->drawnArea())) << c.what;
    EXPECT_FALSE(c.filter->lastRedrawn().intersects(hand->drawnArea())) << c.what;
    EXPECT_EQ(againstWhole(), "") << c.what;
    made = c.filter->updates();

    // A frame drawn again, or the whole container moved: the effect is kept as it is.
    engine->requestRedraw();
    engine->drawToBitmap();
    crowd->setX(crowd->x() + 3);
    engine->drawToBitmap();
    EXPECT_EQ(c.filter->updates(), made) << c.what;
    EXPECT_EQ(againstWhole(), "") << c.what;
    // Moved by part of a pixel, then changed: what the change did not reach stays as it was.
    crowd->setX(crowd->x() + 0.4);
    EXPECT_EQ(partialAgainstWhole(), "") << c.what;
    for (int step = 0; step < 3; ++step) {
      hand->setY(hand->y() + 1.1);
      quads[step]->setColor(0x30A0E0);
      EXPECT_EQ(partialAgainstWhole(), "") << c.what << " after a move, step " << step;
    }
    crowd->setX(crowd->x() - 0.4);

    // Children added, taken away, raised, hidden, faded, and the hand leaving the crowd's
    // bounds and coming back: the stage drawn partially shows what it shows drawn whole, and
    // that is the effect made afresh. Back in, the effect keeps the larger picture it was made
    // in, which the software rasteriser samples a level apart here and there from a smaller one.
    struct Change {
      const char* what;
      std::function<void()> change;
      bool asMadeAfresh;
    };
    const std::vector<Change> changes = {
        {"added", [&] { crowd->addChild(std::make_shared<Quad>(16, 16, 0x00FF00))->setPosition(140, 90); }, true},
        {"removed", [&] { quads[8]->removeFromParent(); }, true},
        {"raised", [&] { crowd->setChildIndex(quads[1].get(), crowd->numChildren() - 1); }, true},
        {"hidden", [&] { quads[14]->setVisible(false); }, true},
        {"faded", [&] { quads[15]->setAlpha(0.4); }, true},
        {"out of the bounds", [&] { hand->setPosition(300, 215.5); }, true},
        {"back in", [&] { hand->setPosition(22, 30); }, false},
        {"bobbing again", [&] { hand->setY(31.3); }, false},
    };
    for (const Change& change : changes) {
      change.change();
      frame();
      EXPECT_EQ(partialAgainstWhole(), "") << c.what << ": " << change.what;
      if (change.asMadeAfresh) {
        EXPECT_EQ(againstWhole(), "") << c.what << ": " << change.what;
      }
    }
  }
}

// On the window's surface a present sends the screen only what changed since the last one; an
// uncovered window gets all of it again, and a resized one is drawn whole.
TEST_F(Redraw, TheWindowSurfaceIsSentOnlyWhatChanged) {
  engine.reset();
  engine = std::make_unique<Engine>(renderer, kWidth, kHeight, window);
  Renderer& r = engine->renderer();
  auto ground = std::make_shared<Quad>(kWidth, kHeight, 0x203040);
  auto a = std::make_shared<Quad>(20, 20, 0xFF0000);
  auto b = std::make_shared<Quad>(20, 20, 0x00FF00);
  a->setPosition(10, 10);
  b->setPosition(200, 150);
  stage().addChild(ground);
  stage().addChild(a);
  stage().addChild(b);
  const PixelRect all{0, 0, kWidth, kHeight};
  ASSERT_TRUE(engine->renderIfNeeded());
  EXPECT_EQ(r.pushedAreas(), std::vector<PixelRect>{all});

  a->setX(40);
  ASSERT_TRUE(engine->renderIfNeeded());
  EXPECT_EQ(r.pushedAreas(), engine->redrawnAreas());
  EXPECT_TRUE(anyContains(r.pushedAreas(), {10, 10, 60, 30}));
  EXPECT_LT(coveredArea(r.pushedAreas()), 4 * 50 * 20);

  // A snapshot between two frames draws what changed; the next present sends both changes.
  a->setY(60);
  engine->drawToBitmap();
  const std::vector<PixelRect> first = engine->redrawnAreas();
  b->setX(250);
  ASSERT_TRUE(engine->renderIfNeeded());
  std::vector<PixelRect> both = first;
  both.insert(both.end(), engine->redrawnAreas().begin(), engine->redrawnAreas().end());
  EXPECT_EQ(r.pushedAreas(), both);
  for (const PixelRect& moved : {PixelRect{40, 10, 60, 30}, PixelRect{40, 60, 60, 80}, PixelRect{200, 150, 220, 170},
                                 PixelRect{250, 150, 270, 170}})
    EXPECT_TRUE(anyContains(r.pushedAreas(), moved)) << moved.x0 << "," << moved.y0;

  const long presents = r.presents();
  EXPECT_FALSE(engine->renderIfNeeded());
  EXPECT_EQ(r.presents(), presents);
  engine->render();  // uncovered: everything again, nothing redrawn
  EXPECT_TRUE(engine->redrawnAreas().empty());
  EXPECT_EQ(r.pushedAreas(), std::vector<PixelRect>{all});

  // The surface is made anew at another size: the stage is drawn whole onto it.
  SDL_SetWindowSize(window, 200, 100);
  SDL_PumpEvents();
  engine->resize(200, 100);
  ground->setWidth(200);
  ASSERT_TRUE(engine->renderIfNeeded());
  EXPECT_EQ(r.pushedAreas(), (std::vector<PixelRect>{{0, 0, 200, 100}}));
  const Bitmap shown = engine->drawToBitmap();
  ASSERT_EQ(shown.width(), 200);
  EXPECT_EQ(shown.rgb(45, 65), 0xFF0000u);
  EXPECT_EQ(shown.rgb(150, 50), 0x203040u);
  EXPECT_EQ(r.presents(), engine->framesDrawn());
}

// A change that leaves every pixel as it was sends nothing and presents nothing on the window's
// surface; the next real change is sent as usual.
TEST_F(Redraw, TheWindowSurfaceIsNotPresentedWhenNoPixelChanged) {
  engine.reset();
  engine = std::make_unique<Engine>(renderer, kWidth, kHeight, window);
  Renderer& r = engine->renderer();
  auto ground = std::make_shared<Quad>(kWidth, kHeight, 0x203040);
  auto under = std::make_shared<Quad>(20, 20, 0xFF0000);
  auto cover = std::make_shared<Quad>(100, 100, 0x00FF00);
  auto above = std::make_shared<Quad>(40, 40, 0x0000FF);
  auto pressed = std::make_shared<Quad>(30, 30, 0xFFFF00);
  under->setPosition(110, 110);
  cover->setPosition(100, 100);
  above->setPosition(50, -100);
  pressed->setPosition(250, 20);
  for (auto& q : {ground, under, cover, above, pressed}) stage().addChild(q);
  stage().setChildIndex(cover.get(), 4);
  ASSERT_TRUE(engine->renderIfNeeded());
  const struct {
    const char* what;
    std::function<void()> change;
  } unchanged[] = {
      {"moved under an opaque cover", [&] { under->setPosition(140, 140); }},
      {"moved to just above the stage", [&] { above->setY(-41); }},
      {"pressed and let go before the frame", [&] { pressed->setScale(0.9); pressed->setScale(1); }},
  };
  for (const auto& c : unchanged) {
    const long presents = r.presents();
    c.change();
    frame();
    EXPECT_FALSE(engine->renderIfNeeded()) << c.what;
    EXPECT_FALSE(engine->redrawnAreas().empty()) << c.what;  // it was redrawn, and found the same
    EXPECT_EQ(r.presents(), presents) << c.what;
    EXPECT_EQ(partialAgainstWhole(), "") << c.what;
    engine->renderIfNeeded();
  }
  const long presents = r.presents();
  pressed->setX(200);
  frame();
  ASSERT_TRUE(engine->renderIfNeeded());
  EXPECT_EQ(r.presents(), presents + 1);
  EXPECT_TRUE(anyContains(r.pushedAreas(), {200, 20, 230, 50}));
  EXPECT_EQ(engine->drawToBitmap().rgb(205, 25), 0xFFFF00u);
  EXPECT_EQ(r.presents(), engine->framesDrawn());
}

// On the window's surface an opaque picture is kept without alpha; replaced by see-through pixels
// it blends again.
TEST_F(Redraw, APictureMadeOpaqueOnTheWindowSurfaceBlendsOnceItIsNot) {
  engine.reset();
  engine = std::make_unique<Engine>(renderer, kWidth, kHeight, window);
  Renderer& r = engine->renderer();
  const std::vector<std::uint32_t> opaque(16 * 16, 0xFF0000FFu), half(16 * 16, 0x800000FFu);
  auto texture = r.createTexture(16, 16, opaque.data());
  ASSERT_NE(texture, nullptr);
  auto drawOnRed = [&] {
    r.setRenderTarget(nullptr);
    r.clear(0xFFFF0000u);
    const Vertex v[4] = {{0, 0, 255, 255, 255, 255, 0, 0},
                         {16, 0, 255, 255, 255, 255, 1, 0},
                         {0, 16, 255, 255, 255, 255, 0, 1},
                         {16, 16, 255, 255, 255, 255, 1, 1}};
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    r.drawTriangles(texture.get(), BlendMode::Normal, v, 4, idx, 6);
    std::uint32_t px = 0;
    EXPECT_TRUE(r.readPixels(8, 8, 1, 1, &px));
    return px & 0xFFFFFFu;
  };
  EXPECT_EQ(drawOnRed(), 0x0000FFu);
  ASSERT_TRUE(r.updateTexture(*texture, half.data()));
  const std::uint32_t mixed = drawOnRed();
  EXPECT_NEAR(static_cast<int>(mixed >> 16), 127, 2);
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), 128, 2);
}
