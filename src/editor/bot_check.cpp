/*
 * Plays one board ten times on detached threads, which draw play numbers from a shared counter and
 * store each result under its number. The first half of the numbers is the best bot and the second
 * half the person-like one, so Take only has to split the rows in the middle once Done reaches
 * Plays.
 */
#include "editor/bot_check.h"

#include <algorithm>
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
    // Uncleared plays count too. Five rows give index 2, the third shortest; an even number gives
    // the upper of the middle two.
    v.MedianFrames = frames[frames.size() / 2];
    v.MedianSeconds = static_cast<double>(v.MedianFrames) * 0.017;  // frames are 17 ms apart
  }
  v.Rows = std::move(rows);
  return v;
}

bool BotCheck::Start(const autoplay::PlayedMode& mode, int board, const StageGrid& grid,
                     const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
                     std::string label) {
  if (Running()) return false;
  auto shared = std::make_shared<Shared>();
  shared->Rows.resize(Plays);
  autoplay::RunOptions options;
  options.ProgramDir = programDir;
  options.SaveDir = saveDir;
  options.Board = grid;
  // Half the hardware threads, so 8 give 4; an unknown count, reported as 0, gives 1.
  const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()) / 2, 1, Seeds);
  for (int t = 0; t < threads; ++t) {
    std::thread([shared, mode, board, options]() mutable {
      // The atomic increment hands each play to one thread only. Play 7, for instance, gets seed 1
      // + 7 % 5 = 3 and the person's skill.
      for (int k = shared->Next++; k < Plays; k = shared->Next++) {
        options.Seed = FirstSeed + static_cast<uint32_t>(k % Seeds);
        options.Skill = k < Seeds ? 0 : PersonSkill;
        autoplay::GameResult result = autoplay::PlayBoard(mode, board, options);
        autoplay::BoardRow row;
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
        // Counted only after the row is stored, so that once Running turns false the rows are
        // complete.
        ++shared->Done;
      }
    }).detach();
  }
  shared_ = std::move(shared);
  label_ = std::move(label);
  return true;
}

bool BotCheck::Running() const { return shared_ != nullptr && shared_->Done.load() < Plays; }

int BotCheck::Done() const { return shared_ != nullptr ? shared_->Done.load() : 0; }

std::optional<BotVerdicts> BotCheck::Take() {
  if (shared_ == nullptr || Running()) return std::nullopt;
  std::vector<autoplay::BoardRow> rows;
  {
    std::lock_guard<std::mutex> hold(shared_->Lock);
    rows = shared_->Rows;
  }
  shared_.reset();
  const auto middle = rows.begin() + Seeds;
  return BotVerdicts{Summarize(label_, {rows.begin(), middle}), Summarize(label_, {middle, rows.end()})};
}

}  // namespace pomute::editor
