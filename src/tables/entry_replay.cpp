#include "tables/entry_replay.h"

#include "platform/headless_platform.h"
#include "run/run.h"
#include "shell/game_speed.h"
#include "shell/stages_reached.h"

namespace pomute {

namespace {

class Watcher final : public FrameFollower {
 public:
  explicit Watcher(const Game& player) : player_(player) {}
  void AfterFrame(const Game& game) override {
    if (&game != &player_) return;
    if (const auto f = watch_.AfterFrame(game)) last = f;
  }
  std::optional<FinishedGame> last;

 private:
  const Game& player_;
  GameWatch watch_;
};

}  // namespace

std::optional<FinishedGame> ReplayRecording(const std::filesystem::path& programDir,
                                            const std::filesystem::path& saveDir, const std::string& text,
                                            uint32_t seed, std::string& why) {
  InputScript script;
  if (!script.Parse(text, why)) return std::nullopt;
  const int64_t frames = script.TotalFrames();
  RunSetup setup;
  setup.ProgramDir = programDir;
  setup.SaveDir = saveDir;
  setup.Seed = seed;
  setup.Reached = StagesReachedInHead(script.LeadingComments()).value_or(StagesReached{});
  // The pace a replay keeps is the rules' own; the speed it was played at
  // is its recording's.
  setup.Speed = SpeedInHead(script.LeadingComments()).value_or(RulesSpeed);
  setup.WritesRecords = false;
  setup.WritesStagesReached = false;
  setup.Tapes = false;
  HeadlessPlatform host(std::move(script));
  Run run(host);
  if (run.Start(std::move(setup), why) != 0) return std::nullopt;
  Watcher watcher(run.Player());
  run.Follow(&watcher);
  const Game& game = run.Player();
  while (!run.Ended() && game.FrameCount < frames) run.Step();
  if (!game.FatalError.empty()) {
    why = game.FatalError;
    return std::nullopt;
  }
  if (!watcher.last) why = "no game of a mode with a table ended in it";
  if (watcher.last) watcher.last->Speed = game.Speed;
  return watcher.last;
}

Reproduces CheckEntry(const std::filesystem::path& programDir, const std::filesystem::path& saveDir, int16_t mode,
                      const TableEntry& entry, const std::optional<std::string>& recording, std::string& why) {
  if (!recording) return Reproduces::Missing;
  const auto played = ReplayRecording(programDir, saveDir, *recording, entry.Seed, why);
  if (!played) return Reproduces::Differs;
  if (played->Mode != mode || played->End != entry.End || played->Score != entry.Score ||
      played->Stage != entry.Stage || played->EndFrame != entry.Frames || played->Speed != entry.Speed) {
    TableEntry replayed;
    replayed.End = played->End;
    replayed.Stage = played->Stage;
    why = "it plays a game that ends " + EndingWords(replayed) + " with " + std::to_string(played->Score) + " at frame " + std::to_string(played->EndFrame);
    return Reproduces::Differs;
  }
  return Reproduces::Yes;
}

}  // namespace pomute
