#include "shell/stages_reached.h"

#include <cstdio>
#include <sstream>
#include <vector>

#include "shell/atomic_file.h"
#include "shell/data_file.h"
#include "shell/game.h"
#include "shell/game_state.h"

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
  return -1;
}

// Reads "NAME N" pairs from `words`, which must hold nothing else.
std::optional<StagesReached> ParsePairs(std::istream& words) {
  StagesReached reached;
  std::array<bool, 4> seen{};
  std::string name;
  while (words >> name) {
    std::string number;
    if (!(words >> number) || number.empty() || number.size() > 3 ||
        number.find_first_not_of("0123456789") != std::string::npos)
      return std::nullopt;
    int found = -1;
    for (size_t i = 0; i < std::size(kModes); ++i) {
      if (name == kModes[i].Name) found = static_cast<int>(i);
    }
    if (found < 0 || seen[static_cast<size_t>(found)]) return std::nullopt;
    const int stage = std::stoi(number);
    if (stage < 2 || stage > kModes[found].LastStage) return std::nullopt;
    seen[static_cast<size_t>(found)] = true;
    reached.Stage[static_cast<size_t>(found)] = static_cast<int16_t>(stage);
  }
  return reached;
}

}  // namespace

int16_t ContinueStage(const StagesReached& reached, int16_t mode) {
  const int i = IndexOf(mode);
  return i < 0 ? int16_t{0} : reached.Stage[static_cast<size_t>(i)];
}

StagesReached ParseStagesReached(const std::string& text) {
  std::istringstream in(text.substr(SkipByteOrderMark(text)));
  return ParsePairs(in).value_or(StagesReached{});
}

std::string StagesReachedText(const StagesReached& reached) {
  std::string text;
  for (size_t i = 0; i < std::size(kModes); ++i) {
    if (reached.Stage[i] != 0) text += std::string(kModes[i].Name) + " " + std::to_string(reached.Stage[i]) + "\r\n";
  }
  return text;
}

StagesReached ReadStagesReached(const std::filesystem::path& saveDir) {
  std::string text;
  std::string why;
  if (!ReadDataFile(saveDir / StagesReachedFile, DataFileRules{4096}, text, why)) return StagesReached{};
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
    if (in >> more) return std::nullopt;
    return StagesReached{};
  }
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
    if (line.rfind(head, 0) == 0) return ParseStagesReachedWords(line.substr(head.size()));
  }
  return std::nullopt;
}

void NoteStageReached(Game& game, int16_t mode, int16_t stageNo, bool clearedAll) {
  const int i = IndexOf(mode);
  if (i < 0) return;
  int16_t& kept = game.Reached.Stage[static_cast<size_t>(i)];
  const int16_t before = kept;
  if (clearedAll) {
    kept = 0;
  } else if (stageNo + 1 >= 2 && stageNo + 1 <= kModes[i].LastStage) {
    kept = static_cast<int16_t>(stageNo + 1);
  }
  if (kept == before || game.IsDemo || !game.WritesRecords) return;
  std::string error;
  if (!ReplaceFileAtomically(game.SaveDir / StagesReachedFile, StagesReachedText(game.Reached), error))
    std::fprintf(stderr, "pomute: the stage reached was not saved: %s\n", error.c_str());
}

}  // namespace pomute
