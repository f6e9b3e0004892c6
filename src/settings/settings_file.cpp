/*
 * Reads the settings text, writes it whole, and changes single values in it while keeping the
 * player's comments and layout. ReadDocument does the parsing: it yields the values, the skipped
 * lines and the byte position of each value, which ParseSettings hands on and WithSetting uses to
 * edit in place. Each setting has a number, its id, and SectionOf, NameOf, ValueText and Apply all
 * go by it, so a setting that is added or moved must change in all of them together.
 */
#include "settings/settings_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <utility>

#include "shell/data_file.h"
#include "shell/game_speed.h"
#include "shell/quoted.h"

namespace pomute {
namespace {

// The carriage return counts as blank because lines are cut at the line feed alone; this takes it
// off files with Windows line ends.
constexpr const char* kSpace = " \t\r";

std::string Trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(kSpace);
  // Text of blanks only must leave here, since substr would throw on a start of npos.
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// Only ASCII letters change, so the bytes of UTF-8 text pass through untouched.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

bool ReadFlag(const std::string& value, bool& out) {
  const std::string v = Lower(value);
  if (v == "yes" || v == "true" || v == "on" || v == "1") {
    out = true;
  } else if (v == "no" || v == "false" || v == "off" || v == "0") {
    out = false;
  } else {
    // An unknown word leaves `out` as it was, so the setting keeps its earlier value.
    return false;
  }
  return true;
}

bool ReadNumber(const std::string& value, int lo, int hi, int& out) {
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  // The whole text must be the number: "12x" stops early and is refused, and a number too large
  // for an int sets ec. `out` is written only once every check has passed.
  if (ec != std::errc() || end != value.data() + value.size() || n < lo || n > hi) return false;
  out = n;
  return true;
}

// The key names of a [keys] line, joined by commas.
std::vector<std::string> KeyNames(const std::string& value) {
  std::vector<std::string> names;
  size_t start = 0;
  // The piece after the last comma is taken as well, even when empty: "Z," gives "Z" and "", and
  // an empty value gives one empty name. ReadKeys refuses such empty names.
  for (;;) {
    const size_t comma = value.find(',', start);
    names.push_back(Trimmed(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

// The settings a line may set, in the order the file lists them: fourteen
// of [display], [game], [sound], [input], [tables], [play] and [online], then one a
// game key in [keys], then the pad's buttons in [pad].
constexpr int KeysFirst = 14;
// With 14 game keys and 3 pad keys, ids 0 to 13 are the plain settings, 14 to 27 the keys and 28
// to 30 the pad's buttons, 31 in all.
constexpr int PadFirst = KeysFirst + GameKeyCount;
constexpr int EntryCount = PadFirst + PadKeyCount;

// The id must lie in the range of [keys]: 18 - 14 is 4, which is Button1. PadKeyOf asks the same
// of [pad].
GameKey KeyOf(int id) { return static_cast<GameKey>(id - KeysFirst); }
PadKey PadKeyOf(int id) { return static_cast<PadKey>(id - PadFirst); }

// Each bound is the first id past its section, so [display] holds 0 to 2 and [game] 3 and 4. The
// ids of a section must stay side by side, because SettingsText opens a heading whenever the
// section changes.
const char* SectionOf(int id) {
  if (id < 3) return "display";
  if (id < 5) return "game";
  if (id < 8) return "sound";
  if (id < 9) return "input";
  if (id < 10) return "tables";
  if (id < 11) return "play";
  if (id < KeysFirst) return "online";
  if (id < PadFirst) return "keys";
  return "pad";
}

std::string NameOf(int id) {
  static constexpr const char* names[KeysFirst] = {"scale",  "fit",    "fullscreen",   "language", "demo-idle", "mute",
                                                   "volume", "music-volume", "pointer", "name",     "speed",
                                                   "server", "submit", "secret"};
  if (id < KeysFirst) return names[id];
  return id < PadFirst ? GameKeyName(KeyOf(id)) : PadKeyName(PadKeyOf(id));
}

bool IsSection(const std::string& name) {
  return name == "display" || name == "game" || name == "sound" || name == "input" || name == "tables" ||
         name == "play" || name == "online" || name == "keys" || name == "pad";
}

// The name alone would not do: "mute" stands in both [sound] and [keys], and "pause" in both
// [keys] and [pad]. The comparison is exact, so the caller lowers both texts first.
int EntryOf(const std::string& section, const std::string& name) {
  for (int id = 0; id < EntryCount; ++id) {
    if (section == SectionOf(id) && name == NameOf(id)) return id;
  }
  return -1;
}

std::string JoinedNames(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& n : names) joined += (joined.empty() ? "" : ", ") + n;
  return joined;
}

// The value of a setting as the file writes it.
std::string ValueText(int id, const Settings& s) {
  auto flag = [](bool v) { return std::string(v ? "yes" : "no"); };
  switch (id) {
    case 0: return s.Scale == 0 ? "auto" : std::to_string(s.Scale);
    // Fit wins when both flags are set, so "whole" is written only with Fit off; reading "whole"
    // sets the two the same way.
    case 1: return s.WholeMultiples && !s.Fit ? "whole" : flag(s.Fit);
    case 2: return flag(s.Fullscreen);
    case 3: return s.Language.empty() ? "auto" : s.Language;
    case 4: return std::to_string(s.DemoIdle);
    case 5: return flag(s.Sound.Muted);
    case 6: return std::to_string(s.Sound.Volume);
    case 7: return std::to_string(s.Sound.MusicVolume);
    // Three states in one optional: unset is "auto", otherwise the flag it holds.
    case 8: return !s.Pointer ? "auto" : *s.Pointer ? "on" : "off";
    case 9: return s.TableName;
    case 10: return std::to_string(s.Speed);
    case 11: return s.Server.empty() ? "off" : s.Server;
    case 12: return flag(s.Submit);
    case 13: return s.Secret;
    default:
      if (id >= PadFirst) return s.Pad.Of(PadKeyOf(id));
      return JoinedNames(s.Keys.Of(KeyOf(id)));
  }
}

// Sets a setting other than a key from its value; false with `problem`.
bool Apply(int id, const std::string& value, Settings& out, std::string& problem) {
  const std::string where = std::string("[") + SectionOf(id) + "] " + NameOf(id);
  auto flag = [&](bool& field) {
    if (ReadFlag(value, field)) return true;
    problem = where + " takes yes or no, not " + Quoted(value);
    return false;
  };
  auto number = [&](int& field, int lo, int hi) {
    if (ReadNumber(value, lo, hi, field)) return true;
    problem = where + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
              Quoted(value);
    return false;
  };
  // The pointer, id 8, has no case of its own and is handled by the default. Ids from KeysFirst on
  // must therefore not come here, or they would set the pointer; ReadDocument takes those by other
  // branches.
  switch (id) {
    case 0:
      if (Lower(value) == "auto") {
        out.Scale = 0;
        return true;
      }
      return number(out.Scale, 1, 8);
    case 1:
      // yes: the picture as large as its shape allows; whole: whole
      // multiples only; no: whole multiples where they fill enough.
      if (Lower(value) == "whole") {
        out.Fit = false;
        out.WholeMultiples = true;
        return true;
      }
      out.WholeMultiples = false;
      if (ReadFlag(value, out.Fit)) return true;
      problem = where + " takes yes, no or whole, not " + Quoted(value);
      return false;
    case 2: return flag(out.Fullscreen);
    case 3: {
      const std::string v = Lower(value);
      if (v != "ja" && v != "en" && v != "auto") {
        problem = where + " takes ja, en or auto, not " + Quoted(value);
        return false;
      }
      out.Language = v == "auto" ? "" : v;
      return true;
    }
    case 4: return number(out.DemoIdle, 0, 3600);
    case 5: return flag(out.Sound.Muted);
    case 6: return number(out.Sound.Volume, 0, 100);
    case 7: return number(out.Sound.MusicVolume, 0, 100);
    case 9: {
      // A name as the score tables keep it: printable, short, and nothing
      // the file would take for a comment.
      bool plain = !value.empty() && value.size() <= MaxTableNameLength && value.find('#') == std::string::npos;
      // Bytes beyond ASCII fail whether char is signed or not: as signed they are negative and
      // below 0x20, as unsigned they are above 0x7E.
      for (const char c : value) plain = plain && c >= 0x20 && c <= 0x7E;
      if (!plain) {
        problem = where + " takes a name of 1 to " + std::to_string(MaxTableNameLength) +
                  " letters, digits or signs, not " + Quoted(value);
        return false;
      }
      out.TableName = value;
      return true;
    }
    case 10: {
      int speed = 0;
      // The range up to 1000 keeps the number well within an int16_t, so the cast below loses
      // nothing; IsGameSpeed then picks out the speeds the game offers.
      if (!ReadNumber(value, 0, 1000, speed) || !IsGameSpeed(speed)) {
        problem = where + " takes " + GameSpeedChoices() + ", not " + Quoted(value);
        return false;
      }
      out.Speed = static_cast<int16_t>(speed);
      return true;
    }
    case 11: {
      // An http(s) address, nothing the file would take for a comment.
      if (Lower(value) == "off" || value.empty()) {
        out.Server.clear();
        return true;
      }
      const std::string v = Lower(value);
      bool plain = (v.rfind("https://", 0) == 0 || v.rfind("http://", 0) == 0) && value.size() <= 200 &&
                   value.find('#') == std::string::npos;
      // The lower bound excludes the space itself, unlike in a table name, where a space may
      // stand.
      for (const char c : value) plain = plain && c > 0x20 && c <= 0x7E;
      if (!plain) {
        problem = where + " takes an https:// or http:// address, or off, not " + Quoted(value);
        return false;
      }
      // The address is stored in the case it was typed; the lowered copy serves only to check how
      // it begins.
      out.Server = value;
      while (out.Server.size() > 1 && out.Server.back() == '/') out.Server.pop_back();
      return true;
    }
    case 12: return flag(out.Submit);
    case 13: {
      // The secret is never repeated in a message.
      bool plain = value.size() >= 16 && value.size() <= 128;
      for (const char c : value) plain = plain && std::isxdigit(static_cast<unsigned char>(c));
      // An empty value passes and clears the secret, because ValueText writes an unset secret as
      // nothing after the equals sign and that line must read back.
      if (!plain && !value.empty()) {
        problem = where + " takes 16 to 128 hexadecimal digits";
        return false;
      }
      out.Secret = Lower(value);
      return true;
    }
    default: {
      bool on = false;
      if (Lower(value) == "auto") {
        out.Pointer.reset();
      } else if (ReadFlag(value, on)) {
        out.Pointer = on;
      } else {
        problem = where + " takes on, off or auto, not " + Quoted(value);
        return false;
      }
      return true;
    }
  }
}

// The keys of a [keys] line; false with `problem`.
bool ReadKeys(int id, const std::string& value, const KeyNameCheck& knownKey, std::vector<std::string>& names,
              std::string& problem) {
  const std::string where = "[keys] " + NameOf(id);
  // `names` is overwritten before anything is checked, so the caller must not use it when this
  // returns false.
  names = KeyNames(value);
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i].empty()) {
      problem = where + " names no key";
      return false;
    }
    if (!knownKey(names[i])) {
      problem = where + ": there is no key named " + Quoted(names[i]);
      return false;
    }
    // Each name is held against those before it, case aside, so "Z, z" is refused as the same key
    // twice.
    for (size_t j = 0; j < i; ++j) {
      if (SameKeyName(names[j], names[i])) {
        problem = "[keys] binds " + Quoted(names[j]) + " to " + NameOf(id) + " twice";
        return false;
      }
    }
  }
  return true;
}

// One line of the file as read.
struct FileLine {
  enum class Kind { Blank, Heading, Setting };  // comments are blank
  Kind What = Kind::Blank;
  size_t Start = 0;           // the line's first byte in the text
  size_t End = 0;             // past its last byte, its line end excluded
  bool Broken = false;        // the line ends without a line break (the text's last)
  std::string Section;        // the section it stands in (a heading: its own); "" before any, "?" unknown
  int Id = -1;                // a setting line's setting, -1 for none
  bool Counts = false;        // a heading or a setting line that counts (not skipped, not overridden by a clash)
  size_t ValueStart = 0, ValueEnd = 0;  // a setting line's value in the text
};

// One FileLine for each line of the text, in order, so an index here plus one is the line number a
// player sees. The positions in them are valid only for the very text that was read.
struct SettingsDocument {
  std::vector<FileLine> Lines;
  Settings Values;
  std::vector<SkippedLine> Skipped;
};

// Works in two passes. The first goes line by line and applies plain settings at once, so a later
// line for the same setting wins. Key and pad lines are only collected, since whether two of them
// clash depends on lines further down; the second pass settles the clashes and fills in the
// bindings.
SettingsDocument ReadDocument(const std::string& text, const KeyNameCheck& knownKey) {
  SettingsDocument d;
  // Each game key's lines that set it, in order: the last one counts.
  std::array<std::vector<std::pair<size_t, std::vector<std::string>>>, GameKeyCount> keyLines;
  std::array<std::vector<std::pair<size_t, std::string>>, PadKeyCount> padLines;
  std::string section;
  auto skip = [&](size_t index, std::string what) {
    d.Skipped.push_back(SkippedLine{static_cast<int>(index + 1), std::move(what)});
  };
  // Starting past a byte order mark does not shift anything: Start, End and the value positions
  // all count from the beginning of `text`, mark included. Text that ends in a line break gives no
  // extra empty line.
  for (size_t start = SkipByteOrderMark(text); start < text.size();) {
    FileLine line;
    line.Start = start;
    const size_t lf = text.find('\n', start);
    line.End = lf == std::string::npos ? text.size() : lf;
    line.Broken = lf == std::string::npos;
    start = line.Broken ? text.size() : lf + 1;
    const size_t index = d.Lines.size();
    const std::string raw = text.substr(line.Start, line.End - line.Start);
    const size_t first = raw.find_first_not_of(kSpace);
    line.Section = section;
    if (first == std::string::npos || raw[first] == '#' || raw[first] == ';') {
      d.Lines.push_back(line);
      continue;
    }
    const size_t last = raw.find_last_not_of(kSpace);
    const std::string trimmed = raw.substr(first, last - first + 1);
    if (trimmed.front() == '[') {
      line.What = FileLine::Kind::Heading;
      // Set before the heading is checked, so the settings under a broken or unknown heading are
      // passed over silently and only the heading is reported.
      section = "?";
      if (trimmed.back() != ']') {
        skip(index, "a section heading must end with ]");
      } else {
        // The text has at least two characters here, since a lone [ does not end in ], so size - 2
        // cannot wrap around.
        const std::string name = Lower(Trimmed(trimmed.substr(1, trimmed.size() - 2)));
        if (IsSection(name)) {
          section = name;
          line.Counts = true;
        } else {
          skip(index, "there is no section " + Quoted("[" + name + "]"));
        }
      }
      line.Section = section;
      d.Lines.push_back(line);
      continue;
    }
    line.What = FileLine::Kind::Setting;
    d.Lines.push_back(line);
    // The reference holds because nothing more is added to Lines in this round; what follows fills
    // in the stored line, not the local copy.
    FileLine& setting = d.Lines.back();
    if (section == "?") continue;  // under an unknown section: skipped with it
    const size_t eq = trimmed.find('=');
    if (eq == std::string::npos) {
      skip(index, "expected 'name = value' or a [section], not " + Quoted(trimmed));
      continue;
    }
    const std::string name = Lower(Trimmed(trimmed.substr(0, eq)));
    if (section.empty()) {
      skip(index, Quoted(name) + " stands before any [section]");
      continue;
    }
    setting.Id = EntryOf(section, name);
    if (setting.Id < 0) {
      skip(index, "[" + section + "] has no setting " + Quoted(name));
      continue;
    }
    // The value, in the text: after the '=', up to a comment (a # after a
    // space), blanks taken off both ends.
    size_t valueStart = first + eq + 1;
    // For "help = F1 # x" the equals sign is at 5, so the value starts at 6; the comment's blank
    // is 3 further on and sets the end to 9; trimming moves the start to 7, which leaves "F1".
    size_t valueEnd = last + 1;
    const std::string rest = raw.substr(valueStart, valueEnd - valueStart);
    // npos is the largest size_t, so min gives the nearer comment, or npos when there is none. A #
    // straight after other text stays in the value.
    const size_t comment = std::min(rest.find(" #"), rest.find("\t#"));
    if (comment != std::string::npos) valueEnd = valueStart + comment;
    while (valueStart < valueEnd && (raw[valueStart] == ' ' || raw[valueStart] == '\t')) ++valueStart;
    while (valueEnd > valueStart && std::string_view(kSpace).find(raw[valueEnd - 1]) != std::string_view::npos)
      --valueEnd;
    // From positions in the line to positions in the text. An empty value has both equal, and
    // WithSetting then inserts at that spot.
    setting.ValueStart = line.Start + valueStart;
    setting.ValueEnd = line.Start + valueEnd;
    const std::string value = raw.substr(valueStart, valueEnd - valueStart);
    std::string problem;
    if (setting.Id >= PadFirst) {
      if (!KnownPadButton(value)) {
        skip(index, "[pad] " + NameOf(setting.Id) + ": there is no pad button named " + Quoted(value));
        continue;
      }
      // Stored in lower case, so that the clash check below can compare buttons with a plain !=.
      padLines[static_cast<size_t>(setting.Id - PadFirst)].emplace_back(index, Lower(value));
    } else if (setting.Id >= KeysFirst) {
      std::vector<std::string> names;
      if (!ReadKeys(setting.Id, value, knownKey, names, problem)) {
        skip(index, problem);
        continue;
      }
      // The line index is kept with the names, since it decides which of two clashing bindings
      // gives way.
      keyLines[static_cast<size_t>(setting.Id - KeysFirst)].emplace_back(index, std::move(names));
    } else if (!Apply(setting.Id, value, d.Values, problem)) {
      skip(index, problem);
      continue;
    }
    // Several lines for one setting may all be marked; readers of the mark must take the last.
    setting.Counts = true;
  }
  // A key may stand for one game key only, the defaults included: of two
  // bindings that share a key, the later line is skipped (and the game key
  // falls back on its line before, or its default), until none do.
  const KeyBindings defaults;
  // What game key k is bound to at present: its last remaining line, or its default with line -1.
  // The -1 makes any line of the file the later one, so a line that takes another key's default
  // loses to it. The pointer refers into keyLines and is good only until that entry is popped.
  auto binding = [&](int k) -> std::pair<long, const std::vector<std::string>*> {
    const auto& lines = keyLines[static_cast<size_t>(k)];
    if (lines.empty()) return {-1, &defaults.Keys[static_cast<size_t>(k)]};
    return {static_cast<long>(lines.back().first), &lines.back().second};
  };
  // After each skipped line the search starts over, because the binding that comes back may clash
  // with a pair already passed. It ends because every clash removes one line and the defaults
  // share no key among themselves.
  for (bool clashed = true; clashed;) {
    clashed = false;
    for (int a = 0; a < GameKeyCount && !clashed; ++a) {
      for (int b = a + 1; b < GameKeyCount && !clashed; ++b) {
        const auto [lineA, namesA] = binding(a);
        const auto [lineB, namesB] = binding(b);
        for (const std::string& key : *namesA) {
          const bool shared = std::any_of(namesB->begin(), namesB->end(),
                                          [&](const std::string& other) { return SameKeyName(key, other); });
          if (!shared) continue;
          // With "left = E" as the only key line, left has that line and the editor has -1, so
          // left is the later one: its line is skipped and left goes back to "Left".
          const int later = lineA > lineB ? a : b;
          // The defaults do not clash with each other, so at least one side comes from a line and
          // the larger index is never -1. A shared key among the defaults would break this cast.
          const size_t index = static_cast<size_t>(std::max(lineA, lineB));
          skip(index, "[keys] binds " + Quoted(key) + " to " + GameKeyName(static_cast<GameKey>(a)) + " and " +
                          GameKeyName(static_cast<GameKey>(b)));
          d.Lines[index].Counts = false;
          keyLines[static_cast<size_t>(later)].pop_back();
          clashed = true;
          // `key` may belong to the entry just popped, so the loop over the names must stop here.
          break;
        }
      }
    }
  }
  for (int k = 0; k < GameKeyCount; ++k) d.Values.Keys.Keys[static_cast<size_t>(k)] = *binding(k).second;
  // The same for the pad's buttons: one button stands for one of them.
  const PadBindings padDefaults;
  auto padBinding = [&](int k) -> std::pair<long, const std::string*> {
    const auto& lines = padLines[static_cast<size_t>(k)];
    if (lines.empty()) return {-1, &padDefaults.Buttons[static_cast<size_t>(k)]};
    return {static_cast<long>(lines.back().first), &lines.back().second};
  };
  // The same search as for the keys, and it ends for the same reason: the default buttons "a", "b"
  // and "start" differ. With "button1 = b" alone, that line clashes with button2's default and
  // button1 returns to "a".
  for (bool clashed = true; clashed;) {
    clashed = false;
    for (int a = 0; a < PadKeyCount && !clashed; ++a) {
      for (int b = a + 1; b < PadKeyCount && !clashed; ++b) {
        const auto [lineA, buttonA] = padBinding(a);
        const auto [lineB, buttonB] = padBinding(b);
        if (*buttonA != *buttonB) continue;
        const int later = lineA > lineB ? a : b;
        const size_t index = static_cast<size_t>(std::max(lineA, lineB));
        skip(index, "[pad] binds " + Quoted(*buttonA) + " to " + PadKeyName(static_cast<PadKey>(a)) + " and " +
                        PadKeyName(static_cast<PadKey>(b)));
        d.Lines[index].Counts = false;
        padLines[static_cast<size_t>(later)].pop_back();
        clashed = true;
      }
    }
  }
  for (int k = 0; k < PadKeyCount; ++k) d.Values.Pad.Buttons[static_cast<size_t>(k)] = *padBinding(k).second;
  // Clashes are found after all lines are read, so their messages come last and have to be sorted
  // in among the others.
  std::stable_sort(d.Skipped.begin(), d.Skipped.end(),
                   [](const SkippedLine& x, const SkippedLine& y) { return x.Line < y.Line; });
  return d;
}

// `text` with setting `id` set to `value` (see MergeSettings).
std::string WithSetting(const std::string& text, int id, const std::string& value, const KeyNameCheck& knownKey) {
  // The text is read afresh for each change, since an earlier edit may have moved every position
  // after it. Only one edit is made to `out` before returning, so the positions still fit.
  const SettingsDocument d = ReadDocument(text, knownKey);
  const auto& lines = d.Lines;
  std::string out = text;
  // Searched from the end, because the last line that counts is the one whose value is in force.
  for (size_t i = lines.size(); i-- > 0;) {
    if (lines[i].What == FileLine::Kind::Setting && lines[i].Id == id && lines[i].Counts) {
      out.replace(lines[i].ValueStart, lines[i].ValueEnd - lines[i].ValueStart, value);
      return out;
    }
  }
  // A single Windows line end anywhere makes the added lines use it too.
  const std::string lineEnd = text.find("\r\n") != std::string::npos ? "\r\n" : "\n";
  const std::string setting = NameOf(id) + " = " + value;
  const std::string section = SectionOf(id);
  // At the end of the section's last heading, after its last setting line
  // (comments after it belong, as often as not, to the next section).
  for (size_t h = lines.size(); h-- > 0;) {
    if (lines[h].What != FileLine::Kind::Heading || !lines[h].Counts || lines[h].Section != section) continue;
    // Stays at the heading when the section has no setting line, which puts the new one directly
    // beneath it.
    size_t after = h;
    for (size_t i = h + 1; i < lines.size() && lines[i].What != FileLine::Kind::Heading; ++i) {
      if (lines[i].What == FileLine::Kind::Setting) after = i;
    }
    // The text's last line may lack its line break, and the new setting would run on from it
    // without one put in first. Otherwise End is the line feed itself, and End + 1 is where the
    // next line starts.
    if (lines[after].Broken) {
      out.insert(lines[after].End, lineEnd + setting + lineEnd);
    } else {
      out.insert(lines[after].End + 1, setting + lineEnd);
    }
    return out;
  }
  // The first addition closes an unfinished last line, the second leaves a blank line before the
  // new section; empty text gets neither and starts with the heading.
  if (!out.empty() && out.back() != '\n') out += lineEnd;
  if (!lines.empty()) out += lineEnd;
  out += "[" + section + "]" + lineEnd + setting + lineEnd;
  return out;
}

}  // namespace

Settings ParseSettings(const std::string& text, const KeyNameCheck& knownKey, std::vector<SkippedLine>& skipped) {
  SettingsDocument d = ReadDocument(text, knownKey);
  // Added to what the caller already has in `skipped`, not put in its place.
  skipped.insert(skipped.end(), d.Skipped.begin(), d.Skipped.end());
  return std::move(d.Values);
}

std::string SettingsText(const Settings& s) {
  std::string text =
      "# pomute's settings, written by the game when one changes in it (F11, M,\n"
      "# the menu). Edit them while the game is not running; the command line\n"
      "# wins over them for one run.\n";
  const char* section = "";
  for (int id = 0; id < EntryCount; ++id) {
    // Compared as strings, not as pointers. The empty section at the start makes the first id open
    // a heading as well.
    if (std::string(section) != SectionOf(id)) {
      section = SectionOf(id);
      text += "\n";
      if (id == KeysFirst)
        text += "# Keys by SDL's names (Left, Z, Space, Return, Keypad 4, F1...);\n"
                "# several keys for one game key are joined by commas.\n";
      if (id == PadFirst) text += "# A gamepad's buttons by SDL's names (a, b, x, y, start, back, leftshoulder...).\n";
      text += std::string("[") + section + "]\n";
    }
    text += NameOf(id) + " = " + ValueText(id, s) + "\n";
  }
  return text;
}

// Settings are compared by the text they would be written as, and only those that differ are
// edited. A speed going from 100 to 85 touches that one value, and whatever the player wrote
// elsewhere in the file stays.
std::string MergeSettings(const std::string& text, const Settings& before, const Settings& after,
                          const KeyNameCheck& knownKey) {
  std::string merged = text;
  for (int id = 0; id < EntryCount; ++id) {
    const std::string value = ValueText(id, after);
    // Each change works on the result of the one before, so several can add up in one text.
    if (value != ValueText(id, before)) merged = WithSetting(merged, id, value, knownKey);
  }
  return merged;
}

SettingsLoad LoadSettings(const std::filesystem::path& path, const KeyNameCheck& knownKey, Settings& out,
                          std::vector<SkippedLine>& skipped, std::string& error) {
  // Reset first, so that a missing or unreadable file leaves the defaults in `out`, not what the
  // caller had there.
  out = Settings{};
  // A missing file is no failure, and `error` is not touched. The empty path SettingsFilePath may
  // return ends here as well.
  if (path.empty() || KindOfPath(path) == PathKind::Missing) return SettingsLoad::Missing;
  std::string text;
  std::string why;
  if (!ReadDataFile(path, DataFileRules{MaxSettingsBytes}, text, why)) {
    error = path.string() + ": " + why;
    return SettingsLoad::Unreadable;
  }
  out = ParseSettings(text, knownKey, skipped);
  // Loaded is also the answer when lines were skipped; `skipped` tells the caller about those.
  return SettingsLoad::Loaded;
}

std::filesystem::path SettingsFilePath(const std::string& xdgConfigHome, const std::string& home) {
  const std::filesystem::path xdg(xdgConfigHome);
  // A relative XDG_CONFIG_HOME is passed over in favour of the home directory, as it would depend
  // on where the game was started. With neither usable the path is empty.
  if (!xdgConfigHome.empty() && xdg.is_absolute()) return xdg / "pomute" / "settings.ini";
  if (!home.empty()) return std::filesystem::path(home) / ".config" / "pomute" / "settings.ini";
  return {};
}

}  // namespace pomute
