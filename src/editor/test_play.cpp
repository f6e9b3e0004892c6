#include "editor/test_play.h"

#include <algorithm>

#include "shell/best_score.h"

namespace pomute::editor {

int PlaySlot(const BoardSet& set, int board) { return std::min(board, set.Played - 1); }

void SetUpTestPlay(Game& game, const BoardSets& sets, int set, int board, uint32_t seed) {
  GameState& s = game.State;
  s = GameState{};
  s.Random.Seed(seed);
  std::copy(sets[0].Boards.begin(), sets[0].Boards.end(), s.Stages.begin());
  std::copy(sets[1].Boards.begin(), sets[1].Boards.end(), s.ExtraStages.begin());
  std::copy(sets[2].Boards.begin(), sets[2].Boards.end(), s.HybridStages.begin());
  const BoardSet& played = sets[set];
  const int slot = PlaySlot(played, board);
  StageGrid* stored = played.Mode == ModeExtra    ? s.ExtraStages.data()
                      : played.Mode == ModeHybrid ? s.HybridStages.data()
                                                  : s.Stages.data();
  stored[slot] = played.Boards[static_cast<size_t>(board)];
  // As the title leaves a game of the mode at its first round.
  s.GameMode = played.Mode;
  s.StageNo = static_cast<int16_t>(slot);
  s.TitleReady = 1;
  s.Player.Lives = 2;
  s.Player.Score = 0;
  // The best the panel shows, as the title would read it from the game's
  // save folder.
  if (const auto best = BestScoreFor(played.Mode)) {
    s.*(best->Best) = ReadBestScore(game.SaveDir / best->RelativePath);
  }
  game.Picture = Screen{};
  game.Picture.Words = game.Words;
  game.FrameCount = 0;
}

bool TestPlayOver(const GameState& s, int16_t mode, int slot) {
  return s.GameMode != mode || s.StageNo != slot;
}

}  // namespace pomute::editor
