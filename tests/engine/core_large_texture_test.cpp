// A full-screen picture drawn with the software renderer, as headless runs and machines without a
// GPU draw it: large textured triangles must come out right (SDL's rasteriser garbles them).
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Bitmap.h"
#include "engine/Engine.h"
#include "engine/Image.h"
#include "engine/Stage.h"
#include "engine/Texture.h"

TEST(LargeTexture, AFullScreenPictureKeepsItsQuadrants) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  const int W = 960, H = 600;
  SDL_Window* window = SDL_CreateWindow("large", 0, 0, W, H, SDL_WINDOW_HIDDEN);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  {
    engine::Engine eng(renderer, W, H);
    const int tw = 2048, th = 1536;
    const std::uint32_t colours[4] = {0xFFE02020, 0xFF20A040, 0xFF2040E0, 0xFFF0C020};
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(tw) * th);
    for (int y = 0; y < th; ++y)
      for (int x = 0; x < tw; ++x) pixels[static_cast<std::size_t>(y) * tw + x] = colours[(y >= th / 2) * 2 + (x >= tw / 2)];
    auto image = std::make_shared<engine::Image>(engine::Texture::fromPixels(tw, th, std::move(pixels)));
    image->setWidth(W);
    image->setHeight(H);
    eng.stage()->addChild(image);
    engine::Bitmap shot = eng.drawToBitmap();
    const int px[4][2] = {{W / 4, H / 4}, {3 * W / 4, H / 4}, {W / 4, 3 * H / 4}, {3 * W / 4, 3 * H / 4}};
    for (int q = 0; q < 4; ++q) {
      // A few pixels around each quadrant's middle.
      for (int d = -40; d <= 40; d += 20)
        EXPECT_EQ(shot.rgb(px[q][0] + d, px[q][1] + d / 2), colours[q] & 0xFFFFFF) << "quadrant " << q << " at " << d;
    }
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
