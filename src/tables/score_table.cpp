/*
 * Ranks games within a mode's table and turns a table into tab-parted text and back. Enter asks
 * PlaceIn for the position; PlaceIn asks Counts whether the game may stand at all and Better
 * where, so those two carry the rules of each mode. ParseTable has ParseEntry check each line and
 * then sorts with Better, since PlaceIn relies on a best-first order. TableText and EndingWords
 * write the forms that ParseEntry and ParseEnding take, so a change on one side needs the other.
 */
#include "tables/score_table.h"

#include <charconv>
#include <cstdio>
#include <ctime>

#include "shell/game_state.h"
#include "tables/name_rules.h"

namespace pomute {

const std::vector<TableMode>& TableModes() {
  static const std::vector<TableMode> modes = {
      {ModeScroller, "scroller", "side-scroller"}, {ModeExtra, "extra", "extra stages"},
      {ModeStages, "stages", "normal stages"},     {ModeBlockCount, "count", "block count"},
      {ModeHidden, "uniform", "uniform stages"},   {ModeHybrid, "hybrid", "hybrid stages"},
  };
  return modes;
}

std::optional<TableMode> TableModeOf(int16_t mode) {
  for (const TableMode& m : TableModes())
    if (m.Mode == mode) return m;
  return std::nullopt;
}

std::optional<TableMode> TableModeNamed(const std::string& word) {
  for (const TableMode& m : TableModes())
    if (word == m.Word) return m;
  return std::nullopt;
}

bool Better(int16_t mode, const TableEntry& a, const TableEntry& b) {
  if (mode == ModeScroller) {
    // A walk to the goal beats any that fell short; the quicker the better,
    // and of those that fell short, the longer.
    const bool goalA = a.End == Ending::Goal, goalB = b.End == Ending::Goal;
    if (goalA != goalB) return goalA;
    // Score is frames when both reached the goal and pixels when neither did, so the comparison
    // turns round: 2400 frames beat 2500, but 3120 px beat 3000. Equal scores give false both
    // ways.
    return goalA ? a.Score < b.Score : a.Score > b.Score;
  }
  return a.Score > b.Score;
}

bool Counts(int16_t mode, const TableEntry& entry) {
  if (!TableModeOf(mode)) return false;
  // A goal's score is a time, so 0 passes here, while a distance or a point score must be above 0.
  if (mode == ModeScroller && entry.End == Ending::Goal) return entry.Score >= 0;
  return entry.Score > 0;
}

std::optional<size_t> PlaceIn(const ScoreTable& table, const TableEntry& entry) {
  if (!Counts(table.Mode, entry)) return std::nullopt;
  // Steps past each game the new one does not beat, so a tie goes below the older game: 1000
  // entered into 1200, 1000, 800 gets place 2. In a full table, a game that beats none stops at
  // 10, which is no place.
  size_t place = 0;
  while (place < table.Entries.size() && !Better(table.Mode, entry, table.Entries[place])) ++place;
  if (place >= TableSize) return std::nullopt;
  return place;
}

std::optional<size_t> Enter(ScoreTable& table, const TableEntry& entry, std::vector<TableEntry>& pushedOut) {
  const auto place = PlaceIn(table, entry);
  if (!place) return std::nullopt;
  table.Entries.insert(table.Entries.begin() + static_cast<std::ptrdiff_t>(*place), entry);
  while (table.Entries.size() > TableSize) {
    pushedOut.push_back(table.Entries.back());
    table.Entries.pop_back();
  }
  return place;
}

std::string CleanName(const std::string& name) {
  std::string clean;
  for (const char c : name) {
    if (TableNameCharacter(c)) clean += c;
  }
  const size_t first = clean.find_first_not_of(' ');
  if (first == std::string::npos) return DefaultPlayerName;
  clean = clean.substr(first, clean.find_last_not_of(' ') - first + 1);
  // The cut can bare a space from inside the name, hence the second trim: "ABCDEFGHI JK" is cut to
  // "ABCDEFGHI " and kept as "ABCDEFGHI". The first character is no space, so something is left.
  if (clean.size() > MaxNameLength) clean.resize(MaxNameLength);
  while (!clean.empty() && clean.back() == ' ') clean.pop_back();
  return clean;
}

bool ReadableName(const std::string& name) {
  if (name.empty() || name.size() > MaxNameLength || name.front() == ' ' || name.back() == ' ') return false;
  for (const char c : name) {
    // Tabs and line ends fall below 0x20, so a name cannot hold a field separator. Bytes above
    // 0x7F are refused whether char is signed (then they are negative) or not.
    if (c < 0x20 || c > 0x7E) return false;
  }
  return true;
}

std::string EndingWords(const TableEntry& entry) {
  const std::string stage = entry.Stage > 0 ? " " + std::to_string(entry.Stage) : "";
  switch (entry.End) {
    case Ending::Over: return "over" + stage;
    case Ending::Quit: return "quit" + stage;
    case Ending::Cleared: return "cleared";
    case Ending::Goal: return "goal";
    case Ending::Out: return "out";
  }
  return "over";
}

namespace {

// Empty parts are kept: a line that ends in a tab yields an empty last field, and an empty text
// yields one empty part, so parts[0] exists for ParseEnding.
std::vector<std::string> Split(const std::string& line, char by) {
  std::vector<std::string> parts;
  size_t at = 0;
  for (;;) {
    const size_t next = line.find(by, at);
    parts.push_back(line.substr(at, next == std::string::npos ? std::string::npos : next - at));
    if (next == std::string::npos) return parts;
    at = next + 1;
  }
}

// The whole text must be the number: "12x" stops from_chars early and fails, as does a value too
// large for T. On failure `value` keeps what it had.
template <typename T>
bool Number(const std::string& text, T& value, T lo, T hi) {
  T parsed{};
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || ptr != text.data() + text.size() || parsed < lo || parsed > hi) return false;
  value = parsed;
  return true;
}

bool ParseEnding(const std::string& words, TableEntry& entry) {
  const std::vector<std::string> parts = Split(words, ' ');
  const std::string& word = parts[0];
  entry.Stage = 0;
  if (parts.size() > 2) return false;
  if (parts.size() == 2) {
    if (word != "over" && word != "quit") return false;
    // A written stage must be 1 to 999; "over" alone is taken too and leaves Stage at 0.
    if (!Number(parts[1], entry.Stage, int16_t{1}, int16_t{999})) return false;
  }
  if (word == "over") entry.End = Ending::Over;
  else if (word == "quit") entry.End = Ending::Quit;
  else if (word == "cleared") entry.End = Ending::Cleared;
  else if (word == "goal") entry.End = Ending::Goal;
  else if (word == "out") entry.End = Ending::Out;
  else return false;
  return true;
}

// A recording's file name: a plain name of its own beside the table,
// never a path that leads elsewhere.
bool PlainFileName(const std::string& name) {
  if (name.empty()) return true;  // a game kept without its recording
  if (name.size() > 200) return false;
  for (const char c : name) {
    if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return false;
  }
  // A leading dot is refused because ".." would lead out of the folder without any slash.
  return name[0] != '.';
}

bool ParseEntry(const std::string& line, TableEntry& entry) {
  const std::vector<std::string> f = Split(line, '\t');
  // Fields a later game may add after these are passed over.
  if (f.size() < 8) return false;
  // The bounds also leave room for ScoreWords, which multiplies a goal's score by 17 in the same
  // 64 bits.
  if (!Number(f[0], entry.Score, int64_t{-1000000000000000}, int64_t{1000000000000000})) return false;
  if (!ReadableName(f[1])) return false;
  entry.Name = f[1];
  if (f[2].empty() || f[2].size() > 40) return false;
  entry.When = f[2];
  if (!ParseEnding(f[3], entry)) return false;
  if (!Number(f[4], entry.Speed, 1, 1000)) return false;
  if (!Number(f[5], entry.Seed, uint32_t{0}, UINT32_MAX)) return false;
  if (!Number(f[6], entry.Frames, int64_t{0}, INT64_MAX)) return false;
  if (!PlainFileName(f[7])) return false;
  entry.Recording = f[7];
  return true;
}

}  // namespace

std::string TableText(const ScoreTable& table) {
  const auto mode = TableModeOf(table.Mode);
  std::string text = std::string("# pomute score table: ") + (mode ? mode->Word : "?") +
                     "\n# score\tname\twhen (UTC)\tended\tspeed\tseed\tframes\trecording\n";
  for (const TableEntry& e : table.Entries) {
    // Fields go out in the order of ParseEntry's indexes f[0] to f[7]. An empty Recording still
    // leaves its tab, so the line keeps eight fields.
    text += std::to_string(e.Score) + "\t" + e.Name + "\t" + e.When + "\t" + EndingWords(e) + "\t" +
            std::to_string(e.Speed) + "\t" + std::to_string(e.Seed) + "\t" + std::to_string(e.Frames) + "\t" +
            e.Recording + "\n";
  }
  return text;
}

bool ParseTable(const std::string& text, int16_t mode, ScoreTable& table, std::string& why) {
  // Entries gather here and `table` is replaced only at the end, so a failed read leaves the
  // caller's table as it was.
  ScoreTable read;
  read.Mode = mode;
  int number = 0;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    TableEntry entry;
    if (!ParseEntry(line, entry)) {
      why = "line " + std::to_string(number) + " is not an entry";
      return false;
    }
    if (read.Entries.size() == TableSize) {
      why = "line " + std::to_string(number) + ": more than " + std::to_string(TableSize) + " entries";
      return false;
    }
    read.Entries.push_back(std::move(entry));
  }
  // Best first, whatever order a hand gave them.
  for (size_t i = 1; i < read.Entries.size(); ++i) {
    // An insertion sort: an entry moves up only past those it beats, so ties keep the order of the
    // file.
    for (size_t j = i; j > 0 && Better(mode, read.Entries[j], read.Entries[j - 1]); --j)
      std::swap(read.Entries[j], read.Entries[j - 1]);
  }
  table = std::move(read);
  return true;
}

std::string UtcText(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (gmtime_r(&t, &tm) == nullptr) return "1970-01-01T00:00:00Z";
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
  return text;
}

std::string LocalTimeText(const std::string& when) {
  std::tm tm{};
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char z = 0;
  if (std::sscanf(when.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &z) != 7 || z != 'Z')
    return when;
  // tm counts years from 1900 and months from 0, so 2027-01 becomes 127 and 0. timegm then reads
  // the fields as UTC, where mktime would take them as local time.
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  const std::time_t t = timegm(&tm);
  std::tm local{};
  if (localtime_r(&t, &local) == nullptr) return when;
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
  return text;
}

}  // namespace pomute
