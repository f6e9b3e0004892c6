/*
 * Reads the stage files into boards, turns edited boards back into text and writes them out. Each
 * set pairs its boards with the text last read or saved, and rendering the one against the other
 * gives both the bytes to save and the test for unsaved edits. Loading fills a copy that replaces
 * the held sets only when every file has parsed. The flag flat_ settles where PathOf looks, so a
 * load fixes the folder layout that later saves use too.
 */
#include "editor/board_sets.h"

#include <system_error>

#include "shell/atomic_file.h"
#include "shell/data_file.h"

namespace pomute::editor {

BoardSets::BoardSets()
    : sets_{BoardSet{"normal", "データ/ブロックデータ.txt", ModeStages, 21, {}, {}},
            BoardSet{"extra", "データ/エキストラブロックデータ.txt", ModeExtra, 9, {}, {}},
            BoardSet{"hybrid", "データ/ハイブリッドブロックデータ.txt", ModeHybrid, 11, {}, {}}} {}

namespace {

// In the order of the sets_ the constructor lists, since LoadFrom uses one index for both.
constexpr int kBoardCounts[BoardSets::Count] = {GameState::StageCount, GameState::ExtraStageCount,
                                                 GameState::HybridStageCount};

}  // namespace

std::filesystem::path BoardSets::PathOf(const std::filesystem::path& folder, int set) const {
  const std::filesystem::path relative = sets_[static_cast<size_t>(set)].RelativePath;
  // With flat_ set the データ/ part is dropped and the file name alone is joined to the folder.
  return flat_ ? folder / relative.filename() : folder / relative;
}

bool BoardSets::Load(const std::filesystem::path& programDir, std::string& error) {
  const bool was = flat_;
  // Set before LoadFrom, which finds its files through PathOf. A failed load puts the old value
  // back, so that it still fits the sets that stay held.
  flat_ = false;
  if (LoadFrom(programDir, error)) return true;
  flat_ = was;
  return false;
}

bool BoardSets::LoadSet(const std::filesystem::path& setFolder, std::string& error) {
  const bool was = flat_;
  flat_ = true;
  if (LoadFrom(setFolder, error)) return true;
  flat_ = was;
  return false;
}

std::array<std::string, 3> BoardSets::Texts() const {
  std::array<std::string, 3> texts;
  for (int i = 0; i < Count; ++i) {
    const BoardSet& set = sets_[static_cast<size_t>(i)];
    texts[static_cast<size_t>(i)] = set.Text.Render(set.Boards);
  }
  return texts;
}

void BoardSets::MarkSaved(const std::array<std::string, 3>& texts) {
  for (int i = 0; i < Count; ++i) {
    BoardSet& set = sets_[static_cast<size_t>(i)];
    std::vector<StageGrid> boards;
    std::string ignored;
    // Parsed only to renew the text that Unsaved and the next save compare with. The boards read
    // go into a throwaway vector, so edits made since the texts were taken are kept.
    set.Text.Parse(texts[static_cast<size_t>(i)], set.Name, static_cast<int>(set.Boards.size()), boards, ignored);
  }
}

bool BoardSets::LoadFrom(const std::filesystem::path& folder, std::string& error) {
  // A copy, so that a failure at the second or third file leaves the held sets and their edits
  // untouched.
  std::array<BoardSet, Count> read = sets_;
  for (int i = 0; i < Count; ++i) {
    BoardSet& set = read[static_cast<size_t>(i)];
    const std::filesystem::path path = PathOf(folder, i);
    std::string text;
    std::string why;
    if (!ReadDataFile(path, DataFileRules{}, text, why)) {
      error = path.string() + ": " + why;
      return false;
    }
    if (!set.Text.Parse(std::move(text), path.string(), kBoardCounts[i], set.Boards, error)) return false;
  }
  sets_ = std::move(read);
  return true;
}

bool BoardSets::Save(const std::filesystem::path& programDir, std::string& error) {
  for (int i = 0; i < Count; ++i) {
    BoardSet& set = sets_[static_cast<size_t>(i)];
    const std::filesystem::path path = PathOf(programDir, i);
    std::string text = set.Text.Render(set.Boards);
    // A failure here leaves the files before this one written and already marked as saved, so
    // Unsaved(i) is still true only for edited sets not yet written.
    if (!ReplaceFileAtomically(path, text, error)) return false;
    // What now stands in the file is what the next save compares with.
    std::vector<StageGrid> boards;
    std::string ignored;
    set.Text.Parse(std::move(text), path.string(), static_cast<int>(set.Boards.size()), boards, ignored);
  }
  return true;
}

bool BoardSets::SaveCopy(const std::filesystem::path& from, const std::filesystem::path& to,
                         std::string& error) {
  std::error_code ec;
  if (std::filesystem::exists(to, ec)) {
    error = to.string() + ": already exists";
    return false;
  }
  for (const char* folder : DataFolders) {
    if (!std::filesystem::is_directory(from / folder, ec)) continue;
    // Makes `to` itself as well, at the first folder found.
    std::filesystem::create_directories(to / folder, ec);
    if (!ec) std::filesystem::copy(from / folder, to / folder, std::filesystem::copy_options::recursive, ec);
    if (ec) {
      error = (to / folder).string() + ": cannot copy: " + ec.message();
      return false;
    }
  }
  if (std::filesystem::is_regular_file(from / DataFileBesideThem, ec)) {
    std::filesystem::copy_file(from / DataFileBesideThem, to / DataFileBesideThem, ec);
    if (ec) {
      error = (to / DataFileBesideThem).string() + ": cannot copy: " + ec.message();
      return false;
    }
  }
  // Comes last, so that the edited stage files replace the ones just copied.
  return Save(to, error);
}

bool BoardSets::Unsaved(int set) const {
  const BoardSet& s = sets_[static_cast<size_t>(set)];
  // Compares texts, not a record of edits: a cell changed and then put back does not count as
  // unsaved.
  return s.Text.Render(s.Boards) != s.Text.Original();
}

bool BoardSets::Unsaved() const {
  for (int i = 0; i < Count; ++i) {
    if (Unsaved(i)) return true;
  }
  return false;
}

std::filesystem::path FreshFolder(const std::filesystem::path& base) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    std::filesystem::path candidate = base;
    // Appends to the last name of the path and adds no folder level: edited-boards becomes
    // edited-boards-1.
    candidate += "-" + std::to_string(n);
    if (!std::filesystem::exists(candidate, ec)) return candidate;
  }
}

}  // namespace pomute::editor
