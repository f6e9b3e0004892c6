#include "platform/input_script.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/data_file.h"
#include "shell/quoted.h"

namespace pomute {

namespace {

// A bookmark is kept at the first line starting after every so many bytes:
// a frame asked out of turn is found by reading at most this much.
constexpr uint64_t kBookmarkBytes = 1024;

// The script is read again in blocks of this size, each checked against
// what the first reading saw.
constexpr uint64_t kBlockBytes = 16384;

// The leading comments kept: a recording's head is its first few lines.
constexpr size_t kMaxLeadingComments = 256;
// The most notes kept from between the frames.
constexpr size_t kMaxNotes = 4096;

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

bool ParseWhole(std::string_view text, int64_t& value, int64_t lo, int64_t hi) {
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && ptr == text.data() + text.size() && value >= lo && value <= hi;
}

// The bit of a key name among kScriptKeys, or -1.
int KeyBit(std::string_view name) {
  for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
    if (name == kScriptKeys[i].Name) return static_cast<int>(i);
  }
  return -1;
}

std::string KeyNames() {
  std::string names;
  for (const ScriptKey& key : kScriptKeys) names += std::string(key.Name) + " ";
  return names + "or -";
}

// "-" or names joined by single "+": one at either end, or two together,
// leave an empty name, which is refused like any unknown one.
bool ParseKeys(std::string_view keys, uint32_t& bits, std::string& why) {
  if (keys == "-") return true;
  for (size_t from = 0;;) {
    const size_t plus = std::min(keys.find('+', from), keys.size());
    const std::string_view name = keys.substr(from, plus - from);
    const int bit = KeyBit(name);
    if (bit < 0) {
      why = "unknown key " + Quoted(name) + (name.empty() ? " in " + Quoted(keys) : "") + " (keys are " +
            KeyNames() + ")";
      return false;
    }
    bits |= 1u << bit;
    if (plus == keys.size()) return true;
    from = plus + 1;
  }
}

// FNV-1a, enough to tell a block that changed from the one first read.
constexpr uint64_t kHashStart = 14695981039346656037ull;
uint64_t Hash(uint64_t hash, std::string_view bytes) {
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// A private file for what comes through a pipe, gone when closed; -1 when
// none can be made.
int PrivateFile() {
  const char* named = std::getenv("TMPDIR");
  const std::string folder = named != nullptr && *named != '\0' ? named : "/tmp";
#ifdef O_TMPFILE
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_EXCL | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  std::string name = folder + "/pomute-script-XXXXXX";
  const int made = ::mkostemp(name.data(), O_CLOEXEC);
  if (made >= 0) ::unlink(name.c_str());
  return made;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

// The script's bytes, once checked: in memory, or in a file read again as
// the game goes (the player's own, or a private copy of a pipe's), with a
// bookmark every few kilobytes and each block's hash.
struct InputScript::Source {
  std::string Name;
  std::string Text;  // the script itself, when it is held in memory
  int Fd = -1;       // else the file it is read from
  uint64_t Bytes = 0;
  struct Bookmark {
    uint64_t Offset;  // the start of a line
    int64_t Frame;    // the first frame of that line
  };
  std::vector<Bookmark> Bookmarks;
  std::vector<uint64_t> BlockHashes;

  Source() = default;
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;
  ~Source() {
    if (Fd >= 0) ::close(Fd);
  }

  // Block `block` into `into`, as the first reading saw it; false (with
  // why) when it cannot be read or is no longer the same.
  bool ReadBlock(uint64_t block, std::string& into, std::string& why) const {
    const uint64_t at = block * kBlockBytes;
    const size_t length = static_cast<size_t>(std::min(kBlockBytes, Bytes - std::min(Bytes, at)));
    if (Fd < 0) {
      into.assign(Text, static_cast<size_t>(at), length);
      return true;
    }
    into.resize(length);
    for (size_t done = 0; done < length;) {
      const ssize_t n = ::pread(Fd, into.data() + done, length - done, static_cast<off_t>(at + done));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        why = std::string("cannot be read: ") + std::strerror(errno);
        return false;
      }
      if (n == 0) {
        why = "changed while it was played";
        return false;
      }
      done += static_cast<size_t>(n);
    }
    if (block >= BlockHashes.size() || Hash(kHashStart, into) != BlockHashes[block]) {
      why = "changed while it was played";
      return false;
    }
    return true;
  }
};

// Takes a script piece by piece, a line at a time: checks every line,
// counts the frames, keeps the leading comments, a bookmark every few
// kilobytes and each block's hash.
class ScriptLineReader {
 public:
  ScriptLineReader(InputScript& script, InputScript::Source& source) : script_(script), source_(source) {
    script_.Clear();
  }

  // The next bytes of the script; false on a bad line (error set).
  bool Feed(std::string_view bytes, std::string& error) {
    for (const char c : bytes) {
      hash_ = (hash_ ^ static_cast<unsigned char>(c)) * 1099511628211ull;
      if (++offset_ % kBlockBytes == 0) {
        source_.BlockHashes.push_back(hash_);
        hash_ = kHashStart;
      }
      if (c == '\n') {
        if (!EndLine(error)) return false;
        lineStart_ = offset_;
        continue;
      }
      if (inComment_) {
        if ((leadingComment_ || laterComment_) && c != '\r' && comment_.size() < MaxScriptLineBytes) comment_ += c;
        continue;
      }
      if (c == '#') {
        inComment_ = true;
        // A comment on a line of its own (after a byte-order mark on the
        // first) before the first step is kept.
        std::string_view before(line_);
        if (number_ == 0 && before.rfind("\xEF\xBB\xBF", 0) == 0) before.remove_prefix(3);
        const bool ownLine = before.find_first_not_of(" \t\r") == std::string_view::npos;
        leadingComment_ = script_.total_ == 0 && script_.leading_.size() < kMaxLeadingComments && ownLine;
        laterComment_ = script_.total_ > 0 && script_.notes_.size() < kMaxNotes && ownLine;
        continue;
      }
      if (line_.size() >= MaxScriptLineBytes) {
        error = "line " + std::to_string(number_ + 1) + ": longer than " + std::to_string(MaxScriptLineBytes) +
                " bytes before any comment";
        return false;
      }
      line_ += c;
    }
    return true;
  }

  // The end of the script: a last line without a line end counts too.
  bool Finish(std::string& error) {
    if (offset_ % kBlockBytes != 0) source_.BlockHashes.push_back(hash_);
    source_.Bytes = offset_;
    return EndLine(error);
  }

 private:
  bool EndLine(std::string& error) {
    ++number_;
    // A byte-order mark may open the script, as some editors save it.
    if (number_ == 1 && line_.rfind("\xEF\xBB\xBF", 0) == 0) line_.erase(0, 3);
    std::string why;
    int64_t frames = 0;
    InputScript::Run run;
    const bool good = InputScript::ParseLine(line_, frames, run, why);
    if (leadingComment_) {
      script_.leading_.push_back(comment_.substr(!comment_.empty() && comment_[0] == ' ' ? 1 : 0));
      comment_.clear();
      leadingComment_ = false;
    }
    if (laterComment_) {
      std::string text = comment_.substr(!comment_.empty() && comment_[0] == ' ' ? 1 : 0);
      for (const char* prefix : kNotedComments) {
        if (text.rfind(prefix, 0) == 0) {
          script_.notes_.push_back({script_.total_, std::move(text)});
          break;
        }
      }
      comment_.clear();
      laterComment_ = false;
    }
    line_.clear();
    inComment_ = false;
    if (!good) {
      error = "line " + std::to_string(number_) + ": " + why;
      return false;
    }
    if (frames > 0) {
      if (source_.Bookmarks.empty() || lineStart_ >= source_.Bookmarks.back().Offset + kBookmarkBytes)
        source_.Bookmarks.push_back({lineStart_, script_.total_});
      script_.total_ += frames;
    }
    return true;
  }

  InputScript& script_;
  InputScript::Source& source_;
  std::string line_;  // the current line up to its comment
  bool inComment_ = false;
  bool leadingComment_ = false;  // the comment is one of the script's leading ones
  bool laterComment_ = false;    // a comment line between two steps, kept if it is a note
  std::string comment_;          // its text so far
  int64_t number_ = 0;           // lines ended so far
  uint64_t offset_ = 0;          // bytes taken so far
  uint64_t lineStart_ = 0;       // where the current line started
  uint64_t hash_ = kHashStart;   // of the current block so far
};

bool InputScript::ParseLine(std::string_view line, int64_t& frames, Run& run, std::string& why) {
  frames = 0;
  run = Run{};
  std::string_view words[7];  // one more than any line holds, to tell one too many
  size_t count = 0;
  for (size_t i = 0; i < line.size();) {
    while (i < line.size() && IsSpace(line[i])) ++i;
    if (i == line.size()) break;
    const size_t from = i;
    while (i < line.size() && !IsSpace(line[i])) ++i;
    if (count == std::size(words)) break;
    words[count++] = line.substr(from, i - from);
  }
  if (count == 0) return true;
  int64_t lasting = 0;
  if (!ParseWhole(words[0], lasting, 1, MaxScriptLineFrames)) {
    why = Quoted(words[0]) + " is not a frame count from 1 to " + std::to_string(MaxScriptLineFrames);
    return false;
  }
  if (count >= 2 && words[1] == "JOY") {
    if (count != 5 && count != 6) {
      why = "JOY takes X Y BUTTONS and the keys held beside it, if any";
      return false;
    }
    int64_t x, y, buttons;
    if (!ParseWhole(words[2], x, 0, 65535) || !ParseWhole(words[3], y, 0, 65535)) {
      why = "joystick axes run from 0 to 65535";
      return false;
    }
    if (!ParseWhole(words[4], buttons, 0, 0xFFFFFFFFll)) {
      why = Quoted(words[4]) + " is not a button mask";
      return false;
    }
    run.Joystick = true;
    run.Bits = static_cast<uint32_t>(buttons);
    run.X = static_cast<uint16_t>(x);
    run.Y = static_cast<uint16_t>(y);
    uint32_t keys = 0;
    if (count == 6 && !ParseKeys(words[5], keys, why)) return false;
    run.JoyKeys = static_cast<uint16_t>(keys);
  } else if (count != 2) {
    why = "expected COUNT KEYS or COUNT JOY X Y BUTTONS";
    return false;
  } else if (!ParseKeys(words[1], run.Bits, why)) {
    return false;
  }
  frames = lasting;
  return true;
}

void InputScript::Clear() {
  source_.reset();
  leading_.clear();
  notes_.clear();
  total_ = 0;
  cursor_ = Cursor{};
}

bool InputScript::Parse(const std::string& text, std::string& error) {
  auto source = std::make_shared<Source>();
  ScriptLineReader reader(*this, *source);
  if (!reader.Feed(text, error) || !reader.Finish(error)) {
    Clear();
    return false;
  }
  source->Text = text;
  source_ = std::move(source);
  return true;
}

bool InputScript::Load(const std::filesystem::path& path, std::string& error, const std::function<bool()>& stopped) {
  // A script may come through a pipe (a shell's <(...)), so pipes are read
  // to their end; the size bound keeps anything endless out.
  DataFileRules rules;
  rules.MaxBytes = MaxInputScriptBytes;
  rules.AllowPipes = true;
  std::string why;
  const int fd = OpenDataFile(path, rules, why);
  if (fd < 0) {
    error = path.string() + ": " + why;
    return false;
  }
  auto source = std::make_shared<Source>();
  source->Name = path.string();
  // A plain file is read again from where it stands; what comes through a
  // pipe is kept in a private file (or, when none can be made, in memory).
  struct stat st {};
  const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  int copy = plain ? -1 : PrivateFile();
  ScriptLineReader reader(*this, *source);
  char chunk[65536];
  size_t read = 0;
  bool good = true;
  for (;;) {
    // A writer that holds a pipe open without writing keeps the read
    // waiting: it waits a little at a time, giving way to a stop.
    if (stopped) {
      if (stopped()) {
        why = "stopped while it was read";
        good = false;
        break;
      }
      pollfd ready{fd, POLLIN, 0};
      const int polled = ::poll(&ready, 1, 100);
      if (polled == 0 || (polled < 0 && errno == EINTR)) continue;
    }
    const ssize_t n = ::read(fd, chunk, sizeof chunk);
    if (n < 0) {
      if (errno == EINTR) continue;
      why = std::string("cannot be read: ") + std::strerror(errno);
      good = false;
      break;
    }
    if (n == 0) {
      good = reader.Finish(why);
      break;
    }
    read += static_cast<size_t>(n);
    if (read > MaxInputScriptBytes) {
      why = TooLarge("over " + std::to_string(MaxInputScriptBytes), MaxInputScriptBytes);
      good = false;
      break;
    }
    const std::string_view bytes(chunk, static_cast<size_t>(n));
    if (!reader.Feed(bytes, why)) {
      good = false;
      break;
    }
    if (plain) continue;
    if (copy >= 0 && !WriteAll(copy, bytes)) {
      // The private file takes no more: what it holds moves to memory.
      source->Text.resize(read - bytes.size());
      const ssize_t back = ::pread(copy, source->Text.data(), source->Text.size(), 0);
      ::close(copy);
      copy = -1;
      if (back != static_cast<ssize_t>(source->Text.size())) {
        why = "cannot be kept while it is played (no room for it)";
        good = false;
        break;
      }
    }
    if (copy < 0) source->Text.append(bytes);
  }
  if (!good) {
    ::close(fd);
    if (copy >= 0) ::close(copy);
    Clear();
    error = path.string() + ": " + why;
    return false;
  }
  if (plain) {
    source->Fd = fd;
  } else {
    ::close(fd);
    source->Fd = copy;
  }
  source_ = std::move(source);
  return true;
}

void InputScript::Break(const std::string& why) const {
  cursor_.Broken = true;
  std::fprintf(stderr, "pomute: --input %s: %s; nothing more is played from it\n", source_->Name.c_str(),
               why.c_str());
}

// The next line from the cursor on, its comment taken off; false at the
// end or when the file no longer reads as it did.
bool InputScript::NextLine(std::string& line) const {
  Cursor& c = cursor_;
  line.clear();
  const uint64_t start = c.Next;
  bool comment = false;
  for (;;) {
    if (c.Next < c.BufferAt || c.Next >= c.BufferAt + c.Buffer.size()) {
      if (c.Next >= source_->Bytes) {
        if (c.Next == start) return false;
        break;
      }
      std::string why;
      const uint64_t block = c.Next / kBlockBytes;
      if (!source_->ReadBlock(block, c.Buffer, why)) {
        Break(why);
        return false;
      }
      c.BufferAt = block * kBlockBytes;
    }
    const char ch = c.Buffer[static_cast<size_t>(c.Next - c.BufferAt)];
    ++c.Next;
    if (ch == '\n') break;
    if (comment) continue;
    if (ch == '#') {
      comment = true;
    } else if (line.size() < MaxScriptLineBytes) {
      line += ch;
    }
  }
  if (start == 0 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
  return true;
}

const InputScript::Run* InputScript::RunAt(int64_t frame) const {
  Cursor& c = cursor_;
  if (frame >= c.Start && frame < c.End) return &c.Line;
  if (frame < 0 || frame >= total_ || source_ == nullptr || c.Broken) return nullptr;
  // Frame after frame, the next line is read; any other frame starts from
  // the bookmark at or before it.
  const auto& marks = source_->Bookmarks;
  const auto after = std::upper_bound(marks.begin(), marks.end(), frame,
                                      [](int64_t f, const Source::Bookmark& b) { return f < b.Frame; });
  const Source::Bookmark& mark = *(after - 1);
  if (frame < c.Start || mark.Frame > c.End) {
    c.Next = mark.Offset;
    c.Start = c.End = mark.Frame;
  }
  std::string line;
  while (frame >= c.End) {
    if (!NextLine(line)) {
      if (!c.Broken) Break("changed while it was played");
      return nullptr;
    }
    int64_t frames = 0;
    Run run;
    std::string why;
    if (!ParseLine(line, frames, run, why)) {
      Break("changed while it was played");
      return nullptr;
    }
    if (frames == 0) continue;
    c.Start = c.End;
    c.End += frames;
    c.Line = run;
  }
  return &c.Line;
}

std::optional<ScriptStep> InputScript::StepAt(int64_t frame) const {
  const Run* run = RunAt(frame);
  if (run == nullptr) return std::nullopt;
  ScriptStep step;
  step.Frames = cursor_.End - cursor_.Start;
  const uint32_t keys = KeysOf(*run);
  if (run->Joystick) {
    step.Joystick = true;
    step.Joy = JoystickReading{0, run->X, run->Y, run->Bits};
  }
  for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
    if ((keys & (1u << i)) != 0) step.Keys.push_back(kScriptKeys[i].VirtualKey);
  }
  return step;
}

uint32_t InputScript::KeysOf(const Run& run) { return run.Joystick ? run.JoyKeys : run.Bits; }

int16_t InputScript::KeyStateAt(int64_t frame, int virtualKey) const {
  const Run* run = RunAt(frame);
  if (run == nullptr) return 0;
  for (size_t i = 0; i < std::size(kScriptKeys); ++i) {
    if (kScriptKeys[i].VirtualKey == virtualKey) return (KeysOf(*run) & (1u << i)) != 0 ? INT16_MIN : 0;
  }
  return 0;
}

JoystickReading InputScript::JoystickAt(int64_t frame, int id) const {
  const Run* run = RunAt(frame);
  if (id != 0 || run == nullptr || !run->Joystick) return JoystickReading{NoJoystick, 0, 0, 0};
  return JoystickReading{0, run->X, run->Y, run->Bits};
}

}  // namespace pomute
