/*
 * Sends kept games to the board from a thread of its own. Submit puts the game in the queue's
 * folder and wakes Loop, which passes the waiting files through PostSubmission and HttpRequest and
 * gathers the results in answers_ until TakeAnswers hands them over. The mutex guards stop_,
 * woken_ and answers_, while the queue is shared through its files. The destructor sets stop_ and
 * joins, so the thread does not outlive the members it uses.
 */
#include "online/online_client.h"

#include "online/curl_on_demand.h"

#include <chrono>
#include <utility>

namespace pomute {
namespace {

// How long an unreachable server is left before the queue is tried again.
constexpr auto kRetryAfter = std::chrono::seconds(30);
// A body larger than the server takes is not read to its end.
constexpr size_t kMaxAnswerBytes = 64 * 1024;

struct Answer {
  std::string& Text;
  size_t MaxBytes;
};

// libcurl takes a return other than the size offered as a failed write and ends the transfer, so
// the 0 for an answer past MaxBytes leaves HttpRequest with status 0.
size_t Collect(char* data, size_t size, size_t count, void* out) {
  auto& answer = *static_cast<Answer*>(out);
  const size_t n = size * count;
  if (answer.Text.size() + n > answer.MaxBytes) return 0;
  answer.Text.append(data, n);
  return n;
}

}  // namespace

long HttpRequest(const std::string& url, const std::string* body, size_t maxBytes, std::string& answer) {
  answer.clear();
  const CurlCalls* c = LoadedCurl();
  if (c == nullptr) return 0;
  CURL* curl = c->EasyInit();
  if (curl == nullptr) return 0;
  Answer collected{answer, maxBytes};
  curl_slist* headers = nullptr;
  c->EasySetopt(curl, CURLOPT_URL, url.c_str());
  if (body != nullptr) {
    headers = c->SlistAppend(nullptr, "Content-Type: application/json");
    c->EasySetopt(curl, CURLOPT_HTTPHEADER, headers);
    // libcurl keeps this pointer without copying the data, so the body must stay alive and
    // unchanged until EasyPerform returns.
    c->EasySetopt(curl, CURLOPT_POSTFIELDS, body->data());
    c->EasySetopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size()));
  }
  c->EasySetopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  c->EasySetopt(curl, CURLOPT_WRITEDATA, &collected);
  c->EasySetopt(curl, CURLOPT_TIMEOUT, 10L);
  c->EasySetopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
  c->EasySetopt(curl, CURLOPT_NOSIGNAL, 1L);
  c->EasySetopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  long status = 0;
  if (c->EasyPerform(curl) == CURLE_OK) c->EasyGetinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  if (headers != nullptr) c->SlistFreeAll(headers);
  c->EasyCleanup(curl);
  return status;
}

SendAnswer PostSubmission(const std::string& server, const std::string& body) {
  std::string answer;
  const long status = HttpRequest(server + "/api/submissions", &body, kMaxAnswerBytes, answer);
  return ReadAnswer(status, answer);
}

OnlineClient::OnlineClient(std::string server, std::string secret, std::filesystem::path queueFolder)
    : server_(std::move(server)), secret_(std::move(secret)), queue_(std::move(queueFolder)) {
  thread_ = std::thread([this] { Loop(); });
}

OnlineClient::~OnlineClient() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

std::string OnlineClient::Submit(const Submission& s, std::string& error) {
  const std::string ticket = queue_.Keep(s, error);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    woken_ = true;
  }
  wake_.notify_all();
  return ticket;
}

std::vector<SentGame> OnlineClient::TakeAnswers() {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::exchange(answers_, {});
}

void OnlineClient::Loop() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait_for(lock, kRetryAfter, [this] { return stop_ || woken_; });
      if (stop_) return;
      // Cleared before the sending, so a Submit that comes during it sets the flag again and the
      // next wait ends at once. The flag also starts true, which sends games left from an earlier
      // run straight away.
      woken_ = false;
    }
    // The lock is not held here, else Submit and TakeAnswers would wait for the network.
    std::vector<SentGame> sent =
        queue_.SendWaiting([this](const std::string& body) { return PostSubmission(server_, body); }, secret_);
    std::lock_guard<std::mutex> lock(mutex_);
    for (SentGame& g : sent) answers_.push_back(std::move(g));
  }
}

}  // namespace pomute
