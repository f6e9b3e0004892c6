#include "shell/frame_loop.h"

#include <chrono>

#include "engine/stage_file.h"
#include "modes/baseball_mode.h"
#include "modes/block_count_mode.h"
#include "modes/scroller_frame.h"
#include "modes/stage_mode.h"
#include "shell/arith.h"
#include "shell/title.h"

namespace pomute {

namespace {

// The 32-bit clock counts on through its wrap, so differences are taken
// modulo 2^32 and read back as signed.
int32_t WrappingDifference(int32_t later, int32_t earlier) {
  return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

int32_t WrappingAdd(int32_t base, int64_t delta) {
  return static_cast<int32_t>(static_cast<uint32_t>(base) + static_cast<uint32_t>(delta));
}

}  // namespace

bool FrameDue(GameState& s, Platform& machine, int32_t framesPerSecond) {
  FrameLimiterState& f = s.FrameLimiter;
  if (f.Started == 0) {
    f.NextDue = machine.Clock();
    f.Started = 1;
  }
  f.Now = machine.Clock();
  if (framesPerSecond <= 0) return true;
  if (WrappingDifference(f.Now, f.NextDue) < 0) return false;
  const auto period = static_cast<int64_t>(RoundHalfEven(1000.0 / framesPerSecond));
  f.NextDue = WrappingAdd(f.Now, period);
  return true;
}

int32_t MillisecondsUntilDue(const FrameLimiterState& limiter) {
  return WrappingDifference(limiter.NextDue, limiter.Now);
}

uint32_t SeedFromTimeOfDay() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return static_cast<uint32_t>(static_cast<uint64_t>(micros) ^ (static_cast<uint64_t>(micros) >> 32));
}

bool StartUp(Game& game, uint32_t seed, std::string& error) {
  GameState& s = game.State;
  s.Random.Seed(seed);
  if (!LoadAllSheets(game.Machine, game.ProgramDir, game.Sheets, error, game.Words)) return false;
  game.Picture.Words = game.Words;
  struct StageSet {
    const char* RelativePath;
    StageGrid* Boards;
    int Count;
  };
  const StageSet sets[] = {
      {"データ/ブロックデータ.txt", s.Stages.data(), GameState::StageCount},
      {"データ/エキストラブロックデータ.txt", s.ExtraStages.data(), GameState::ExtraStageCount},
      {"データ/ハイブリッドブロックデータ.txt", s.HybridStages.data(), GameState::HybridStageCount},
  };
  for (const auto& set : sets) {
    if (!LoadStageFile(game.ProgramDir / set.RelativePath, set.Boards, set.Count, error))
      return false;
  }
  s.Player.Lives = 2;
  s.StageNo = 0;
  s.GameMode = ModeTitle;
  return true;
}

void RunDriver(Game& game) {
  game.Events.Clear();
  switch (game.State.GameMode) {
    case ModeTitle:
      RunTitle(game);
      break;
    case ModeScroller:
      RunScrollerMode(game);
      break;
    case ModeStages:
    case ModeHidden:
    case ModeExtra:
    case ModeHybrid:
      RunStageMode(game);
      break;
    case ModeBlockCount:
      RunBlockCountMode(game);
      break;
    case ModeBaseball:
      RunBaseballMode(game);
      break;
    default:
      // No driver: the cleared frame is presented.
      break;
  }
}

namespace {

// Polls the limiter until the frame is due. Between polls it sleeps, never
// past the due time, so that waiting does not hold a processor core.
void WaitForFrame(Game& game) {
  while (!FrameDue(game.State, game.Machine, 60)) {
    const int32_t left = MillisecondsUntilDue(game.State.FrameLimiter);
    game.Machine.Sleep(left >= 2 ? (left - 1) * 1000 : 200);
  }
}

// Whether the driver about to run draws over every pixel the frame shows,
// so that clearing the back buffer first would only be drawn over again:
// the title and the side-scroller draw the whole picture; the block-breaking
// modes the whole playfield, with the status panel over the rest.
bool DriverCoversPicture(const Game& game) {
  const SpriteSheets& sheets = game.Sheets;
  const auto covers = [](const Surface& s, int w, int h) { return s.Width() >= w && s.Height() >= h; };
  switch (game.State.GameMode) {
    case ModeTitle:
      return covers(sheets.Pictitlebmp, Screen::Width, Screen::Height);
    case ModeScroller:
      return covers(sheets.Picscrollbmp, Screen::Width, Screen::Height) && game.State.ScrollX >= 0;
    case ModeStages:
    case ModeHidden:
    case ModeExtra:
    case ModeHybrid:
    case ModeBlockCount:
    case ModeBaseball:
      return game.Picture.PanelVisible && covers(sheets.Picbackbmp, Screen::PanelX, Screen::Height);
    default:
      return false;
  }
}

// Clears the back buffer before a frame that runs its driver, unless the
// driver covers it all anyway or nobody sees it.
void ClearForDriver(Game& game) {
  if (game.Picture.Shown && !DriverCoversPicture(game)) game.Picture.BackBuffer.Fill(WindowColour);
}

bool GameHeld(const Game& game) { return game.Companion != nullptr && game.Companion->HoldsGame(); }

// The frame once FrameDue has released it; `held`: the companion holds the
// game still, so no driver runs and the picture stays as it was.
bool RunReleasedFrame(Game& game, FrameTimes* times, bool held) {
  if (times != nullptr) {
    times->Starts.push_back(game.Machine.PreciseClock());
    times->Ticks.push_back(game.State.FrameLimiter.Now);
  }
  // Window events are taken once the frame is due, so the keys the driver
  // reads are as fresh as they can be.
  if (!game.Machine.BeginFrame()) return false;
  if (held) {
    game.Events.Clear();
  } else {
    RunDriver(game);
  }
  if (!game.FatalError.empty()) return false;
  if (game.Companion != nullptr) game.Companion->FollowFrame(game);
  game.Machine.Present(game.Picture);
  ++game.FrameCount;
  return true;
}

}  // namespace

bool RunFrame(Game& game, FrameTimes* times) {
  const bool held = GameHeld(game);
  if (!held) ClearForDriver(game);
  WaitForFrame(game);
  return RunReleasedFrame(game, times, held);
}

FrameTick RunFrameIfDue(Game& game, FrameTimes* times) {
  if (!FrameDue(game.State, game.Machine, 60)) return FrameTick::NotDue;
  const bool held = GameHeld(game);
  if (!held) ClearForDriver(game);
  return RunReleasedFrame(game, times, held) ? FrameTick::Ran : FrameTick::Closed;
}

}  // namespace pomute
