// Sending the player's games to the online score board without ever
// holding up a frame: a game is kept in the queue at once (so a crash or
// no network loses nothing), and a thread of its own sends the queue with
// libcurl, then again every little while until the server takes them. The
// window's frames only look at what came back.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "online/game_sender.h"
#include "online/submission_queue.h"

namespace pomute {

// One request with libcurl (10 s at most, 5 to connect): a POST of `body`
// as JSON when there is one, else a GET. Returns the HTTP status (0: no
// answer, or one longer than `maxBytes`), the answer's body in `answer`.
long HttpRequest(const std::string& url, const std::string* body, size_t maxBytes, std::string& answer);

// POSTs `body` to `server`/api/submissions with libcurl (10 s at most).
SendAnswer PostSubmission(const std::string& server, const std::string& body);

class OnlineClient final : public GameSender {
 public:
  // Starts sending what `queueFolder` holds to `server`, with `secret`.
  OnlineClient(std::string server, std::string secret, std::filesystem::path queueFolder);
  ~OnlineClient();
  OnlineClient(const OnlineClient&) = delete;
  OnlineClient& operator=(const OnlineClient&) = delete;

  // Keeps a game and wakes the sender; its ticket, or empty with `error`.
  std::string Submit(const Submission& s, std::string& error) override;
  // What the server answered since the last call.
  std::vector<SentGame> TakeAnswers() override;

 private:
  void Loop();

  std::string server_, secret_;
  SubmissionQueue queue_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false, woken_ = true;
  std::vector<SentGame> answers_;
  std::thread thread_;
};

}  // namespace pomute
