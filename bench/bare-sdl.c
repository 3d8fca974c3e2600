/* The floor the app's memory is measured against: an SDL program that opens a 1280x800 window
 * with the renderer the app would get and draws one full-screen texture every frame, nothing
 * else. Built by hand (not part of the CMake build):
 *   cc -O2 bench/bare-sdl.c -o /tmp/bare-sdl $(sdl2-config --cflags --libs)
 * and, to count the libraries the app loads as well (they are mapped even when unused):
 *   cc -O2 bench/bare-sdl.c -o /tmp/bare-sdl-libs $(sdl2-config --cflags --libs) -Wl,--no-as-needed \
 *      -lSDL2_image -lSDL2_ttf -lSDL2_mixer -lcurl -lfribidi -lpugixml -lstdc++
 * Run windowed with SDL_VIDEODRIVER=x11, headless with SDL_VIDEODRIVER=dummy and --headless (the
 * software renderer), then read VmRSS in /proc/PID/status after a few seconds. */
#include <SDL.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const int headless = argc > 1 && strcmp(argv[1], "--headless") == 0;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("bare", 0, 0, 1280, 800, 0);
  if (!window) return 1;
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window, -1, (headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED) | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) return 1;
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 1280, 800);
  Uint32* pixels = malloc(1280 * 800 * 4);
  if (!texture || !pixels) return 1;
  for (Uint32 i = 0; i < 1280 * 800; ++i) pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  SDL_UpdateTexture(texture, NULL, pixels, 1280 * 4);
  free(pixels);
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_QUIT) return 0;
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    SDL_RenderPresent(renderer);
    if (headless) SDL_Delay(16);
  }
}
