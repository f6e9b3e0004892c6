// pomute: parses the command line, picks the window or the headless runner,
// starts the game and runs its frames.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "platform/command_line.h"
#include "platform/headless_platform.h"
#include "platform/png_writer.h"
#include "platform/sdl_platform.h"
#include "shell/frame_loop.h"
#include "shell/state_dump.h"

using namespace pomute;

namespace {

std::filesystem::path ExecutableFolder(const char* argv0) {
  std::error_code ec;
  const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) return self.parent_path();
  return std::filesystem::absolute(argv0, ec).parent_path();
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

}  // namespace

int main(int argc, char** argv) {
  std::string error;
  const auto cl = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!cl) {
    std::fprintf(stderr, "pomute: %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  if (cl->Help) {
    std::printf("pomute %s: the batter's block-breaking game\n%s", POMUTE_VERSION,
                UsageText().c_str());
    return 0;
  }
  if (cl->Version) {
    std::printf("pomute %s\n", POMUTE_VERSION);
    return 0;
  }

  InputScript script;
  if (!cl->InputFile.empty() && !script.Load(cl->InputFile, error)) {
    std::fprintf(stderr, "pomute: --input %s\n%s", error.c_str(), UsageText().c_str());
    return 2;
  }
  const int64_t frameLimit = cl->Frames ? *cl->Frames : (cl->Headless ? script.TotalFrames() : -1);

  std::unique_ptr<Platform> machine;
  if (cl->Headless) {
    machine = std::make_unique<HeadlessPlatform>(std::move(script), cl->ClockStart.value_or(0));
  } else {
    machine = CreateSdlPlatform(WindowOptions{cl->Scale, cl->Fullscreen}, error);
    if (!machine) {
      std::fprintf(stderr, "pomute: cannot open the window: %s\n", error.c_str());
      return 1;
    }
  }

  const std::filesystem::path programDir =
      cl->DataDir.empty() ? ExecutableFolder(argv[0]) : std::filesystem::path(cl->DataDir);
  auto game = std::make_unique<Game>(*machine, programDir);
  if (!StartUp(*game, cl->Seed ? *cl->Seed : SeedFromTimeOfDay(), error)) {
    std::fprintf(stderr, "pomute: %s\n", error.c_str());
    return 1;
  }

  FrameTimes times;
  const auto wallStart = std::chrono::steady_clock::now();
  const double cpuStart = CpuSeconds();
  while (frameLimit < 0 || game->FrameCount < frameLimit) {
    if (!RunFrame(*game, cl->Stats ? &times : nullptr)) {
      if (game->FatalError.empty()) return 0;  // window closed
      std::fprintf(stderr, "pomute: %s\n", game->FatalError.c_str());
      return 1;
    }
  }
  const double wall =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  const double cpu = CpuSeconds() - cpuStart;

  int status = 0;
  if (!cl->ScreenshotFile.empty()) {
    Surface picture;
    game->Picture.Compose(picture);
    if (!WritePng(cl->ScreenshotFile, picture, error)) {
      std::fprintf(stderr, "pomute: %s\n", error.c_str());
      status = 1;
    }
  }
  if (!cl->DumpStateFile.empty() && !WriteStateDump(*game, cl->DumpStateFile, error)) {
    std::fprintf(stderr, "pomute: cannot write the state dump: %s\n", error.c_str());
    status = 1;
  }
  if (cl->Stats) std::printf("%s\n", DescribeFrameTimes(times, game->FrameCount, wall, cpu).c_str());
  return status;
}
