// The online score board's tables, as the tables screen shows them beside
// the player's own: the best games of a mode over all time, the week or
// the day, and the recording of any of them to watch. What the screen
// reads comes from a source the host supplies (the page fetches it from
// its own server, the window asks the server in its settings), one request
// at a time and never waited for: the screen asks, then looks between
// frames whether the answer has come.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "overlay/language.h"

namespace pomute {

class BoardSource {
 public:
  virtual ~BoardSource() = default;
  // Starts a GET of `path` on the board's server ("/api/boards/stages?period=all");
  // a number to look for its answer by.
  virtual int Get(const std::string& path) = 0;
  // Whether the answer to `request` has come: then its HTTP status (0 when
  // the server could not be reached) and its body, once.
  virtual bool Take(int request, long& status, std::string& body) = 0;
  // The answer to `request` is no longer wanted.
  virtual void Forget(int request) = 0;
};

enum class BoardPeriod { All, Week, Day };

// "all", "week" or "day", as the server names them.
const char* PeriodWord(BoardPeriod period);

struct BoardRow {
  int64_t Rank = 0;
  std::string Name;
  int64_t Score = 0;
  int64_t Stage = 0;
  int64_t Frames = 0;
  std::string Date;    // UTC, as 2027-01-01T03:45:12Z
  std::string Result;  // how it ended: "game over", "all cleared", "left", "goal", "out", ...
  std::string Id;

  bool operator==(const BoardRow&) const = default;
};

// The board's rows, best first, from the server's answer; false with
// `why` when it is not a board. Rows without a name or an id are left out.
bool ReadBoard(const std::string& body, std::vector<BoardRow>& rows, std::string& why);

// The path of a mode's board ("stages", ...) over a period, and of an
// entry's recording.
std::string BoardPath(const std::string& mode, BoardPeriod period, int limit);
std::string RecordingPath(const std::string& id);

// The seed a recording's head names (its "--seed N"), if any.
std::optional<uint32_t> SeedOfRecording(const std::vector<std::string>& head);

// What the online tables say, in both languages.
enum class BoardWords { Heading, Waiting, Unreachable, NoGames, SwitchKey, Count_ };
const char* SayBoard(BoardWords words, Language language);
// The period's name ("全期間", "今週", "今日").
const char* PeriodName(BoardPeriod period, Language language);

}  // namespace pomute
