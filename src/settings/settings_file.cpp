/*
 * Reads the settings file into a Settings and writes one back as text. LoadSettings fetches the
 * text and hands it to ParseSettings, which splits it into lines and gives each name and value to
 * a Reader, which remembers the current section and the first problem. The key bindings are
 * compared with each other only after the last line. A file with any mistake is refused as a
 * whole: the caller then gets the defaults and a message, not half of the file's settings.
 */
#include "settings/settings_file.h"

#include <charconv>

#include "shell/data_file.h"
#include "shell/quoted.h"

namespace pomute {
namespace {

std::string Trimmed(const std::string& text) {
  const char* space = " \t\r";
  const size_t first = text.find_first_not_of(space);
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(space) - first + 1);
}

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
    return false;
  }
  return true;
}

// The whole text must be the number: 2x is refused because reading stops before its end, and so
// are an empty value and a leading plus sign. The field changes only on success.
bool ReadNumber(const std::string& value, int lo, int hi, int& out) {
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < lo || n > hi) return false;
  out = n;
  return true;
}

// The key names of a [keys] line, joined by commas.
std::vector<std::string> KeyNames(const std::string& value) {
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    const size_t comma = value.find(',', start);
    // A stray comma leaves an empty name, so "Z," gives Z and an empty one, which Entry then
    // refuses. The list always has at least one element.
    names.push_back(Trimmed(value.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
    if (comma == std::string::npos) return names;
    start = comma + 1;
  }
}

// Fills the Settings it refers to as lines arrive. Both references must outlive it.
struct Reader {
  const KeyNameCheck& knownKey;
  Settings& out;
  std::string section;
  std::string problem;

  // Returns false so that a caller can record the message and give up in one expression.
  bool Fail(std::string what) {
    problem = std::move(what);
    return false;
  }

  // Expects the name already in lower case and both texts trimmed. The value keeps its case, so
  // messages quote it as written.
  bool Entry(const std::string& name, const std::string& value) {
    const std::string where = "[" + section + "] " + name;
    auto flag = [&](bool& field) { return ReadFlag(value, field) || Fail(where + " takes yes or no, not " + Quoted(value)); };
    auto number = [&](int& field, int lo, int hi) {
      return ReadNumber(value, lo, hi, field) ||
             Fail(where + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                  ", not " + Quoted(value));
    };
    if (section == "display") {
      if (name == "scale") return number(out.Scale, 1, 8);
      if (name == "fit") return flag(out.Fit);
      if (name == "fullscreen") return flag(out.Fullscreen);
    } else if (section == "game") {
      if (name == "language") {
        const std::string v = Lower(value);
        if (v != "ja" && v != "en" && v != "auto") return Fail(where + " takes ja, en or auto, not " + Quoted(value));
        // Empty is how Settings says to follow the locale; SettingsText turns it back into auto.
        out.Language = v == "auto" ? "" : v;
        return true;
      }
    } else if (section == "sound") {
      if (name == "mute") return flag(out.Sound.Muted);
      if (name == "volume") return number(out.Sound.Volume, 0, 100);
      if (name == "music-volume") return number(out.Sound.MusicVolume, 0, 100);
    } else if (section == "keys") {
      for (int k = 0; k < GameKeyCount; ++k) {
        const auto key = static_cast<GameKey>(k);
        if (name != GameKeyName(key)) continue;
        std::vector<std::string> names = KeyNames(value);
        for (const std::string& n : names) {
          if (n.empty()) return Fail(where + " names no key");
          if (!knownKey(n)) return Fail(where + ": there is no key named " + Quoted(n));
        }
        // Replaces the key's default names instead of adding to them; a later line for the same
        // key replaces these again. Game keys without a line keep their defaults.
        out.Keys.Of(key) = std::move(names);
        return true;
      }
    } else {
      // Only an empty section gets here, as ParseSettings refuses an unknown heading before
      // reading on.
      return Fail(Quoted(name) + " stands before any [section]");
    }
    return Fail("[" + section + "] has no setting " + Quoted(name));
  }

  // One key may stand for one game key only.
  bool KeysApart() {
    // Compares each pair of names once. Within one game key j starts after i, so a name is not
    // held against itself, yet "left = A, a" is reported as left twice.
    for (int a = 0; a < GameKeyCount; ++a) {
      for (int b = a; b < GameKeyCount; ++b) {
        const auto& first = out.Keys.Keys[static_cast<size_t>(a)];
        const auto& second = out.Keys.Keys[static_cast<size_t>(b)];
        for (size_t i = 0; i < first.size(); ++i) {
          for (size_t j = a == b ? i + 1 : 0; j < second.size(); ++j) {
            if (!SameKeyName(first[i], second[j])) continue;
            const std::string whom = a == b ? std::string(GameKeyName(static_cast<GameKey>(a))) + " twice"
                                            : std::string(GameKeyName(static_cast<GameKey>(a))) + " and " +
                                                  GameKeyName(static_cast<GameKey>(b));
            return Fail("[keys] binds " + Quoted(first[i]) + " to " + whom);
          }
        }
      }
    }
    return true;
  }
};

}  // namespace

// Works on a local copy that starts from the defaults, so settings the text leaves out keep them
// and an empty text is valid.
bool ParseSettings(const std::string& text, const KeyNameCheck& knownKey, Settings& out, std::string& error) {
  Settings read;
  Reader reader{knownKey, read, "", ""};
  size_t start = SkipByteOrderMark(text);
  int lineNo = 0;
  // The line of each game key's last binding, to name a clash.
  int keysLine = 0;
  while (start < text.size()) {
    ++lineNo;
    // A last line without a newline ends at the text's size; start then passes the end and the
    // loop stops.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string line = Trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line[0] == '#' || line[0] == ';') continue;
    bool ok = true;
    if (line.front() == '[') {
      // Also catches a lone [, so the length minus two below cannot wrap around.
      if (line.back() != ']') {
        ok = reader.Fail("a section heading must end with ]");
      } else {
        reader.section = Lower(Trimmed(line.substr(1, line.size() - 2)));
        if (reader.section != "display" && reader.section != "game" && reader.section != "sound" &&
            reader.section != "keys")
          ok = reader.Fail("there is no section " + Quoted("[" + reader.section + "]"));
      }
    } else if (const size_t eq = line.find('='); eq == std::string::npos) {
      ok = reader.Fail("expected 'name = value' or a [section], not " + Quoted(line));
    } else {
      std::string value = line.substr(eq + 1);
      // A # after a space starts a comment.
      const size_t comment = std::min(value.find(" #"), value.find("\t#"));
      if (comment != std::string::npos) value.erase(comment);
      ok = reader.Entry(Lower(Trimmed(line.substr(0, eq))), Trimmed(value));
      if (reader.section == "keys") keysLine = lineNo;
    }
    if (!ok) {
      error = "line " + std::to_string(lineNo) + ": " + reader.problem;
      out = Settings{};
      return false;
    }
  }
  // Waits for the whole text because a single line may clash for a moment: "button1 = X" collides
  // with button2's default X until "button2 = Z" follows. Alone, that first line is an error.
  if (!reader.KeysApart()) {
    error = "line " + std::to_string(keysLine) + ": " + reader.problem;
    out = Settings{};
    return false;
  }
  out = std::move(read);
  return true;
}

// Writes every setting under the names and sections Entry accepts. A setting added to one must be
// added to the other, or the next load refuses the file or forgets the value.
std::string SettingsText(const Settings& s) {
  auto flag = [](bool v) { return v ? "yes" : "no"; };
  std::string text =
      "# pomute's settings, written by the game when one changes in it (F11, M,\n"
      "# the menu). Edit them while the game is not running; the command line\n"
      "# wins over them for one run.\n\n[display]\n";
  text += "scale = " + std::to_string(s.Scale) + "\n";
  text += std::string("fit = ") + flag(s.Fit) + "\n";
  text += std::string("fullscreen = ") + flag(s.Fullscreen) + "\n\n[game]\n";
  text += "language = " + (s.Language.empty() ? std::string("auto") : s.Language) + "\n\n[sound]\n";
  text += std::string("mute = ") + flag(s.Sound.Muted) + "\n";
  text += "volume = " + std::to_string(s.Sound.Volume) + "\n";
  text += "music-volume = " + std::to_string(s.Sound.MusicVolume) + "\n\n";
  text += "# Keys by SDL's names (Left, Z, Space, Return, Keypad 4, F1...);\n"
          "# several keys for one game key are joined by commas.\n[keys]\n";
  for (int k = 0; k < GameKeyCount; ++k) {
    const auto key = static_cast<GameKey>(k);
    std::string names;
    for (const std::string& n : s.Keys.Of(key)) names += (names.empty() ? "" : ", ") + n;
    text += std::string(GameKeyName(key)) + " = " + names + "\n";
  }
  return text;
}

SettingsLoad LoadSettings(const std::filesystem::path& path, const KeyNameCheck& knownKey, Settings& out,
                          std::string& error) {
  // The defaults go in first, so out is usable whatever the result. A missing file is no error and
  // leaves the error text alone.
  out = Settings{};
  if (path.empty() || KindOfPath(path) == PathKind::Missing) return SettingsLoad::Missing;
  std::string text;
  std::string why;
  if (!ReadDataFile(path, DataFileRules{MaxSettingsBytes}, text, why)) {
    error = path.string() + ": " + why;
    return SettingsLoad::Broken;
  }
  if (!ParseSettings(text, knownKey, out, why)) {
    error = path.string() + ": " + why;
    return SettingsLoad::Broken;
  }
  return SettingsLoad::Loaded;
}

std::filesystem::path SettingsFilePath(const std::string& xdgConfigHome, const std::string& home) {
  const std::filesystem::path xdg(xdgConfigHome);
  // A relative path here is ignored in favour of the home folder. With neither usable the result
  // is empty, which LoadSettings takes as a missing file.
  if (!xdgConfigHome.empty() && xdg.is_absolute()) return xdg / "pomute" / "settings.ini";
  if (!home.empty()) return std::filesystem::path(home) / ".config" / "pomute" / "settings.ini";
  return {};
}

}  // namespace pomute
