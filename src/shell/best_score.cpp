#include "shell/best_score.h"

#include <cctype>
#include <cstdio>

#include "shell/data_file.h"
#include "shell/game.h"

namespace pomute {

std::optional<BestScoreSlot> BestScoreFor(int16_t mode) {
  switch (mode) {
    case ModeStages: return BestScoreSlot{"user_data/打点王.txt", &GameState::BestStages};
    case ModeBlockCount: return BestScoreSlot{"user_data/ブロック数.txt", &GameState::BestCount};
    case ModeHidden: return BestScoreSlot{"user_data/ポムテ打点王.txt", &GameState::BestHidden};
    case ModeExtra: return BestScoreSlot{"user_data/エキストラ打点王.txt", &GameState::BestExtra};
    case ModeHybrid: return BestScoreSlot{"user_data/ハイブリッド打点王.txt", &GameState::BestHybrid};
    default: return std::nullopt;
  }
}

int16_t ParseBestScore(const std::string& text) {
  size_t i = SkipByteOrderMark(text);
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                             text[i] == '\n'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return 0;
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    if (value <= 100000) value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value > INT16_MAX) return INT16_MAX;
  if (value < INT16_MIN) return INT16_MIN;
  return static_cast<int16_t>(value);
}

int16_t ReadBestScore(const std::filesystem::path& path) {
  std::string text;
  std::string why;
  if (!ReadDataFile(path, DataFileRules{MaxBestScoreBytes}, text, why)) return 0;
  return ParseBestScore(text);
}

std::string BestScoreText(int32_t score) { return std::to_string(score) + "\r\n"; }

bool SaveBestScore(const GameState& s, const std::filesystem::path& saveDir) {
  const auto slot = BestScoreFor(s.GameMode);
  if (!slot) return true;
  if (!(s.Player.Score > s.*(slot->Best))) return true;
  const std::filesystem::path path = saveDir / slot->RelativePath;
  std::string error;
  if (!ReplaceFileAtomically(path, BestScoreText(s.Player.Score), error)) {
    std::fprintf(stderr, "pomute: the best score was not saved: %s\n", error.c_str());
    return false;
  }
  return true;
}

bool SaveBestScore(const Game& game) {
  return !game.KeepsRecords || SaveBestScore(game.State, game.SaveDir);
}

}  // namespace pomute
