/*
 * Joins a board set's name, author, digest and stage texts into one text, and splits such a text
 * back into a checked set. ExportBoardSet reads a set from its folder, has SetFileText join it and
 * hands the result to an atomic file replace. ParseSetFile goes the other way: it cuts the text at
 * the section marks, reads the boards from the pieces and accepts them if their digest matches the
 * stated one. Both directions build on kFileMark and StageFileNames, so a change to either alters
 * what is written and what is read.
 */
#include "boardsets/set_file.h"

#include "shell/atomic_file.h"
#include "shell/data_file.h"
#include "shell/quoted.h"

namespace pomute {

namespace {

constexpr char kFileMark[] = "[file ";

// Whether `line` (its line end taken off) is a section's mark, and of which file.
int SectionOf(const std::string& line) {
  // The whole line must match: a blank after the ']' makes it ordinary text, and the result is -1.
  for (int i = 0; i < SetSeries; ++i) {
    if (line == std::string(kFileMark) + StageFileNames[i] + "]") return i;
  }
  return -1;
}

bool StartsWith(const std::string& text, size_t at, const char* prefix) {
  // A text shorter than the prefix compares unequal, but `at` must not lie past the end, or
  // compare throws.
  return text.compare(at, std::char_traits<char>::length(prefix), prefix) == 0;
}

std::string Trim(const std::string& text) {
  const size_t first = text.find_first_not_of(" \t\r");
  // Without this return, a blank text would give substr a start of npos, which throws.
  if (first == std::string::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

}  // namespace

bool SetFileText(const std::string& name, const std::string& author, const std::array<std::string, SetSeries>& texts,
                 const std::string& digest, std::string& text, std::string& error) {
  // The text is built up before the stage texts are checked, so after a false return it holds an
  // unfinished file that callers must drop.
  text = std::string(SetFileFirstLine) + "\r\nname = " + name + "\r\nauthor = " + author + "\r\ndigest = " + digest +
         "\r\n";
  for (int i = 0; i < SetSeries; ++i) {
    const std::string& body = texts[static_cast<size_t>(i)];
    // Looks at each line's start, since a mark there could be taken for a new section on reading.
    // The same characters further along a line do no harm.
    for (size_t at = 0; at < body.size();) {
      if (StartsWith(body, at, kFileMark)) {
        error = std::string(StageFileNames[i]) + ": holds a line starting with '[file ', which the set file keeps for "
                "its own marks";
        return false;
      }
      const size_t end = body.find('\n', at);
      if (end == std::string::npos) break;
      at = end + 1;
    }
    // The body goes in byte for byte. One without a final line end gains "\r\n" below and so reads
    // back two bytes longer, which is why the digest is compared over boards and not over text.
    text += std::string(kFileMark) + StageFileNames[i] + "]\r\n" + body;
    // Each mark stands on a line of its own.
    if (!body.empty() && body.back() != '\n') text += "\r\n";
  }
  return true;
}

bool ParseSetFile(const std::string& text, SetFile& set, std::string& error) {
  SetFile read;
  size_t at = SkipByteOrderMark(text);
  int lineNo = 0;
  int section = -1;
  size_t sectionStart = 0;
  std::array<bool, SetSeries> seen{};
  bool digestGiven = false;
  bool nameGiven = false;
  // Stores what lies between the open section's start and `end`. Before the first mark there is no
  // section, and it does nothing.
  auto close = [&](size_t end) {
    if (section >= 0) read.Texts[static_cast<size_t>(section)] = text.substr(sectionStart, end - sectionStart);
  };
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // `end` bounds the line and `next` starts the following one. In "ab\r\ncd" the first pass has
    // end 3 and next 4, and the line becomes "ab" once its '\r' is gone; the last has both at 6,
    // which ends the loop.
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNo;
    const std::string where = "line " + std::to_string(lineNo) + ": ";
    if (lineNo == 1) {
      if (line != SetFileFirstLine) {
        error = "not a board set file: its first line is not " + Quoted(SetFileFirstLine);
        return false;
      }
    } else if (const int s = SectionOf(line); s >= 0) {
      // A second copy would overwrite the first one's text, so it is refused. The sections may
      // come in any order.
      if (seen[static_cast<size_t>(s)]) {
        error = where + StageFileNames[s] + " comes twice";
        return false;
      }
      // The previous section ends where this mark's line begins, so it keeps its own last line
      // end.
      close(at);
      seen[static_cast<size_t>(s)] = true;
      section = s;
      sectionStart = next;
    } else if (section < 0) {
      // Still in the header: blank lines and '#' lines are passed over. Once a section is open,
      // lines that are not marks fall through untouched, as they belong to the stage text.
      const std::string trimmed = Trim(line);
      if (!trimmed.empty() && trimmed[0] != '#') {
        const size_t eq = trimmed.find('=');
        if (eq == std::string::npos) {
          // A mark with an unknown file name lands here, as SectionOf did not know it, and gets a
          // clearer message than a bad header line.
          if (StartsWith(trimmed, 0, kFileMark)) {
            error = where + "names no file of a set: " + Quoted(trimmed);
          } else {
            error = where + "not a 'key = value' line";
          }
          return false;
        }
        const std::string key = Trim(trimmed.substr(0, eq));
        const std::string value = Trim(trimmed.substr(eq + 1));
        // An unknown key is ignored, and of a repeated key the last value counts. The author may
        // be missing; name and digest may not.
        if (key == "name") {
          read.Name = value;
          nameGiven = true;
        } else if (key == "author") {
          read.Author = value;
        } else if (key == "digest") {
          read.Digest = value;
          digestGiven = true;
        }
      }
    }
    at = next;
  }
  // No mark follows the last section, so the end of the text closes it.
  close(text.size());
  if (lineNo == 0) {
    error = "not a board set file: it is empty";
    return false;
  }
  if (!nameGiven) {
    error = "the set has no name (a 'name = ...' line)";
    return false;
  }
  std::string why;
  if (!ValidSetName(read.Name, why)) {
    error = "name " + Quoted(read.Name) + ": " + why;
    return false;
  }
  if (!digestGiven) {
    error = "the set has no digest (a 'digest = ...' line)";
    return false;
  }
  for (int i = 0; i < SetSeries; ++i) {
    if (!seen[static_cast<size_t>(i)]) {
      error = std::string("the file holds no ") + StageFileNames[i] + " (a '[file " + StageFileNames[i] + "]' line)";
      return false;
    }
  }
  std::array<std::string, SetSeries> names;
  for (int i = 0; i < SetSeries; ++i) names[static_cast<size_t>(i)] = StageFileNames[i];
  // The names label the texts in the same index order. All sections must have been seen by now, as
  // a missing one would pass as an empty text.
  if (!ReadBoards(read.Texts, names, read.Boards, error)) return false;
  const std::string digest = DigestOfBoards(read.Boards);
  if (digest != read.Digest) {
    error = "its boards' digest is " + digest + ", not the " + Quoted(read.Digest) +
            " it names: the file was damaged or edited";
    return false;
  }
  // `set` is assigned once everything has passed, so a failed read leaves the caller's set as it
  // was.
  set = std::move(read);
  return true;
}

bool ExportBoardSet(const std::filesystem::path& boardsFolder, const std::string& name,
                    const std::filesystem::path& file, std::string& error) {
  std::string why;
  // Checked before the name becomes part of a path below.
  if (!ValidSetName(name, why)) {
    error = Quoted(name) + ": " + why;
    return false;
  }
  std::error_code ec;
  // With `ec`, a folder that cannot be examined counts as absent instead of throwing.
  if (!std::filesystem::is_directory(boardsFolder / name, ec)) {
    error = "there is no board set " + Quoted(name) + " in " + boardsFolder.string();
    return false;
  }
  const BoardSet set = ReadBoardSet(boardsFolder / name);
  if (!set.Playable()) {
    error = "the set " + Quoted(name) + " cannot be exported: " + set.Error;
    return false;
  }
  std::string text;
  if (!SetFileText(set.Name, set.Author, set.Texts, set.Digest, text, error)) {
    // SetFileText's message begins with the stage file's name, so putting the folder in front
    // completes its path.
    error = set.Folder.string() + "/" + error;
    return false;
  }
  return ReplaceFileAtomically(file, text, error);
}

}  // namespace pomute
