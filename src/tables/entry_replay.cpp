#include "tables/entry_replay.h"

#include "run/recorded_start.h"
#include "shell/quoted.h"

namespace pomute {

namespace {

class Watcher final : public FrameFollower {
 public:
  explicit Watcher(const Game& player) : player_(player) {}
  void AfterFrame(const Game& game) override {
    if (&game != &player_) return;
    if (const auto f = watch_.AfterFrame(game)) {
      last = f;
      lastSet = game.BoardSetName;
    }
  }
  std::optional<FinishedGame> last;
  std::string lastSet;  // the board set it was played on

 private:
  const Game& player_;
  GameWatch watch_;
};

// The index in `sets` (the shipped one first) of the set a recording's
// head names: by its name and digest, else by its digest alone (a renamed
// folder); nothing when it is not there.
std::optional<size_t> RecordedIndex(const std::vector<PlayedSet>& sets, const RecordedSet& recorded) {
  for (size_t i = 1; i < sets.size(); ++i) {
    if (sets[i].Name == recorded.Name && sets[i].Digest == recorded.Digest) return i;
  }
  for (size_t i = 1; i < sets.size(); ++i) {
    if (sets[i].Digest == recorded.Digest) return i;
  }
  return std::nullopt;
}

}  // namespace

std::unique_ptr<RecordingReplay> StartReplay(const std::filesystem::path& programDir,
                                             const std::filesystem::path& saveDir, const std::string& text,
                                             uint32_t seed, const std::vector<PlayedSet>& own, Language language,
                                             std::string& why) {
  InputScript script;
  if (!script.Parse(text, why)) return nullptr;
  const std::vector<std::string> head = script.LeadingComments();
  RunSetup setup;
  setup.ProgramDir = programDir;
  setup.SaveDir = saveDir;
  setup.Seed = seed;
  setup.Speaks = language;
  // Where its stage games continued from, the stages its title offered and
  // the speed it was played at are its recording's; the pace a replay keeps
  // is the rules' own.
  StartAsRecorded(setup, head);
  setup.WritesRecords = false;
  setup.WritesStagesReached = false;
  setup.Tapes = false;
  // The sets the recording chose on its title, at the frames it chose them.
  setup.Sets.assign(1, PlayedSet{});
  setup.Sets.insert(setup.Sets.end(), own.begin(), own.end());
  setup.Replaying = true;
  setup.Notes = script.Notes();
  if (const auto recorded = BoardSetInHead(head); recorded && !recorded->Name.empty()) {
    const auto index = RecordedIndex(setup.Sets, *recorded);
    if (!index) {
      why = "it was played on the board set " + Quoted(recorded->Name) + " (digest " + recorded->Digest +
            "), which is not among your sets";
      return nullptr;
    }
    setup.SetInPlay = *index;
  }
  const int64_t frames = script.TotalFrames();
  auto replay = std::make_unique<RecordingReplay>(std::move(script));
  replay->Frames = frames;
  if (replay->TheRun.Start(std::move(setup), why) != 0) return nullptr;
  return replay;
}

namespace {

// The replay's last game of a mode with a table, and the set it was played on.
std::optional<FinishedGame> ReplayToEnd(const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                                        const std::string& text, uint32_t seed, std::string& why,
                                        const std::vector<PlayedSet>& own, std::string& set) {
  const auto replay = StartReplay(programDir, saveDir, text, seed, own, Language::Japanese, why);
  if (!replay) return std::nullopt;
  Run& run = replay->TheRun;
  Watcher watcher(run.Player());
  run.Follow(&watcher);
  const Game& game = run.Player();
  while (!run.Ended() && game.FrameCount < replay->Frames) run.Step();
  if (!game.FatalError.empty()) {
    why = game.FatalError;
    return std::nullopt;
  }
  if (!watcher.last) why = "no game of a mode with a table ended in it";
  if (watcher.last) watcher.last->Speed = game.Speed;
  set = watcher.lastSet;
  return watcher.last;
}

}  // namespace

std::optional<FinishedGame> ReplayRecording(const std::filesystem::path& programDir,
                                            const std::filesystem::path& saveDir, const std::string& text,
                                            uint32_t seed, std::string& why, const std::vector<PlayedSet>& own) {
  std::string set;
  return ReplayToEnd(programDir, saveDir, text, seed, why, own, set);
}

Reproduces CheckEntry(const std::filesystem::path& programDir, const std::filesystem::path& saveDir, int16_t mode,
                      const TableEntry& entry, const std::optional<std::string>& recording, std::string& why,
                      const std::vector<PlayedSet>& own) {
  if (!recording) return Reproduces::Missing;
  std::string set;
  const auto played = ReplayToEnd(programDir, saveDir, *recording, entry.Seed, why, own, set);
  if (!played) return Reproduces::Differs;
  // The tables under `saveDir` are those of the set kept there (the
  // shipped set's when none is): a game played on another set is not theirs.
  std::string tables;
  for (const PlayedSet& o : own) {
    if (!o.Name.empty() && o.SaveDir.lexically_normal() == saveDir.lexically_normal()) tables = o.Name;
  }
  if (set != tables) {
    why = "it was played on the board set " + (set.empty() ? std::string("shipped") : Quoted(set)) +
          ", and these are the tables of " + (tables.empty() ? std::string("the shipped set") : Quoted(tables));
    return Reproduces::Differs;
  }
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
