/*
 * Turns a speed in per cent into its frame period, texts and best score file; a speed added to
 * GameSpeeds also needs its own period case and a place in the choices text.
 */
#include "shell/game_speed.h"

#include "shell/best_score.h"

namespace pomute {

bool IsGameSpeed(int percent) {
  for (const int16_t speed : GameSpeeds) {
    if (speed == percent) return true;
  }
  return false;
}

std::string GameSpeedChoices() { return "100, 85, 70 or 55"; }

int32_t FramePeriodOfSpeed(int16_t speed) {
  switch (speed) {
    // 17 ms divided by the speed, rounded: 17 / 0.85 = 20, 17 / 0.70 = 24.3, 17 / 0.55 = 30.9.
    case 85: return 20;
    case 70: return 24;
    case 55: return 31;
    default: return 17;
  }
}

std::string SpeedMark(int16_t speed) { return std::to_string(speed) + " %"; }

namespace {
constexpr char kHead[] = "speed: ";
}  // namespace

std::string SpeedHeadLine(int16_t speed) { return kHead + std::to_string(speed); }

std::optional<int16_t> SpeedInHead(const std::vector<std::string>& comments) {
  const std::string head = kHead;
  for (const std::string& line : comments) {
    if (line.rfind(head, 0) != 0) continue;
    const std::string value = line.substr(head.size());
    for (const int16_t speed : GameSpeeds) {
      if (value == std::to_string(speed)) return speed;
    }
    // The first line with the head decides: "speed: 070" matches no speed's exact text and ends
    // the search, even if a valid line follows.
    return std::nullopt;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> BestScoreFileOf(int16_t mode, int16_t speed) {
  const auto slot = BestScoreFor(mode);
  if (!slot) return std::nullopt;
  const std::filesystem::path rules = slot->RelativePath;
  // An unlisted speed shares the rules' file, as it does their frame period.
  if (speed == RulesSpeed || !IsGameSpeed(speed)) return rules;
  return rules.parent_path() / ("アシスト" + std::to_string(speed) + "_" + rules.filename().string());
}

}  // namespace pomute
