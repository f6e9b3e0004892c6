#include "shell/stages_reached.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "shell/atomic_file.h"
#include "shell/data_file.h"
#include "shell/game.h"
#include "shell/game_state.h"
#include "shell/save_lock.h"

namespace pomute {

namespace {

struct ModeName {
  int16_t Mode;
  const char* Name;
  int16_t LastStage;  // stage number of the mode's last stage
};
constexpr ModeName kModes[] = {
    {ModeStages, "stages", 21},
    {ModeHidden, "uniform", 21},
    {ModeExtra, "extra", 9},
    {ModeHybrid, "hybrid", 11},
};

int IndexOf(int16_t mode) {
  for (size_t i = 0; i < std::size(kModes); ++i) {
    if (kModes[i].Mode == mode) return static_cast<int>(i);
  }
  // A mode outside the table gives -1, which callers must test before using the result as an
  // index.
  return -1;
}

// Reads "NAME N" pairs from `words`, which must hold nothing else.
std::optional<StagesReached> ParsePairs(std::istream& words) {
  StagesReached reached;
  std::array<bool, 4> seen{};
  std::string name;
  while (words >> name) {
    std::string number;
    // Three digits at most keep std::stoi from overflowing, and the digit check keeps it from
    // throwing. "+5" fails here, while "005" passes and reads as 5.
    if (!(words >> number) || number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    int found = -1;
    for (size_t i = 0; i < std::size(kModes); ++i) {
      if (name == kModes[i].Name) found = static_cast<int>(i);
    }
    // A name given twice is refused even when both stages agree.
    if (found < 0 || seen[static_cast<size_t>(found)]) return std::nullopt;
    const int stage = std::stoi(number);
    // For "extra", 9 is accepted and 10 is not. Stage 1 is refused because a continue starts at
    // stage 2 or later.
    if (stage < 2 || stage > kModes[found].LastStage) return std::nullopt;
    seen[static_cast<size_t>(found)] = true;
    reached.Stage[static_cast<size_t>(found)] = static_cast<int16_t>(stage);
  }
  return reached;
}

// One line of the file, its line end taken off: the mode (an index into
// kModes) and its stage, or nothing for a line that is not one "NAME N".
struct FileLine {
  int Mode;
  int16_t Stage;
};
std::optional<FileLine> ParseLine(const std::string& line) {
  std::istringstream in(line);
  const auto pairs = ParsePairs(in);
  if (!pairs) return std::nullopt;
  std::optional<FileLine> only;
  for (size_t i = 0; i < std::size(kModes); ++i) {
    if (pairs->Stage[i] == 0) continue;
    if (only) return std::nullopt;  // two pairs on one line
    only = FileLine{static_cast<int>(i), pairs->Stage[i]};
  }
  return only;
}

// The words that start a line of the highest stage reached.
constexpr char kHighest[] = "highest ";

// A line of either kind: a continue line, or (`highest`) a line of the
// highest stage reached, "highest NAME N".
std::optional<FileLine> ParseLineOf(const std::string& line, bool highest) {
  if (!highest) return ParseLine(line);
  const std::string head = kHighest;
  if (line.rfind(head, 0) != 0) return std::nullopt;
  return ParseLine(line.substr(head.size()));
}

// The file's lines, each with its own line end (the last may have none).
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (size_t start = SkipByteOrderMark(text); start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

std::string WithoutLineEnd(std::string line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

std::string LineOf(int mode, int16_t stage, bool highest = false) {
  return std::string(highest ? kHighest : "") + kModes[mode].Name + " " + std::to_string(stage) + "\r\n";
}

// The file's bytes with the mode's line of the kind replaced by one for
// `stage` (in the place of its first line, else at the end), or taken out
// for stage 0. Every other line stays as it was.
std::string MergeLine(const std::string& text, int16_t mode, int16_t stage, bool highest) {
  const int m = IndexOf(mode);
  if (m < 0) return text;
  std::string merged = text.substr(0, SkipByteOrderMark(text));
  bool placed = stage == 0;
  for (const std::string& line : Lines(text)) {
    const auto read = ParseLineOf(WithoutLineEnd(line), highest);
    if (!read || read->Mode != m) {
      merged += line;
      continue;
    }
    if (!placed) merged += LineOf(m, stage, highest);
    placed = true;
  }
  if (!placed) {
    if (!merged.empty() && merged.back() != '\n') merged += "\r\n";
    merged += LineOf(m, stage, highest);
  }
  return merged;
}

}  // namespace

int16_t ContinueStage(const StagesReached& reached, int16_t mode) {
  const int i = IndexOf(mode);
  return i < 0 ? int16_t{0} : reached.Stage[static_cast<size_t>(i)];
}

void SetStageOf(StagesReached& reached, int16_t mode, int16_t stage) {
  const int i = IndexOf(mode);
  if (i >= 0) reached.Stage[static_cast<size_t>(i)] = stage;
}

StagesReached ParseStagesReached(const std::string& text) {
  StagesReached reached;
  std::array<bool, 4> seen{};
  for (const std::string& line : Lines(text)) {
    const auto read = ParseLine(WithoutLineEnd(line));
    if (!read || seen[static_cast<size_t>(read->Mode)]) continue;
    seen[static_cast<size_t>(read->Mode)] = true;
    reached.Stage[static_cast<size_t>(read->Mode)] = read->Stage;
  }
  return reached;
}

std::string MergeStageReached(const std::string& text, int16_t mode, int16_t stage) {
  return MergeLine(text, mode, stage, false);
}

std::string MergeHighestStage(const std::string& text, int16_t mode, int16_t stage) {
  return MergeLine(text, mode, stage, true);
}

int16_t LastStageOf(int16_t mode) {
  const int i = IndexOf(mode);
  return i < 0 ? int16_t{0} : kModes[i].LastStage;
}

StagesReached ParseHighestStages(const std::string& text) {
  // The first line of each kind counts, as for the continue lines.
  StagesReached highest = ParseStagesReached(text);
  std::array<bool, 4> seen{};
  for (const std::string& line : Lines(text)) {
    const auto read = ParseLineOf(WithoutLineEnd(line), true);
    if (!read || seen[static_cast<size_t>(read->Mode)]) continue;
    seen[static_cast<size_t>(read->Mode)] = true;
    int16_t& stage = highest.Stage[static_cast<size_t>(read->Mode)];
    stage = std::max(stage, read->Stage);
  }
  return highest;
}

StagesReached ReadHighestStages(const std::filesystem::path& saveDir) {
  std::string text;
  std::string why;
  if (!ReadDataFile(saveDir / StagesReachedFile, DataFileRules{MaxStagesReachedBytes}, text, why)) return StagesReached{};
  return ParseHighestStages(text);
}

std::string StagesReachedText(const StagesReached& reached) {
  std::string text;
  for (size_t i = 0; i < std::size(kModes); ++i) {
    if (reached.Stage[i] != 0) text += LineOf(static_cast<int>(i), reached.Stage[i]);
  }
  return text;
}

StagesReached ReadStagesReached(const std::filesystem::path& saveDir) {
  std::string text;
  std::string why;
  if (!ReadDataFile(saveDir / StagesReachedFile, DataFileRules{MaxStagesReachedBytes}, text, why)) return StagesReached{};
  return ParseStagesReached(text);
}

std::string StagesReachedWords(const StagesReached& reached) {
  std::string words;
  for (size_t i = 0; i < std::size(kModes); ++i) {
    if (reached.Stage[i] == 0) continue;
    if (!words.empty()) words += " ";
    words += std::string(kModes[i].Name) + " " + std::to_string(reached.Stage[i]);
  }
  return words.empty() ? "none" : words;
}

std::optional<StagesReached> ParseStagesReachedWords(const std::string& words) {
  std::istringstream in(words);
  std::string first;
  if (in >> first && first == "none") {
    std::string more;
    // "none" must stand alone, so "none stages 5" is rejected.
    if (in >> more) return std::nullopt;
    return StagesReached{};
  }
  // The first stream has already used up a word, so the pairs are read from a fresh one.
  std::istringstream again(words);
  return ParsePairs(again);
}

namespace {
constexpr char kHead[] = "stages reached: ";
}  // namespace

std::string StagesReachedHeadLine(const StagesReached& reached) { return kHead + StagesReachedWords(reached); }

std::optional<StagesReached> StagesReachedInHead(const std::vector<std::string>& comments) {
  const std::string head = kHead;
  for (const auto& line : comments) {
    // The first line with the prefix decides: if its words are malformed the result is nothing,
    // and later lines are not tried.
    if (line.rfind(head, 0) == 0) return ParseStagesReachedWords(line.substr(head.size()));
  }
  return std::nullopt;
}

namespace {
constexpr char kHighestHead[] = "highest stages: ";
}  // namespace

std::string HighestStagesHeadLine(const StagesReached& highest) { return kHighestHead + StagesReachedWords(highest); }

std::optional<StagesReached> HighestStagesInHead(const std::vector<std::string>& comments) {
  const std::string head = kHighestHead;
  for (const auto& line : comments) {
    if (line.rfind(head, 0) == 0) return ParseStagesReachedWords(line.substr(head.size()));
  }
  return std::nullopt;
}

void NoteStageReached(Game& game, int16_t mode, int16_t stageNo, bool clearedAll) {
  const int i = IndexOf(mode);
  if (i < 0) return;
  const auto slot = static_cast<size_t>(i);
  const int16_t last = kModes[i].LastStage;
  // The stage the game got to (the last one, for a game that cleared it),
  // and whether it is the highest the mode has reached.
  const auto got = static_cast<int16_t>(clearedAll ? last : std::clamp<int>(stageNo + 1, 1, last));
  int16_t& highest = game.Highest.Stage[slot];
  const bool higher = got >= 2 && got > highest;
  if (higher) highest = got;
  std::optional<int16_t> stage;  // the continue point, when it changes
  if (clearedAll) {
    stage = 0;
  } else if (stageNo + 1 >= 2 && stageNo + 1 <= last) {
    stage = static_cast<int16_t>(stageNo + 1);
  }
  if (!stage && !higher) return;  // ended at stage 1: what was there stays
  if (stage) game.Reached.Stage[slot] = *stage;
  if (game.IsDemo || !game.WritesRecords || !game.WritesStagesReached) return;
  // This mode's lines merged into the file as it stands now, under the
  // lock, so that what another game sharing the folder saved stays.
  const std::filesystem::path path = game.SaveDir / StagesReachedFile;
  const SaveLock lock(path.parent_path());
  std::string text;
  std::string why;
  if (KindOfPath(path) != PathKind::Missing && !ReadDataFile(path, DataFileRules{MaxStagesReachedBytes}, text, why)) {
    std::fprintf(stderr,
                 "pomute: the stage reached was not saved: %s: %s (a file that cannot be read is never replaced)\n",
                 path.c_str(), why.c_str());
    return;
  }
  std::string merged = stage ? MergeStageReached(text, mode, *stage) : text;
  // The higher of this game's highest and the file's, so that another
  // game's higher one stays; it needs a line of its own only while it is
  // past the stage the mode continues from.
  const int16_t keep = std::max(highest, ParseHighestStages(text).Stage[slot]);
  const int16_t continues = ParseStagesReached(merged).Stage[slot];
  merged = MergeHighestStage(merged, mode, keep > continues ? keep : int16_t{0});
  if (merged == text) return;
  std::string error;
  if (!ReplaceFileAtomically(path, merged, error))
    std::fprintf(stderr, "pomute: the stage reached was not saved: %s\n", error.c_str());
}

}  // namespace pomute
