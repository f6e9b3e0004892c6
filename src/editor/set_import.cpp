/*
 * Reads a set file, parses it, checks its boards and only then creates a set from it. Each step of
 * ImportBoardSet returns false with an error at the first failure, so creation is not reached
 * unless all the checks before it pass.
 */
#include "editor/set_import.h"

#include "editor/board_checks.h"
#include "editor/board_sets.h"
#include "shell/data_file.h"

namespace pomute {

std::string FirstFaultyBoard(const SetBoards& boards) {
  const editor::BoardSets layout;
  for (int i = 0; i < SetSeries; ++i) {
    const auto& series = boards.Series[static_cast<size_t>(i)];
    for (size_t b = 0; b < series.size(); ++b) {
      const std::string where = std::string(StageFileNames[i]) + " board " + std::to_string(b + 1) + ": ";
      const editor::BoardChecks checks = editor::CheckBoard(series[b]);
      // Tested before spare boards are skipped, so a kind outside 0 to 21 fails the import even on
      // a board no game plays.
      if (checks.OffPalette > 0) {
        return where + std::to_string(checks.OffPalette) + " cells hold a kind outside 0 to " +
               std::to_string(editor::PaletteKinds - 1);
      }
      // A spare board is never played: only the played ones must clear.
      if (static_cast<int>(b) >= layout[i].Played) continue;
      for (const editor::CheckLine& line : editor::DescribeChecks(checks)) {
        if (line.Warning) return where + line.Text;
      }
    }
  }
  return {};
}

bool ImportBoardSet(const std::filesystem::path& file, const std::filesystem::path& boardsFolder, std::string& made,
                    std::string& error) {
  std::string text;
  std::string why;
  DataFileRules rules;
  rules.MaxBytes = MaxSetFileBytes;
  if (!ReadDataFile(file, rules, text, why)) {
    error = file.string() + ": " + why;
    return false;
  }
  SetFile set;
  if (!ParseSetFile(text, set, why)) {
    error = file.string() + ": " + why;
    return false;
  }
  if (const std::string fault = FirstFaultyBoard(set.Boards); !fault.empty()) {
    error = file.string() + ": " + fault;
    return false;
  }
  const std::string name = FreshSetName(boardsFolder, set.Name);
  // The set is made from the file's texts; the parsed boards serve only the check above. An error
  // here comes from CreateBoardSet without the file's path put before it.
  if (!CreateBoardSet(boardsFolder, name, set.Author, set.Texts, error)) return false;
  made = name;
  return true;
}

}  // namespace pomute
