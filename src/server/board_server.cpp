/*
 * Runs the score board's HTTP server: it takes submitted game recordings, replays them to check
 * the claims, and serves boards, entries and recordings out of the database. RunServer checks the
 * options, opens the game data and the database, and lets BoardServer bind its handlers to an
 * httplib server. A submission passes the rate limiter, the parser, the name checks and a replay
 * on a worker thread before it reaches the store. Handlers run on many threads at once, so the
 * limiter, the replay queue and the counters each hold a mutex of their own.
 */
#include "server/board_server.h"

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "server/replay.h"
#include "server/score_store.h"
#include "server/secret.h"
#include "server/submission.h"
#include "shell/data_fingerprint.h"

namespace pomute::server {

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

constexpr size_t MaxBodyBytes = 1u << 20;
// Board accepts at most three digits and names 1 to 100 in its answers, so a larger maximum needs
// both changed.
constexpr int64_t MaxBoardLimit = 100;
constexpr int64_t DefaultBoardLimit = 10;
constexpr int ReaderConnections = 8;

// Wall time, for dates and stored entries. The rate limiter uses the steady Clock instead, which a
// change of the system's time does not move.
int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Text from a request or a recording may hold any bytes: what is not
// UTF-8 is written as U+FFFD rather than failing.
std::string Dump(const json& j) { return j.dump(-1, ' ', false, json::error_handler_t::replace); }

// Always UTC, through gmtime_r, as std::gmtime shares one buffer between threads. DateOf cuts the
// date off the front, so the first ten characters must stay YYYY-MM-DD.
std::string IsoTime(int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Per client address, over the last minute: the submissions and the
// board reads. A sliding minute, so that no burst fits across the turn of
// a clock minute.
class RateLimiter {
 public:
  enum class Kind { Submission, Read };
  RateLimiter(int submissions, int reads) : submissions_(submissions), reads_(reads) {}

  // Whether one more is allowed now; else the seconds until one is.
  bool Allow(const std::string& address, Kind kind, int& retryAfter) {
    const auto now = Clock::now();
    const auto minute = std::chrono::seconds(60);
    std::lock_guard<std::mutex> hold(lock_);
    // Now and then, the addresses quiet for a minute are forgotten.
    if (now - swept_ > minute) {
      for (auto it = seen_.begin(); it != seen_.end();) {
        // The newest time is at the back, so it alone tells whether the whole deque is over a
        // minute old. Without this sweep an address seen once would keep its map entry for good.
        const bool quiet = (it->second.Submissions.empty() || now - it->second.Submissions.back() > minute) &&
                           (it->second.Reads.empty() || now - it->second.Reads.back() > minute);
        it = quiet ? seen_.erase(it) : std::next(it);
      }
      swept_ = now;
    }
    Seen& seen = seen_[address];
    std::deque<Clock::time_point>& times = kind == Kind::Submission ? seen.Submissions : seen.Reads;
    const size_t limit = static_cast<size_t>(kind == Kind::Submission ? submissions_ : reads_);
    while (!times.empty() && now - times.front() >= minute) times.pop_front();
    // With a limit of 5 and five times in the last minute, the sixth request is refused and not
    // noted down: asking again does not lengthen the wait, and a deque never grows past its limit.
    if (times.size() >= limit) {
      // The oldest time leaves the window first, so its age sets the wait. If it is 20.5 s old,
      // 39500 ms remain, and (39500 + 999) / 1000 rounds up to 40. The floor of 1 covers a rest
      // under a millisecond, which the cast cuts to 0.
      const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(times.front() + minute - now).count();
      retryAfter = static_cast<int>(std::max<int64_t>(1, (wait + 999) / 1000));
      return false;
    }
    times.push_back(now);
    return true;
  }

 private:
  struct Seen {
    std::deque<Clock::time_point> Submissions, Reads;
  };
  int submissions_, reads_;
  std::mutex lock_;
  Clock::time_point swept_ = Clock::now();
  std::map<std::string, Seen> seen_;
};

// The replays, played on worker threads of their own: at most `workers`
// at once, at most `queue` waiting. The workers run at a lower priority
// than the threads answering requests, so that a board read never waits
// for a core behind the replays (which are all of a busy server's work):
// the replays take what the reads leave.
class ReplayWorkers {
 public:
  ReplayWorkers(const Replayer& replayer, int workers, int queue) : replayer_(replayer), queue_(queue) {
    for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
  }
  // Queued jobs are still played: a worker returns only when jobs_ is empty as well. The flag is
  // set under the lock, so that no worker can test it and then miss the notification.
  ~ReplayWorkers() {
    {
      std::lock_guard<std::mutex> hold(lock_);
      stopping_ = true;
    }
    work_.notify_all();
    for (auto& t : threads_) t.join();
  }

  // Plays game `game` of `recording` on a worker and waits for its end;
  // false (unplayed) when the queue is full.
  bool Play(const std::string& recording, const ReplayLimits& limits, int64_t game, ReplayResult& result) {
    // The job lives on this stack and the queue holds a mere pointer to it. The wait below must
    // therefore not end before Done, after which the worker touches the job no more.
    Job job{&recording, &limits, game, &result};
    std::unique_lock<std::mutex> hold(lock_);
    // Idle workers widen the room, since a job they are about to take still stands in jobs_. With
    // 2 idle workers and a queue of 4, six jobs fit and the seventh is refused; with all workers
    // busy, four fit.
    if (static_cast<int>(jobs_.size()) >= idle_ + queue_) return false;
    jobs_.push_back(&job);
    work_.notify_one();
    done_.wait(hold, [&] { return job.Done; });
    return true;
  }
  int Waiting() {
    std::lock_guard<std::mutex> hold(lock_);
    return static_cast<int>(jobs_.size());
  }
  int Running() {
    std::lock_guard<std::mutex> hold(lock_);
    return running_;
  }

 private:
  struct Job {
    const std::string* Recording;
    const ReplayLimits* Limits;
    int64_t Game;
    ReplayResult* Result;
    bool Done = false;
  };

  void Work() {
    // Lower this thread alone (on Linux a thread's nice value is its own),
    // from where the server runs: never higher than it.
    const auto self = static_cast<id_t>(syscall(SYS_gettid));
    // getpriority may return -1 as a true nice value, so errno, cleared first, tells a failure. A
    // higher value is a lower priority, up to 19: from 0 the worker goes to 10, from 12 to 19.
    errno = 0;
    const int nice = getpriority(PRIO_PROCESS, self);
    if (errno == 0) setpriority(PRIO_PROCESS, self, std::min(19, nice + ReplayNice));
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
      // idle_ counts the workers inside this wait and changes under the lock alone, so Play sees
      // it in step with jobs_.
      ++idle_;
      work_.wait(hold, [&] { return stopping_ || !jobs_.empty(); });
      --idle_;
      if (jobs_.empty()) return;
      Job* job = jobs_.front();
      jobs_.pop_front();
      ++running_;
      // The lock is let go for the replay itself, or the workers would play one at a time and
      // Waiting and Running would stall behind them.
      hold.unlock();
      *job->Result = replayer_.Play(*job->Recording, *job->Limits, job->Game);
      hold.lock();
      --running_;
      job->Done = true;
      // The submitters share done_, so all are woken: notify_one could pick one whose job is
      // unfinished, and the right one would sleep on.
      done_.notify_all();
    }
  }

  static constexpr int ReplayNice = 10;
  const Replayer& replayer_;
  const int queue_;
  std::mutex lock_;
  std::condition_variable work_, done_;
  std::deque<Job*> jobs_;
  int idle_ = 0, running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

// The counters /metrics shows, in Prometheus's text format.
class Metrics {
 public:
  void Accepted(const std::string& mode) { Add(accepted_, mode); }
  void Refused(const std::string& reason) { Add(refused_, reason); }
  // The key is a piece of label text, such as /api/daily",status="200 for a good answer; Text puts
  // the opening route=" and the closing quote around it.
  void Request(const std::string& route, int status) { Add(requests_, route + "\"," + "status=\"" + std::to_string(status)); }
  // Buckets are cumulative, as the format asks: a replay of 0.3 s adds one to the 0.5 bucket and
  // to each larger one. A replay over 10 s adds to the sum and the count alone, and Text prints
  // the count as the +Inf bucket.
  void Replayed(double seconds) {
    std::lock_guard<std::mutex> hold(lock_);
    replaySum_ += seconds;
    ++replayCount_;
    for (size_t i = 0; i < std::size(kBuckets); ++i) {
      if (seconds <= kBuckets[i]) ++buckets_[i];
    }
  }

  // Holds the lock throughout, so that the buckets, sum and count of one answer agree. Label
  // values go in unescaped: modes and reasons must hold no quote, backslash or line break.
  std::string Text(int waiting, int running) {
    std::lock_guard<std::mutex> hold(lock_);
    std::string out;
    out += "# HELP pomute_submissions_accepted_total Games accepted onto the boards.\n";
    out += "# TYPE pomute_submissions_accepted_total counter\n";
    for (const auto& [mode, n] : accepted_) out += "pomute_submissions_accepted_total{mode=\"" + mode + "\"} " + std::to_string(n) + "\n";
    out += "# HELP pomute_submissions_refused_total Submissions refused, by reason.\n";
    out += "# TYPE pomute_submissions_refused_total counter\n";
    for (const auto& [reason, n] : refused_) out += "pomute_submissions_refused_total{reason=\"" + reason + "\"} " + std::to_string(n) + "\n";
    out += "# HELP pomute_replay_seconds Processor time of each replay.\n";
    out += "# TYPE pomute_replay_seconds histogram\n";
    for (size_t i = 0; i < std::size(kBuckets); ++i) {
      char le[32];
      std::snprintf(le, sizeof le, "%g", kBuckets[i]);
      out += std::string("pomute_replay_seconds_bucket{le=\"") + le + "\"} " + std::to_string(buckets_[i]) + "\n";
    }
    out += "pomute_replay_seconds_bucket{le=\"+Inf\"} " + std::to_string(replayCount_) + "\n";
    char sum[64];
    std::snprintf(sum, sizeof sum, "%.6f", replaySum_);
    out += std::string("pomute_replay_seconds_sum ") + sum + "\n";
    out += "pomute_replay_seconds_count " + std::to_string(replayCount_) + "\n";
    out += "# HELP pomute_replay_queue_depth Replays waiting for a worker.\n";
    out += "# TYPE pomute_replay_queue_depth gauge\n";
    out += "pomute_replay_queue_depth " + std::to_string(waiting) + "\n";
    out += "# HELP pomute_replays_running Replays being played.\n";
    out += "# TYPE pomute_replays_running gauge\n";
    out += "pomute_replays_running " + std::to_string(running) + "\n";
    out += "# HELP pomute_http_requests_total Requests answered, by route and status.\n";
    out += "# TYPE pomute_http_requests_total counter\n";
    for (const auto& [labels, n] : requests_) out += "pomute_http_requests_total{route=\"" + labels + "\"} " + std::to_string(n) + "\n";
    return out;
  }

 private:
  static constexpr double kBuckets[] = {0.01, 0.05, 0.1, 0.25, 0.5, 1, 2.5, 5, 10};
  // A new key starts at zero. Keys are not dropped again, so callers must draw them from a bounded
  // set, as RouteOf does.
  void Add(std::map<std::string, int64_t>& map, const std::string& key) {
    std::lock_guard<std::mutex> hold(lock_);
    ++map[key];
  }
  std::mutex lock_;
  std::map<std::string, int64_t> accepted_, refused_, requests_;
  double replaySum_ = 0;
  int64_t replayCount_ = 0;
  int64_t buckets_[std::size(kBuckets)] = {};
};

// The route a path belongs to, for the metrics: never the path itself,
// whose variety has no bound.
std::string RouteOf(const std::string& path) {
  if (path == "/api/submissions" || path == "/api/daily" || path == "/api/health" || path == "/metrics") return path;
  if (path.rfind("/api/boards/", 0) == 0) return "/api/boards/{mode}";
  if (path.rfind("/api/entries/", 0) == 0) {
    return path.size() > 10 && path.compare(path.size() - 10, 10, "/recording") == 0 ? "/api/entries/{id}/recording"
                                                                                     : "/api/entries/{id}";
  }
  if (path.rfind("/api/", 0) == 0) return "/api/other";
  return "/site";
}

// One word a line, in lower case; spaces and tabs at both ends, carriage returns, blank lines and
// lines starting with # are dropped. error is set only if the file cannot be opened, and RunServer
// then does not start.
std::vector<std::string> ReadRefusedWords(const std::filesystem::path& path, std::string& error) {
  std::vector<std::string> words;
  std::ifstream in(path);
  if (!in) {
    error = path.string() + ": cannot be read";
    return words;
  }
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    size_t start = 0;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    line = line.substr(start);
    // An empty word must not get through: Refused would find it in every name.
    if (line.empty() || line[0] == '#') continue;
    std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
    words.push_back(line);
  }
  return words;
}

// Matches anywhere inside the name: the word "abc" refuses "xABCy". The words were lowered by the
// same rule when read, so only the name is lowered here.
bool Refused(const std::vector<std::string>& words, const std::string& name) {
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const auto& w : words) {
    if (lower.find(w) != std::string::npos) return true;
  }
  return false;
}

// One object serves all the handler threads. The options, replayer and store are held by reference
// and must outlive it; the handlers capture this, so it must in turn outlive the listening.
class BoardServer {
 public:
  BoardServer(const ServerOptions& options, Replayer& replayer, ScoreStore& store, std::vector<std::string> refused)
      : options_(options),
        replayer_(replayer),
        store_(store),
        refused_(std::move(refused)),
        limiter_(options.LimitSubmissions, options.LimitReads),
        replays_(replayer, options.Workers, options.Queue) {}

  void Route(httplib::Server& http) {
    http.set_payload_max_length(MaxBodyBytes);
    http.Post("/api/submissions", [this](const httplib::Request& q, httplib::Response& r) { Submit(q, r); });
    http.Get(R"(/api/boards/([^/]+))", [this](const httplib::Request& q, httplib::Response& r) { Board(q, r); });
    // At most 18 digits, so std::stoll in the handlers cannot overflow: the largest int64_t has
    // 19. A longer id matches neither pattern.
    http.Get(R"(/api/entries/([0-9]{1,18}))", [this](const httplib::Request& q, httplib::Response& r) { FindEntry(q, r); });
    http.Get(R"(/api/entries/([0-9]{1,18})/recording)",
             [this](const httplib::Request& q, httplib::Response& r) { EntryRecording(q, r); });
    http.Get("/api/daily", [](const httplib::Request&, httplib::Response& r) {
      const std::string today = DateOf(Now());
      r.set_content(Dump({{"date", today}, {"seed", DailySeed(today)}}), "application/json");
    });
    http.Get("/api/health", [this](const httplib::Request&, httplib::Response& r) { Health(r); });
    http.Get("/metrics", [this](const httplib::Request&, httplib::Response& r) {
      r.set_content(metrics_.Text(replays_.Waiting(), replays_.Running()), "text/plain; version=0.0.4");
    });
    http.Options(R"(/api/.*)", [this](const httplib::Request& q, httplib::Response& r) {
      r.status = AllowedOrigin(q) ? 204 : 403;
    });
    http.set_post_routing_handler([this](const httplib::Request& q, httplib::Response& r) { AddCors(q, r); });
    // Gives a JSON body to API errors that no handler answered, such as an unknown path or a body
    // turned away for its size. An answer that has a body stays as its handler wrote it.
    http.set_error_handler([](const httplib::Request& q, httplib::Response& r) {
      if (q.path.rfind("/api/", 0) != 0 || !r.body.empty()) return;
      const char* reason = r.status == 413 ? "over the limits" : r.status == 404 ? "not found" : "refused";
      if (r.status == 413) {
        r.set_content(Dump({{"accepted", false}, {"reason", reason}, {"detail", "the body is over 1 MiB"}}),
                      "application/json");
      } else {
        r.set_content(Dump({{"error", reason}}), "application/json");
      }
    });
    http.set_logger([this](const httplib::Request& q, const httplib::Response& r) {
      metrics_.Request(RouteOf(q.path), r.status);
      // Submit counts its own 413s through Refuse. A body over the limit is turned away before
      // Submit runs, so it is counted here; the empty body tells the two apart.
      if (q.path == "/api/submissions" && r.status == 413 && q.body.empty()) metrics_.Refused("over the limits");
    });
    if (!options_.Site.empty()) http.set_mount_point("/", options_.Site.string());
  }

 private:
  // The key of the rate limiter. Behind a proxy remote_addr is the proxy's, so without
  // --forwarded-for all its clients would share one allowance; with no proxy in front, the header
  // is only the client's word.
  std::string Address(const httplib::Request& q) const {
    if (options_.ForwardedFor && q.has_header("X-Forwarded-For")) {
      // The proxy adds the address it saw last.
      const std::string chain = q.get_header_value("X-Forwarded-For");
      // From "a, b, c" this takes "c". If the last part is all spaces, find_first_not_of returns
      // npos, the erase empties it, and the connection's address is used, as for a part over 64
      // bytes.
      const size_t comma = chain.rfind(',');
      std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
      last.erase(0, last.find_first_not_of(' '));
      if (!last.empty() && last.size() <= 64) return last;
    }
    return q.remote_addr;
  }

  // The comparison is exact, so --allow-origin must be written as browsers send it: scheme, host
  // and any port, with no slash at the end.
  bool AllowedOrigin(const httplib::Request& q) const {
    if (!q.has_header("Origin")) return false;
    const std::string origin = q.get_header_value("Origin");
    return std::find(options_.AllowOrigins.begin(), options_.AllowOrigins.end(), origin) != options_.AllowOrigins.end();
  }

  // Names the one origin that asked, since the header can hold no list; Vary keeps a cache from
  // giving that answer to another origin.
  void AddCors(const httplib::Request& q, httplib::Response& r) const {
    if (q.path.rfind("/api/", 0) != 0 || !AllowedOrigin(q)) return;
    r.set_header("Access-Control-Allow-Origin", q.get_header_value("Origin"));
    r.set_header("Vary", "Origin");
    if (q.method == "OPTIONS") {
      r.set_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
      r.set_header("Access-Control-Allow-Headers", "Content-Type");
      r.set_header("Access-Control-Max-Age", "600");
    }
  }

  // True means that the 429 is already written and the handler must return at once. Submissions
  // are also counted as refused; reads get a plain error.
  bool Limited(const httplib::Request& q, httplib::Response& r, RateLimiter::Kind kind) {
    int retry = 0;
    if (limiter_.Allow(Address(q), kind, retry)) return false;
    r.status = 429;
    r.set_header("Retry-After", std::to_string(retry));
    if (kind == RateLimiter::Kind::Submission) {
      Refuse(r, 429, "rate limit", "at most " + std::to_string(options_.LimitSubmissions) + " submissions a minute");
    } else {
      r.set_content(Dump({{"error", "rate limit"}}), "application/json");
    }
    return true;
  }

  // Counts and answers together, so a call must be the handler's last step. reason becomes a
  // metrics label and must be fixed text; what varies goes into detail.
  void Refuse(httplib::Response& r, int status, const std::string& reason, const std::string& detail) {
    metrics_.Refused(reason);
    r.status = status;
    r.set_content(Dump({{"accepted", false}, {"reason", reason}, {"detail", detail}}), "application/json");
  }

  // The cheap checks come first and the replay, which costs a worker, after them. The claim is
  // then held against the replay, and the entry's score, stage, frames, result and seed come from
  // the replay.
  void Submit(const httplib::Request& q, httplib::Response& r) {
    if (Limited(q, r, RateLimiter::Kind::Submission)) return;
    std::string why;
    const auto submission = ParseSubmission(q.body, why);
    if (!submission) return Refuse(r, 400, "malformed body", why);
    const Submission& s = *submission;
    if (Refused(refused_, s.Name)) return Refuse(r, 422, "name refused", "the name holds a refused word");

    // The name first: a name taken by another secret costs no replay.
    std::string error;
    bool failed = false;
    const auto stored = store_.SecretOf(s.Name, error, failed);
    if (failed) return Unavailable(r, error);
    if (stored && !SecretMatches(s.Secret, *stored)) {
      return Refuse(r, 422, "name taken", "the name is claimed with another secret");
    }
    const std::string hash = stored ? *stored : HashSecret(s.Secret);

    ReplayLimits limits;
    ReplayResult played;
    // Blocks this handler's thread until a worker has played the game. On false nothing was
    // played, so the result must not be read.
    if (!replays_.Play(s.Recording, limits, s.Game, played)) {
      metrics_.Refused("queue full");
      r.status = 503;
      r.set_header("Retry-After", "5");
      r.set_content(Dump({{"accepted", false}, {"reason", "queue full"}, {"detail", "too many replays waiting"}}),
                    "application/json");
      return;
    }
    metrics_.Replayed(played.CpuSeconds);

    // Only Ended goes on to the comparisons below. GameFailed is the server's failure rather than
    // the submission's, so it gives a 503 and not a 4xx.
    switch (played.End) {
      case ReplayEnd::Unreadable:
        return Refuse(r, 422, "not a recording", played.Why);
      case ReplayEnd::TooLong:
      case ReplayEnd::OverBudget:
        return Refuse(r, 413, "over the limits", played.Why);
      case ReplayEnd::GameFailed:
        return Unavailable(r, played.Why);
      case ReplayEnd::OtherData:
        return Refuse(r, 422, "other data", played.Why);
      case ReplayEnd::NoGameEnd:
        return Refuse(r, 422, "no game end", played.Why);
      case ReplayEnd::Ended:
        break;
    }
    if (played.ModeName != s.Mode) {
      return Refuse(r, 422, "another mode", "the replay plays " + (played.ModeName.empty() ? "no mode" : played.ModeName));
    }
    if (played.Score != s.Claimed) {
      return Refuse(r, 422, "another score", "the replay scores " + std::to_string(played.Score));
    }
    const int64_t now = Now();
    // Today's or yesterday's UTC date is taken, so a day's game may be sent until the end of the
    // next day, but its seed must be that of the day it names.
    if (s.Daily) {
      // The day's game may end just after midnight.
      const bool day = *s.Daily == DateOf(now) || *s.Daily == DateOf(now - 86400);
      if (!day || played.Seed != DailySeed(*s.Daily)) {
        return Refuse(r, 422, "not the day's seed", "the daily game of " + *s.Daily + " is played with seed " +
                                                         std::to_string(DailySeed(*s.Daily)));
      }
    }
    NewEntry entry;
    entry.Mode = s.Mode;
    entry.Name = s.Name;
    entry.Score = played.Score;
    entry.Stage = played.Stage;
    entry.Frames = played.Frames;
    entry.Result = played.Result;
    entry.Seed = played.Seed;
    entry.Daily = s.Daily;
    entry.Fingerprint = replayer_.Fingerprint();
    entry.Recording = s.Recording;
    entry.CreatedAt = now;
    int64_t id = 0;
    // Another submission may have claimed the name while this one was replayed, so Add can still
    // answer NameTaken after the check above let the name pass.
    switch (store_.Add(entry, s.Secret, hash, id, error)) {
      case AddOutcome::NameTaken:
        return Refuse(r, 422, "name taken", "the name is claimed with another secret");
      case AddOutcome::Failed:
        return Unavailable(r, error);
      case AddOutcome::Added:
        break;
    }
    metrics_.Accepted(s.Mode);
    json rank = json::object();
    const std::pair<const char*, Period> periods[] = {{"all", Period::All}, {"week", Period::Week}, {"day", Period::Day}};
    for (const auto& [period, span] : periods) {
      int64_t place = 0;
      if (!store_.RankOf(BoardQuery{s.Mode, span, now, std::nullopt}, s.Name, place, error)) return Unavailable(r, error);
      rank[period] = place;
    }
    if (s.Daily) {
      int64_t place = 0;
      if (!store_.RankOf(BoardQuery{s.Mode, Period::All, now, s.Daily}, s.Name, place, error)) return Unavailable(r, error);
      rank["daily"] = place;
    }
    r.set_content(Dump({{"accepted", true}, {"id", std::to_string(id)}, {"score", played.Score}, {"rank", rank}}),
                  "application/json");
  }

  // The cause goes to stderr for the operator; the client gets a fixed text without it.
  void Unavailable(httplib::Response& r, const std::string& error) {
    std::fprintf(stderr, "pomute-server: %s\n", error.c_str());
    metrics_.Refused("unavailable");
    r.status = 503;
    r.set_header("Retry-After", "30");
    r.set_content(Dump({{"accepted", false}, {"reason", "unavailable"}, {"detail", "the board cannot be reached"}}),
                  "application/json");
  }

  // The id goes out as a string, because a JavaScript reader rounds numbers past 2^53. A rank that
  // is not positive is left out.
  static json EntryJson(const Entry& e) {
    json j = {{"id", std::to_string(e.Id)}, {"mode", e.Mode},     {"name", e.Name},     {"score", e.Score},
              {"stage", e.Stage},           {"frames", e.Frames}, {"result", e.Result}, {"date", IsoTime(e.CreatedAt)}};
    if (e.Rank > 0) j["rank"] = e.Rank;
    return j;
  }

  void Board(const httplib::Request& q, httplib::Response& r) {
    if (Limited(q, r, RateLimiter::Kind::Read)) return;
    const auto bad = [&](const std::string& why) {
      r.status = 400;
      r.set_content(Dump({{"error", why}}), "application/json");
    };
    const std::string mode = q.matches[1];
    if (ModeOfName(mode) < 0) return bad("no such mode");
    const std::string period = q.has_param("period") ? q.get_param_value("period") : "all";
    const int64_t now = Now();
    BoardQuery query{mode, Period::All, now, std::nullopt};
    if (period == "week") {
      query.Span = Period::Week;
    } else if (period == "day") {
      query.Span = Period::Day;
    } else if (period != "all") {
      return bad("period is all, week or day");
    }
    if (q.has_param("daily")) {
      const std::string daily = q.get_param_value("daily");
      if (!ValidDate(daily)) return bad("daily is a date, YYYY-MM-DD");
      query.Daily = daily;
    }
    int64_t limit = DefaultBoardLimit;
    if (q.has_param("limit")) {
      const std::string text = q.get_param_value("limit");
      // Three digits at most keep std::stoll from overflowing, and digits alone keep it from
      // throwing; 0 and 101 to 999 then fail the range test.
      if (text.empty() || text.size() > 3 || text.find_first_not_of("0123456789") != std::string::npos)
        return bad("limit is 1 to 100");
      limit = std::stoll(text);
      if (limit < 1 || limit > MaxBoardLimit) return bad("limit is 1 to 100");
    }
    std::string error;
    int64_t offset = 0;
    if (q.has_param("around")) {
      const std::string name = q.get_param_value("around");
      if (!ValidName(name)) return bad("around is a name");
      int64_t place = 0;
      if (!store_.RankOf(query, name, place, error)) return Unavailable(r, error);
      // Puts the name near the middle: place 25 with limit 10 gives 25 - 1 - 5 = 19, so the rows
      // from the 20th to the 29th. Near the top the negative difference becomes 0; a name with no
      // place leaves offset at 0, the top of the board.
      if (place > 0) offset = std::max<int64_t>(0, place - 1 - limit / 2);
    }
    std::vector<Entry> entries;
    if (!store_.Board(query, offset, limit, entries, error)) return Unavailable(r, error);
    json list = json::array();
    for (const auto& e : entries) {
      json j = EntryJson(e);
      j.erase("mode");
      list.push_back(std::move(j));
    }
    json out = {{"mode", mode}, {"period", period}, {"entries", list}};
    if (query.Daily) out["daily"] = *query.Daily;
    r.set_content(Dump(out), "application/json");
  }

  // Adds the seed and, if there is one, the day, which the board lists leave out.
  void FindEntry(const httplib::Request& q, httplib::Response& r) {
    if (Limited(q, r, RateLimiter::Kind::Read)) return;
    std::string error;
    std::optional<Entry> entry;
    if (!store_.Find(std::stoll(q.matches[1]), entry, error)) return Unavailable(r, error);
    if (!entry) {
      r.status = 404;
      r.set_content(Dump({{"error", "no such entry"}}), "application/json");
      return;
    }
    json j = EntryJson(*entry);
    j["seed"] = entry->Seed;
    if (entry->Daily) j["daily"] = *entry->Daily;
    r.set_content(Dump(j), "application/json");
  }

  void EntryRecording(const httplib::Request& q, httplib::Response& r) {
    if (Limited(q, r, RateLimiter::Kind::Read)) return;
    std::string error;
    std::optional<std::string> recording;
    const std::string id = q.matches[1];
    if (!store_.Recording(std::stoll(id), recording, error)) return Unavailable(r, error);
    if (!recording) {
      r.status = 404;
      r.set_content(Dump({{"error", "no such entry"}}), "application/json");
      return;
    }
    // The route's pattern admits digits alone, so id can stand in the quoted file name as it is.
    r.set_header("Content-Disposition", "attachment; filename=\"pomute-entry-" + id + ".txt\"");
    r.set_content(*recording, "text/plain; charset=utf-8");
  }

  // Counting the entries makes the database answer, so a monitor sees a 503 when it cannot.
  void Health(httplib::Response& r) {
    std::string error;
    int64_t count = 0;
    if (!store_.Count(count, error)) {
      r.status = 503;
      r.set_content(Dump({{"status", "database unavailable"}}), "application/json");
      return;
    }
    r.set_content(Dump({{"status", "ok"}, {"entries", count}, {"data", replayer_.Fingerprint()}, {"schema", SchemaVersion}}),
                  "application/json");
  }

  const ServerOptions& options_;
  Replayer& replayer_;
  ScoreStore& store_;
  std::vector<std::string> refused_;
  RateLimiter limiter_;
  ReplayWorkers replays_;
  Metrics metrics_;
};

// The text is checked before std::stoi, which would throw on no digits and read "12x" as 12. out
// is written before the range test, so on false it may hold the refused number.
bool TakeNumber(const std::string& text, int low, int high, int& out) {
  if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(text);
  return out >= low && out <= high;
}

}  // namespace

// Folds the 64-bit hash by XOR of its halves, so both count in the seed. A changed prefix or fold
// changes the seed of every day, and Submit would refuse games played with the old one.
uint32_t DailySeed(const std::string& date) {
  const uint64_t hash = Fnv1a("pomute daily game " + date);
  return static_cast<uint32_t>(hash ^ (hash >> 32));
}

// The UTC day: 0 and 86399 give the same one, 86400 the next.
std::string DateOf(int64_t seconds) { return IsoTime(seconds).substr(0, 10); }

std::string ServerUsage() {
  return "usage: pomute-server [--host ADDR] [--port N] [--data DIR] [--database FILE|postgresql://...]\n"
         "                     [--site DIR] [--workers N] [--queue N] [--names-refused FILE]\n"
         "                     [--limit-submissions N] [--limit-reads N] [--allow-origin ORIGIN]...\n"
         "                     [--forwarded-for] [--allow-root]\n";
}

// Null means either that help is true or that error says what is wrong. Reading goes left to right
// and ends at the first --help or fault; a repeated option overwrites, except --allow-origin,
// which adds.
std::unique_ptr<ServerOptions> ParseServerOptions(const std::vector<std::string>& args, std::string& error,
                                                  bool& help) {
  auto o = std::make_unique<ServerOptions>();
  help = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      // Stepping i makes the loop skip the value. Whatever follows is taken, even a text starting
      // with --.
      out = args[++i];
      return true;
    };
    const auto number = [&](int low, int high, int& out) {
      std::string text;
      if (!value(text)) return false;
      if (!TakeNumber(text, low, high, out)) {
        error = a + " takes a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" + text + "'";
        return false;
      }
      return true;
    };
    std::string text;
    if (a == "--help" || a == "-h") {
      help = true;
      return nullptr;
    } else if (a == "--host") {
      if (!value(o->Host)) return nullptr;
    } else if (a == "--port") {
      if (!number(0, 65535, o->Port)) return nullptr;
    } else if (a == "--data") {
      if (!value(text)) return nullptr;
      o->Data = text;
    } else if (a == "--database") {
      if (!value(o->Database)) return nullptr;
    } else if (a == "--site") {
      if (!value(text)) return nullptr;
      o->Site = text;
    } else if (a == "--workers") {
      if (!number(1, 1024, o->Workers)) return nullptr;
    } else if (a == "--queue") {
      if (!number(0, 100000, o->Queue)) return nullptr;
    } else if (a == "--names-refused") {
      if (!value(text)) return nullptr;
      o->NamesRefused = text;
    } else if (a == "--limit-submissions") {
      if (!number(1, 10000000, o->LimitSubmissions)) return nullptr;
    } else if (a == "--limit-reads") {
      if (!number(1, 10000000, o->LimitReads)) return nullptr;
    } else if (a == "--allow-origin") {
      if (!value(text)) return nullptr;
      o->AllowOrigins.push_back(text);
    } else if (a == "--forwarded-for") {
      o->ForwardedFor = true;
    } else if (a == "--allow-root") {
      o->AllowRoot = true;
    } else {
      error = "unknown option '" + a + "'";
      return nullptr;
    }
  }
  if (o->Database.empty()) {
    error = "--database needs a file or a postgresql:// address";
    return nullptr;
  }
  return o;
}

// Blocks until stop is set or the listening ends. Returns 2 when the options rule the start out,
// and 1 when the data, the database or the port fails. What BoardServer refers to is declared
// before it, and so destroyed after it.
int RunServer(const ServerOptions& given, const std::atomic<bool>& stop) {
  ServerOptions options = given;
  if (geteuid() == 0 && !options.AllowRoot) {
    std::fprintf(stderr, "pomute-server: refusing to run as root (run it as a user of its own, or pass --allow-root)\n");
    return 2;
  }
  // hardware_concurrency may answer 0 when it cannot tell, hence the floor of 1. A count of 4
  // gives 4 workers, a queue of 16 if none was set and, further down, 4 + 16 + 16 = 36 threads.
  if (options.Workers <= 0) options.Workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  if (options.Queue <= 0 && given.Queue == 0) options.Queue = 4 * options.Workers;
  if (!options.Site.empty() && !std::filesystem::is_directory(options.Site)) {
    std::fprintf(stderr, "pomute-server: --site %s is not a folder\n", options.Site.c_str());
    return 2;
  }
  std::string error;
  std::vector<std::string> refused;
  if (!options.NamesRefused.empty()) {
    refused = ReadRefusedWords(options.NamesRefused, error);
    if (!error.empty()) {
      std::fprintf(stderr, "pomute-server: --names-refused %s\n", error.c_str());
      return 2;
    }
  }
  Replayer replayer(options.Data);
  if (!replayer.Ready(error)) {
    std::fprintf(stderr, "pomute-server: the game cannot start with the data in %s: %s\n", options.Data.c_str(),
                 error.c_str());
    return 1;
  }
  auto db = OpenDatabase(options.Database, error);
  if (!db) {
    std::fprintf(stderr, "pomute-server: %s\n", error.c_str());
    return 1;
  }
  // The board reads go to connections of their own, several at once, so
  // that none waits behind a write (SQLite's write-ahead log lets them).
  std::vector<std::unique_ptr<Database>> readers;
  for (int i = 0; i < ReaderConnections; ++i) {
    auto reader = OpenDatabase(options.Database, error);
    if (!reader) {
      std::fprintf(stderr, "pomute-server: %s\n", error.c_str());
      return 1;
    }
    readers.push_back(std::move(reader));
  }
  ScoreStore store(std::move(db), std::move(readers));
  // Comes before the port is bound, so no request meets a database still being migrated.
  if (!store.Migrate(error)) {
    std::fprintf(stderr, "pomute-server: the database: %s\n", error.c_str());
    return 1;
  }

  httplib::Server http;
  // Enough threads for every replay running and waiting, and the reads beside them.
  const int threads = options.Workers + options.Queue + 16;
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<size_t>(threads)); };
  // Clients that keep their connection (the page, a load balancer) keep it
  // for many requests.
  http.set_keep_alive_max_count(1000);
  // Headers and body go out at once: no wait for the client's delayed ack.
  http.set_tcp_nodelay(true);
  http.set_read_timeout(10);
  http.set_write_timeout(10);
  BoardServer board(options, replayer, store, std::move(refused));
  board.Route(http);
  // 0 asks the system for a free port and afterwards stands for a failed bind in either branch.
  // Binding apart from listening lets the true port be printed before requests are served.
  int port = options.Port;
  if (port == 0) {
    port = http.bind_to_any_port(options.Host);
    if (port < 0) port = 0;
  } else if (!http.bind_to_port(options.Host, port)) {
    port = 0;
  }
  if (port == 0) {
    std::fprintf(stderr, "pomute-server: cannot listen on %s:%d\n", options.Host.c_str(), options.Port);
    return 1;
  }
  std::printf("pomute-server: listening on http://%s:%d/ (data %s, %d workers)\n", options.Host.c_str(), port,
              replayer.Fingerprint().c_str(), options.Workers);
  // Stdout into a pipe is buffered in blocks; without the flush, a program waiting for this line
  // to learn the port would not see it.
  std::fflush(stdout);
  // listen_after_bind holds this thread, so another one looks at stop every 100 ms and ends the
  // listening.
  std::thread watcher([&] {
    while (!stop.load()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    http.stop();
  });
  const bool listened = http.listen_after_bind();
  if (!stop.load()) {
    // The server stopped by itself: let the watcher go.
    const_cast<std::atomic<bool>&>(stop).store(true);
  }
  // The watcher leaves its loop only once stop is true, so the store above is needed for this join
  // to return. It must come before http is destroyed, which the watcher uses.
  watcher.join();
  return listened || stop.load() ? 0 : 1;
}

}  // namespace pomute::server
