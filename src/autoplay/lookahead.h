// A private copy of the game to try moves on: the bot copies the whole
// state in, runs frames forward with keys of its choosing and reads what
// happened. The game is deterministic for a given state, so the copy shows
// exactly what the real game will do with the same keys.
#pragma once

#include <array>
#include <cstddef>
#include <filesystem>

#include "autoplay/pad_keys.h"
#include "autoplay/virtual_pad.h"
#include "shell/game.h"

namespace pomute::autoplay {

// A game's state without its stored boards (Stages, HybridStages,
// ExtraStages), which start-up reads once and nothing changes afterwards:
// a ninth of the whole, for the bots that keep many states at once.
class PlayState {
 public:
  void Take(const GameState& from);
  // Writes the state into `to`, whose stored boards stay as they are.
  void Into(GameState& to) const;

 private:
  static constexpr size_t BoardsFrom = offsetof(GameState, Stages);
  static constexpr size_t BoardsTo = offsetof(GameState, ExtraStages) + sizeof(GameState::ExtraStages);
  std::array<unsigned char, sizeof(GameState) - (BoardsTo - BoardsFrom)> bytes_;
};

class Lookahead {
 public:
  Lookahead(const std::filesystem::path& programDir, const std::filesystem::path& saveDir)
      : game_(pad_, programDir) {
    game_.SaveDir = saveDir;
    game_.Picture.Shown = false;
  }
  Lookahead(const Lookahead&) = delete;
  Lookahead& operator=(const Lookahead&) = delete;

  // Starts from a copy of `from`. The copy never beats a best score, so
  // that a game played to its end here writes no file. The stored boards
  // are copied on the first start only: all starts must come from one game.
  void Start(const GameState& from);
  // The same from a state without boards, after a Start from a whole
  // state of the same game.
  void Start(const PlayState& from);

  // One frame of the current mode's driver with `keys` held.
  void Step(Keys keys);

  const GameState& State() const { return game_.State; }
  // Frames stepped since the last Start.
  int Frames() const { return frames_; }

 private:
  // What every start does once the state is in.
  void Restart();

  VirtualPad pad_;
  Game game_;
  int frames_ = 0;
  bool primed_ = false;
};

// Copies `from` into `to`, all but the stored boards (Stages, HybridStages,
// ExtraStages), which start-up reads once and nothing changes afterwards:
// a ninth of the state, and far quicker to copy than the whole.
void CopyPlayState(GameState& to, const GameState& from);

// The real game's picture work costs the bot time and tells it nothing:
// after start-up it drops the sheets and marks the picture as seen by
// nobody, so the drivers draw nothing.
void DropPictures(Game& game);

}  // namespace pomute::autoplay
