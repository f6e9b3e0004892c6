#include "demo/demo_replay.h"

#include "demo/state_digest.h"
#include "platform/headless_platform.h"
#include "shell/frame_loop.h"

namespace pomute {

bool ReplayDemo(const std::filesystem::path& programDir, const Demo& demo, int checkEvery, DemoStamp& stamp,
                std::string& error, const std::function<void(const Game&)>& watch) {
  HeadlessPlatform machine(demo.Script);
  Game game(machine, programDir);
  if (!StartDemoGame(game, demo, error)) return false;
  stamp = DemoStamp{};
  stamp.CheckEvery = checkEvery;
  const int64_t frames = demo.Script.TotalFrames();
  while (game.FrameCount < frames) {
    if (!RunFrame(game)) {
      error = demo.Path.string() + ": the game stopped at frame " + std::to_string(game.FrameCount) +
              (game.FatalError.empty() ? "" : ": " + game.FatalError);
      return false;
    }
    if (watch) watch(game);
    if (checkEvery > 0 && game.FrameCount % checkEvery == 0)
      stamp.Checks.push_back(ShortDigest(StateDigest(game)));
  }
  stamp.Frames = game.FrameCount;
  stamp.Digest = StateDigest(game);
  return true;
}

std::string DescribeDifference(const DemoStamp& stored, const DemoStamp& replayed) {
  if (stored == replayed) return "";
  if (stored.Frames != replayed.Frames)
    return "it ran " + std::to_string(replayed.Frames) + " frames, not " + std::to_string(stored.Frames);
  if (stored.CheckEvery == replayed.CheckEvery) {
    // Every check is at hand, so the first one that differs is found by
    // looking along them, which also holds for a game that parts from the
    // recorded one and later meets it again (on the title, say).
    const size_t n = std::min(stored.Checks.size(), replayed.Checks.size());
    size_t lo = 0;
    while (lo < n && stored.Checks[lo] == replayed.Checks[lo]) ++lo;
    if (lo < n) {
      const int64_t every = stored.CheckEvery;
      const int64_t differs = (static_cast<int64_t>(lo) + 1) * every;
      return "the game first differs by frame " + std::to_string(differs) + " (it agreed at frame " +
             std::to_string(differs - every) + ")";
    }
  }
  return "the final state differs (frame " + std::to_string(stored.Frames) + ")";
}

}  // namespace pomute
