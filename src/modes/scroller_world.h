// The side-scroller's world: the view's scroll position, the enemy file and
// the placement of enemies and their shots relative to the view.
//
// World x runs from 0 at the world's left end; the view shows world x from
// ScrollX to ScrollX + 768. World y is screen y. Actors are 32 x 32, shots
// 16 x 16; an actor or shot whose box touches the view (bounds included)
// is on screen.
#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "shell/game_state.h"

namespace pomute {

constexpr int16_t ScrollLimit = 15000;     // the view's left edge goes from 0 to here
constexpr int ViewWidth = 768;
constexpr int ActorSize = 32;
constexpr int ShotSize = 16;
constexpr int EnemyRecords = 89;           // records in the enemy file; the rest stay gone
constexpr const char* EnemyFilePath = "データ/敵データ.txt";

// An enemy's y must lie within this range: every screen and shot position
// made from it then fits its 16-bit field.
constexpr double EnemyYLimit = 32000;

// One record of the enemy file.
struct EnemyRecord {
  int16_t Kind = 0;
  double X = 0;
  double Y = 0;
};

// Reads the 89 records of an enemy file. On failure returns false, leaves
// `records` unchanged and sets error to one line naming the file and what
// is wrong with it. Numbers after the 267th are never read.
bool ReadEnemyFile(const std::filesystem::path& path,
                   std::array<EnemyRecord, EnemyRecords>& records, std::string& error);

// Starts the stage from the enemy file under programDir: the view at the
// world's left end, the hero standing at world x 240, the 89 actors from the
// file with no shot in flight. Nothing changes on failure (error is set).
bool LoadActors(GameState& s, const std::filesystem::path& programDir, std::string& error);

// Boxes and screen positions of all 100 actors; ScreenX and ScreenY are 0
// for an actor off screen.
void PlaceActors(GameState& s);

// Boxes and screen positions of all 100 shots; a shot that has left the
// view is retired for good.
void PlaceShots(GameState& s);

}  // namespace pomute
