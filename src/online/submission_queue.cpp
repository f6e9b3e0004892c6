/*
 * Keeps games as JSON files in a folder and carries them to the server one at a time. Keep writes
 * a file whose name is the ticket; SendWaiting lists the files with Waiting, reads each back with
 * ReadSubmission, hands its SubmissionBody to the given sender and acts on the answer. The folder
 * itself is the queue, so games left by an earlier run are picked up too. ReadAnswer sorts an HTTP
 * reply into the three kinds that decide whether a file is removed.
 */
#include "online/submission_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "shell/atomic_file.h"
#include "shell/data_file.h"

namespace pomute {
namespace {

using nlohmann::json;

constexpr const char* kSuffix = ".submission";
// Far more than any game's recording: the server takes 1 MiB at most.
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;

// Shared by the queued file and the request, so both carry the same fields; SubmissionBody alone
// adds the secret, which keeps it out of the files.
json GameJson(const Submission& s) {
  json j = {{"mode", s.Mode}, {"name", s.Name}, {"recording", s.Recording}, {"claimed", s.Claimed}};
  if (!s.Daily.empty()) j["daily"] = s.Daily;
  // The first game goes without it, as it always went, so that a board
  // that does not know the field ranks it all the same.
  if (s.Game != 1) j["game"] = s.Game;
  return j;
}

}  // namespace

SendAnswer ReadAnswer(long status, const std::string& body) {
  SendAnswer a;
  // With exceptions off, a body that is not JSON, such as an empty one, gives a value that is no
  // object, and it can then never count as accepted.
  const json j = json::parse(body, nullptr, false);
  const bool object = j.is_object();
  if (status == 200 && object && j.value("accepted", false)) {
    a.What = SendAnswer::Kind::Accepted;
    if (j.contains("id") && j["id"].is_string()) a.Id = j["id"].get<std::string>();
    if (j.contains("score") && j["score"].is_number_integer()) a.Score = j["score"].get<int64_t>();
    if (j.contains("rank") && j["rank"].is_object()) {
      const json& r = j["rank"];
      auto rank = [&](const char* key) {
        // A rank that is missing or not an integer counts as 0, which stands for no place.
        return r.contains(key) && r[key].is_number_integer() ? r[key].get<int64_t>() : 0;
      };
      a.RankAll = rank("all");
      a.RankWeek = rank("week");
      a.RankDay = rank("day");
      a.RankDaily = rank("daily");
    }
    return a;
  }
  if (status == 400 || status == 413 || status == 422) {
    a.What = SendAnswer::Kind::Refused;
    if (object && j.contains("reason") && j["reason"].is_string()) a.Reason = j["reason"].get<std::string>();
    // A refusal needs a text to show: a 413 without a reason becomes "refused (413)".
    if (a.Reason.empty()) a.Reason = "refused (" + std::to_string(status) + ")";
    return a;
  }
  // A 200 without "accepted" true ends here as well, so its file stays queued for another try.
  a.What = SendAnswer::Kind::Unreachable;
  a.Reason = status == 0 ? "no answer" : "the server answered " + std::to_string(status);
  return a;
}

std::string SubmissionBody(const Submission& s, const std::string& secret) {
  json j = GameJson(s);
  j["secret"] = secret;
  return j.dump();
}

std::string SubmissionFileText(const Submission& s) { return GameJson(s).dump() + "\n"; }

bool ReadSubmission(const std::string& text, Submission& out) {
  const json j = json::parse(text, nullptr, false);
  if (!j.is_object()) return false;
  auto text_of = [&](const char* key, std::string& field) {
    if (!j.contains(key) || !j[key].is_string()) return false;
    field = j[key].get<std::string>();
    return true;
  };
  // Filled apart from the caller's object, so a text that fails a later check leaves that one
  // untouched.
  Submission s;
  if (!text_of("mode", s.Mode) || !text_of("name", s.Name) || !text_of("recording", s.Recording)) return false;
  if (!j.contains("claimed") || !j["claimed"].is_number_integer()) return false;
  s.Claimed = j["claimed"].get<int64_t>();
  if (j.contains("daily") && !text_of("daily", s.Daily)) return false;
  if (j.contains("game")) {
    if (!j["game"].is_number_integer() || j["game"].get<int64_t>() < 1) return false;
    s.Game = j["game"].get<int64_t>();
  }
  out = std::move(s);
  return true;
}

std::string SubmissionQueue::Keep(const Submission& s, std::string& error) {
  // Named by the time it was kept, so the names sort in the order the
  // games were played; a counter keeps two games of one instant apart.
  static std::atomic<unsigned> counter{0};
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // The time is read once, so each try differs only in the counter: a clash on a name with 0007
  // moves on to 0008. The zero padding makes sorting by text follow the time. A failed write ends
  // the search at once with an empty ticket.
  for (int attempt = 0; attempt < 100; ++attempt) {
    char name[64];
    std::snprintf(name, sizeof name, "%016lld-%04u%s", static_cast<long long>(now), counter++ % 10000, kSuffix);
    std::error_code ec;
    if (std::filesystem::exists(folder_ / name, ec)) continue;
    if (!ReplaceFileAtomically(folder_ / name, SubmissionFileText(s), error)) return {};
    return name;
  }
  error = "no free name for a submission in " + folder_.string();
  return {};
}

std::vector<std::string> SubmissionQueue::Waiting() const {
  std::vector<std::string> names;
  std::error_code ec;
  // A folder that is missing or cannot be read sets ec and ends the loop, which gives an empty or
  // shorter list rather than an exception.
  for (std::filesystem::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() > std::char_traits<char>::length(kSuffix) &&
        name.compare(name.size() - std::char_traits<char>::length(kSuffix), std::string::npos, kSuffix) == 0 &&
        it->is_regular_file(ec))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<SentGame> SubmissionQueue::SendWaiting(const SubmissionSender& send, const std::string& secret) {
  std::vector<SentGame> sent;
  // The list is taken once, so a game kept during the pass waits for the next one.
  for (const std::string& ticket : Waiting()) {
    SentGame g;
    g.Ticket = ticket;
    std::string text, why;
    const std::filesystem::path path = folder_ / ticket;
    if (!ReadDataFile(path, DataFileRules{kMaxFileBytes}, text, why) || !ReadSubmission(text, g.Game)) {
      // A file that is not a game (cut short by hand, or not ours) is set
      // aside rather than tried for ever.
      g.Answer.What = SendAnswer::Kind::Refused;
      g.Answer.Reason = why.empty() ? "the file holds no game" : why;
      std::error_code ec;
      // The added ending takes the file out of Waiting's pattern, so later passes skip it while
      // its content is kept.
      std::filesystem::rename(path, path.string() + ".unreadable", ec);
      sent.push_back(std::move(g));
      continue;
    }
    g.Answer = send(SubmissionBody(g.Game, secret));
    const bool unreachable = g.Answer.What == SendAnswer::Kind::Unreachable;
    if (!unreachable) {
      std::error_code ec;
      std::filesystem::remove(path, ec);
    }
    sent.push_back(std::move(g));
    // The games after this one are left for the next pass, which begins with this same file, so
    // the order holds and a dead server costs one request's timeout rather than one for each game.
    if (unreachable) break;
  }
  return sent;
}

}  // namespace pomute
