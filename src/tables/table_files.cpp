/*
 * Reads and writes the table files and the recordings beside them. SaveEntry holds the folder's
 * lock from before its read until it returns, and works in a fixed order: read the table, look for
 * a place, move a bad file aside, write the recording, write the table, delete the recordings no
 * longer named. ReadTable sorts what it finds into the states that decide whether SaveEntry may
 * replace the file.
 */
#include "tables/table_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/input_script.h"
#include "shell/atomic_file.h"
#include "shell/data_file.h"
#include "shell/save_lock.h"

namespace pomute {

std::filesystem::path TablesFolder(const std::filesystem::path& saveDir) {
  return saveDir / "user_data" / "score_tables";
}

std::filesystem::path TableFilePath(const std::filesystem::path& saveDir, int16_t mode) {
  const auto m = TableModeOf(mode);
  return TablesFolder(saveDir) / (std::string(m ? m->Word : "none") + ".txt");
}

TableRead ReadTable(const std::filesystem::path& saveDir, int16_t mode) {
  TableRead read;
  read.Table.Mode = mode;
  const std::filesystem::path path = TableFilePath(saveDir, mode);
  const PathKind kind = KindOfPath(path);
  if (kind == PathKind::Missing) return read;
  std::string text;
  if (!ReadDataFile(path, DataFileRules{MaxTableFileBytes}, text, read.Why)) {
    std::error_code ec;
    // file_size gives a huge value when it fails, so the size counts only with `ec` clear. The
    // distinction matters because SaveEntry moves a Bad file aside but gives up on an Unreadable
    // one.
    const bool large = kind == PathKind::File && std::filesystem::file_size(path, ec) > MaxTableFileBytes && !ec;
    read.What = large ? TableRead::Found::Bad : TableRead::Found::Unreadable;
    return read;
  }
  if (!ParseTable(text, mode, read.Table, read.Why)) {
    read.What = TableRead::Found::Bad;
    read.Table = ScoreTable{mode, {}};
    return read;
  }
  read.What = TableRead::Found::Table;
  return read;
}

std::optional<std::string> ReadRecording(const std::filesystem::path& saveDir, const TableEntry& entry,
                                         std::string& why) {
  if (entry.Recording.empty()) {
    why = "the game was kept without its recording";
    return std::nullopt;
  }
  std::string text;
  if (!ReadDataFile(TablesFolder(saveDir) / entry.Recording, DataFileRules{MaxInputScriptBytes}, text, why))
    return std::nullopt;
  return text;
}

namespace {

// "20270101T034512Z" of "2027-01-01T03:45:12Z".
std::string Compact(const std::string& when) {
  std::string compact;
  for (const char c : when)
    if (c != '-' && c != ':') compact += c;
  return compact;
}

// A name for the recording that nothing in the folder has yet.
std::string FreshRecordingName(const std::filesystem::path& folder, const TableMode& mode, const std::string& when) {
  // Two games of the same second differ in the last number: "-1.txt", then "-2.txt". SaveEntry
  // calls this under the folder's lock, so another save does not take the name before it is
  // written. An empty name means the tries ran out.
  for (int n = 1;; ++n) {
    const std::string name = std::string(mode.Word) + "-" + Compact(when) + "-" + std::to_string(n) + ".txt";
    if (KindOfPath(folder / name) == PathKind::Missing) return name;
    if (n > 10000) return "";
  }
}

}  // namespace

std::optional<size_t> SaveEntry(const std::filesystem::path& saveDir, TableEntry entry, int16_t mode,
                                const std::string& recording, std::string& error) {
  const auto tableMode = TableModeOf(mode);
  if (!tableMode) return std::nullopt;
  const std::filesystem::path folder = TablesFolder(saveDir);
  const std::filesystem::path path = TableFilePath(saveDir, mode);
  const SaveLock lock(folder);
  TableRead read = ReadTable(saveDir, mode);
  if (read.What == TableRead::Found::Unreadable) {
    error = "the game was not entered in its table: " + path.string() + ": " + read.Why +
            " (a table that cannot be read is never replaced)";
    return std::nullopt;
  }
  // A name brought in by the caller is dropped, so the entry names only a file written below.
  entry.Recording.clear();
  // Asked before any file is touched: a game without a place returns with `error` unchanged and
  // leaves even a bad table where it is.
  if (!PlaceIn(read.Table, entry)) return std::nullopt;
  if (read.What == TableRead::Found::Bad) {
    const std::filesystem::path bad = path.string() + ".bad";
    // ENOENT means the file is already gone, so there is nothing to keep and the save goes on.
    if (::rename(path.c_str(), bad.c_str()) != 0 && errno != ENOENT) {
      error = "the game was not entered in its table: " + path.string() + ": " + read.Why + ", and cannot be kept as " +
              bad.filename().string() + ": " + std::strerror(errno);
      return std::nullopt;
    }
    std::fprintf(stderr, "pomute: %s: %s; kept as %s, a new table started\n", path.c_str(), read.Why.c_str(),
                 bad.filename().c_str());
  }
  if (!recording.empty()) {
    const std::string name = FreshRecordingName(folder, *tableMode, entry.When);
    std::string why;
    if (!name.empty() && ReplaceFileAtomically(folder / name, recording, why)) {
      entry.Recording = name;
    } else {
      // The game still stands in its table, said to have no recording.
      std::fprintf(stderr, "pomute: the game's recording was not kept: %s\n",
                   name.empty() ? "no free name for it" : why.c_str());
    }
  }
  std::vector<TableEntry> pushedOut;
  const auto place = Enter(read.Table, entry, pushedOut);
  std::string why;
  if (!ReplaceFileAtomically(path, TableText(read.Table), why)) {
    std::error_code ec;
    // The table on disk does not name this new recording, so it would stay behind with no entry.
    if (!entry.Recording.empty()) std::filesystem::remove(folder / entry.Recording, ec);
    error = "the game was not entered in its table: " + why;
    return std::nullopt;
  }
  // Done only once the new table is written: were these deleted first and the write then failed,
  // the old table would name files that are gone.
  for (const TableEntry& gone : pushedOut) {
    std::error_code ec;
    if (!gone.Recording.empty()) std::filesystem::remove(folder / gone.Recording, ec);
  }
  return place;
}

}  // namespace pomute
