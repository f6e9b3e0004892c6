/*
 * Plays one whole game or one board on a real Game and turns what happens into result rows.
 * PlayGame walks the title menu with pressed keys, while PlayBoard writes the starting state
 * itself; both then hand a shared Table to the player for that kind of mode. The player asks a bot
 * for keys, and Table::Frame records them and runs the frame. Table::Start must succeed before a
 * player runs, because the bots use the Lookahead it creates. Table::Finish fills in the totals on
 * each way out, a failed start included.
 */
#include "autoplay/session.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "autoplay/baseball_bot.h"
#include "autoplay/count_bot.h"
#include "autoplay/lookahead.h"
#include "autoplay/person_bot.h"
#include "autoplay/save_folder.h"
#include "autoplay/scroller_bot.h"
#include "autoplay/stage_bot.h"
#include "autoplay/virtual_pad.h"
#include "shell/frame_loop.h"
#include "shell/state_dump.h"

namespace pomute::autoplay {

// Puts a frame with no keys between presses, so two steps down are two presses and not one long
// hold. From row 0 to row 2 this gives none, down, none, down, none, Z; with the cursor already on
// the row, just none, Z.
std::vector<Keys> TitleKeys(int from, int to) {
  std::vector<Keys> keys{NoKeys};
  for (int row = from; row != to; row += (to > from ? 1 : -1)) {
    keys.push_back(to > from ? KeyDown : KeyUp);
    keys.push_back(NoKeys);
  }
  keys.push_back(KeyZ);
  return keys;
}

namespace {

// The real game the bot plays, with its record.
struct Table {
  // The order of these members matters: the pad must exist before the Game that is given it, and
  // as destruction runs backwards, the save folder is deleted only after the game and the
  // look-ahead are gone.
  VirtualPad Pad;
  SaveFolder Saves;
  std::unique_ptr<Game> Real;
  std::unique_ptr<Lookahead> Look;
  GameResult Result;
  std::filesystem::path ProgramDir;
  std::chrono::steady_clock::time_point Started = std::chrono::steady_clock::now();

  int64_t StopAfter = 0;
  bool Stopped = false;  // at StopAfter frames
  // Polled before each frame; null when the caller has no way to call the game off.
  const std::atomic<bool>* GiveUp = nullptr;

  Table(const PlayedMode& mode, const RunOptions& options)
      : Saves(options.SaveDir),
        Real(std::make_unique<Game>(Pad, options.ProgramDir)),
        ProgramDir(options.ProgramDir) {
    Result.Mode = mode.Name;
    StopAfter = options.StopAfter;
    GiveUp = options.GiveUp;
  }

  // The save folder comes first, because both the real game and the look-ahead are given its path.
  // A failure is stored as the ending and as the start error.
  bool Start(uint32_t seed) {
    std::string error;
    if (!Saves.Ready(error)) {
      Result.Ending = Result.StartError = error;
      return false;
    }
    Real->SaveDir = Saves.Path();
    Look = std::make_unique<Lookahead>(ProgramDir, Saves.Path());
    if (!StartUp(*Real, seed, error)) {
      Result.Ending = Result.StartError = error;
      return false;
    }
    DropPictures(*Real);
    return true;
  }

  // One frame of the real game with `keys` held.
  bool Frame(Keys keys) {
    // Both early exits come before the keys are recorded, so a frame that is not run leaves no
    // trace in the record. The count is the game's own, so frames spent on the title use up
    // StopAfter too.
    if (StopAfter > 0 && Real->FrameCount >= StopAfter) {
      Stopped = true;
      return false;
    }
    if (GiveUp != nullptr && GiveUp->load()) {
      Result.Ending = "given up";
      return false;
    }
    Pad.Hold(keys);
    Result.Record.Add(keys);
    if (!RunFrame(*Real)) {
      Result.Ending = Real->FatalError.empty() ? "the game stopped" : Real->FatalError;
      return false;
    }
    return true;
  }

  // Moves the result out, so it is called once, as the last use of the table. A stop at StopAfter
  // counts as finished and replaces the ending here, since the players merely leave their loops
  // when Frame returns false.
  GameResult Finish() {
    if (Stopped) {
      Result.Finished = true;
      Result.Ending = "stopped after " + std::to_string(StopAfter) + " frames, as asked";
    }
    // The code that builds the rows leaves the seed unset; it is filled in here for all of them.
    for (auto& row : Result.Rows) row.Seed = Real->State.Random.SeedValue();
    Result.Frames = Real->FrameCount;
    Result.FinalState = DumpState(*Real);
    Result.Seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - Started).count();
    return std::move(Result);
  }
};

// Follows a stage game frame by frame and turns it into board rows.
class StageTally {
 public:
  StageTally(const PlayedMode& mode, const GameState& s) : mode_(mode) { Open(s); }

  // After each frame; true once the game has left the mode.
  bool After(const GameState& s, std::vector<BoardRow>& rows) {
    const RunStageModeState& m = s.RunStageMode;
    ++frames_;
    // Compares with the previous frame's lives so that a flag that stays up counts once: lives
    // going from 2 to 1 add a loss, and the next frame, 1 against 1, adds none. Game over counts
    // as a loss on its first frame even if the lives do not drop. Both lives_ and over_ must
    // therefore be updated after this test.
    if ((m.BallLost == 1 || m.Crushed == 1) && (s.Player.Lives < lives_ || (m.OverOn == 1 && !over_)))
      ++lost_;
    if (m.OverOn == 1) over_ = true;
    lives_ = s.Player.Lives;
    // Blocks are counted only while a round is on and the board is still the one being tallied, so
    // the next board's grid cannot lower this board's figure.
    if (s.GameMode == mode_.Mode && s.StageNo == board_ && m.RoundReady == 1)
      fewestLeft_ = std::min(fewestLeft_, StandingMustGo(s.Grid));
    const bool ended = s.GameMode != mode_.Mode;
    if (ended || s.StageNo != board_) {
      BoardRow row;
      row.Mode = mode_.Name;
      row.Board = board_ + 1;
      // Moving to another board means this one was cleared. Leaving the mode means it was cleared
      // unless a game over was seen before.
      row.Cleared = !ended || !over_;
      row.Frames = frames_;
      row.BallsLost = lost_;
      row.Score = s.Player.Score;
      // The whole gain since the board was opened: 1200 points then and 1900 now give 700.
      row.Bonus = row.Cleared ? s.Player.Score - score_ : 0;
      if (!row.Cleared) row.Note = LeftNote();
      rows.push_back(row);
      Open(s);
    }
    return ended;
  }

  int64_t BoardFrames() const { return frames_; }
  bool GameOver() const { return over_; }
  // For a board not cleared: how near the best attempt came.
  std::string LeftNote() const {
    return "at best " + std::to_string(fewestLeft_) + " blocks left that must go";
  }

 private:
  void Open(const GameState& s) {
    board_ = s.StageNo;
    score_ = s.Player.Score;
    lives_ = s.Player.Lives;
    frames_ = 0;
    lost_ = 0;
    // The largest possible count, so the first one taken replaces it through min.
    fewestLeft_ = StageGrid::Cells;
  }

  PlayedMode mode_;
  int16_t board_ = 0;
  int32_t score_ = 0;
  int16_t lives_ = 0;
  int64_t frames_ = 0;
  int lost_ = 0;
  int fewestLeft_ = 0;
  bool over_ = false;
};

// Plays the stage mode in `table` until the game leaves it, or only the
// current board when `oneBoard`.
void PlayStages(Table& table, const PlayedMode& mode, const RunOptions& options, bool oneBoard) {
  // Built even when the person-like player holds the pad, because the counts at the end are read
  // from its planner.
  StageBot bot(*table.Look);
  // A person-like player instead, at the skill asked for.
  std::optional<PersonBot> person;
  if (options.Skill > 0) person.emplace(options.Skill, options.Seed);
  StageTally tally(mode, table.Real->State);
  GameResult& result = table.Result;
  for (;;) {
    const GameState& now = table.Real->State;
    // On false the loop ends without a row for the board in progress; Frame or Finish supplies the
    // ending.
    if (!table.Frame(person ? person->Next(now) : bot.Next(now))) break;
    const size_t rowsBefore = result.Rows.size();
    const bool ended = tally.After(table.Real->State, result.Rows);
    // Tested before the single-board case, because leaving the mode adds a row as well. A new row
    // that gets past this test comes from a change of board, so that board was cleared.
    if (ended) {
      result.Finished = !tally.GameOver();
      result.Ending = tally.GameOver() ? "game over" : "cleared the last stage";
      break;
    }
    if (oneBoard && result.Rows.size() > rowsBefore) {
      result.Finished = result.Rows.back().Cleared;
      result.Ending = "cleared the board";
      break;
    }
    // The limit applies to each board, as the tally restarts its count: 50000 frames on one board
    // leave the next its full allowance. The row is built here because the tally writes one only
    // when a board ends.
    if (tally.BoardFrames() >= options.FrameLimit) {
      BoardRow row;
      row.Mode = mode.Name;
      row.Board = table.Real->State.StageNo + 1;
      row.Frames = tally.BoardFrames();
      row.Score = table.Real->State.Player.Score;
      row.Note = tally.LeftNote();
      result.Rows.push_back(row);
      result.Ending = "frame limit on board " + std::to_string(row.Board);
      break;
    }
  }
  result.Decisions = bot.Planner().Decisions();
  result.FramesLooked = bot.Planner().FramesLooked();
}

// Plays frames with `bot`'s keys while the game stays in `mode`, up to the
// frame limit, calling `watch` after each frame. Returns the frames played,
// or -1 when the game stopped.
template <class Bot, class Watch>
int64_t PlayWhileInMode(Table& table, Bot& bot, const PlayedMode& mode, const RunOptions& options,
                        Watch watch) {
  // A reference to the live state, so the loop condition sees a change of mode made by the frame
  // just run. That last frame is still passed to `watch`, with the mode already changed.
  const GameState& s = table.Real->State;
  int64_t frames = 0;
  while (s.GameMode == mode.Mode && frames < options.FrameLimit) {
    if (!table.Frame(bot.Next(s))) return -1;
    ++frames;
    watch(s);
  }
  return frames;
}

// The block-count game: until the ball is lost, or the frame limit.
void PlayCount(Table& table, const PlayedMode& mode, const RunOptions& options) {
  CountBot bot(*table.Look);
  GameResult& result = table.Result;
  const GameState& s = table.Real->State;
  bool over = false;
  const int64_t frames = PlayWhileInMode(table, bot, mode, options, [&](const GameState& now) {
    over = over || now.RunBlockCountMode.OverOn == 1;
  });
  if (frames < 0) return;
  BoardRow row;
  row.Mode = mode.Name;
  // There is no board to clear, so a run counts as cleared however it ends; BallsLost tells a lost
  // ball from the frame limit.
  row.Cleared = true;
  row.Frames = frames;
  row.BallsLost = over ? 1 : 0;
  row.Score = s.Player.Score;  // the title clears it only on its first frame
  row.Note = std::to_string(row.Score) + " blocks";
  result.Rows.push_back(row);
  result.Finished = true;
  result.Ending = over ? row.Note + ", then the ball was lost" : row.Note + ", still in play at the frame limit";
  result.Decisions = bot.Planner().Decisions();
  result.FramesLooked = bot.Planner().FramesLooked();
}

// The baseball game: every half-inning until the result banner is taken
// down.
void PlayBaseball(Table& table, const PlayedMode& mode, const RunOptions& options) {
  BaseballBot bot(*table.Look);
  GameResult& result = table.Result;
  const GameState& s = table.Real->State;
  int16_t outcome = 0;
  TeamScore teams[2];
  int16_t innings = 0;
  const int64_t frames = PlayWhileInMode(table, bot, mode, options, [&](const GameState& now) {
    // Skips the frame that left the mode, so the values kept are those of the last frame inside
    // it, whatever the title then does to the state.
    if (now.GameMode != mode.Mode) return;
    outcome = now.RunBaseballMode.Result;
    teams[0] = now.Teams[0];
    teams[1] = now.Teams[1];
    innings = now.Inning;
  });
  if (frames < 0) return;
  BoardRow row;
  row.Mode = mode.Name;
  // Needs both a result and the return to the title; being cut off by the frame limit does not
  // count.
  row.Cleared = outcome != 0 && s.GameMode == ModeTitle;
  row.Frames = frames;
  row.Score = teams[0].Runs;
  row.Note = std::to_string(teams[0].Runs) + "-" + std::to_string(teams[1].Runs) + " after " +
             std::to_string(innings) + " innings";
  result.Rows.push_back(row);
  result.Finished = row.Cleared;
  result.Ending = row.Cleared ? "a result, " + row.Note : "no result at the frame limit, " + row.Note;
  result.Decisions = bot.Planner().Decisions();
  result.FramesLooked = bot.Planner().FramesLooked();
}

// The side-scroller: to the goal and back to the title, or until the hero
// is hit.
void PlayScroller(Table& table, const PlayedMode& mode, const RunOptions& options) {
  ScrollerBot bot(*table.Look);
  GameResult& result = table.Result;
  const GameState& s = table.Real->State;
  bool goal = false;
  int16_t furthest = 0;
  const int64_t frames = PlayWhileInMode(table, bot, mode, options, [&](const GameState& now) {
    // Goal and distance are gathered as the game runs, so they do not depend on what the state
    // holds after the mode is left.
    goal = goal || now.RunScrollerMode.Goal == 1;
    furthest = std::max(furthest, now.ScrollX);
  });
  if (frames < 0) return;
  BoardRow row;
  row.Mode = mode.Name;
  row.Cleared = goal && s.GameMode == ModeTitle;
  row.Frames = frames;
  // Only a hit counts as a loss: the mode was left without the goal. Reaching the frame limit
  // gives 0.
  row.BallsLost = goal || s.GameMode == mode.Mode ? 0 : 1;
  row.Note = goal ? "struck the goal" : "got to x " + std::to_string(furthest);
  result.Rows.push_back(row);
  result.Finished = row.Cleared;
  result.Ending = goal ? "struck the goal" : (s.GameMode == mode.Mode ? "frame limit, " : "hit, ") + row.Note;
  result.Decisions = bot.Decisions();
  result.FramesLooked = bot.FramesLooked();
}

}  // namespace

GameResult PlayGame(const PlayedMode& mode, const RunOptions& options) {
  Table table(mode, options);
  if (!table.Start(options.Seed)) return table.Finish();
  // The title keys go through Frame like the others, so the record starts at the title. The menu
  // cursor is read once, before the first of them.
  for (const Keys k : TitleKeys(table.Real->State.Title.Cursor, mode.TitleRow)) {
    if (!table.Frame(k)) return table.Finish();
  }
  if (table.Real->State.GameMode != mode.Mode) {
    table.Result.Ending = "the title did not start the mode";
    return table.Finish();
  }
  if (mode.Boards > 0) {
    PlayStages(table, mode, options, false);
  } else if (mode.Mode == ModeBlockCount) {
    PlayCount(table, mode, options);
  } else if (mode.Mode == ModeBaseball) {
    PlayBaseball(table, mode, options);
  } else if (mode.Mode == ModeScroller) {
    PlayScroller(table, mode, options);
  } else {
    table.Result.Ending = std::string("the bot does not play ") + mode.Title + " yet";
  }
  return table.Finish();
}

GameResult PlayBoard(const PlayedMode& mode, int board, const RunOptions& options) {
  Table table(mode, options);
  if (!table.Start(options.Seed)) return table.Finish();
  // Must come before the state is touched, since board - 1 is used below as an index: board 3 is
  // StageNo 2.
  if (mode.Boards == 0 || board < 1 || board > mode.Boards) {
    table.Result.Ending = "no board " + std::to_string(board) + " in " + mode.Title;
    return table.Finish();
  }
  // As a game of the mode would stand at that board's first round.
  GameState& s = table.Real->State;
  s.GameMode = mode.Mode;
  s.StageNo = static_cast<int16_t>(board - 1);
  s.TitleReady = 1;
  s.Player.Score = 0;
  s.Teams[0] = TeamScore{};
  // A board supplied by the caller replaces the stored one in the list for this mode, before the
  // first frame is run.
  if (options.Board) {
    StageGrid* stored = mode.Mode == ModeExtra ? s.ExtraStages.data()
                        : mode.Mode == ModeHybrid ? s.HybridStages.data()
                                                  : s.Stages.data();
    stored[board - 1] = *options.Board;
  }
  PlayStages(table, mode, options, true);
  return table.Finish();
}

}  // namespace pomute::autoplay
