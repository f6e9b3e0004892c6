/*
 * Turns stage texts into boards, digests boards, and reads and writes the small texts that name a
 * set. A digest taken from a set's boards equals one taken from the game state after PlaceBoards,
 * because both feed the three series in the same order. The same digest goes into a recording's
 * line, and parsing that line gives back the name and digest to look for. The functions share no
 * changing state.
 */
#include "boardsets/set_boards.h"

#include <algorithm>

#include "engine/stage_file.h"
#include "shell/data_file.h"
#include "shell/data_fingerprint.h"
#include "shell/utf8.h"

namespace pomute {

namespace {

constexpr size_t kMaxNameBytes = 64;

std::string Trim(const std::string& text) {
  // The "\r" matters for CRLF text: lines are split at "\n", which leaves it at the end.
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool IsDigest(const std::string& text) {
  return text.size() == 16 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// Each kind goes in as its 16 bits, low byte first, so every build digests alike.
template <typename Series>
uint64_t FeedSeries(uint64_t hash, const Series& boards) {
  for (const StageGrid& board : boards) {
    for (int16_t kind : board.Kind) {
      // Kind 2 goes in as bytes 02 00, and -1 as ff ff. The running hash is passed on from board
      // to board, so the order of boards counts.
      const auto bits = static_cast<uint16_t>(kind);
      const char bytes[2] = {static_cast<char>(bits & 0xff), static_cast<char>(bits >> 8)};
      hash = Fnv1a(std::string_view(bytes, 2), hash);
    }
  }
  return hash;
}

}  // namespace

std::string DigestOfBoards(const SetBoards& boards) {
  uint64_t hash = Fnv1aStart;
  for (const auto& series : boards.Series) hash = FeedSeries(hash, series);
  return HexDigest(hash);
}

std::string DigestOfBoards(const GameState& s) {
  uint64_t hash = Fnv1aStart;
  hash = FeedSeries(hash, s.Stages);
  hash = FeedSeries(hash, s.ExtraStages);
  hash = FeedSeries(hash, s.HybridStages);
  return HexDigest(hash);
}

// Each series must hold at least the game's full count, as ReadBoards leaves it; copying from a
// default SetBoards would read past its empty vectors.
void PlaceBoards(const SetBoards& boards, GameState& s) {
  std::copy_n(boards.Series[0].begin(), GameState::StageCount, s.Stages.begin());
  std::copy_n(boards.Series[1].begin(), GameState::ExtraStageCount, s.ExtraStages.begin());
  std::copy_n(boards.Series[2].begin(), GameState::HybridStageCount, s.HybridStages.begin());
}

bool ReadBoards(const std::array<std::string, SetSeries>& texts, const std::array<std::string, SetSeries>& names,
                SetBoards& boards, std::string& error) {
  // Filled aside and moved over at the end, so a failure in any series leaves the caller's boards
  // as they were.
  SetBoards read;
  for (int i = 0; i < SetSeries; ++i) {
    auto& series = read.Series[static_cast<size_t>(i)];
    series.resize(static_cast<size_t>(SeriesBoards[i]));
    const std::string& text = texts[static_cast<size_t>(i)];
    if (!LoadStageText(text.substr(SkipByteOrderMark(text)), names[static_cast<size_t>(i)], series.data(),
                       SeriesBoards[i], error)) {
      return false;
    }
  }
  boards = std::move(read);
  return true;
}

bool ValidSetName(const std::string& name, std::string& why) {
  if (name.empty()) {
    why = "a set needs a name";
    return false;
  }
  // Counts bytes, not characters: a name in three-byte kana can have 21 of them (63 bytes).
  if (name.size() > kMaxNameBytes) {
    why = "a set's name takes at most " + std::to_string(kMaxNameBytes) + " bytes";
    return false;
  }
  // Refusing a leading dot also keeps names apart from the hidden folders CreateBoardSet works in.
  if (name.front() == '.' || name.front() == ' ' || name.back() == ' ') {
    why = "a set's name may not start with a dot nor start or end with a space";
    return false;
  }
  for (char c : name) {
    // Unsigned, because where char is signed the UTF-8 bytes from 0x80 up would be negative and
    // pass for control characters.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '/' || c == '\\') {
      why = "a set's name may not hold " + std::string(c == '/' || c == '\\' ? "a slash" : "a control character");
      return false;
    }
  }
  if (DecodeUtf8(name).find(U'\uFFFD') != std::u32string::npos) {
    why = "a set's name must be UTF-8 text";
    return false;
  }
  return true;
}

std::string SetInfoText(const std::string& title, const std::string& author) {
  return "# A board set of pomute's: its name and its maker\r\nname = " + title + "\r\nauthor = " + author + "\r\n";
}

bool ParseSetInfo(const std::string& text, std::string& title, std::string& author, std::string& why) {
  title.clear();
  author.clear();
  size_t at = SkipByteOrderMark(text);
  int lineNo = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a newline ends at the text's end; `at` then lies past it and the loop
    // stops.
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(at, end - at));
    at = end + 1;
    ++lineNo;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    // Only the first "=" splits, so "name = a=b" gives the value "a=b". When a key comes twice,
    // the later line wins.
    const size_t eq = line.find('=');
    if (eq == std::string::npos) {
      why = "line " + std::to_string(lineNo) + ": not a 'key = value' line";
      return false;
    }
    const std::string key = Trim(line.substr(0, eq));
    const std::string value = Trim(line.substr(eq + 1));
    if (DecodeUtf8(value).find(U'\uFFFD') != std::u32string::npos) {
      why = "line " + std::to_string(lineNo) + ": not UTF-8 text";
      return false;
    }
    if (key == "name") title = value;
    if (key == "author") author = value;
  }
  return true;
}

namespace {
constexpr char kHeadPrefix[] = "board set: ";
constexpr char kShippedWord[] = "shipped";
}  // namespace

// The digest comes first because it holds no space, while a name may.
std::string BoardSetHeadLine(const std::string& name, const std::string& digest) {
  return std::string(kHeadPrefix) + digest + " " + name;
}

std::string BoardSetNote(const std::string& name, const std::string& digest) {
  return name.empty() ? std::string(kHeadPrefix) + kShippedWord : BoardSetHeadLine(name, digest);
}

std::optional<RecordedSet> ParseBoardSetLine(const std::string& line) {
  const std::string prefix = kHeadPrefix;
  if (line.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  const std::string rest = Trim(line.substr(prefix.size()));
  // An empty RecordedSet means the shipped set, while nullopt means the line names no set. A
  // player's set called "shipped" is not mistaken for it, since a digest stands before its name.
  if (rest == kShippedWord) return RecordedSet{};
  const size_t space = rest.find(' ');
  if (space == std::string::npos) return std::nullopt;
  // For "0123456789abcdef My boards" the first space is at 16: the digest is the 16 characters
  // before it and the name is "My boards", inner space kept.
  RecordedSet set{Trim(rest.substr(space + 1)), rest.substr(0, space)};
  if (!IsDigest(set.Digest) || set.Name.empty()) return std::nullopt;
  return set;
}

std::optional<RecordedSet> BoardSetInHead(const std::vector<std::string>& comments) {
  // The first line that parses wins; a malformed board set line is passed over like any other
  // comment.
  for (const std::string& line : comments) {
    if (auto set = ParseBoardSetLine(line)) return set;
  }
  return std::nullopt;
}

}  // namespace pomute
