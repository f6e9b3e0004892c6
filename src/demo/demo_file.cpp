/*
 * Reads demo files, writes them back with a stamp, and prepares a game to play one. LoadDemo
 * splits the leading '#' lines into demo lines, which ReadDemoLine turns into seed and stamp, and
 * plain remarks, then parses the script and holds the stamp's frame count against it. DemoText
 * puts the same pieces together again, so what it writes must stay within what ReadDemoLine
 * accepts. StartDemoGame needs a demo that LoadDemo has filled.
 */
#include "demo/demo_file.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <sstream>

#include "shell/data_file.h"
#include "shell/frame_loop.h"

namespace pomute {

namespace {

constexpr char kFolder[] = "デモ";
constexpr size_t kMaxDemoBytes = 1u << 20;

// The word must be used up to its last character: "12x" stops at the 'x' and fails, as do an empty
// word, a leading '+' and a number too large for T.
template <typename T>
bool ParseNumber(const std::string& word, T& value, int base = 10) {
  const auto [ptr, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
  return ec == std::errc() && ptr == word.data() + word.size();
}

std::string Hex(uint64_t value, int digits) {
  // Room for 16 digits and the closing null, the most a 64-bit value needs, so `digits` may be at
  // most 16. Hex(0x1f, 8) gives "0000001f".
  char text[17];
  std::snprintf(text, sizeof text, "%0*llx", digits, static_cast<unsigned long long>(value));
  return text;
}

// One "# demo ..." line of the leading comment, its words after "demo".
bool ReadDemoLine(const std::vector<std::string>& words, std::optional<uint32_t>& seed, DemoStamp& stamp,
                  bool& stamped, std::string& why) {
  // A bare "# demo" gives an empty word here, matches none of the kinds and ends in the error at
  // the bottom.
  const std::string& what = words.size() > 1 ? words[1] : "";
  if (what == "seed" && words.size() == 3) {
    uint32_t s = 0;
    if (!ParseNumber(words[2], s)) {
      why = "the seed '" + words[2] + "' is not a whole number from 0 to 4294967295";
      return false;
    }
    seed = s;
    return true;
  }
  if (what == "frames" && words.size() == 3) {
    if (!ParseNumber(words[2], stamp.Frames) || stamp.Frames < 0) {
      why = "the frame count '" + words[2] + "' is not a whole number";
      return false;
    }
    stamped = true;
    return true;
  }
  if (what == "digest" && words.size() == 3) {
    // The length is tested separately because ParseNumber would also take fewer digits.
    if (words[2].size() != 16 || !ParseNumber(words[2], stamp.Digest, 16)) {
      why = "the digest '" + words[2] + "' is not 16 hexadecimal digits";
      return false;
    }
    stamped = true;
    return true;
  }
  if (what == "checks" && words.size() >= 3) {
    int every = 0;
    // A spacing of 0 means no checks line has come yet. Later lines must repeat the first one's
    // spacing: 30 and 30 add up to one list, while 30 and then 60 is refused.
    if (!ParseNumber(words[2], every) || every < 1 || (stamp.CheckEvery != 0 && every != stamp.CheckEvery)) {
      why = "the checks' spacing '" + words[2] + "' is not one whole number of frames";
      return false;
    }
    stamp.CheckEvery = every;
    for (size_t i = 3; i < words.size(); ++i) {
      uint32_t check = 0;
      if (words[i].size() != 8 || !ParseNumber(words[i], check, 16)) {
        why = "the check '" + words[i] + "' is not 8 hexadecimal digits";
        return false;
      }
      stamp.Checks.push_back(check);
    }
    stamped = true;
    return true;
  }
  why = "'# demo " + what + "' is not a demo line (seed, frames, digest or checks)";
  return false;
}

}  // namespace

std::vector<std::filesystem::path> ListDemos(const std::filesystem::path& programDir) {
  std::vector<std::filesystem::path> demos;
  std::error_code ec;
  // The error-code forms keep a missing folder from throwing; it gives an empty list. An error
  // midway ends the walk with the files found so far.
  for (std::filesystem::directory_iterator it(programDir / kFolder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->path().extension() == ".txt") demos.push_back(it->path());
  }
  // Directory order is unspecified, and demo numbers follow from this order.
  std::sort(demos.begin(), demos.end());
  return demos;
}

bool LoadDemo(const std::filesystem::path& path, Demo& demo, std::string& error,
              std::optional<uint32_t> seed) {
  std::string text;
  std::string why;
  auto fail = [&](const std::string& what) {
    error = path.string() + ": " + what;
    return false;
  };
  if (!ReadDataFile(path, DataFileRules{kMaxDemoBytes}, text, why)) return fail(why);
  // A byte order mark left in place would hide the first '#', and the leading comment would seem
  // to be missing.
  text.erase(0, SkipByteOrderMark(text));

  demo = Demo{};
  demo.Path = path;
  DemoStamp stamp;
  bool stamped = false;
  std::optional<uint32_t> ownSeed;
  size_t bodyStart = 0;
  int number = 0;
  // The leading comment ends at the first line not starting with '#', even a blank one. Later '#'
  // lines belong to the body, and a seed there is not found.
  while (bodyStart < text.size() && text[bodyStart] == '#') {
    ++number;
    const size_t end = text.find('\n', bodyStart);
    const size_t next = end == std::string::npos ? text.size() : end + 1;
    std::string line = text.substr(bodyStart, next - bodyStart);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
    bodyStart = next;
    std::istringstream words(line.substr(1));
    std::vector<std::string> parts;
    for (std::string w; words >> w;) parts.push_back(w);
    // The text after '#' is split at blanks, so "#demo seed 5" counts too. A remark whose first
    // word is "demo" is taken for a demo line and fails if it is not a known one.
    if (!parts.empty() && parts[0] == "demo") {
      if (!ReadDemoLine(parts, ownSeed, stamp, stamped, why))
        return fail("line " + std::to_string(number) + ": " + why);
    } else {
      std::string about = line.substr(1);
      // Just one space goes, as DemoText puts "# " back: "#  x" is kept as " x" and written as "#
      // x" again.
      if (!about.empty() && about[0] == ' ') about.erase(0, 1);
      demo.About.push_back(about);
    }
  }
  if (!ownSeed && !seed) return fail("no '# demo seed' line in the leading comment");
  // The file's own seed wins over the caller's, which merely fills in for a missing one.
  demo.Seed = ownSeed ? *ownSeed : *seed;
  demo.Body = text.substr(bodyStart);
  // The script parser gets the leading comment as well, so it has to accept '#' lines.
  if (!demo.Script.Parse(text, why)) return fail(why);
  // A seed line alone does not make a stamp. A digest or checks without a frames line leave the
  // count at 0, which fails here unless the script lasts 0 frames.
  if (stamped) {
    if (stamp.Frames != demo.Script.TotalFrames())
      return fail("the demo says " + std::to_string(stamp.Frames) + " frames, but its script lasts " +
                  std::to_string(demo.Script.TotalFrames()));
    demo.Stamp = stamp;
  }
  return true;
}

std::string DemoText(const Demo& demo, const DemoStamp& stamp) {
  std::string text;
  // Remarks come first, wherever they stood among the demo lines before.
  for (const auto& line : demo.About) text += "# " + line + "\n";
  text += "# demo seed " + std::to_string(demo.Seed) + "\n";
  text += "# demo frames " + std::to_string(stamp.Frames) + "\n";
  text += "# demo digest " + Hex(stamp.Digest, 16) + "\n";
  constexpr size_t kPerLine = 8;
  // Ten checks give a line of eight and a line of two, both naming the spacing. Without checks no
  // line is written, and the spacing reads back as 0.
  for (size_t i = 0; i < stamp.Checks.size(); i += kPerLine) {
    text += "# demo checks " + std::to_string(stamp.CheckEvery);
    for (size_t j = i; j < std::min(stamp.Checks.size(), i + kPerLine); ++j) text += " " + Hex(stamp.Checks[j], 8);
    text += "\n";
  }
  return text + demo.Body;
}

bool StartDemoGame(Game& game, const Demo& demo, std::string& error) {
  // Both flags are set before StartUp, so they already hold while the game starts.
  game.IsDemo = true;
  game.WritesRecords = false;
  if (!StartUp(game, demo.Seed, error)) {
    error = demo.Path.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace pomute
