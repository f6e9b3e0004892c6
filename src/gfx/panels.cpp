#include "gfx/panels.h"

#include "gfx/draw.h"
#include "gfx/screen.h"

namespace pomute {
namespace {

// Left edges of the value sheet's panel labels (all 32 high, at y 0).
constexpr int32_t ScoreSuffixX = 320;
constexpr int32_t BestLabelX = 384;
constexpr int32_t CountSuffixX = 448;
constexpr int32_t BestCountLabelX = 1088;
constexpr int32_t InningLabelX = 1536;
constexpr int32_t Team0LabelX = 1568;
constexpr int32_t Team1LabelX = 1632;
constexpr int32_t BetweenRunsLabelX = 1696;
constexpr int32_t HalfInningLabelX = 2048;
constexpr int32_t RunsLabelX = 2368;
constexpr int32_t StageLabelX = 2576;

// Numbers never go below zero on the panel: a negative value shows as 0.
int32_t Shown(int32_t value) { return value < 0 ? 0 : value; }

void Label(Game& game, int32_t dx, int32_t dy, int32_t w, int32_t sx) {
  const auto& value = game.Sheets.Picvaluebmp;
  DrawMasked(game.Picture.Picture1, dx, dy, w, 32, value[0], value[1], sx, 0, w, 32);
}

void Number(Game& game, int16_t x, int16_t y, int16_t size, int32_t value, int32_t digits) {
  DrawNumber(game.Picture.Picture1, game.Sheets, x, y, size, size, Shown(value), digits);
}

void ClearPanel(Game& game) {
  if (game.Picture.Shown) game.Picture.Picture1.Fill(PanelColour);
}

void RepaintPanel(Game& game) { ++game.Picture.PanelRedraws; }

// The diamond, shrunk from the background's lower part, and the runners
// standing on first, second and third.
void DrawDiamond(Game& game, const TeamScore& team) {
  Surface& panel = game.Picture.Picture1;
  StretchBlit(panel, 1, 240, 256, 256, game.Sheets.Picbackbmp, 0, 215, 512, 297, RasterOp::Copy);
  struct Spot {
    int base;
    int32_t x, y;
  };
  static constexpr Spot spots[] = {{1, 170, 352}, {2, 114, 288}, {3, 62, 352}};
  const auto& chars = game.Sheets.Piccharbmp;
  for (const Spot& s : spots)
    if (team.Bases[static_cast<size_t>(s.base)] == 1)
      DrawMasked(panel, s.x, s.y, 32, 32, chars[0], chars[1], 64, 0, 32, 32);
}

// Everything of the stage layout after the clear, up to the repaint.
void DrawStageRows(Game& game, int16_t best) {
  const GameState& s = game.State;
  Label(game, 0, 0, 64, BestLabelX);
  Number(game, 80, 0, 32, best, 3);
  Label(game, 176, 0, 64, ScoreSuffixX);
  Number(game, 80, 48, 32, s.Player.Score, 3);
  Label(game, 176, 48, 64, ScoreSuffixX);
  // The label overlaps the number's last six pixels and is drawn over them.
  Number(game, 170, 458, 32, static_cast<int32_t>(s.StageNo) + 1, 2);
  Label(game, 80, 460, 96, StageLabelX);
  Blit(game.Picture.Picture1, 0, 456, 32, 32, game.Sheets.Piccharbmp[0], 0, 0, RasterOp::Or);
  Number(game, 32, 464, 16, s.Player.Lives, 2);
}

void DrawStageLayout(Game& game, int16_t best) {
  ClearPanel(game);
  DrawStageRows(game, best);
  RepaintPanel(game);
}

// The baseball layout for the inning, runs and bases given.
void DrawBaseballLayout(Game& game, int16_t inning, const TeamScore& team0, const TeamScore& team1, int16_t half) {
  // Only the two halves have a label and a team at bat; any other value
  // draws the rest of the panel without them.
  const bool known = half == 0 || half == 1;
  ClearPanel(game);
  Number(game, 0, 140, 32, inning, 1);
  Label(game, 32, 140, 32, InningLabelX);
  Label(game, 80, 100, 64, Team0LabelX);
  Label(game, 176, 100, 64, Team1LabelX);
  Label(game, 160, 140, 32, BetweenRunsLabelX);
  Number(game, 80, 140, 32, team0.Runs, 2);
  Number(game, 176, 140, 32, team1.Runs, 2);
  if (known) {
    Label(game, 30, 60, 160, HalfInningLabelX + 160 * half);
    DrawDiamond(game, half == 0 ? team0 : team1);
  } else {
    DrawDiamond(game, TeamScore{});
  }
  RepaintPanel(game);
}

}  // namespace

void DrawHybridPanel(Game& game) {
  const GameState& s = game.State;
  ClearPanel(game);
  Label(game, 32, 140, 64, RunsLabelX);
  Number(game, 80, 140, 32, s.Teams[0].Runs, 2);
  DrawDiamond(game, s.Teams[0]);
  DrawStageRows(game, s.BestHybrid);
  RepaintPanel(game);
}

void DrawStagePanel(Game& game) {
  const GameState& s = game.State;
  switch (s.GameMode) {
    case ModeStages: DrawStageLayout(game, s.BestStages); break;
    case ModeHidden: DrawStageLayout(game, s.BestHidden); break;
    case ModeExtra: DrawStageLayout(game, s.BestExtra); break;
    case ModeHybrid: DrawHybridPanel(game); break;
    default: break;
  }
}

void DrawCountPanel(Game& game) {
  const GameState& s = game.State;
  ClearPanel(game);
  Label(game, 0, 0, 64, BestCountLabelX);
  Number(game, 64, 0, 32, s.BestCount, 3);
  Label(game, 160, 0, 64, CountSuffixX);
  Number(game, 64, 32, 32, s.Player.Score, 3);
  Label(game, 160, 32, 64, CountSuffixX);
  RepaintPanel(game);
}

void DrawBaseballPanel(Game& game, int16_t half) {
  const GameState& s = game.State;
  DrawBaseballLayout(game, s.Inning, s.Teams[0], s.Teams[1], half);
}

void DrawBaseballStartPanel(Game& game) { DrawBaseballLayout(game, 1, TeamScore{}, TeamScore{}, 0); }

}  // namespace pomute
