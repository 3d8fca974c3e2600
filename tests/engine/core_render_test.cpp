/*
 * Checks what the engine draws by building small scenes on the fixture's stage and reading colours
 * back at points just inside or outside an expected edge. Pixels come from drawToBitmap, or in the
 * last test from a PNG written by saveScreenshot and loaded again. Redraw bookkeeping is tested
 * beside them: a visible change must make needsRedraw or renderIfNeeded report true, and an idle
 * frame must cost no draw call. Tweens, clips and particles move when a test calls frame() or
 * advanceFrame(), so they have to be on the engine's clock first.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>

#include "engine/BitmapFont.h"
#include "engine/Canvas.h"
#include "engine/Filters.h"
#include "engine/Image.h"
#include "engine/MovieClip.h"
#include "engine/ParticleSystem.h"
#include "engine/Quad.h"
#include "engine/TextField.h"
#include "engine/Tween.h"
#include "engine_fixture.h"
#include "text_fixture.h"

using namespace engine;

class Rendering : public enginetest::EngineFixture {};

TEST_F(Rendering, SnapshotPixelsAndRectangleCopy) {
  stage().setColor(0x102030);
  auto red = std::make_shared<Quad>(50, 50, 0xFF0000);
  red->setPosition(10, 10);
  auto half = std::make_shared<Quad>(40, 40, 0x0000FF);  // 50% blue over the stage colour
  half->setPosition(200, 100);
  half->setAlpha(0.5);
  stage().addChild(red);
  stage().addChild(half);
  Bitmap shot = engine->drawToBitmap();
  ASSERT_EQ(shot.width(), kWidth);
  ASSERT_EQ(shot.height(), kHeight);
  EXPECT_EQ(shot.pixel(30, 30), 0xFFFF0000u);
  EXPECT_EQ(shot.rgb(100, 100), 0x102030u);
  std::uint32_t mixed = shot.rgb(220, 120);
  // Half blue over 0x102030 gives blue (48 + 255) / 2 = 151 and red 16 / 2 = 8. The tolerance of 2
  // leaves room for rounding in the blend.
  EXPECT_NEAR(static_cast<int>(mixed & 0xFF), (0x30 + 0xFF) / 2, 2);
  EXPECT_NEAR(static_cast<int>((mixed >> 16) & 0xFF), 0x10 / 2, 2);

  Bitmap part = shot.copyRect(40, 40, 40, 40);
  EXPECT_EQ(part.width(), 40);
  EXPECT_EQ(part.rgb(5, 5), 0xFF0000u);    // (45, 45)
  EXPECT_EQ(part.rgb(30, 30), 0x102030u);  // (70, 70)
  // The copy starts 10 px before the right edge and 5 px above the top, so columns 10 to 19 and
  // rows 0 to 4 have no source. Pixel (15, 10) is too far right, (0, 0) is too high, and (5, 10)
  // maps to (kWidth - 5, 5), which is on the stage and so opaque.
  Bitmap edge = shot.copyRect(kWidth - 10, -5, 20, 20);
  EXPECT_EQ(edge.pixel(15, 10), 0u);  // outside the stage: transparent
  EXPECT_EQ(edge.pixel(0, 0), 0u);
  EXPECT_EQ(edge.pixel(5, 10) >> 24, 0xFFu);
}

TEST_F(Rendering, FramesWithNothingChangedAreNotDrawn) {
  auto q = std::make_shared<Quad>(20, 20, 0x00FF00);
  stage().addChild(q);
  EXPECT_TRUE(engine->renderIfNeeded());
  // Taken after the first frame is drawn, so anything the idle frame draws shows up as a
  // difference.
  long calls = engine->renderer().drawCalls();
  frame();
  EXPECT_FALSE(engine->needsRedraw());
  EXPECT_FALSE(engine->renderIfNeeded());
  EXPECT_EQ(engine->renderer().drawCalls(), calls);

  q->setX(5);
  EXPECT_TRUE(engine->renderIfNeeded());
  q->setX(5);  // same value: no change
  EXPECT_FALSE(engine->renderIfNeeded());
  // An object without a parent on the stage cannot change the picture, so recolouring it must not
  // ask for a frame. Adding it and removing it must.
  auto offStage = std::make_shared<Quad>(5, 5);
  offStage->setColor(0x123456);
  EXPECT_FALSE(engine->renderIfNeeded());
  stage().addChild(offStage);
  EXPECT_TRUE(engine->renderIfNeeded());
  offStage->removeFromParent();
  EXPECT_TRUE(engine->renderIfNeeded());
  stage().setColor(0xFFFFFF);
  EXPECT_TRUE(engine->renderIfNeeded());
  engine->drawToBitmap();  // a snapshot does not stand in for the screen
  EXPECT_FALSE(engine->needsRedraw());

  // A tween on the clock marks the frames it changes.
  engine->clock().tween(q, 0.1)->moveTo(50, 50);
  frame();
  EXPECT_TRUE(engine->renderIfNeeded());
  for (int i = 0; i < 10; ++i) frame();
  // Draws whatever the tween's last steps changed and clears the pending redraw. Without it the
  // final check would see those old changes instead of an idle clock.
  engine->renderIfNeeded();
  frame();
  EXPECT_FALSE(engine->renderIfNeeded());
}

TEST_F(Rendering, ImageTextureSwapWhileShown) {
  auto img = std::make_shared<Image>(solid(40, 40, 0xFFFF0000));
  img->setPosition(100, 100);
  stage().addChild(img);
  engine->render();
  EXPECT_EQ(engine->drawToBitmap().rgb(120, 120), 0xFF0000u);
  img->setTexture(solid(80, 10, 0xFF0000FF));
  EXPECT_TRUE(engine->needsRedraw());
  EXPECT_DOUBLE_EQ(img->width(), 40);  // keeps its size until readjusted
  Bitmap shot = engine->drawToBitmap();
  // 20 px down is past the new texture's own height of 10, so blue here shows it stretched over
  // the old 40 x 40 size. The next point, 50 px across, would be blue if the image had taken the
  // texture's width of 80.
  EXPECT_EQ(shot.rgb(120, 120), 0x0000FFu);
  EXPECT_EQ(shot.rgb(150, 105), 0x000000u);
  img->readjustSize();
  EXPECT_DOUBLE_EQ(img->width(), 80);
  EXPECT_DOUBLE_EQ(img->height(), 10);
  EXPECT_EQ(engine->drawToBitmap().rgb(170, 105), 0x0000FFu);
  img->setTexture(nullptr);
  EXPECT_EQ(engine->drawToBitmap().rgb(120, 105), 0x000000u);
}

TEST_F(Rendering, RotationAndBatching) {
  auto atlasTex = solid(64, 64, 0xFFFFFFFF);
  for (int i = 0; i < 50; ++i) {
    // Every image gets its own sub-texture object, but all of them share the atlas behind it.
    // Batching has to compare that shared texture, not the sub-textures, to reach a single draw
    // call.
    auto img = std::make_shared<Image>(Texture::fromTexture(atlasTex, {0, 0, 16, 16}));
    img->setPosition(20 + i * 5, 100);
    img->setRotation(0.3 * i);
    img->setAlpha(0.8);
    stage().addChild(img);
  }
  // The counter is cumulative, so it is reset right before the frame being measured.
  engine->renderer().resetDrawCalls();
  engine->render();
  EXPECT_EQ(engine->renderer().drawCalls(), 1);  // one texture, one blend mode

  // A square turned by 45 degrees around its centre covers its corners' diagonal only.
  stage().removeChildren();
  auto q = std::make_shared<Quad>(40, 40, 0xFFFFFF);
  q->alignPivotToCenter();
  q->setPosition(160, 120);
  q->setRotation(std::numbers::pi / 4);
  stage().addChild(q);
  Bitmap shot = engine->drawToBitmap();
  EXPECT_EQ(shot.rgb(160, 120 - 26), 0xFFFFFFu);  // the top corner reaches 28 px up
  // The point is 18 px left and 18 px up. An unturned square reaches 20 px each way and would
  // cover it, but the turned one covers only points where the two distances add up to at most
  // 28.3, and here they make 36.
  EXPECT_EQ(shot.rgb(160 - 18, 120 - 18), 0x000000u);

  // Positions that are not numbers or far away draw nothing visible, and nothing hangs.
  auto lost = std::make_shared<Quad>(40, 40, 0xFF0000);
  lost->setX(std::nan(""));
  auto far = std::make_shared<Quad>(1e30, 1e30, 0xFF0000);
  // On paper this quad spans -5e29 to 5e29, across the whole stage, and it is added last. The
  // pixel staying white shows that it was not painted there.
  far->setPosition(-5e29, -5e29);
  stage().addChild(lost);
  stage().addChild(far);
  EXPECT_EQ(engine->drawToBitmap().rgb(160, 120 - 26), 0xFFFFFFu);
}

TEST_F(Rendering, DropShadowGlowAndKnockout) {
  stage().setColor(0x808080);
  auto box = std::make_shared<Quad>(40, 40, 0xFFFFFF);
  box->setPosition(100, 100);
  stage().addChild(box);
  auto shadow = std::make_shared<DropShadowFilter>(10, 0.0, 0x000000, 1.0, 0.0, 1.0);
  box->setFilter(shadow);
  Bitmap shot = engine->drawToBitmap();
  EXPECT_EQ(shot.rgb(120, 120), 0xFFFFFFu);  // the box itself
  // The box covers x 100 to 140 and the shadow 110 to 150, so 145 is shadow alone, while 95 lies
  // left of both.
  EXPECT_EQ(shot.rgb(145, 120), 0x000000u);  // its shadow, 10 px to the right
  EXPECT_EQ(shot.rgb(95, 120), 0x808080u);

  // Moving the object moves the cached shadow with it.
  box->setX(150);
  shot = engine->drawToBitmap();
  EXPECT_EQ(shot.rgb(195, 120), 0x000000u);
  // This was shadow before the move, so grey shows that nothing was left behind at the old place.
  EXPECT_EQ(shot.rgb(145, 120), 0x808080u);

  // Knockout: the box is not drawn and the shadow is cut where it would be.
  shadow->setKnockout(true);
  EXPECT_TRUE(engine->needsRedraw());
  shot = engine->drawToBitmap();
  // x 170 lies inside both the box (150 to 190) and its shadow (160 to 200), so the stage colour
  // appears only if both are missing there. At 195 only the shadow reaches, and it must remain.
  EXPECT_EQ(shot.rgb(170, 120), 0x808080u);
  EXPECT_EQ(shot.rgb(195, 120), 0x000000u);

  // A glow spreads the colour beyond the edges and fades out.
  box->setFilter(std::make_shared<GlowFilter>(0xFFFF00, 1.0, 1.0, 2.0));
  shot = engine->drawToBitmap();
  EXPECT_EQ(shot.rgb(170, 120), 0xFFFFFFu);
  // 2 px outside the box's right edge at 190. Yellow over the 0x80 grey raises red and lowers
  // blue, so the two bounds prove the tint without fixing the exact falloff.
  std::uint32_t near = shot.rgb(192, 120);
  EXPECT_GT((near >> 16) & 0xFF, 0xA0u);
  EXPECT_LT(near & 0xFF, 0x60u);
  EXPECT_EQ(shot.rgb(230, 120), 0x808080u);
  box->setFilter(nullptr);
  EXPECT_EQ(engine->drawToBitmap().rgb(192, 120), 0x808080u);
}

TEST_F(Rendering, CanvasStrokesAndClear) {
  auto canvas = std::make_shared<Canvas>();
  stage().addChild(canvas);
  canvas->lineStyle(6, 0x00FF00);
  canvas->moveTo(10, 100);
  canvas->lineTo(200, 100);
  canvas->lineTo(200, 200);
  EXPECT_EQ(canvas->numSegments(), 2u);
  Bitmap shot = engine->drawToBitmap();
  EXPECT_EQ(shot.rgb(100, 100), 0x00FF00u);
  EXPECT_EQ(shot.rgb(200, 150), 0x00FF00u);
  // The stroke is 6 wide, so the join is a disc of radius 3 around (200, 100). This pixel's centre
  // is 1.5 px away on both axes, a distance of 2.1 and inside; the next one is 2.5 away on both, a
  // distance of 3.5 and outside.
  EXPECT_EQ(shot.rgb(201, 98), 0x00FF00u);  // the round join fills the outer corner
  EXPECT_EQ(shot.rgb(202, 97), 0x000000u);
  EXPECT_EQ(shot.rgb(100, 110), 0x000000u);
  Rectangle b = canvas->bounds();
  // Bounds include half the line width: 10 - 3 = 7 on the left and 200 + 3 = 203 at the bottom.
  EXPECT_DOUBLE_EQ(b.x, 7);
  EXPECT_DOUBLE_EQ(b.bottom(), 203);
  canvas->clear();
  EXPECT_TRUE(engine->needsRedraw());
  EXPECT_EQ(engine->drawToBitmap().rgb(100, 100), 0x000000u);
}

TEST_F(Rendering, MovieClipFramesAndCompletion) {
  std::vector<std::shared_ptr<Texture>> frames = {solid(10, 10, 0xFFFF0000), solid(10, 10, 0xFF00FF00),
                                                  solid(10, 10, 0xFF0000FF)};
  // At 10 frames a second each picture lasts 0.1 s and the run 0.3 s. The first step of 0.15 s
  // lands in frame 1; the next brings the total to 0.35 s, past the end, where a clip that does
  // not loop holds its last frame.
  auto clip = std::make_shared<MovieClip>(frames, 10);
  clip->setLoop(false);
  stage().addChild(clip);
  int completes = 0;
  clip->addEventListener(EventType::Complete, [&](Event&) { ++completes; });
  engine->clock().add(clip);
  engine->advanceFrame(0.15);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_EQ(engine->drawToBitmap().rgb(5, 5), 0x00FF00u);
  engine->advanceFrame(0.2);
  EXPECT_EQ(clip->currentFrame(), 2);
  EXPECT_EQ(completes, 1);
  EXPECT_FALSE(clip->isPlaying());
  // More time after the end must not raise Complete a second time.
  engine->advanceFrame(1.0);
  EXPECT_EQ(completes, 1);
  clip->play();  // a finished run starts again
  EXPECT_EQ(clip->currentFrame(), 0);
  clip->setLoop(true);
  engine->advanceFrame(0.35);  // 3.5 frames: wrapped round to frame 0
  EXPECT_EQ(clip->currentFrame(), 0);
  clip->stop();
  // Long enough to leave frame 0 if the clip were still playing.
  engine->advanceFrame(0.15);
  EXPECT_EQ(clip->currentFrame(), 0);
}

// The whole engine in one picture: an image, bitmap-font text and a particle burst, saved as a
// PNG that shows each of them where they are.
TEST_F(Rendering, ScreenshotShowsImageTextAndParticles) {
  BitmapFont::registerFont("shotFont", enginetest::makeTestFont());
  stage().setColor(0x000000);
  auto img = std::make_shared<Image>(solid(60, 40, 0xFFFF8000));
  img->setPosition(10, 10);
  auto text = std::make_shared<TextField>(100, 40, "ABBA", "shotFont", 32, 0x00FFFF);
  text->setPosition(100, 10);
  text->setHAlign(HAlign::Left);
  text->setVAlign(VAlign::Top);
  stage().addChild(img);
  stage().addChild(text);
  const char* burst = R"(<particleEmitterConfig>
    <maxParticles value="200"/><particleLifeSpan value="2"/><angle value="0"/><angleVariance value="360"/>
    <speed value="20"/><startParticleSize value="12"/><finishParticleSize value="12"/>
    <startColor red="1" green="1" blue="1" alpha="1"/><finishColor red="1" green="1" blue="1" alpha="1"/>
    <blendFuncSource value="770"/><blendFuncDestination value="771"/></particleEmitterConfig>)";
  std::string error;
  auto particles = ParticleSystem::fromXml(burst, solid(8, 8, 0xFFFFFFFF), &error);
  ASSERT_TRUE(particles) << error;
  particles->setPosition(240, 160);
  stage().addChild(particles);
  engine->clock().add(particles);
  particles->start(0.5);
  for (int i = 0; i < 20; ++i) frame();
  ASSERT_GT(particles->numParticles(), 0u);

  auto path = tempDir() / "shot.png";
  ASSERT_TRUE(engine->saveScreenshot(path.string()));
  ASSERT_TRUE(std::filesystem::exists(path));
  SDL_Surface* loaded = IMG_Load(path.string().c_str());
  ASSERT_NE(loaded, nullptr);
  // The loaded PNG may use another pixel layout. Converting it makes each pixel one 32-bit ARGB
  // word, which the lookup below depends on.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(argb, nullptr);
  auto at = [&](int x, int y) {
    // The pitch is in bytes and may include padding, so pitch / 4 is the row step in pixels. The
    // mask drops alpha.
    return static_cast<const std::uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x] & 0xFFFFFF;
  };
  EXPECT_EQ(at(40, 30), 0xFF8000u);
  EXPECT_EQ(at(100 + 8, 10 + 12), 0x00FFFFu);  // inside the first glyph
  // Particle directions vary, so lit pixels are counted in a 40 x 40 window around the emitter at
  // (240, 160) instead of testing fixed points.
  int lit = 0;
  for (int y = 140; y < 180; ++y)
    for (int x = 220; x < 260; ++x) lit += at(x, y) != 0;
  EXPECT_GT(lit, 20);
  // About 92 px from the emitter, while speed 20 over a life of 2 carries a particle only 40.
  EXPECT_EQ(at(300, 230), 0u);
  SDL_FreeSurface(argb);
  // Fonts are registered by name outside the fixture's stage, so the test removes its own.
  BitmapFont::unregisterFont("shotFont");
}
