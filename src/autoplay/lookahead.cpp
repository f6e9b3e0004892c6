#include "autoplay/lookahead.h"

#include <cstdint>

#include "shell/frame_loop.h"

namespace pomute::autoplay {

void Lookahead::Start(const GameState& from) {
  game_.State = from;
  GameState& s = game_.State;
  s.BestStages = s.BestCount = s.BestHidden = s.BestExtra = s.BestHybrid = INT16_MAX;
  frames_ = 0;
}

void Lookahead::Step(Keys keys) {
  pad_.Hold(keys);
  RunDriver(game_);
  ++frames_;
}

void DropPictures(Game& game) { game.Sheets = SpriteSheets{}; }

}  // namespace pomute::autoplay
