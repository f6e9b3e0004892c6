/*
 * Deals a board of plain and play blocks from random draws, then plays baseball with the blocks
 * that are struck. The block kind links the two: dealing writes it into the grid, and a hit reads
 * it back and hands it to AdvanceRunners as an event number.
 */
#include "modes/baseball_board.h"

#include "engine/block_hit.h"
#include "engine/block_kinds.h"
#include "gfx/panels.h"
#include "modes/base_running.h"
#include "shell/arith.h"

namespace pomute {

namespace {

constexpr int16_t PlainKind = 1;
constexpr int16_t FirstPlayKind = 8;   // single
constexpr int16_t LastPlayKind = 14;   // advance, batter raised

}  // namespace

int16_t DealtKind(int r) {
  // Upper ends of the draws each play takes, single to advance-and-raise.
  static constexpr int ends[] = {7, 10, 11, 12, 16, 20, 24};
  // The ends rise, so the first one not below r decides: 11 passes over 7 and 10, stops at k = 2
  // and gives kind 10, the triple.
  for (int k = 0; k < 7; ++k)
    if (r <= ends[k]) return static_cast<int16_t>(FirstPlayKind + k);
  return PlainKind;
}

void DealHalfInningBoard(GameState& s) {
  for (int r = 0; r < BaseballRows; ++r) {
    for (int c = 0; c < StageGrid::Cols; ++c) {
      const int draw = FloorToInt(100 * s.Random.Next() + 1);
      s.Grid.Kind[StageGrid::Index(r, c)] = DealtKind(draw);
    }
  }
  for (TeamScore& team : s.Teams) team.Bases[1] = team.Bases[2] = team.Bases[3] = 0;
}

void HitBaseballBlock(Game& game, int16_t team) {
  GameState& s = game.State;
  const auto hit = ResolveBlockHit(s);
  if (!hit) return;
  const int i = StageGrid::Index(hit->Row, hit->Col);
  const int16_t kind = s.Grid.Kind[i];
  game.Events.Report(GameEvent::BlockStruck, kind);
  if (kind == PlainKind) {
    s.Grid.Breaking[i] = BreakFrames;
  } else if (kind >= FirstPlayKind && kind <= LastPlayKind) {
    s.Grid.Breaking[i] = BreakFrames;
    const size_t t = team == 1 ? 1 : 0;
    const int16_t runsBefore = s.Teams[t].Runs;
    // Kinds 8..14 become events 1..7; a home run block, kind 11, plays event 4.
    AdvanceRunners(s, team, static_cast<int16_t>(kind - 7));
    if (s.Teams[t].Runs > runsBefore)
      game.Events.Report(GameEvent::RunScored, s.Teams[t].Runs - runsBefore, team);
    DrawBaseballPanel(game, team);
  }
}

}  // namespace pomute
