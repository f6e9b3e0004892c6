/*
 * Requests pass from asked_ through the worker thread to answers_, matched by the number Get hands
 * out. One mutex guards the queues, fetching_ and stop_, but is released during the HTTP request,
 * so callers do not wait for the network.
 */
#include "online/board_reads.h"

#include <algorithm>

#include "online/online_client.h"

namespace pomute {
namespace {

// A board, or a recording: the server takes at most 1 MiB of one.
constexpr size_t kMaxAnswerBytes = 2 * 1024 * 1024;

}  // namespace

// Trailing slashes go because each path is appended directly to the server.
BoardReads::BoardReads(std::string server) : server_(std::move(server)) {
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
  thread_ = std::thread([this] { Loop(); });
}

// Requests still queued are dropped, but the join waits for one already under way.
BoardReads::~BoardReads() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

int BoardReads::Get(const std::string& path) {
  std::lock_guard<std::mutex> lock(mutex_);
  const int id = next_++;
  asked_.emplace_back(id, path);
  wake_.notify_all();
  return id;
}

// False means not back yet, but also already taken or forgotten.
bool BoardReads::Take(int request, long& status, std::string& body) {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto it = answers_.find(request);
  if (it == answers_.end()) return false;
  status = it->second.first;
  body = std::move(it->second.second);
  answers_.erase(it);
  return true;
}

void BoardReads::Forget(int request) {
  std::lock_guard<std::mutex> lock(mutex_);
  answers_.erase(request);
  asked_.erase(std::remove_if(asked_.begin(), asked_.end(), [request](const auto& a) { return a.first == request; }),
               asked_.end());
  // One being fetched is dropped when it comes back.
  if (fetching_ == request) fetching_ = -request;
}

void BoardReads::Loop() {
  for (;;) {
    std::pair<int, std::string> next;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stop_ || !asked_.empty(); });
      if (stop_) return;
      next = std::move(asked_.front());
      asked_.pop_front();
      fetching_ = next.first;
    }
    std::string body;
    const long status = HttpRequest(server_ + next.second, nullptr, kMaxAnswerBytes, body);
    // Status 0 is stored like any other answer, without whatever part of a body had arrived.
    if (status == 0) body.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    if (fetching_ == next.first) answers_[next.first] = {status, std::move(body)};
    fetching_ = 0;
  }
}

}  // namespace pomute
