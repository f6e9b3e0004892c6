// The games waiting for the online score board: each one a file of its own
// in the user's folder (written whole or not at all), sent in the order
// they were kept, and removed only once the server has answered for it —
// taken, or refused with its reason. A server that cannot be reached (no
// network, down, busy) leaves every file where it is for the next try, so
// no game is lost.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace pomute {

// One game as the board takes it. The name's secret is not kept with it:
// it is added from the settings when the game is sent.
struct Submission {
  std::string Mode;       // "stages", "uniform", ..., "scroller"
  std::string Name;
  std::string Recording;  // the game's whole recording
  int64_t Claimed = 0;
  std::string Daily;      // "YYYY-MM-DD" for the day's game, else empty
  int64_t Game = 1;       // which game of the recording's run it is, from 1

  bool operator==(const Submission&) const = default;
};

// The server's answer to one game.
struct SendAnswer {
  enum class Kind { Accepted, Refused, Unreachable };
  Kind What = Kind::Unreachable;
  std::string Reason;  // refused: the server's reason; unreachable: what went wrong
  std::string Id;
  int64_t Score = 0;
  int64_t RankAll = 0, RankWeek = 0, RankDay = 0;
  int64_t RankDaily = 0;  // the day's game: its place on the day's board
};

// Reads an HTTP answer: 200 with "accepted" true is taken, a 4xx the server
// will never take (400, 413, 422) is refused, anything else — 429, 503,
// other 5xx, no answer (status 0) — is to be tried again.
SendAnswer ReadAnswer(long status, const std::string& body);

// The request's body for a game, with the name's secret.
std::string SubmissionBody(const Submission& s, const std::string& secret);

// The submission a queued file holds; false when it holds none.
bool ReadSubmission(const std::string& text, Submission& out);
std::string SubmissionFileText(const Submission& s);

// Sends one body, answers what the server said.
using SubmissionSender = std::function<SendAnswer(const std::string& body)>;

struct SentGame {
  std::string Ticket;  // the queued file's name, as Keep returned it
  Submission Game;
  SendAnswer Answer;
};

class SubmissionQueue {
 public:
  explicit SubmissionQueue(std::filesystem::path folder) : folder_(std::move(folder)) {}

  // Keeps a game to be sent; its ticket (the file's name), or empty with
  // `error` set when it cannot be written.
  std::string Keep(const Submission& s, std::string& error);

  // The tickets waiting, oldest first.
  std::vector<std::string> Waiting() const;

  // Sends the waiting games in order, with `secret`, until the server
  // cannot be reached. Taken and refused ones are removed (a file that
  // holds no game is set aside, said as refused); what each got is
  // returned, the unreachable one last.
  std::vector<SentGame> SendWaiting(const SubmissionSender& send, const std::string& secret);

 private:
  std::filesystem::path folder_;
};

}  // namespace pomute
