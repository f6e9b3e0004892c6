/*
 * Plays one board several times on worker threads and boils the results down to two verdicts.
 * Start hands the threads a shared block in which they claim play numbers, store rows and count
 * finished plays. The owner polls Running and Done, and Take empties the block once all plays are
 * in. Rows sit at their play number, so the first half belongs to the best bot and the second to
 * the person-like one, whatever order they finish in.
 */
#include "editor/bot_check.h"

#include <algorithm>
#include <cstdio>
#include <thread>

namespace pomute::editor {

BotVerdict Summarize(std::string board, std::vector<autoplay::BoardRow> rows) {
  BotVerdict v;
  v.Board = std::move(board);
  std::vector<int64_t> frames;
  for (const auto& row : rows) {
    if (row.Cleared) ++v.Cleared;
    v.BallsLost += row.BallsLost;
    frames.push_back(row.Frames);
  }
  if (!frames.empty()) {
    std::sort(frames.begin(), frames.end());
    // The middle of the sorted frames: of five plays the third shortest. Plays that did not clear
    // the board count too.
    v.MedianFrames = frames[frames.size() / 2];
    v.MedianSeconds = static_cast<double>(v.MedianFrames) * 0.017;  // frames are 17 ms apart
  }
  v.Rows = std::move(rows);
  return v;
}

std::vector<std::string> BotProgressLines(const std::string& board, int done, Language language) {
  const std::string n = std::to_string(done);
  const std::string plays = std::to_string(BotCheck::Plays);
  if (language == Language::Japanese) return {"ボット (" + board + "): " + plays + " 回中 " + n + " 回済み"};
  return {"Bot on " + board + ": " + n + " of " + plays + " played"};
}

std::vector<std::string> BotVerdictLines(const std::string& board, const BotVerdicts& verdicts, Language language) {
  const bool ja = language == Language::Japanese;
  const auto summary = [ja](const BotVerdict& v, const std::string& who) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.1f", v.MedianSeconds);
    const std::string cleared = std::to_string(v.Cleared);
    const std::string lost = std::to_string(v.BallsLost);
    return ja ? who + ": クリア " + cleared + "、中央 " + seconds + " 秒、失球 " + lost
              : who + ": cleared " + cleared + ", median " + seconds + " s, " + lost + " lost";
  };
  const std::string skill = std::to_string(BotCheck::PersonSkill);
  const std::string plays = std::to_string(BotCheck::Seeds);
  return {
      ja ? "ボットのチェック (" + board + ") 各 " + plays + " 回" : "Bot check of " + board + ", " + plays + " plays each:",
      summary(verdicts.Best, ja ? "最強" : "best"),
      summary(verdicts.Person, (ja ? "腕前 " : "skill ") + skill),
  };
}

bool BotCheck::Start(const autoplay::PlayedMode& mode, int board, const StageGrid& grid,
                     const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                     std::string label) {
  if (Running()) return false;
  // Finished threads must still be joined before threads_ is filled again; Done can reach Plays a
  // moment before they return.
  Join();  // the last check's threads, done with their plays
  // Each thread holds its own reference, so the block, and the GiveUp flag that options points to,
  // outlive the reset in Take.
  auto shared = std::make_shared<Shared>();
  shared->Rows.resize(Plays);
  autoplay::RunOptions options;
  options.ProgramDir = programDir;
  options.SaveDir = saveDir;
  options.Board = grid;
  options.GiveUp = &shared->GiveUp;
  // Half the processor's threads, leaving room for the editor: 8 give 4, 16 give 5, and an unknown
  // count, reported as 0, gives 1.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, Seeds);
  for (int t = 0; t < threads; ++t) {
    threads_.emplace_back([shared, mode, board, options]() mutable {
      // The atomic counter gives each play number to one thread only. Play 7 has seed 1 + 7 % 5 =
      // 3 and PersonSkill; play 2 has the same seed at skill 0.
      for (int k = shared->Next++; k < Plays && !shared->GiveUp; k = shared->Next++) {
        options.Seed = FirstSeed + static_cast<uint32_t>(k % Seeds);
        options.Skill = k < Seeds ? 0 : PersonSkill;
        autoplay::GameResult result = autoplay::PlayBoard(mode, board, options);
        autoplay::BoardRow row;
        // A play that ended without a row still gets one, with its ending as the note, so that
        // every slot is filled.
        if (!result.Rows.empty()) {
          row = result.Rows.back();
        } else {
          row.Mode = mode.Name;
          row.Board = board;
          row.Note = result.Ending;
        }
        row.Seed = options.Seed;
        {
          std::lock_guard<std::mutex> hold(shared->Lock);
          shared->Rows[static_cast<size_t>(k)] = row;
        }
        // Counted only after the row is stored, so that Done at Plays means all rows can be read.
        ++shared->Done;
      }
    });
  }
  shared_ = std::move(shared);
  label_ = std::move(label);
  return true;
}

BotCheck::~BotCheck() {
  // Raised before joining, or the destructor would wait for every remaining play to run to its
  // end.
  if (shared_ != nullptr) shared_->GiveUp = true;
  Join();
}

void BotCheck::Join() {
  for (std::thread& t : threads_) t.join();
  threads_.clear();
}

bool BotCheck::Running() const { return shared_ != nullptr && shared_->Done.load() < Plays; }

int BotCheck::Done() const { return shared_ != nullptr ? shared_->Done.load() : 0; }

std::optional<BotVerdicts> BotCheck::Take() {
  if (shared_ == nullptr || Running()) return std::nullopt;
  std::vector<autoplay::BoardRow> rows;
  {
    // The lock's scope closes before shared_ is reset, since that may destroy the mutex.
    std::lock_guard<std::mutex> hold(shared_->Lock);
    rows = shared_->Rows;
  }
  shared_.reset();
  const auto middle = rows.begin() + Seeds;
  return BotVerdicts{Summarize(label_, {rows.begin(), middle}), Summarize(label_, {middle, rows.end()})};
}

}  // namespace pomute::editor
