// What the sound costs. Synthesis at the game's pace: one frame of sound
// (816 samples, 17 ms) with a mode's music and four cues playing, and with
// the music alone (the arg is the mode: 1 the stages' pulses, 5 the
// ballpark's organ, 0 the title, 8 the side-scroller); its time over 17 ms
// is the share of one core the sound takes. And a headless frame of play
// without sound next to the same frame with the sound muted as --mute
// --audio-out leaves it (silence written, nothing synthesized).
#include <benchmark/benchmark.h>

#include <array>

#include "audio/game_sound.h"
#include "bench_support.h"
#include "platform/frame_sound.h"
#include "platform/headless_platform.h"
#include "shell/frame_loop.h"
#include "shell/game_state.h"

namespace pomute {
namespace {

// Frames of the music of the mode state.range(0); with `cues`, four cues
// started again every ten frames, before any has ended.
void SoundFrames(benchmark::State& state, bool cues) {
  SoundSettings settings;
  GameSound sound(settings);
  std::string error;
  if (!sound.Load(POMUTE_DATA_DIR, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  GameEvents started;
  started.Report(GameEvent::BlockStruck, 11);  // the home run and its crowd
  started.Report(GameEvent::BombBlast, 8);
  started.Report(GameEvent::HeroHit);
  started.Report(GameEvent::StartBanner);
  const GameEvents none;
  const auto mode = static_cast<int16_t>(state.range(0));
  std::array<int16_t, SamplesPerFrame> block{};
  int64_t frame = 0;
  int64_t playing = 0;
  for (auto _ : state) {
    sound.Frame(cues && frame % 10 == 0 ? started : none, mode, block.data());
    playing += sound.Mix().CuesPlaying();
    ++frame;
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["cues_playing"] = static_cast<double>(playing) / static_cast<double>(frame);
}

void BM_SoundFrameWithMusicAndFourCues(benchmark::State& state) { SoundFrames(state, true); }
BENCHMARK(BM_SoundFrameWithMusicAndFourCues)->Arg(ModeStages)->Arg(ModeBaseball)->Arg(ModeTitle)->Arg(ModeScroller);

// The music alone, as most frames of a game sound.
void BM_SoundFrameOfTheMusicAlone(benchmark::State& state) { SoundFrames(state, false); }
BENCHMARK(BM_SoundFrameOfTheMusicAlone)->Arg(ModeStages)->Arg(ModeBaseball)->Arg(ModeTitle)->Arg(ModeScroller);

// A frame of the normal stages in play, headless; with arg 1 the muted
// sound follows it into a WAV file on /dev/null.
void BM_HeadlessStageFrame(benchmark::State& state) {
  testing::ScratchDir scratch;
  HeadlessPlatform machine;
  auto game = bench::StartedGame(state, machine, bench::DataFolder(scratch));
  if (!game) return;
  SoundSettings settings;
  settings.Muted = true;
  FrameSound sound(settings);
  std::string error;
  const bool muted = state.range(0) == 1;
  if (muted) {
    sound.Load(POMUTE_DATA_DIR, error);
    sound.WriteTo("/dev/null", error);
  }
  game->State.Title.Cursor = 0;
  game->State.GameMode = ModeStages;
  for (auto _ : state) {
    RunFrame(*game);
    if (muted) sound.AfterFrame(*game);
    benchmark::DoNotOptimize(game->Picture.BackBuffer.Row(0));
  }
  sound.Finish(error);
}
BENCHMARK(BM_HeadlessStageFrame)->Arg(0)->Arg(1);

}  // namespace
}  // namespace pomute
