/*
 * Loads board sets from their folders, creates and saves them, and matches a recording to one of
 * them. Reading goes from file texts to parsed boards to a digest, and the first failure goes into
 * Error and ends that read, so a listing can still show a damaged set. Creation writes the texts
 * into a hidden folder, flushes it and renames it into place. Nothing is kept between calls: the
 * folders and the returned values hold all the state.
 */
#include "boardsets/board_set.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "engine/stage_file.h"
#include "shell/atomic_file.h"
#include "shell/data_file.h"
#include "shell/quoted.h"
#include "shell/utf8.h"

namespace pomute {

namespace {

constexpr size_t kMaxInfoBytes = 4096;

// Writes a whole file that nothing else can see yet, flushed to the disk.
bool WriteFresh(const std::filesystem::path& path, const std::string& bytes, std::string& error) {
  // O_EXCL makes the open fail if the file exists, so nothing is overwritten. After a failed write
  // the partial file stays; CreateBoardSet removes its whole folder.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = path.string() + ": cannot be made: " + std::generic_category().message(errno);
    return false;
  }
  size_t done = 0;
  while (done < bytes.size()) {
    // write may take fewer bytes than asked: if it takes 4096 of 5000, the next turn sends the
    // other 904. EINTR only repeats the call.
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = path.string() + ": cannot be written: " + std::generic_category().message(errno);
      ::close(fd);
      return false;
    }
    done += static_cast<size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    error = path.string() + ": cannot be written: " + std::generic_category().message(errno);
    return false;
  }
  return true;
}

// Syncing a folder makes the names in it last through a crash, which syncing the files alone does
// not promise. This is best effort: failures are not reported.
void FlushFolder(const std::filesystem::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

// The stage files are read before セット.txt, an order ReadShippedSet relies on. Digest is filled
// last, so a set returned from here with an Error has none, though Texts may already be filled.
BoardSet ReadBoardSet(const std::filesystem::path& folder) {
  BoardSet set;
  set.Folder = folder;
  set.Name = folder.filename().string();
  set.Title = set.Name;
  std::string why;
  std::array<std::string, SetSeries> names;
  for (int i = 0; i < SetSeries; ++i) {
    const std::filesystem::path path = folder / StageFileNames[i];
    names[static_cast<size_t>(i)] = path.string();
    if (!ReadDataFile(path, DataFileRules{}, set.Texts[static_cast<size_t>(i)], why)) {
      set.Error = path.string() + ": " + why;
      return set;
    }
  }
  const std::filesystem::path infoPath = folder / SetInfoFile;
  std::string info;
  DataFileRules infoRules;
  infoRules.MaxBytes = kMaxInfoBytes;
  if (!ReadDataFile(infoPath, infoRules, info, why)) {
    set.Error = infoPath.string() + ": " + why;
    return set;
  }
  std::string title;
  if (!ParseSetInfo(info, title, set.Author, why)) {
    set.Error = infoPath.string() + ": " + why;
    return set;
  }
  if (!title.empty()) set.Title = title;
  std::string error;
  if (!ReadBoards(set.Texts, names, set.Boards, error)) {
    set.Error = error;
    return set;
  }
  set.Digest = DigestOfBoards(set.Boards);
  return set;
}

std::vector<BoardSet> ListBoardSets(const std::filesystem::path& boardsFolder) {
  std::vector<BoardSet> sets;
  std::error_code ec;
  std::filesystem::directory_iterator it(boardsFolder, ec);
  if (ec) return sets;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    std::string why;
    // Hidden folders are sets still being made (or anything not a set).
    if (!ValidSetName(name, why)) continue;
    std::error_code kind;
    if (!entry.is_directory(kind)) continue;
    sets.push_back(ReadBoardSet(entry.path()));
  }
  std::sort(sets.begin(), sets.end(), [](const BoardSet& a, const BoardSet& b) { return a.Name < b.Name; });
  return sets;
}

BoardSet ReadShippedSet(const std::filesystem::path& programDir) {
  BoardSet set = ReadBoardSet(programDir / ShippedStageFolder);
  set.Name.clear();
  set.Title.clear();
  // The shipped folder holds no セット.txt: only its boards count.
  if (set.Error.find(SetInfoFile) != std::string::npos) {
    // An Error about セット.txt means the three stage files were read already, so their texts are
    // parsed from set.Texts without opening them again. An Error about a stage file is left as it
    // is.
    set.Error.clear();
    std::array<std::string, SetSeries> names;
    for (int i = 0; i < SetSeries; ++i)
      names[static_cast<size_t>(i)] = (programDir / ShippedStageFolder / StageFileNames[i]).string();
    if (!ReadBoards(set.Texts, names, set.Boards, set.Error)) return set;
    set.Digest = DigestOfBoards(set.Boards);
  }
  return set;
}

bool CreateBoardSet(const std::filesystem::path& boardsFolder, const std::string& name, const std::string& author,
                    const std::array<std::string, SetSeries>& texts, std::string& error) {
  std::string why;
  if (!ValidSetName(name, why)) {
    error = Quoted(name) + ": " + why;
    return false;
  }
  std::error_code ec;
  std::filesystem::create_directories(boardsFolder, ec);
  if (ec) {
    error = boardsFolder.string() + ": cannot be made: " + ec.message();
    return false;
  }
  const std::filesystem::path target = boardsFolder / name;
  // symlink_status does not follow links, so even a link that leads nowhere counts as a taken
  // name. This check only refuses early; the rename below settles the matter.
  if (std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
    error = target.string() + ": a set of that name is there already";
    return false;
  }
  // Being in boardsFolder keeps the rename within one folder, and the leading dot makes
  // ListBoardSets pass over it. mkdtemp writes the real name over the X's, so pattern is the
  // folder's path afterwards.
  std::string pattern = (boardsFolder / ".new-set-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = boardsFolder.string() + ": cannot make a folder there: " + std::generic_category().message(errno);
    return false;
  }
  const std::filesystem::path fresh = pattern;
  // Has its own error code and leaves `error` alone, so the message of the step that failed
  // reaches the caller.
  auto abandon = [&] {
    std::error_code ignored;
    std::filesystem::remove_all(fresh, ignored);
    return false;
  };
  for (int i = 0; i < SetSeries; ++i) {
    if (!WriteFresh(fresh / StageFileNames[i], texts[static_cast<size_t>(i)], error)) return abandon();
  }
  if (!WriteFresh(fresh / SetInfoFile, SetInfoText(name, author), error)) return abandon();
  // Flushed before the rename, so that the final name does not reach the disk ahead of the files
  // it stands for.
  FlushFolder(fresh);
  // RENAME_NOREPLACE: a set made meanwhile under the same name is never
  // replaced (a plain rename would take the place of an empty folder).
#ifdef __EMSCRIPTEN__
  // The browser's file system has no such flag; nothing else writes there meanwhile.
  errno = 0;
  const bool moved = !std::filesystem::exists(target, ec) && ::rename(fresh.c_str(), target.c_str()) == 0;
  // When the target exists, rename is not called and errno is still 0; EEXIST then leads to the
  // same message as on other systems.
  if (!moved && errno == 0) errno = EEXIST;
#else
  const bool moved = ::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0;
#endif
  if (!moved) {
    // Kept at once, since building the message may change errno.
    const int err = errno;
    if (err == EEXIST) {
      error = target.string() + ": a set of that name is there already";
    } else {
      error = target.string() + ": cannot be put in place: " + std::generic_category().message(err);
    }
    return abandon();
  }
  FlushFolder(boardsFolder);
  return true;
}

bool SaveBoardSetFiles(const std::filesystem::path& folder, const std::array<std::string, SetSeries>& texts,
                       std::string& error) {
  // Replaces one file at a time and stops at the first failure; the files before it hold their new
  // text by then. セット.txt is not touched.
  for (int i = 0; i < SetSeries; ++i) {
    if (!ReplaceFileAtomically(folder / StageFileNames[i], texts[static_cast<size_t>(i)], error)) return false;
  }
  return true;
}

std::string FreshSetName(const std::filesystem::path& boardsFolder, const std::string& name) {
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(boardsFolder / name, ec))) return name;
  // With "A" and "A-2" there, n = 2 is taken and "A-3" is returned. The name is not reserved, so
  // CreateBoardSet may still refuse it.
  for (int n = 2;; ++n) {
    const std::string candidate = name + "-" + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::symlink_status(boardsFolder / candidate, ec))) return candidate;
  }
}

std::filesystem::path SaveFolderForSet(const std::filesystem::path& shippedSave,
                                       const std::filesystem::path& boardsFolder, const std::string& setName) {
  return setName.empty() ? shippedSave : boardsFolder / setName;
}

const BoardSet* FindRecordedSet(const std::vector<BoardSet>& sets, const RecordedSet& recorded,
                                const std::filesystem::path& boardsFolder, std::string& error) {
  // The whole list is searched for name and digest together before the digest alone counts. If "A"
  // and "B" hold the same boards and the recording names "B", a single pass by digest would return
  // "A". The pointer returned points into `sets` and lasts only as long as that vector is
  // unchanged.
  for (const BoardSet& set : sets) {
    if (set.Playable() && set.Name == recorded.Name && set.Digest == recorded.Digest) return &set;
  }
  for (const BoardSet& set : sets) {
    if (set.Playable() && set.Digest == recorded.Digest) return &set;
  }
  error = "the recording was played with the board set " + Quoted(recorded.Name) + " (digest " + recorded.Digest +
          "), which is not among the sets in " + boardsFolder.string();
  for (const BoardSet& set : sets) {
    if (set.Name == recorded.Name) {
      error += set.Playable() ? ": the set of that name holds other boards now" : ": " + set.Error;
      break;
    }
  }
  return nullptr;
}

}  // namespace pomute
