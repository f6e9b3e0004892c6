#include "online/board_reads.h"

#include <curl/curl.h>

#include <algorithm>

namespace pomute {
namespace {

// A board or a recording: the server sends at most 1 MiB of recording.
constexpr size_t kMaxAnswerBytes = 2 * 1024 * 1024;

size_t Collect(char* data, size_t size, size_t count, void* out) {
  auto& text = *static_cast<std::string*>(out);
  const size_t n = size * count;
  if (text.size() + n > kMaxAnswerBytes) return 0;
  text.append(data, n);
  return n;
}

// A window closed meanwhile does not wait for the server.
int Cancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

}  // namespace

long GetFromBoard(const std::string& server, const std::string& path, std::string& body,
                  const std::atomic<bool>* cancel) {
  body.clear();
  CURL* curl = curl_easy_init();
  if (curl == nullptr) return 0;
  const std::string url = server + path;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 10L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  if (cancel != nullptr) {
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Cancelled);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  }
  long status = 0;
  if (curl_easy_perform(curl) == CURLE_OK) curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);
  if (status == 0) body.clear();
  return status;
}

BoardReads::BoardReads(std::string server) : server_(std::move(server)) {
  while (!server_.empty() && server_.back() == '/') server_.pop_back();
  thread_ = std::thread([this] { Loop(); });
}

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
    const long status = GetFromBoard(server_, next.second, body, &stop_);
    std::lock_guard<std::mutex> lock(mutex_);
    if (fetching_ == next.first) answers_[next.first] = {status, std::move(body)};
    fetching_ = 0;
  }
}

}  // namespace pomute
