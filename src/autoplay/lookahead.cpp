/*
 * Moves a running game's state into a private copy and steps that copy one frame at a time. The
 * state's bytes are copied in two pieces, around the stored boards, so the first Start must be
 * from a whole state, which brings the boards in. Later starts leave them untouched. Each Start
 * ends in Restart, and Step hands the keys to the pad before the driver runs.
 */
#include "autoplay/lookahead.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "shell/frame_loop.h"

namespace pomute::autoplay {

void CopyPlayState(GameState& to, const GameState& from) {
  static_assert(std::is_trivially_copyable_v<GameState> && std::is_standard_layout_v<GameState>);
  constexpr size_t first = offsetof(GameState, Stages);
  constexpr size_t last = offsetof(GameState, ExtraStages) + sizeof(GameState::ExtraStages);
  // One gap is skipped, so the three board arrays must lie back to back in this order; a member
  // placed between them would silently stay uncopied.
  static_assert(offsetof(GameState, HybridStages) == first + sizeof(GameState::Stages) &&
                offsetof(GameState, ExtraStages) ==
                    offsetof(GameState, HybridStages) + sizeof(GameState::HybridStages));
  auto* out = reinterpret_cast<unsigned char*>(&to);
  const auto* in = reinterpret_cast<const unsigned char*>(&from);
  std::memcpy(out, in, first);
  std::memcpy(out + last, in + last, sizeof(GameState) - last);
}

void PlayState::Take(const GameState& from) {
  static_assert(std::is_trivially_copyable_v<GameState> && std::is_standard_layout_v<GameState>);
  const auto* in = reinterpret_cast<const unsigned char*>(&from);
  std::memcpy(bytes_.data(), in, BoardsFrom);
  // The tail is packed right behind the head, so Into must split at the same offsets.
  std::memcpy(bytes_.data() + BoardsFrom, in + BoardsTo, sizeof(GameState) - BoardsTo);
}

void PlayState::Into(GameState& to) const {
  auto* out = reinterpret_cast<unsigned char*>(&to);
  std::memcpy(out, bytes_.data(), BoardsFrom);
  std::memcpy(out + BoardsTo, bytes_.data() + BoardsFrom, sizeof(GameState) - BoardsTo);
}

void Lookahead::Start(const GameState& from) {
  if (primed_) {
    CopyPlayState(game_.State, from);
  } else {
    game_.State = from;
    primed_ = true;
  }
  Restart();
}

void Lookahead::Start(const PlayState& from) {
  from.Into(game_.State);
  Restart();
}

void Lookahead::Restart() {
  GameState& s = game_.State;
  // This has to follow the copy, which brings in the real bests.
  s.BestStages = s.BestCount = s.BestHidden = s.BestExtra = s.BestHybrid = INT16_MAX;
  frames_ = 0;
}

void Lookahead::Step(Keys keys) {
  pad_.Hold(keys);
  RunDriver(game_);
  ++frames_;
}

void DropPictures(Game& game) {
  game.Sheets = SpriteSheets{};
  game.Picture.Shown = false;
}

}  // namespace pomute::autoplay
