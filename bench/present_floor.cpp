// The floor under the window's present path: a bare loop that copies one
// 768 x 512 picture into the window's own pixels and hands them to the
// display, with frames paced like the game's (start at least 17 ms apart,
// sleeping between polls of the clock). Nothing else runs. Compare its CPU
// share with `pomute --frames N --stats` on the same display. At --scale 2
// each pixel is written as a 2 x 2 square into a window twice the size, as
// the game's window does at that scale.
//
// usage: pomute_present_floor [--frames N] [--scale N]   (default 600, 1)
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWidth = 768;
constexpr int kHeight = 512;

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  long frames = 600;
  int scale = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::strtol(argv[++i], nullptr, 10);
    } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc) {
      scale = static_cast<int>(std::strtol(argv[++i], nullptr, 10));
      if (scale < 1 || scale > 8) scale = 1;
    } else {
      std::fprintf(stderr, "usage: %s [--frames N] [--scale N]\n", argv[0]);
      return 2;
    }
  }

  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "present_floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("present floor", SDL_WINDOWPOS_UNDEFINED,
                                        SDL_WINDOWPOS_UNDEFINED, kWidth * scale, kHeight * scale, 0);
  SDL_Surface* target = window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
  if (target == nullptr || target->format->BytesPerPixel != 4) {
    std::fprintf(stderr, "present_floor: no 32-bit window surface: %s\n", SDL_GetError());
    return 1;
  }

  // A picture with something in it, so the copy is a real one.
  std::vector<Uint32> picture(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) picture[static_cast<size_t>(y) * kWidth + x] = (x * 7) ^ (y * 13) ^ 0x405060;
  }

  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  Uint32 nextDue = SDL_GetTicks();
  for (long frame = 0; frame < frames; ++frame) {
    for (;;) {
      const Uint32 now = SDL_GetTicks();
      const auto left = static_cast<Sint32>(nextDue - now);
      if (left <= 0) {
        nextDue = now + 17;
        break;
      }
      std::this_thread::sleep_for(std::chrono::microseconds(left >= 2 ? (left - 1) * 1000 : 200));
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (event.type == SDL_QUIT) frames = frame;
    }
    auto* pixels = static_cast<Uint8*>(target->pixels);
    for (int y = 0; y < kHeight; ++y) {
      const Uint32* in = &picture[static_cast<size_t>(y) * kWidth];
      auto* out = reinterpret_cast<Uint32*>(pixels + static_cast<size_t>(y) * scale * target->pitch);
      if (scale == 1) {
        std::memcpy(out, in, kWidth * sizeof(Uint32));
        continue;
      }
      for (int x = 0; x < kWidth; ++x) std::fill_n(out + x * scale, scale, in[x]);
      for (int copy = 1; copy < scale; ++copy) {
        std::memcpy(reinterpret_cast<Uint8*>(out) + static_cast<size_t>(copy) * target->pitch, out,
                    static_cast<size_t>(kWidth) * scale * sizeof(Uint32));
      }
    }
    SDL_UpdateWindowSurface(window);
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = CpuSeconds() - cpuStart;
  std::printf("frames %ld  cpu %.1f%% of wall\n", frames, wall > 0 ? 100.0 * cpu / wall : 0.0);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
