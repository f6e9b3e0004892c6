// Offering the player's game to the online score board on its result,
// between two frames: Z sends it (kept in the queue at once, sent in the
// background), Esc lets it go. While it is sent the result says so, then
// shows its places on the board, the board's reason for refusing it, or
// that it is kept for later when the board cannot be reached.
//
// The board replays a run's recording from the title to the game it is
// asked for, so every game of the run that ends with a score is offered,
// with the whole tape and its number in the run; but not one played on the
// player's own board set, nor any after one (the board has only the
// shipped boards, and cannot replay the run past a game on others): the
// result says so instead.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "gfx/overlay_layer.h"
#include "gfx/screen.h"
#include "online/game_sender.h"
#include "overlay/bitmap_font.h"
#include "overlay/language.h"
#include "run/input_tape.h"
#include "run/interlude.h"
#include "run/run.h"

namespace pomute {

// The board's name of a mode ("stages", ..., "scroller"); empty for none.
const char* BoardModeName(int16_t mode);

// The games of a run as the board may take them, told after the frame
// each one ends in.
struct EndedGame {
  // Not offered: it, or a game before it, was played on the player's own boards.
  bool OwnBoards = false;
  Submission Game;  // otherwise: the game to offer, its name still to come
};
class RunGames {
 public:
  // After every frame of the player's game: the game that ended in it, when
  // it is one to offer (a mode the board keeps, a score, the whole run on
  // the tape) or to say it cannot be.
  std::optional<EndedGame> AfterFrame(const Game& game, const InputTape* tape);

 private:
  int64_t ended_ = 0;        // the run's games ended so far
  bool ownBoards_ = false;   // one of them was played on the player's own boards
  int restarts_ = 0;         // the tape's restarts seen: its run is the one since the last
};

class OnlineOffer final : public FrameFollower, public Interlude {
 public:
  // `name`: the name the game is sent under, asked when it is sent.
  OnlineOffer(const Game& player, const InputTape* tape, GameSender& client, std::function<std::string()> name,
              Language language, const BitmapFont& font);

  // The date of the day's game under way (empty: none), asked as a game
  // ends: its submission carries it, for the day's board.
  void DailyDateBy(std::function<std::string()> date) { dailyDate_ = std::move(date); }

  void AfterFrame(const Game& game) override;
  bool Standing() const override { return state_ != State::None; }
  bool Busy() const override { return state_ == State::Sending; }
  const Screen& Step(const HostEvents& events, RunHost& host, const Screen& last, bool& fresh) override;

 private:
  enum class State { None, Offered, Sending, Answered, OwnBoards };
  void Draw(const Screen& last);

  const Game& player_;
  const InputTape* tape_;
  GameSender& client_;
  std::function<std::string()> name_;
  Language language_;
  const BitmapFont& font_;
  RunGames games_;
  std::function<std::string()> dailyDate_;
  bool drawn_ = false;  // the plate shows what state_ says
  State state_ = State::None;
  Submission game_;
  std::string ticket_;
  std::optional<SendAnswer> answer_;
  std::string line_;
  OverlayLayer layer_;
  Screen still_;
};

}  // namespace pomute
