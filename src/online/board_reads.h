// The online score board's tables for the window's tables screen: each
// GET is made by a thread of its own with libcurl, so that the screen only
// ever looks at what has come back.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#include "tables/online_boards.h"

namespace pomute {

class BoardReads final : public BoardSource {
 public:
  explicit BoardReads(std::string server);
  ~BoardReads() override;
  BoardReads(const BoardReads&) = delete;
  BoardReads& operator=(const BoardReads&) = delete;

  int Get(const std::string& path) override;
  bool Take(int request, long& status, std::string& body) override;
  void Forget(int request) override;

 private:
  void Loop();

  std::string server_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  int next_ = 1;
  std::deque<std::pair<int, std::string>> asked_;        // waiting to be fetched
  std::map<int, std::pair<long, std::string>> answers_;  // come back, not yet taken
  int fetching_ = 0;                                     // being fetched now (0: none)
  std::thread thread_;
};

}  // namespace pomute
