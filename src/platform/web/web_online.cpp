#include "platform/web/web_online.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>
#include <system_error>

namespace pomute {

namespace {

// How long an unreachable board is left before the games are sent again.
constexpr double kRetryAfterMs = 30000;

// The requests under way, by number, each with its answer once it came
// (status 0: no answer at all).
EM_JS(void, PageFetchStart, (int id, const char* method, const char* path, const char* body), {
  const requests = Module.pomuteFetches || (Module.pomuteFetches = {});
  const entry = {done: false, status: 0, body: ""};
  requests[id] = entry;
  const init = {method: UTF8ToString(method), cache: 'no-store', credentials: 'same-origin'};
  if (body) {
    init.body = UTF8ToString(body);
    init.headers = {'Content-Type': 'application/json'};
  }
  fetch(UTF8ToString(path), init)
      .then(function (response) {
        entry.status = response.status;
        return response.text();
      })
      .then(function (text) {
        entry.body = text;
        entry.done = true;
      })
      .catch(function () {
        entry.status = 0;
        entry.body = "";
        entry.done = true;
      });
});

// -1 while the answer is awaited, else its status.
EM_JS(int, PageFetchStatus, (int id), {
  const entry = Module.pomuteFetches && Module.pomuteFetches[id];
  if (!entry) return 0;
  return entry.done ? entry.status : -1;
});

EM_JS(int, PageFetchLength, (int id), {
  const entry = Module.pomuteFetches && Module.pomuteFetches[id];
  return entry ? lengthBytesUTF8(entry.body) : 0;
});

// Copies the answer's body (and its closing zero) and forgets the request.
EM_JS(void, PageFetchCopy, (int id, char* out, int size), {
  const entry = Module.pomuteFetches && Module.pomuteFetches[id];
  stringToUTF8(entry ? entry.body : "", out, size);
  if (Module.pomuteFetches) delete Module.pomuteFetches[id];
});

EM_JS(void, PageFetchForget, (int id), {
  if (Module.pomuteFetches) delete Module.pomuteFetches[id];
});

// Whether the browser has said it is back on the network since the last
// look (it listens from the first look on).
EM_JS(int, PageBackOnline, (), {
  if (!Module.pomuteOnlineWatched) {
    Module.pomuteOnlineWatched = true;
    Module.pomuteBackOnline = false;
    window.addEventListener('online', function () { Module.pomuteBackOnline = true; });
  }
  const back = Module.pomuteBackOnline;
  Module.pomuteBackOnline = false;
  return back ? 1 : 0;
});

EM_JS(int, PageOriginLength, (), { return lengthBytesUTF8(location.origin); });
EM_JS(void, PageOriginCopy, (char* out, int size), { stringToUTF8(location.origin, out, size); });

}  // namespace

std::string PageOrigin() {
  const int length = PageOriginLength();
  std::string origin(static_cast<size_t>(length) + 1, '\0');
  PageOriginCopy(origin.data(), length + 1);
  origin.resize(static_cast<size_t>(length));
  return origin;
}

PageBoard::PageBoard(std::filesystem::path queueFolder) : queue_(queueFolder) {
  std::error_code ec;
  std::filesystem::create_directories(queueFolder, ec);
}

int PageBoard::Start(const char* method, const std::string& path, const std::string* body) {
  const int id = next_++;
  PageFetchStart(id, method, path.c_str(), body != nullptr ? body->c_str() : nullptr);
  return id;
}

void PageBoard::AskHealth() { health_ = Start("GET", "/api/health", nullptr); }

int PageBoard::Get(const std::string& path) { return Start("GET", path, nullptr); }

bool PageBoard::Take(int request, long& status, std::string& body) {
  const int now = PageFetchStatus(request);
  if (now < 0) return false;
  status = now;
  const int length = PageFetchLength(request);
  body.assign(static_cast<size_t>(length) + 1, '\0');
  PageFetchCopy(request, body.data(), length + 1);
  body.resize(static_cast<size_t>(length));
  return true;
}

void PageBoard::Forget(int request) { PageFetchForget(request); }

std::string PageBoard::Submit(const Submission& s, std::string& error) {
  const std::string ticket = queue_.Keep(s, error);
  due_ = true;
  return ticket;
}

std::vector<SentGame> PageBoard::TakeAnswers() { return std::exchange(answers_, {}); }

void PageBoard::Pump(double nowMs) {
  long status = 0;
  std::string body;
  if (health_ >= 0 && Take(health_, status, body)) {
    health_ = -1;
    healthAnswered_ = true;
    // A board's server tells its state; a page served as plain files has
    // no such address (or answers it with something else).
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (status == 200 && j.is_object() && j.value("status", "") == "ok") {
      served_ = true;
    } else if (status != 0) {
      served_ = false;
    }
  }
  if (posting_ >= 0 && Take(posting_, status, body)) {
    posting_ = -1;
    posted_.emplace(std::move(postedBody_), ReadAnswer(status, body));
    due_ = true;
  }
  // Back on the network: what waits goes at once rather than at the next try.
  if (PageBackOnline()) due_ = true;
  if (!sending_ || posting_ >= 0) return;
  if (due_ || nowMs >= retryAt_) SendWaiting(nowMs);
}

void PageBoard::SendWaiting(double nowMs) {
  due_ = false;
  retryAt_ = nowMs + kRetryAfterMs;
  // The queue's own order and rules, with the answer of the post that has
  // come back for the oldest game; the next game is posted and stands as
  // not yet sent until its answer comes.
  bool posted = false;
  std::vector<SentGame> sent = queue_.SendWaiting(
      [&](const std::string& body) {
        if (posted_ && posted_->first == body) {
          SendAnswer answer = std::move(posted_->second);
          posted_.reset();
          return answer;
        }
        postedBody_ = body;
        posting_ = Start("POST", "/api/submissions", &body);
        posted = true;
        return SendAnswer{};
      },
      secret_);
  posted_.reset();
  if (posted && !sent.empty()) sent.pop_back();
  for (SentGame& g : sent) {
    last_ = g.Answer;
    answers_.push_back(std::move(g));
  }
}

void PageDailySeed::Fetch() {
  if (request_ < 0) request_ = board_.Get("/api/daily");
}

std::optional<DailyAnswer> PageDailySeed::Take() {
  long status = 0;
  std::string body;
  if (request_ < 0 || !board_.Take(request_, status, body)) return std::nullopt;
  request_ = -1;
  return ReadDailyAnswer(status, body);
}

}  // namespace pomute
