// The page's side of the online score board, when the page is served by
// the board's own server: a game offered on its result is kept in the
// page's storage (so no network loses nothing) and posted with fetch to
// the page's own origin, and the tables screen's online boards and their
// recordings are fetched the same way. Nothing here waits: requests are
// started, and their answers looked at between frames.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "online/game_sender.h"
#include "online/submission_queue.h"
#include "run/daily_key.h"
#include "tables/online_boards.h"

namespace pomute {

// The page's own origin ("https://example.org:8080").
std::string PageOrigin();

class PageBoard final : public GameSender, public BoardSource {
 public:
  explicit PageBoard(std::filesystem::path queueFolder);

  // Asks the page's own server whether it keeps a score board.
  void AskHealth();
  // Whether it does, once it has answered: true for a board, false for a
  // page served without one; nothing while waiting, or when it could not
  // be reached.
  std::optional<bool> Served() const { return served_; }
  bool HealthAnswered() const { return healthAnswered_; }
  // Sends the games waiting, with the name's secret, from now on.
  void SendWhenServed(bool send) { sending_ = send; }
  void UseSecret(std::string secret) { secret_ = std::move(secret); }

  // Between frames (`nowMs` the page's clock): looks at the answers come
  // and sends what waits, one game at a time.
  void Pump(double nowMs);

  // The games kept and not yet taken or refused, and what the board last
  // answered for one.
  size_t Waiting() const { return queue_.Waiting().size(); }
  const std::optional<SendAnswer>& LastAnswer() const { return last_; }

  std::string Submit(const Submission& s, std::string& error) override;
  std::vector<SentGame> TakeAnswers() override;

  int Get(const std::string& path) override;
  bool Take(int request, long& status, std::string& body) override;
  void Forget(int request) override;

 private:
  int Start(const char* method, const std::string& path, const std::string* body);
  void SendWaiting(double nowMs);

  SubmissionQueue queue_;
  std::string secret_;
  int next_ = 1;
  int health_ = -1;
  bool healthAnswered_ = false;
  std::optional<bool> served_;
  bool sending_ = false;
  bool due_ = true;        // the queue is to be looked at now
  double retryAt_ = 0;     // an unreachable board is tried again from then
  int posting_ = -1;       // the game being posted...
  std::string postedBody_;
  std::optional<std::pair<std::string, SendAnswer>> posted_;  // ...and what came back
  std::vector<SentGame> answers_;
  std::optional<SendAnswer> last_;
};

// The day's seed of the title's daily key, asked of the page's own board.
class PageDailySeed final : public DailySeedSource {
 public:
  explicit PageDailySeed(BoardSource& board) : board_(board) {}
  void Fetch() override;
  std::optional<DailyAnswer> Take() override;

 private:
  BoardSource& board_;
  int request_ = -1;
};

}  // namespace pomute
