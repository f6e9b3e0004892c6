#include "server/replay.h"

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "audio/sound_settings.h"
#include "boardsets/set_boards.h"
#include "events/game_events.h"
#include "platform/headless_platform.h"
#include "platform/input_script.h"
#include "platform/stb_bitmap.h"
#include "run/recorded_start.h"
#include "run/run.h"
#include "shell/data_fingerprint.h"

namespace pomute::server {

namespace {

struct NamedMode {
  const char* Name;
  int16_t Mode;
};
// In the order of the title's rows.
constexpr NamedMode kModes[] = {
    {"scroller", ModeScroller}, {"extra", ModeExtra},   {"stages", ModeStages},  {"count", ModeBlockCount},
    {"uniform", ModeHidden},    {"baseball", ModeBaseball}, {"hybrid", ModeHybrid},
};

bool IsStageMode(int16_t mode) {
  return mode == ModeStages || mode == ModeHidden || mode == ModeExtra || mode == ModeHybrid;
}

const char* EndWords(GameEnd end) {
  switch (end) {
    case GameEnd::GameOver: return "game over";
    case GameEnd::AllCleared: return "all cleared";
    case GameEnd::BaseballWon: return "won";
    case GameEnd::BaseballLost: return "lost";
    case GameEnd::BaseballDrawn: return "drawn";
    case GameEnd::ScrollerGoal: return "goal";
    case GameEnd::ScrollerOut: return "out";
    case GameEnd::Quit: return "left";
  }
  return "ended";
}

double ThreadCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The headless runner's machine, with the pictures handed over already
// decoded.
class ReplayHost final : public HeadlessPlatform {
 public:
  ReplayHost(InputScript script, const Replayer& pictures) : HeadlessPlatform(std::move(script)), pictures_(pictures) {}
  bool LoadBitmap(const std::filesystem::path& path, Surface& out, std::string& error) override {
    return pictures_.Picture(path, out, error);
  }

 private:
  const Replayer& pictures_;
};

// The board set in play as a recording goes on: its head's, then each one
// its notes name from their frames on.
class SetsPlayed {
 public:
  explicit SetsPlayed(const InputScript& script) : inPlay_(BoardSetInHead(script.LeadingComments()).value_or(RecordedSet{})) {
    for (const InputScript::Note& note : script.Notes()) {
      if (auto set = ParseBoardSetLine(note.Text)) changes_.push_back({note.Frame, std::move(*set)});
    }
  }
  // A player's set in play from the first frame to the last: no game of
  // the recording can be played here, which is told without a replay.
  std::optional<RecordedSet> NeverShipped() const {
    if (inPlay_.Name.empty()) return std::nullopt;
    for (const auto& change : changes_) {
      if (change.second.Name.empty()) return std::nullopt;
    }
    return inPlay_;
  }
  // Before the frame that follows `frames` frames, as the run itself takes
  // a set its notes name.
  void Follow(int64_t frames) {
    while (next_ < changes_.size() && changes_[next_].first <= frames) inPlay_ = changes_[next_++].second;
  }
  const RecordedSet& InPlay() const { return inPlay_; }

 private:
  RecordedSet inPlay_;
  std::vector<std::pair<int64_t, RecordedSet>> changes_;
  size_t next_ = 0;
};

}  // namespace

int16_t ModeOfName(const std::string& name) {
  for (const auto& m : kModes) {
    if (name == m.Name) return m.Mode;
  }
  return -1;
}

std::string NameOfMode(int16_t mode) {
  for (const auto& m : kModes) {
    if (mode == m.Mode) return m.Name;
  }
  return "";
}

const std::vector<std::string>& ModeNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const auto& m : kModes) all.emplace_back(m.Name);
    return all;
  }();
  return names;
}

std::optional<uint32_t> SeedInHead(const std::vector<std::string>& comments) {
  for (const auto& line : comments) {
    const size_t at = line.find("--seed ");
    if (at == std::string::npos) continue;
    size_t i = at + 7;
    uint64_t value = 0;
    size_t digits = 0;
    while (i < line.size() && line[i] >= '0' && line[i] <= '9' && digits < 11) {
      value = value * 10 + static_cast<uint64_t>(line[i] - '0');
      ++i;
      ++digits;
    }
    if (digits == 0 || value > UINT32_MAX) return std::nullopt;
    return static_cast<uint32_t>(value);
  }
  return std::nullopt;
}

Replayer::Replayer(std::filesystem::path programDir) : programDir_(std::move(programDir)) {}

Replayer::~Replayer() {
  std::error_code ec;
  if (!emptySaves_.empty()) std::filesystem::remove_all(emptySaves_, ec);
}

bool Replayer::Ready(std::string& error) {
  // Replays read their best scores from here: nothing, so that the state
  // of every replay is the same wherever it runs.
  std::string folder = (std::filesystem::temp_directory_path() / "pomute-server-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) {
    error = "cannot make a scratch folder in " + std::filesystem::temp_directory_path().string();
    return false;
  }
  emptySaves_ = folder;
  fingerprint_ = DataFingerprint(programDir_);
  // One empty recording proves that a game starts with this data.
  const ReplayResult trial = Play("# --seed 1\n1 -\n", ReplayLimits{2000000, 10, false});
  if (trial.End == ReplayEnd::GameFailed || trial.End == ReplayEnd::Unreadable) {
    error = trial.Why;
    return false;
  }
  return true;
}

bool Replayer::Picture(const std::filesystem::path& path, Surface& out, std::string& error) const {
  {
    std::lock_guard<std::mutex> hold(picturesLock_);
    const auto found = pictures_.find(path);
    if (found != pictures_.end()) {
      out = *found->second;
      return true;
    }
  }
  auto decoded = std::make_shared<Surface>();
  if (!LoadBmpWithStb(path, *decoded, error)) return false;
  out = *decoded;
  std::lock_guard<std::mutex> hold(picturesLock_);
  pictures_.emplace(path, std::move(decoded));
  return true;
}

ReplayResult Replayer::Play(const std::string& recording, const ReplayLimits& limits, int64_t wanted) const {
  ReplayResult result;
  const double cpuStart = ThreadCpuSeconds();
  wanted = std::max<int64_t>(wanted, 1);
  InputScript script;
  std::string error;
  if (!script.Parse(recording, error)) {
    result.Why = "not a recording: " + error;
    return result;
  }
  const auto seed = SeedInHead(script.LeadingComments());
  if (!seed) {
    result.Why = "the recording's head names no seed";
    return result;
  }
  result.Seed = *seed;
  result.Fingerprint = DataFingerprintInHead(script.LeadingComments());
  result.TotalFrames = script.TotalFrames();
  if (limits.CheckData && result.Fingerprint != fingerprint_) {
    result.End = ReplayEnd::OtherData;
    result.Why = result.Fingerprint ? "the recording was played with other data (" + *result.Fingerprint + ", not " +
                                          fingerprint_ + ")"
                                    : "the recording's head names no data fingerprint";
    return result;
  }
  if (script.TotalFrames() > limits.MaxFrames) {
    result.End = ReplayEnd::TooLong;
    result.Why = "the recording holds " + std::to_string(script.TotalFrames()) + " frames, more than " +
                 std::to_string(limits.MaxFrames);
    return result;
  }
  // The board sets the run played: the head's (none: the shipped one), and
  // each one chosen on the title between two frames. The server plays the
  // shipped boards only, so the run's own notes of them are followed here
  // rather than by the run, which would stop at a set it does not have.
  SetsPlayed sets(script);
  const auto refuseSet = [&](const RecordedSet& set) {
    result.End = ReplayEnd::OtherData;
    result.BoardSet = set.Name;
    result.Why = "game " + std::to_string(result.Game) + " of the recording was played on the board set '" + set.Name +
                 "' (digest " + set.Digest + "), and this board has only the shipped boards";
  };
  if (const auto never = sets.NeverShipped()) {
    result.Game = 1;
    refuseSet(*never);
    return result;
  }
  const int64_t frameLimit = script.TotalFrames();
  const std::vector<std::string> head = script.LeadingComments();
  std::vector<InputScript::Note> notes;
  for (const InputScript::Note& note : script.Notes()) {
    if (!ParseBoardSetLine(note.Text)) notes.push_back(note);
  }

  ReplayHost host(std::move(script), *this);
  SoundSettings silent;
  RunSetup setup;
  setup.Sound = &silent;
  setup.ProgramDir = programDir_;
  setup.SaveDir = emptySaves_;
  setup.Seed = *seed;
  StartAsRecorded(setup, head);
  setup.Replaying = true;
  setup.Notes = std::move(notes);
  setup.WritesRecords = false;
  setup.WritesStagesReached = false;
  setup.PauseOnFocusLoss = false;
  Run run(host);
  if (run.Start(std::move(setup), error) != 0) {
    result.End = ReplayEnd::GameFailed;
    result.Why = error;
    return result;
  }
  Game& game = run.Player();
  // Nobody sees the picture: the drivers draw nothing, the rules run as
  // they do in every run.
  game.Sheets = SpriteSheets{};
  game.Picture.Shown = false;

  int64_t started = -1;
  int64_t ended = 0;          // the games that came to their end so far
  bool backOnTitle = true;    // a game starts only from the title
  result.End = ReplayEnd::NoGameEnd;
  result.Why = "the recording ends before its game does";
  while (!run.Ended() && game.FrameCount < frameLimit) {
    if ((game.FrameCount & 4095) == 0 && ThreadCpuSeconds() - cpuStart > limits.MaxCpuSeconds) {
      result.End = ReplayEnd::OverBudget;
      result.Why = "the replay took more than " + std::to_string(static_cast<int>(limits.MaxCpuSeconds)) +
                   " s of processor time";
      break;
    }
    sets.Follow(game.FrameCount);
    // A headless run never pauses (no pause key in a script, no focus to
    // lose); a step that does not run a frame ends the replay.
    if (run.Step() != RunStep::Ran) break;
    const GameState& s = game.State;
    if (s.GameMode == ModeTitle) backOnTitle = true;
    if (started < 0 && backOnTitle && s.GameMode != ModeTitle) {
      started = game.FrameCount - 1;
      backOnTitle = false;
      result.Game = ended + 1;
      result.Mode = s.GameMode;
      result.Stage = 0;
      if (!sets.InPlay().Name.empty()) {
        refuseSet(sets.InPlay());
        break;
      }
    }
    // The stage reached: the title may come on the very frame that ends it.
    if (started >= 0 && IsStageMode(s.GameMode)) result.Stage = std::max<int32_t>(result.Stage, s.StageNo + 1);
    if (!game.Events.Has(GameEvent::GameEnded)) continue;
    const FrameEvent* end = nullptr;
    for (const FrameEvent& e : game.Events.List()) {
      if (e.Kind == GameEvent::GameEnded) end = &e;
    }
    if (++ended < wanted) {
      started = -1;
      continue;
    }
    result.Game = ended;
    result.End = ReplayEnd::Ended;
    result.Why.clear();
    result.Mode = static_cast<int16_t>(end->Extra);
    result.Score = end->Value;
    result.Result = EndWords(static_cast<GameEnd>(end->Detail));
    result.Frames = game.FrameCount - (started < 0 ? 0 : started);
    if (!IsStageMode(result.Mode)) result.Stage = 0;
    result.Runs[0] = s.Teams[0].Runs;
    result.Runs[1] = s.Teams[1].Runs;
    break;
  }
  if (result.End == ReplayEnd::NoGameEnd && ended > 0) {
    result.Why = "the recording holds " + std::to_string(ended) + (ended == 1 ? " game" : " games") +
                 " that end, not " + std::to_string(wanted);
  }
  if (result.End != ReplayEnd::Ended && result.End != ReplayEnd::OtherData && !game.FatalError.empty()) {
    result.End = ReplayEnd::GameFailed;
    result.Why = game.FatalError;
  }
  result.ModeName = NameOfMode(result.Mode);
  result.CpuSeconds = ThreadCpuSeconds() - cpuStart;
  return result;
}

}  // namespace pomute::server
