/*
 * Turns the text of a music file into tunes whose notes are timed in samples. ReadTunes goes
 * through the text line by line. A 'tune' line opens a new tune, and a channel line has its
 * repeats unrolled by LineReader before CommandReader appends its notes. A pen for each channel
 * carries octave, length and position from line to line, and Finish sets the tune's length once
 * its last line is read. The first error ends the read with a message that starts with the line's
 * number, and the list may then hold a half-read tune.
 */
#include "audio/mml_reader.h"

#include <array>
#include <cctype>
#include <charconv>

#include "shell/quoted.h"

namespace pomute {
namespace {

// Ticks: a quarter note is 48, so that every usual length and its triplets
// come out whole.
constexpr int TicksPerWhole = 192;
// The message for a bad line start in ReadTunes spells out "A to H", so it has to change together
// with this number.
constexpr int MaxChannels = 8;
// Without a limit, four nested repeats of 99 would copy their body about 96 million times.
constexpr size_t MaxExpandedLine = 1 << 16;  // a line's text once its repeats are unrolled
constexpr size_t MaxNotesPerFile = 1 << 17;
constexpr int MaxRepeatDepth = 4;
// The highest note, b in octave 8 raised by 12, lands in octave 9, where its step is 44191930 << 5
// = 1414141760 and still fits 32 bits.
constexpr int MaxSemitonesMoved = 12;  // by a note's sharps and flats

// Phase steps of octave 4 from C to B at 48 kHz (440 Hz for A); octave o
// shifts them by o - 4. Integers, so that every build plays the same pitches.
constexpr std::array<uint32_t, 12> OctaveFourSteps = {23409859, 24801882, 26276679, 27839171,
                                                      29494575, 31248413, 33106541, 35075158,
                                                      37160835, 39370534, 41711627, 44191930};

// Brings the semitone into 0 to 11, moving the octave along, before it indexes the table. A c flat
// in octave 4 arrives as semitone -1 and becomes b of octave 3, with step 44191930 >> 1 =
// 22095965.
uint32_t StepOf(int octave, int semitone) {
  while (semitone < 0) {
    semitone += 12;
    --octave;
  }
  while (semitone >= 12) {
    semitone -= 12;
    ++octave;
  }
  const uint32_t step = OctaveFourSteps[static_cast<size_t>(semitone)];
  return octave >= 4 ? step << (octave - 4) : step >> (4 - octave);
}

// How a channel is being written: kept from one line of the channel to the next.
struct ChannelPen {
  int Octave = 4;
  int Length = 48;  // ticks
  int Volume = 12;
  int Gate = 7;     // eighths of a note that sound
  int Decay = 0;
  int Sweep = 0;
  Wave Shape = Wave::Pulse50;
  // Where the next note starts, counted from the tune's beginning.
  int64_t Ticks = 0;
  bool Used = false;
};

// Works on the text alone, before any command is read, so a repeat has to close on the line that
// opened it. The copies are joined as written: "[c>]3" becomes "c>c>c>" and climbs an octave with
// each pass.
class LineReader {
 public:
  LineReader(const std::string& text, int line, std::string& error) : text_(text), line_(line), error_(error) {}

  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  // Unrolls "[...]N" (N from 2 to 99; nested a few deep) into plain text.
  bool Expand(std::string& out) {
    size_t pos = 0;
    // The outermost call also stops at a ']', so text left over here means a bracket that nothing
    // opened.
    return ExpandFrom(pos, 0, out) && (pos == text_.size() || Fail("']' without its '['"));
  }

 private:
  // Appends to `out` up to the end of the text or the next ']', which it leaves in place for the
  // caller. Both return true, and the caller tells them apart by `pos`.
  bool ExpandFrom(size_t& pos, int depth, std::string& out) {
    while (pos < text_.size()) {
      const char c = text_[pos];
      if (c == ']') return true;
      if (c == '[') {
        if (depth >= MaxRepeatDepth) return Fail("repeats nested more than " + std::to_string(MaxRepeatDepth) + " deep");
        ++pos;
        std::string body;
        if (!ExpandFrom(pos, depth + 1, body)) return false;
        if (pos >= text_.size()) return Fail("'[' without its ']'");
        ++pos;  // the ']'
        // The count when no digits follow directly. In "[c] 3" the body plays twice and the loose
        // 3 is then refused as an unknown command.
        int times = 2;
        const size_t digits = pos;
        while (pos < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos]))) ++pos;
        if (pos > digits) {
          std::from_chars(text_.data() + digits, text_.data() + pos, times);
          // A number too big for an int leaves `times` at 2, so it is the count of digits that
          // refuses it.
          if (pos - digits > 2 || times < 2) return Fail("a repeat count must be 2 to 99");
        }
        for (int i = 0; i < times; ++i) {
          // Tested before each copy is added, so a huge repeat stops early instead of filling
          // memory first.
          if (out.size() + body.size() > MaxExpandedLine) return Fail("the repeats make the line too long");
          out += body;
        }
        continue;
      }
      out.push_back(c);
      ++pos;
    }
    return true;
  }

  const std::string& text_;
  int line_;
  std::string& error_;
};

// Plays the commands of one channel line onto `channel`.
class CommandReader {
 public:
  CommandReader(const std::string& text, ChannelPen& pen, Channel& channel, int tempo, int line,
                size_t& notesInFile, std::string& error)
      : text_(text), pen_(pen), channel_(channel), tempo_(tempo), line_(line), notesInFile_(notesInFile),
        error_(error) {}

  bool Read() {
    while (pos_ < text_.size()) {
      // Commands may be in either case. The position is already past the letter when a handler
      // runs, so its number must follow without a blank.
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text_[pos_++])));
      if (c == ' ' || c == '\t' || c == '|') continue;  // '|' marks bars for the reader's eye
      bool ok = true;
      switch (c) {
        case 'c': case 'd': case 'e': case 'f': case 'g': case 'a': case 'b':
          ok = ReadNote(c);
          break;
        case 'r':
          ok = ReadRest();
          break;
        case 'o': ok = Number("octave", 0, 8, pen_.Octave); break;
        case 'v': ok = Number("volume", 0, 15, pen_.Volume); break;
        case 'q': ok = Number("gate", 1, 8, pen_.Gate); break;
        case 'y': ok = Number("decay", 0, 255, pen_.Decay); break;
        case 's': ok = Number("sweep", -127, 127, pen_.Sweep); break;
        case 'l': ok = ReadLength(pen_.Length, false); break;
        case '>':
          ok = pen_.Octave < 8 || Fail("'>' goes above octave 8");
          // The octave moves even when the check has failed, but the read ends right after, so no
          // note is made with it.
          ++pen_.Octave;
          break;
        case '<':
          ok = pen_.Octave > 0 || Fail("'<' goes below octave 0");
          --pen_.Octave;
          break;
        case '@': {
          int shape = 0;
          ok = Number("voice", 0, 7, shape);
          // The number is the enumerator's value, so the order of Wave is part of the file format.
          pen_.Shape = static_cast<Wave>(shape);
          break;
        }
        default:
          return Fail("unknown command " + Quoted(std::string_view(text_).substr(pos_ - 1, 1)));
      }
      if (!ok) return false;
    }
    return true;
  }

 private:
  bool Fail(const std::string& what) {
    error_ = "line " + std::to_string(line_) + ": " + what;
    return false;
  }

  // Returns false only for a number that does not fit an int. With no digits, or a lone '-', it
  // returns true with `present` false and puts the position back.
  bool ReadInt(int& value, bool& present) {
    const size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
    present = pos_ > start && !(pos_ == start + 1 && text_[start] == '-');
    if (!present) {
      pos_ = start;
      return true;
    }
    const auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + pos_, value);
    return ec == std::errc() && end == text_.data() + pos_;
  }

  // `out` is written only on success. A missing number, one out of range and one too large all
  // give the same message.
  bool Number(const char* what, int lo, int hi, int& out) {
    int value = 0;
    bool present = false;
    if (!ReadInt(value, present) || !present || value < lo || value > hi) {
      return Fail(std::string(what) + " needs a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    out = value;
    return true;
  }

  // A length: a divisor of the whole note (1, 2, 3, 4, 6, 8, 12, 16, 24,
  // 32, 48, 64, 96, 192), or none for the channel's own, then dots.
  bool ReadLength(int& ticks, bool mayOmit) {
    int length = 0;
    bool present = false;
    if (!ReadInt(length, present)) return Fail("a length is too large");
    if (present) {
      // The test for zero must come before the remainder, which would otherwise divide by it.
      if (length <= 0 || length > TicksPerWhole || TicksPerWhole % length != 0) {
        return Fail("length " + std::to_string(length) + " does not divide a whole note");
      }
      ticks = TicksPerWhole / length;
    } else if (!mayOmit) {
      return Fail("'l' needs a length");
    } else {
      // The channel's own length may be dotted already: after "l4." a plain "c" lasts 72 ticks and
      // "c." 72 + 36 = 108.
      ticks = pen_.Length;
    }
    int add = ticks;
    while (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      // Each dot adds half of what was added last, and ticks cannot be halved unevenly. A quarter
      // takes four dots (24, 12, 6, 3) and a 64th, 3 ticks long, takes none.
      if (add % 2 != 0) return Fail("too many dots");
      add /= 2;
      ticks += add;
    }
    return true;
  }

  // 48000 samples × 60 seconds / 48 ticks gives the 60000: at tempo 120 a quarter is 48 × 60000 /
  // 120 = 24000 samples. Converting positions from the tune's start, not single lengths, keeps
  // rounding from adding up and the channels from drifting apart.
  int64_t SampleAt(int64_t ticks) const { return ticks * 60000 / tempo_; }

  bool ReadNote(char letter) {
    static constexpr int Semitones[7] = {9, 11, 0, 2, 4, 5, 7};  // a b c d e f g
    int semitone = Semitones[letter - 'a'];
    // Sharps and flats move a note at most an octave, so that its pitch
    // stays within the octaves a step can hold.
    int moved = 0;
    while (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) {
      // Signs are taken before the length, so "c-4" is a flat quarter note, not a negative length.
      moved += text_[pos_] == '-' ? -1 : 1;
      if (moved < -MaxSemitonesMoved || moved > MaxSemitonesMoved)
        return Fail("a note's + and - move it more than an octave");
      ++pos_;
    }
    semitone += moved;
    int ticks = 0;
    if (!ReadLength(ticks, true)) return false;
    // The counter belongs to ReadTunes and runs over all tunes, with every copy from a repeat
    // counted.
    if (++notesInFile_ > MaxNotesPerFile) return Fail("more than " + std::to_string(MaxNotesPerFile) + " notes in the file");
    Note note;
    note.Start = SampleAt(pen_.Ticks);
    // A quarter at gate 7 sounds for 48 × 7 / 8 = 42 ticks. The division rounds down, so a single
    // tick at gate 7 gives 0 and the note ends where it starts.
    const int64_t gated = pen_.Gate >= 8 ? ticks : ticks * pen_.Gate / 8;
    note.GateEnd = SampleAt(pen_.Ticks + gated);
    note.Step = StepOf(pen_.Octave, semitone);
    note.Shape = pen_.Shape;
    // The ranges checked in Read (0 to 15, 0 to 255, -127 to 127) make these narrowing casts
    // lossless.
    note.Volume = static_cast<uint8_t>(pen_.Volume);
    note.Decay = static_cast<uint8_t>(pen_.Decay);
    note.Sweep = static_cast<int8_t>(pen_.Sweep);
    channel_.Notes.push_back(note);
    // Moves on by the whole length, not the gated part, so the silence after the gate is kept and
    // the notes stay in order.
    pen_.Ticks += ticks;
    return true;
  }

  bool ReadRest() {
    int ticks = 0;
    if (!ReadLength(ticks, true)) return false;
    pen_.Ticks += ticks;
    return true;
  }

  const std::string& text_;
  size_t pos_ = 0;
  ChannelPen& pen_;
  Channel& channel_;
  int tempo_;
  int line_;
  size_t& notesInFile_;
  std::string& error_;
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) words.push_back(text.substr(start, i - start));
  }
  return words;
}

bool ValidName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  for (const char c : name) {
    // The cast matters because isalnum is undefined for negative values, which bytes above 127 can
    // be in a plain char.
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
  }
  return true;
}

// Target points into the list being filled, and Pens[i] belongs to its Channels[i] until Finish
// drops the unused ones.
struct TuneInProgress {
  Tune* Target = nullptr;
  int Tempo = 120;
  std::array<ChannelPen, MaxChannels> Pens{};
};

// Must run once per tune, before the next header resets the pens. The longest channel sets the
// length, rests at its end included.
void Finish(TuneInProgress& t) {
  if (t.Target == nullptr) return;
  int64_t ticks = 0;
  for (const ChannelPen& pen : t.Pens) ticks = std::max(ticks, pen.Ticks);
  t.Target->Length = ticks * 60000 / t.Tempo;
  // Unused channels go; the letters used keep their order.
  std::vector<Channel> used;
  for (size_t i = 0; i < t.Target->Channels.size(); ++i) {
    if (t.Pens[i].Used) used.push_back(std::move(t.Target->Channels[i]));
  }
  t.Target->Channels = std::move(used);
}

// "tune NAME [loop] [tempo N]"
bool ReadTuneHeader(const std::vector<std::string>& words, int line, std::vector<Tune>& tunes, TuneInProgress& t,
                    std::string& error) {
  auto fail = [&](const std::string& what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
  };
  if (words.size() < 2 || !ValidName(words[1])) return fail("'tune' needs a name of letters, digits, '_' or '-'");
  if (FindTune(tunes, words[1]) != nullptr) return fail("tune " + Quoted(words[1]) + " is defined twice");
  Tune tune;
  tune.Name = words[1];
  tune.Line = line;
  tune.Channels.resize(MaxChannels);
  // Fresh pens, so no octave, volume or length carries over from the tune before.
  t = TuneInProgress{};
  for (size_t i = 2; i < words.size(); ++i) {
    if (words[i] == "loop") {
      tune.Loops = true;
    } else if (words[i] == "tempo" && i + 1 < words.size()) {
      // A "tempo" with nothing after it does not get here and is reported as an unknown word.
      const std::string& v = words[++i];
      int tempo = 0;
      const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), tempo);
      // Comparing `end` refuses words such as "120x", where from_chars stops at the first letter
      // without an error.
      if (ec != std::errc() || end != v.data() + v.size() || tempo < 30 || tempo > 600) {
        return fail("tempo needs a number from 30 to 600 quarter notes a minute");
      }
      t.Tempo = tempo;
    } else {
      return fail("unknown word " + Quoted(words[i]) + " after the tune's name");
    }
  }
  tunes.push_back(std::move(tune));
  t.Target = &tunes.back();
  return true;
}

}  // namespace

const Tune* FindTune(const std::vector<Tune>& tunes, const std::string& name) {
  for (const Tune& tune : tunes) {
    if (tune.Name == name) return &tune;
  }
  return nullptr;
}

bool ReadTunes(const std::string& text, std::vector<Tune>& tunes, std::string& error) {
  tunes.clear();
  // Target is a pointer into this vector, so it must not reallocate during the read. That is why
  // the check below refuses a new tune once the capacity is reached.
  tunes.reserve(64);
  TuneInProgress current;
  size_t notes = 0;
  size_t pos = 0;
  int line = 0;
  while (pos < text.size()) {
    const size_t end = std::min(text.find('\n', pos), text.size());
    std::string raw = text.substr(pos, end - pos);
    pos = end + 1;
    ++line;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    const size_t hash = raw.find('#');
    // A '#' starts a comment anywhere on a line, so it cannot serve as a sharp; notes use '+'.
    if (hash != std::string::npos) raw.resize(hash);
    const std::vector<std::string> words = Words(raw);
    if (words.empty()) continue;
    if (words[0] == "tune") {
      Finish(current);
      if (tunes.size() == tunes.capacity()) {
        error = "line " + std::to_string(line) + ": more than " + std::to_string(tunes.capacity()) + " tunes";
        return false;
      }
      if (!ReadTuneHeader(words, line, tunes, current, error)) return false;
      continue;
    }
    const std::string& head = words[0];
    // The letter must be a capital and stand apart from its commands: "Ac" is refused.
    if (head.size() != 1 || head[0] < 'A' || head[0] >= 'A' + MaxChannels) {
      error = "line " + std::to_string(line) + ": a line starts with 'tune' or a channel letter A to H, not " +
              Quoted(head);
      return false;
    }
    if (current.Target == nullptr) {
      error = "line " + std::to_string(line) + ": channel " + head + " before any 'tune' line";
      return false;
    }
    const auto index = static_cast<size_t>(head[0] - 'A');
    const std::string body = raw.substr(raw.find(head[0]) + 1);
    LineReader lineReader(body, line, error);
    std::string expanded;
    if (!lineReader.Expand(expanded)) return false;
    // Lines with the same letter continue one another, whatever other channels' lines come between
    // them.
    ChannelPen& pen = current.Pens[index];
    pen.Used = true;
    CommandReader commands(expanded, pen, current.Target->Channels[index], current.Tempo, line, notes, error);
    if (!commands.Read()) return false;
  }
  // The last tune has no header after it to finish it.
  Finish(current);
  return true;
}

}  // namespace pomute
