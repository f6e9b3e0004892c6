// The bot check: the autoplay bot plays the open board alone with five
// seeds, once at its best and once as a person of middling skill would, in
// threads of its own so that the editor goes on meanwhile, and tells for
// each how many runs cleared it, the median frames and seconds, and the
// balls lost.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "autoplay/session.h"
#include "editor/kind_texts.h"

namespace pomute::editor {

struct BotVerdict {
  std::string Board;  // which board was played, for a person
  std::vector<autoplay::BoardRow> Rows;  // one per seed, in seed order
  int Cleared = 0;
  int64_t MedianFrames = 0;
  double MedianSeconds = 0;
  int BallsLost = 0;  // over all the seeds
};

// The verdict of the rows of one board's plays.
BotVerdict Summarize(std::string board, std::vector<autoplay::BoardRow> rows);

// The strongest bot's verdict and the person-like one's.
struct BotVerdicts {
  BotVerdict Best;
  BotVerdict Person;
};

// The panel's lines on a check: its progress (`done` of BotCheck::Plays
// plays), or its verdict; `board` names the board checked ("hybrid 3",
// "ハイブリッド 3").
std::vector<std::string> BotProgressLines(const std::string& board, int done, Language language);
std::vector<std::string> BotVerdictLines(const std::string& board, const BotVerdicts& verdicts, Language language);

class BotCheck {
 public:
  BotCheck() = default;
  // A check still running gives up at its plays' next frames; their
  // scratch folders are gone once this returns.
  ~BotCheck();
  BotCheck(const BotCheck&) = delete;
  BotCheck& operator=(const BotCheck&) = delete;

  static constexpr int Seeds = 5;
  static constexpr uint32_t FirstSeed = 1;
  static constexpr int PersonSkill = 5;  // of pomute-autoplay's --skill 1 to 10
  static constexpr int Plays = 2 * Seeds;

  // Starts playing `grid` as board `board` (1 for the first) of `mode`,
  // with seeds FirstSeed ... FirstSeed + 4 by the best bot and then by the
  // person-like one; false while one is running.
  bool Start(const autoplay::PlayedMode& mode, int board, const StageGrid& grid,
             const std::filesystem::path& programDir, const std::filesystem::path& saveDir,
             std::string label);

  bool Running() const;
  int Done() const;  // plays finished of the running check, of Plays
  const std::string& Label() const { return label_; }

  // The verdict, once, when a check has finished.
  std::optional<BotVerdicts> Take();

 private:
  // What the threads fill in.
  struct Shared {
    std::mutex Lock;
    std::vector<autoplay::BoardRow> Rows;
    std::atomic<int> Done{0};
    std::atomic<int> Next{0};
    std::atomic<bool> GiveUp{false};
  };
  void Join();

  std::shared_ptr<Shared> shared_;
  std::vector<std::thread> threads_;
  std::string label_;
};

}  // namespace pomute::editor
