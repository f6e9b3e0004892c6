/*
 * Turns the command line into an Options value, or into an error text at the first thing found
 * wrong. ParseOptions walks the arguments once, checking each value by itself, with Whole for the
 * numbers and FindMode for the modes. Rules that tie several options together are checked after
 * the walk, so flags may come in any order. The rest of the program leans on those last checks,
 * for the seed arithmetic and the state dump among others.
 */
#include "autoplay/options.h"

#include <charconv>
#include <algorithm>

#include "shell/quoted.h"

namespace pomute::autoplay {

namespace {

// The entire text must be a number: from_chars stops at the `x` of `12x`, so `end` falls short and
// the text is refused, as are a leading space or plus sign. A number too large for 64 bits sets
// `ec`. `out` may be changed even when the result is false.
bool Whole(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && out >= lo && out <= hi;
}

}  // namespace

std::string OptionsUsage() {
  return "usage: pomute-autoplay [--mode M[,M...]] [--board N|all] [--data DIR] [--seed N]\n"
         "                       [--seeds K] [--frames-limit N] [--jobs N] [--report FILE.md] [--csv FILE]\n"
         "                       [--record DIR] [--dump-state FILE.json] [--stop-after N]\n"
         "                       [--skill 1..10|max]\n"
         "  modes: " + ModeNames("|") + " (default stages)\n"
         "  without --board: whole games from the title; --board: boards alone\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      // Parsing goes on after the help flag, so a wrong argument beside it is still an error.
      o.Help = true;
      continue;
    }
    const bool takesValue = a == "--mode" || a == "--board" || a == "--data" || a == "--seed" || a == "--seeds" ||
                            a == "--frames-limit" || a == "--jobs" || a == "--report" ||
                            a == "--csv" || a == "--record" || a == "--dump-state" || a == "--stop-after" || a == "--skill";
    if (!takesValue) {
      error = "unknown argument " + Quoted(a);
      return std::nullopt;
    }
    // An empty value is refused here, which lets an empty string in Options mean that the flag was
    // not given.
    if (i + 1 >= args.size() || args[i + 1].empty()) {
      error = a + " needs a value";
      return std::nullopt;
    }
    const std::string& v = args[++i];
    int64_t n = 0;
    if (a == "--mode") {
      // `<=` lets a trailing comma count as an empty name, which is then refused. For
      // `stages,extra` (12 characters) the first comma is at 6 and `from` becomes 7; no further
      // comma is found, so the name runs to 12, and `from` becomes 13 and ends the loop.
      for (size_t from = 0; from <= v.size();) {
        const size_t comma = std::min(v.find(',', from), v.size());
        const std::string name = v.substr(from, comma - from);
        from = comma + 1;
        const auto mode = FindMode(name);
        if (!mode) {
          error = "unknown mode " + Quoted(name) + " (modes are " + ModeNames(", ") + ")";
          return std::nullopt;
        }
        // Modes are appended, so a repeated `--mode` adds to the earlier ones rather than
        // replacing them.
        o.Modes.push_back(*mode);
      }
    } else if (a == "--board") {
      if (v == "all") {
        o.AllBoards = true;
      } else if (Whole(v, 1, 1000, n)) {
        o.Board = static_cast<int>(n);
      } else {
        error = "--board takes a board number from 1 or 'all'";
        return std::nullopt;
      }
    } else if (a == "--data") {
      o.DataDir = v;
    } else if (a == "--seed") {
      if (!Whole(v, 0, UINT32_MAX, n)) {
        error = "--seed takes a number from 0 to 4294967295";
        return std::nullopt;
      }
      o.Seed = static_cast<uint32_t>(n);
    } else if (a == "--seeds") {
      if (!Whole(v, 1, 1000, n)) {
        error = "--seeds takes a number from 1 to 1000";
        return std::nullopt;
      }
      o.Seeds = static_cast<int>(n);
    } else if (a == "--frames-limit") {
      if (!Whole(v, 1, 100000000, n)) {
        error = "--frames-limit takes a number of frames from 1";
        return std::nullopt;
      }
      o.FrameLimit = n;
    } else if (a == "--skill") {
      if (v == "max") {
        o.Skill = 0;
      } else if (Whole(v, 1, 10, n)) {
        o.Skill = static_cast<int>(n);
      } else {
        error = "--skill takes a skill from 1 (a beginner) to 10, or max (the best bot)";
        return std::nullopt;
      }
    } else if (a == "--stop-after") {
      if (!Whole(v, 1, 100000000, n)) {
        error = "--stop-after takes a number of frames from 1";
        return std::nullopt;
      }
      o.StopAfter = n;
    } else if (a == "--jobs") {
      if (!Whole(v, 1, 256, n)) {
        error = "--jobs takes a number from 1 to 256";
        return std::nullopt;
      }
      o.Jobs = static_cast<int>(n);
    } else if (a == "--report") {
      o.ReportFile = v;
    } else if (a == "--csv") {
      o.CsvFile = v;
    } else if (a == "--record") {
      o.RecordDir = v;
    } else {
      // `--dump-state` is the one flag left here, as `takesValue` has turned away unknown ones. A
      // new flag needs both an entry there and a branch above this one.
      o.DumpStateFile = v;
    }
  }
  // The default waits until the walk is over, so it does not mix with modes that were asked for.
  // The dereference relies on `stages` being in the mode table.
  if (o.Modes.empty()) o.Modes.push_back(*FindMode("stages"));
  for (const auto& m : o.Modes) {
    if ((o.AllBoards || o.Board > 0) && m.Boards == 0) {
      error = std::string("--board: the ") + m.Title + " mode has no boards to play alone";
      return std::nullopt;
    }
    // The board must exist in every chosen mode: `--mode stages,extra --board 12` is refused,
    // because the extra stages have 9 boards.
    if (o.Board > m.Boards && m.Boards > 0) {
      error = std::string("--board: the ") + m.Title + " are " + std::to_string(m.Boards) + " boards";
      return std::nullopt;
    }
  }
  // Added in 64 bits, since a 32-bit sum would wrap and pass. Seed 4294967295 with one seed is
  // just allowed; with two it is refused.
  if (static_cast<uint64_t>(o.Seed) + static_cast<uint64_t>(o.Seeds) - 1 > UINT32_MAX) {
    error = "--seed " + std::to_string(o.Seed) + " with --seeds " + std::to_string(o.Seeds) +
            " runs past the last seed, 4294967295";
    return std::nullopt;
  }
  for (const auto& m : o.Modes) {
    if (o.Skill > 0 && m.Boards == 0) {
      error = std::string("--skill: the person-like bot plays the stage modes only, not the ") + m.Title;
      return std::nullopt;
    }
  }
  // Exactly one task comes of these settings, which is what main needs to take the first result as
  // the state to dump.
  const bool oneGame = o.Modes.size() == 1 && !o.AllBoards && o.Board == 0 && o.Seeds == 1;
  if (!o.DumpStateFile.empty() && !oneGame) {
    error = "--dump-state needs one whole game (one mode, no --board, one seed)";
    return std::nullopt;
  }
  return o;
}

}  // namespace pomute::autoplay
