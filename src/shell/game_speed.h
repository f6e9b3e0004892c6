// The game speed assist: a gentler pace for a beginner. Below 100 % the
// frames start further apart (each frame is the very same frame, only
// later), and the game keeps its best scores apart from the rules' own:
// one file per mode and speed beside them in user_data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pomute {

// The rules' own pace, and the speeds of the assist, in per cent.
constexpr int16_t RulesSpeed = 100;
constexpr int16_t GameSpeeds[] = {100, 85, 70, 55};

bool IsGameSpeed(int percent);

// "100, 85, 70 or 55", for the messages that name the choice.
std::string GameSpeedChoices();

// The least time from the start of one frame to the start of the next, in
// the clock's milliseconds: 17 (the rules' pace), 20, 24 or 31.
int32_t FramePeriodOfSpeed(int16_t speed);

// "70 %", as the overlay shows a speed below the rules'.
std::string SpeedMark(int16_t speed);

// A recording's head line for a game played below the rules' pace
// ("speed: 70"); a recording without one was played at 100 %.
std::string SpeedHeadLine(int16_t speed);
// The speed such a line among a script's leading comments names; nothing
// when none does (or it names no speed of the assist).
std::optional<int16_t> SpeedInHead(const std::vector<std::string>& comments);

// Where a game of `mode` played at `speed` keeps its best, under the folder
// holding user_data: the rules' file at 100 %, else a file of its own
// beside it ("user_data/アシスト70_打点王.txt"). Nothing for a mode that
// keeps no best.
std::optional<std::filesystem::path> BestScoreFileOf(int16_t mode, int16_t speed);

}  // namespace pomute
