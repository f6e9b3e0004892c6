// Offering the player's game to the online score board on its result,
// between two frames: Z sends it (kept in the queue at once, sent in the
// background), Esc lets it go. While it is sent the result says so, then
// shows its places on the board, the board's reason for refusing it, or
// that it is kept for later when the board cannot be reached.
//
// The board replays a recording from the title to the first game that
// ends in it, so only the run's first game is offered.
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
  enum class State { None, Offered, Sending, Answered };
  void Draw(const Screen& last);

  const Game& player_;
  const InputTape* tape_;
  GameSender& client_;
  std::function<std::string()> name_;
  Language language_;
  const BitmapFont& font_;
  bool ended_ = false;  // the run's first game has ended
  int tapeRestarts_ = 0;  // the tape started afresh (the day's game): its first game is the next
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
