/*
 * Turns the words of a command line into a CommandLine, or into one line saying what is wrong with
 * them. ParseCommandLine goes over the words once from left to right, each option taking its
 * values from the words behind it, and only then looks for options that cannot go together, so
 * their order on the line does not matter to those checks. The first problem found ends the parse,
 * with the text in `error` and no CommandLine. UsageText is the help for the same options, and
 * WritesRecords draws one decision from the finished result.
 */
#include "platform/command_line.h"

#include <charconv>

#include "shell/game_speed.h"
#include "shell/quoted.h"

namespace pomute {

namespace {

// Accepts the text only when all of it is one number within lo and hi. from_chars skips no spaces
// and takes no plus sign, so " 5" and "+5" fail; "12x" stops at the x, leaving ptr short of the
// end; a number too big for T comes back as an error in ec.
template <typename T>
bool ParseNumber(const std::string& text, T& value, T lo, T hi) {
  T parsed{};
  const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (ec != std::errc() || ptr != text.data() + text.size() || parsed < lo || parsed > hi)
    return false;
  // Written only once every test has passed, so a refused text leaves the caller's value as it
  // was.
  value = parsed;
  return true;
}

}  // namespace

// The ranges and choices in this text are typed by hand and not taken from the parser: a limit
// changed in ParseCommandLine, such as 1 to 8 for --scale, has to be changed here too.
std::string UsageText() {
  return "usage: pomute [options]\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "  --scale N            start the window at N times 768 x 512 (1 to 8; default:\n"
         "                       the largest the screen has room for)\n"
         "  --fullscreen         start in desktop fullscreen (F11 or Alt+Enter toggles)\n"
         "  --windowed           start in a window, whatever the settings file says\n"
         "  --fit                in fullscreen, always fill the screen as far as the\n"
         "                       picture's shape allows (by default only when whole\n"
         "                       multiples fill under 85 % of its height)\n"
         "  --data DIR           the program folder holding the data folders and user_data\n"
         "  --seed N             seed of the random generator, for reproducible runs\n"
         "  --frames N           run N frames, then exit\n"
         "  --headless           no window: simulated clock, frames as fast as possible\n"
         "  --input FILE         scripted input: lines of 'COUNT KEYS' (KEYS is - or\n"
         "                       LEFT+RIGHT+UP+DOWN+Z+X+ESC+F1) or\n"
         "                       'COUNT JOY X Y BUTTONS'; in the window, plays it\n"
         "                       as a demo\n"
         "  --demo N             play shipped demo N (1 for the first), then exit\n"
         "  --demo-idle S        in the window, play the demos after S seconds of\n"
         "                       title with nothing pressed (default 20; 0: never)\n"
         "  --record FILE        write what the game read from the keys and the\n"
         "                       joystick, frame by frame, as an --input script\n"
         "  --clock-start MS     headless: the simulated clock's first reading\n"
         "  --screenshot FILE    after the last frame, save the picture as PNG\n"
         "  --screenshot-overlay FILE\n"
         "                       after the last frame, save the picture with the\n"
         "                       overlay over it (words, menus, help) as PNG\n"
         "  --lang en|ja         the language of the words and pictures (default: the\n"
         "                       settings', LC_ALL, LC_MESSAGES or LANG; headless ja)\n"
         "  --dump-state FILE    after the last frame, save the game state as JSON\n"
         "  --stats              on exit, print frame pacing and CPU use\n"
         "  --no-save            write no best score and no stage reached (X's continue\n"
         "                       point); a demo in the window never does\n"
         "  --mute               no sound (M mutes and unmutes while playing)\n"
         "  --volume N           the volume of all sound, 0 to 100 (default 100)\n"
         "  --music-volume N     the volume of the music alone, 0 to 100 (default 100)\n"
         "  --audio-out FILE     headless: write the run's sound as a 48 kHz WAV file\n"
         "  --speed N            the game speed assist: 100 (the rules' pace), 85, 70\n"
         "                       or 55 per cent; the frames are the same, only\n"
         "                       further apart (headless: noted, not paced)\n"
         "  --edit [SET]         open the board editor on your board set SET (a new one\n"
         "                       copied from the shipped boards without SET), or with\n"
         "                       --data DIR on the stage files of DIR\n"
         "  --scores [MODE]      print the score tables (MODE: scroller, extra, stages,\n"
         "                       count, uniform or hybrid; all without), then exit\n"
         "  --replay-entry MODE N\n"
         "                       play game N (from 1) of MODE's score table in the window\n"
         "  --export-scores FILE write every score table with its recordings as one file\n"
         "  --import-scores FILE merge such a file into the score tables, each game\n"
         "                       replayed first (one that does not replay is refused)\n"
         "  --set NAME           play the stage modes with the board set NAME of your own\n"
         "                       (with the score tables' commands: that set's tables)\n"
         "  --list-sets          list your board sets, each with its digest or what is\n"
         "                       wrong with it, and exit\n"
         "  --export-set NAME FILE\n"
         "                       write your board set NAME as one file, to share it\n"
         "  --import-set FILE    add the set in FILE to your board sets, once every\n"
         "                       board in it passes the editor's checks\n";
}

// `args` must not hold the program's own name: reading starts at index 0, where that name would be
// refused as an unknown option. `error` is written only on failure, so the returned optional, not
// the text, tells success. When an option with a value is repeated, the last one wins.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
  CommandLine cl;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // An empty value would look the same as an option not given, since the checks after the loop
      // use empty() to tell whether a text option is there.
      if (args[i + 1].empty()) {
        error = a + " needs a value, not an empty word";
        return false;
      }
      // Moving i here keeps the loop from reading the value as an option of its own. A word with a
      // leading dash is taken as well, which lets --clock-start have a negative number. `a` still
      // refers to the option's word, so later messages name the option and not its value.
      out = args[++i];
      return true;
    };
    // Reads the option's value as a number within [lo, hi].
    auto number = [&](auto& out, auto lo, auto hi, const char* what) {
      std::string v;
      if (!value(v)) return false;
      // ParseNumber deduces one type from the output and both limits, so a call has to pass all
      // three alike: --frames writes int64_t{0} because a plain 0 would be an int and would not
      // compile.
      if (!ParseNumber(v, out, decltype(lo){lo}, decltype(lo){hi})) {
        error = a + " takes " + what + ", not " + Quoted(v);
        return false;
      }
      return true;
    };
    // Words are compared whole, so "--scale=2" is an unknown option and the value has to be a word
    // of its own. --help and --version only set a flag and reading goes on: a bad word after them
    // still gives an error.
    if (a == "--help" || a == "-h") {
      cl.Help = true;
    } else if (a == "--version") {
      cl.Version = true;
    } else if (a == "--headless") {
      cl.Headless = true;
    } else if (a == "--fullscreen") {
      cl.Fullscreen = true;
    } else if (a == "--windowed") {
      cl.Windowed = true;
    } else if (a == "--fit") {
      cl.Fit = true;
    } else if (a == "--stats") {
      cl.Stats = true;
    } else if (a == "--edit") {
      // The optional name goes into the same field that --set fills, so when both name a set the
      // later one wins.
      cl.Edit = true;
      // The set is optional: a next word that is no option names it, as --set does.
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') cl.BoardSet = args[++i];
    } else if (a == "--no-save") {
      cl.NoSave = true;
    } else if (a == "--scale") {
      if (!number(cl.Scale, 1, 8, "a whole number from 1 to 8")) return std::nullopt;
      cl.ScaleGiven = true;
    } else if (a == "--frames") {
      int64_t n = 0;
      if (!number(n, int64_t{0}, INT64_MAX, "a whole number of frames")) return std::nullopt;
      cl.Frames = n;
    } else if (a == "--seed") {
      uint32_t n = 0;
      // For an unsigned type from_chars takes no minus sign, so "-1" is refused instead of
      // wrapping round to 4294967295; 4294967296 is refused as too big for the type.
      if (!number(n, uint32_t{0}, UINT32_MAX, "a whole number from 0 to 4294967295"))
        return std::nullopt;
      cl.Seed = n;
    } else if (a == "--clock-start") {
      int32_t n = 0;
      if (!number(n, INT32_MIN, INT32_MAX, "a 32-bit whole number of ms")) return std::nullopt;
      cl.ClockStart = n;
    } else if (a == "--demo") {
      int n = 0;
      // Only the range is checked here, not whether a demo of that number exists.
      if (!number(n, 1, 9999, "a demo number from 1")) return std::nullopt;
      cl.Demo = n;
    } else if (a == "--demo-idle") {
      if (!number(cl.DemoIdle, 0, 3600, "whole seconds from 0 to 3600")) return std::nullopt;
      cl.DemoIdleGiven = true;
    } else if (a == "--data") {
      if (!value(cl.DataDir)) return std::nullopt;
    } else if (a == "--input") {
      if (!value(cl.InputFile)) return std::nullopt;
    } else if (a == "--record") {
      if (!value(cl.RecordFile)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(cl.ScreenshotFile)) return std::nullopt;
    } else if (a == "--screenshot-overlay") {
      if (!value(cl.ScreenshotOverlayFile)) return std::nullopt;
    } else if (a == "--lang") {
      if (!value(cl.Language)) return std::nullopt;
      // The match is exact: "EN" or "en_US" is refused. The field already holds the bad word by
      // then, but the whole CommandLine is dropped with the return.
      if (cl.Language != "en" && cl.Language != "ja") {
        error = "--lang takes en or ja, not " + Quoted(cl.Language);
        return std::nullopt;
      }
    } else if (a == "--dump-state") {
      if (!value(cl.DumpStateFile)) return std::nullopt;
    } else if (a == "--mute") {
      cl.Mute = true;
    } else if (a == "--volume") {
      int n = 0;
      if (!number(n, 0, 100, "a whole number from 0 to 100")) return std::nullopt;
      cl.Volume = n;
    } else if (a == "--music-volume") {
      int n = 0;
      if (!number(n, 0, 100, "a whole number from 0 to 100")) return std::nullopt;
      cl.MusicVolume = n;
    } else if (a == "--speed") {
      std::string v;
      if (!value(v)) return std::nullopt;
      int n = 0;
      // Uses value() and not number() because the range alone does not decide: a number from 0 to
      // 1000 must also pass IsGameSpeed, and both failures share one message built from
      // GameSpeedChoices.
      if (!ParseNumber(v, n, 0, 1000) || !IsGameSpeed(n)) {
        error = "--speed takes " + GameSpeedChoices() + ", not " + Quoted(v);
        return std::nullopt;
      }
      cl.Speed = n;
    } else if (a == "--audio-out") {
      if (!value(cl.AudioOutFile)) return std::nullopt;
    } else if (a == "--list-sets") {
      cl.ListSets = true;
    } else if (a == "--scores") {
      // Without a mode word ScoresMode keeps its initial value. The word is not compared with the
      // known modes here.
      cl.Scores = true;
      // The mode is optional: a next word that is no option names it.
      if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') cl.ScoresMode = args[++i];
    } else if (a == "--export-scores") {
      if (!value(cl.ExportScoresFile)) return std::nullopt;
    } else if (a == "--import-scores") {
      if (!value(cl.ImportScoresFile)) return std::nullopt;
    } else if (a == "--replay-entry") {
      if (!value(cl.ReplayEntryMode)) return std::nullopt;
      // The second of two values: value() has already moved past the mode, so in "--replay-entry
      // stages 3" this reads the 3.
      if (!number(cl.ReplayEntry, 1, 10, "a mode and a place in its table from 1 to 10")) return std::nullopt;
    } else if (a == "--set") {
      if (!value(cl.BoardSet)) return std::nullopt;
    } else if (a == "--export-set") {
      // The left side of || runs first, so the name is taken before the file; swapping the two
      // would swap the words' meaning.
      if (!value(cl.ExportSetName) || !value(cl.ExportSetFile)) return std::nullopt;
    } else if (a == "--import-set") {
      if (!value(cl.ImportSetFile)) return std::nullopt;
    } else {
      error = "unknown option " + Quoted(a);
      return std::nullopt;
    }
  }
  if (cl.Demo && (!cl.InputFile.empty() || cl.Seed)) {
    error = "--demo plays a demo's own input with its own seed: not with --input or --seed";
    return std::nullopt;
  }
  // A run without a window has nobody to close it, so at least one of the three has to set its
  // end.
  if (cl.Headless && !cl.Frames && cl.InputFile.empty() && !cl.Demo) {
    error = "--headless needs --frames, --input or --demo to know when to stop";
    return std::nullopt;
  }
  // BoardSet is not among these tests, as --edit itself fills it with the name of the set to open.
  if (cl.Edit && (cl.Headless || cl.Frames || !cl.InputFile.empty() || !cl.RecordFile.empty() ||
                  !cl.ScreenshotFile.empty() || !cl.DumpStateFile.empty() || cl.Stats || cl.Demo ||
                  !cl.AudioOutFile.empty())) {
    error = "--edit opens the editor in the window; it takes --data, --lang, --scale, --fullscreen, --windowed and --fit";
    return std::nullopt;
  }
  if (!cl.ExportSetName.empty() && !cl.ImportSetFile.empty()) {
    error = "--export-set and --import-set cannot both be given";
    return std::nullopt;
  }
  // An --edit with a set name and --demo has already been refused above, so a set found here came
  // from --set, as the message says. Keep this check after that one.
  if (!cl.BoardSet.empty() && cl.Demo) {
    error = "--set: a demo plays with the shipped board set";
    return std::nullopt;
  }
  if (!cl.Headless && !cl.AudioOutFile.empty()) {
    error = "--audio-out works only with --headless";
    return std::nullopt;
  }
  if (cl.Fullscreen && cl.Windowed) {
    error = "--fullscreen and --windowed cannot both be given";
    return std::nullopt;
  }
  // A non-empty mode is enough to tell that --replay-entry was given, since value() never lets an
  // empty word through.
  if (!cl.ReplayEntryMode.empty() && (cl.Headless || !cl.InputFile.empty() || cl.Seed || cl.Demo || cl.Edit)) {
    error = "--replay-entry plays the entry's own recording with its own seed in the window: not with --headless, --input, --seed, --demo or --edit";
    return std::nullopt;
  }
  if (!cl.Headless && cl.ClockStart) {
    error = "--clock-start works only with --headless";
    return std::nullopt;
  }
  return cl;
}

// --no-save rules out records in every case. Otherwise a headless run writes them even with
// --input, while a run in the window writes them only without --input, because there the script
// plays as a demo and its score is not the player's.
bool WritesRecords(const CommandLine& cl) { return !cl.NoSave && (cl.Headless || cl.InputFile.empty()); }

}  // namespace pomute
