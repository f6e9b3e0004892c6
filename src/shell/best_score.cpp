#include "shell/best_score.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/data_file.h"
#include "shell/game_speed.h"
#include "shell/game.h"
#include "shell/save_lock.h"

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

std::optional<int64_t> ParseWholeBestScore(const std::string& text) {
  size_t i = SkipByteOrderMark(text);
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r' ||
                             text[i] == '\n'))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    negative = text[i] == '-';
    ++i;
  }
  // A sign needs a digit right after it: "-12" gives -12, while "- 12" and "abc" give nothing.
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  constexpr int64_t kTop = 1000000000000000;  // far past any score a game can make
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    // The test comes before the multiplication, so value can reach at most 10 * 10^15 + 9, well
    // inside int64_t; further digits are passed over. "327" grows as 3, 32, 327.
    if (value <= kTop) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

int16_t ParseBestScore(const std::string& text) {
  const auto value = ParseWholeBestScore(text);
  if (!value) return 0;
  // Clamped before the cast, so "40000" gives 32767 and not a wrapped negative number.
  return static_cast<int16_t>(std::clamp<int64_t>(*value, INT16_MIN, INT16_MAX));
}

BestScoreRead ReadBestScoreFile(const std::filesystem::path& path) {
  BestScoreRead read;
  std::string text;
  if (ReadDataFile(path, DataFileRules{MaxBestScoreBytes}, text, read.Why)) {
    if (const auto value = ParseWholeBestScore(text)) {
      read.What = BestScoreRead::Found::Number;
      read.Value = *value;
      read.Why.clear();
    } else {
      read.What = BestScoreRead::Found::Malformed;
      read.Why = text.empty() ? "is empty" : "holds no number";
    }
    return read;
  }
  // ReadDataFile only says that it failed, so the path is looked at again to sort the failure. A
  // missing file keeps the default Nothing, a plain file over the limit is Malformed and may be
  // moved aside, and the rest, such as a folder or a dangling link, is Unreadable and blocks a
  // save.
  const PathKind kind = KindOfPath(path);
  std::error_code ec;
  if (kind == PathKind::Missing) {
    read.Why.clear();
  } else if (kind == PathKind::File && std::filesystem::file_size(path, ec) > MaxBestScoreBytes && !ec) {
    read.What = BestScoreRead::Found::Malformed;
  } else {
    read.What = BestScoreRead::Found::Unreadable;
  }
  return read;
}

int16_t BestForRules(const BestScoreRead& read) {
  if (read.What != BestScoreRead::Found::Number) return 0;
  return static_cast<int16_t>(std::clamp<int64_t>(read.Value, INT16_MIN, INT16_MAX));
}

int16_t ReadBestScore(const std::filesystem::path& path) { return BestForRules(ReadBestScoreFile(path)); }

std::string BestScoreText(int32_t score) { return std::to_string(score) + "\r\n"; }

namespace {

// Moves a malformed best file aside as NAME.bad, so that what it held is
// not lost to the new score. False (with one line said) when it could not.
bool KeepMalformed(const std::filesystem::path& path, const std::string& why) {
  const std::filesystem::path bad = path.string() + ".bad";
  if (::rename(path.c_str(), bad.c_str()) != 0) {
    if (errno == ENOENT) return true;  // gone since: nothing to keep
    std::fprintf(stderr, "pomute: the best score was not saved: %s: %s, and cannot be kept as %s: %s\n",
                 path.c_str(), why.c_str(), bad.filename().c_str(), std::strerror(errno));
    return false;
  }
  std::fprintf(stderr, "pomute: %s: %s; kept as %s, the new best score written in its place\n", path.c_str(),
               why.c_str(), bad.filename().c_str());
  return true;
}

}  // namespace

namespace {

bool SaveBestScoreAt(const GameState& s, const BestScoreRead& read, const std::filesystem::path& path) {
  const int64_t score = s.Player.Score;
  const int64_t chosen = read.What == BestScoreRead::Found::Number ? read.Value : 0;
  auto refuse = [&](const BestScoreRead& unreadable) {
    std::fprintf(stderr, "pomute: the best score was not saved: %s: %s (a file that cannot be read is never replaced)\n",
                 path.c_str(), unreadable.Why.c_str());
    return false;
  };
  if (!(score > chosen)) return true;
  // One that could not be read when the mode was chosen is never replaced.
  if (read.What == BestScoreRead::Found::Unreadable) return refuse(read);
  // The file as it stands now decides too, under the lock, so that a
  // higher best another game saved meanwhile stays: the file keeps the
  // larger of the two. One that cannot be read now is never replaced
  // either, and one malformed now is kept aside. Anything but a plain file
  // there (a link, say) is read through but left to the writer, which
  // refuses it.
  const SaveLock lock(path.parent_path());
  const BestScoreRead now = ReadBestScoreFile(path);
  if (now.What == BestScoreRead::Found::Unreadable) return refuse(now);
  if (now.What == BestScoreRead::Found::Number && !(score > now.Value)) return true;
  struct stat st {};
  const bool plain = ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (plain && now.What == BestScoreRead::Found::Malformed && !KeepMalformed(path, now.Why)) return false;
  std::string error;
  if (!ReplaceFileAtomically(path, BestScoreText(s.Player.Score), error)) {
    std::fprintf(stderr, "pomute: the best score was not saved: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool SaveBestScore(const GameState& s, const BestScoreRead& read, const std::filesystem::path& saveDir) {
  const auto slot = BestScoreFor(s.GameMode);
  if (!slot) return true;
  return SaveBestScoreAt(s, read, saveDir / slot->RelativePath);
}

bool SaveBestScore(const GameState& s, const std::filesystem::path& saveDir) {
  BestScoreRead read;
  if (const auto slot = BestScoreFor(s.GameMode)) {
    read.What = BestScoreRead::Found::Number;
    read.Value = s.*(slot->Best);
    read.Mode = s.GameMode;
  }
  return SaveBestScore(s, read, saveDir);
}

bool SaveBestScore(const Game& game) {
  if (!game.WritesRecords) return true;
  if (game.Speed != RulesSpeed) {
    // A game played with the assist never touches the rules' best: its own
    // file for the mode and speed keeps it.
    const auto file = BestScoreFileOf(game.State.GameMode, game.Speed);
    if (!file) return true;
    BestScoreRead read = game.ChosenBest;
    if (read.Mode != game.State.GameMode) read = BestScoreRead{};
    return SaveBestScoreAt(game.State, read, game.SaveDir / *file);
  }
  if (game.ChosenBest.Mode == game.State.GameMode) return SaveBestScore(game.State, game.ChosenBest, game.SaveDir);
  return SaveBestScore(game.State, game.SaveDir);
}

}  // namespace pomute
