// The boards kept in the database: names with their secret's hash, and
// every accepted game with its recording. The schema is the same in SQLite
// and PostgreSQL, made and brought up to date by the server itself: the
// table schema_version holds the version in force, and each step up runs
// in one transaction.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/database.h"

namespace pomute::server {

// The schema this server writes.
constexpr int SchemaVersion = 3;

struct NewEntry {
  std::string Mode, Name;
  int64_t Score = 0, Stage = 0, Frames = 0;
  std::string Result;      // how the game ended
  int64_t Seed = 0;
  std::optional<std::string> Daily;  // the day's game of this date
  std::string Fingerprint;
  std::string Recording;
  int64_t CreatedAt = 0;   // seconds since 1970 (UTC)
};

struct Entry {
  int64_t Id = 0;
  std::string Mode, Name;
  int64_t Score = 0, Stage = 0, Frames = 0;
  std::string Result;
  int64_t Seed = 0;
  std::optional<std::string> Daily;
  int64_t CreatedAt = 0;
  int64_t Rank = 0;  // on the board it was read from; 0 otherwise
};

// The span of time a board holds, counted in UTC: all time, the week
// (from Monday 00:00) or the day (from 00:00) of a given time.
enum class Period { All, Week, Day };

// Which games a board holds.
struct BoardQuery {
  std::string Mode;
  Period Span = Period::All;
  int64_t At = 0;                    // the time whose week or day is meant
  std::optional<std::string> Daily;  // only the day's games of this date
};

// Where the week and the day of `seconds` (since 1970, UTC) begin.
int64_t StartOfWeek(int64_t seconds);
int64_t StartOfDay(int64_t seconds);

enum class AddOutcome { Added, NameTaken, Failed };

class ScoreStore {
 public:
  // `writer` takes every write, one at a time; `readers` (none: the writer
  // too) the reads, several at once.
  explicit ScoreStore(std::unique_ptr<Database> writer, std::vector<std::unique_ptr<Database>> readers = {})
      : db_(std::move(writer)), idle_(std::move(readers)), readers_(idle_.size()) {}

  // Makes or updates the schema; false with `error` (a database newer than
  // this server is refused).
  bool Migrate(std::string& error);

  // The stored hash of `name`'s secret, or nothing for a name not claimed.
  std::optional<std::string> SecretOf(const std::string& name, std::string& error, bool& failed);

  // Adds the game, claiming its name with `secretHash` when nobody has; a
  // name claimed meanwhile with a secret other than `secret` is NameTaken.
  AddOutcome Add(const NewEntry& entry, const std::string& secret, const std::string& secretHash, int64_t& id,
                 std::string& error);

  // Best first, one entry per name (its best), ties to the earlier game;
  // from rank `offset` + 1, at most `limit` of them.
  bool Board(const BoardQuery& query, int64_t offset, int64_t limit, std::vector<Entry>& entries, std::string& error);
  // The rank of `name`'s best on the board, or 0 when it has none there.
  bool RankOf(const BoardQuery& query, const std::string& name, int64_t& rank, std::string& error);

  bool Find(int64_t id, std::optional<Entry>& entry, std::string& error);
  bool Recording(int64_t id, std::optional<std::string>& recording, std::string& error);

  // Entries accepted, for the health check.
  bool Count(int64_t& count, std::string& error);

 private:
  std::string Ranked(const BoardQuery& query, std::vector<SqlValue>& params) const;
  // A board kept in a table of each name's best (all of them but a day's
  // games within a week or a day): its table and the condition, with its
  // parameters, that picks it there.
  bool Kept(const BoardQuery& query, std::string& table, std::string& where, std::vector<SqlValue>& params) const;
  // One read on a reader of the pool (or on the writer when there is none).
  bool Read(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>& rows,
            std::string& error);

  std::mutex lock_;  // the writer: one statement at a time
  std::unique_ptr<Database> db_;
  std::mutex poolLock_;
  std::condition_variable poolFree_;
  std::vector<std::unique_ptr<Database>> idle_;
  size_t readers_;
};

}  // namespace pomute::server
