#include "shell/best_score.h"

#include "shell/game.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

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

int16_t ReadBestScore(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return 0;
  std::string text;
  char c = 0;
  // Enough of the file for any number; the rest is never looked at.
  while (text.size() < 4096 && in.get(c)) text.push_back(c);

  size_t i = 0;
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

std::string BestScoreText(int32_t score) { return std::to_string(score) + "\r\n"; }

bool ReplaceFileAtomically(const std::filesystem::path& path, const std::string& contents,
                           std::string& error) {
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the folder " + folder.string() + ": " + ec.message();
    return false;
  }
  const std::filesystem::path temp =
      folder / (path.filename().string() + "." + std::to_string(::getpid()) + ".tmp");
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = std::string("cannot create ") + temp.string() + ": " + std::strerror(errno);
    return false;
  }
  const char* data = contents.data();
  size_t left = contents.size();
  bool ok = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    data += n;
    left -= static_cast<size_t>(n);
  }
  if (ok && ::fsync(fd) != 0) ok = false;
  const int savedErrno = errno;
  if (::close(fd) != 0 && ok) ok = false;
  if (!ok) {
    error = std::string("cannot write ") + temp.string() + ": " +
            std::strerror(savedErrno ? savedErrno : errno);
    ::unlink(temp.c_str());
    return false;
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    error = std::string("cannot replace ") + path.string() + ": " + std::strerror(errno);
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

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

bool SaveBestScore(const Game& game) { return SaveBestScore(game.State, game.SaveDir); }

}  // namespace pomute
