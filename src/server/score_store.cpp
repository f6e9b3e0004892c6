#include "server/score_store.h"

#include <cstdlib>

#include "server/secret.h"

namespace pomute::server {

namespace {

int64_t Number(const std::optional<std::string>& text) { return text ? std::strtoll(text->c_str(), nullptr, 10) : 0; }

// The steps of the schema, in both dialects; step i brings version i to i + 1.
struct Step {
  const char* Sqlite;
  const char* Postgres;
};
const std::vector<std::vector<Step>>& Steps() {
  static const std::vector<std::vector<Step>> steps = {
      {
          {"CREATE TABLE names (name TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, created_at INTEGER NOT NULL)",
           "CREATE TABLE names (name TEXT PRIMARY KEY, secret_hash TEXT NOT NULL, created_at BIGINT NOT NULL)"},
          {"CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, mode TEXT NOT NULL, "
           "name TEXT NOT NULL REFERENCES names(name), score INTEGER NOT NULL, stage INTEGER NOT NULL, "
           "frames INTEGER NOT NULL, result TEXT NOT NULL, seed INTEGER NOT NULL, daily TEXT, "
           "fingerprint TEXT NOT NULL, created_at INTEGER NOT NULL, recording TEXT NOT NULL)",
           "CREATE TABLE entries (id BIGSERIAL PRIMARY KEY, mode TEXT NOT NULL, "
           "name TEXT NOT NULL REFERENCES names(name), score BIGINT NOT NULL, stage BIGINT NOT NULL, "
           "frames BIGINT NOT NULL, result TEXT NOT NULL, seed BIGINT NOT NULL, daily TEXT, "
           "fingerprint TEXT NOT NULL, created_at BIGINT NOT NULL, recording TEXT NOT NULL)"},
          {"CREATE INDEX entries_by_mode_and_time ON entries (mode, created_at)",
           "CREATE INDEX entries_by_mode_and_time ON entries (mode, created_at)"},
          {"CREATE INDEX entries_by_mode_and_daily ON entries (mode, daily)",
           "CREATE INDEX entries_by_mode_and_daily ON entries (mode, daily)"},
      },
      {
          // The recordings apart, so that reading a board reads none of
          // them; each name's best of all time kept as it comes, so that
          // the all-time board is read from an index.
          {"CREATE TABLE recordings (entry_id INTEGER PRIMARY KEY REFERENCES entries(id), recording TEXT NOT NULL)",
           "CREATE TABLE recordings (entry_id BIGINT PRIMARY KEY REFERENCES entries(id), recording TEXT NOT NULL)"},
          {"INSERT INTO recordings (entry_id, recording) SELECT id, recording FROM entries",
           "INSERT INTO recordings (entry_id, recording) SELECT id, recording FROM entries"},
          {"ALTER TABLE entries DROP COLUMN recording", "ALTER TABLE entries DROP COLUMN recording"},
          {"CREATE TABLE bests (mode TEXT NOT NULL, name TEXT NOT NULL, entry_id INTEGER NOT NULL REFERENCES entries(id), "
           "score INTEGER NOT NULL, tie INTEGER NOT NULL, PRIMARY KEY (mode, name))",
           "CREATE TABLE bests (mode TEXT NOT NULL, name TEXT NOT NULL, entry_id BIGINT NOT NULL REFERENCES entries(id), "
           "score BIGINT NOT NULL, tie BIGINT NOT NULL, PRIMARY KEY (mode, name))"},
          {"CREATE INDEX bests_by_rank ON bests (mode, score DESC, tie, entry_id)",
           "CREATE INDEX bests_by_rank ON bests (mode, score DESC, tie, entry_id)"},
          {"INSERT INTO bests (mode, name, entry_id, score, tie) SELECT mode, name, id, score, tie FROM "
           "(SELECT mode, name, id, score, CASE WHEN mode = 'scroller' THEN frames ELSE 0 END AS tie, ROW_NUMBER() OVER "
           "(PARTITION BY mode, name ORDER BY score DESC, CASE WHEN mode = 'scroller' THEN frames ELSE 0 END, id) AS n "
           "FROM entries) best WHERE n = 1",
           "INSERT INTO bests (mode, name, entry_id, score, tie) SELECT mode, name, id, score, tie FROM "
           "(SELECT mode, name, id, score, CASE WHEN mode = 'scroller' THEN frames ELSE 0 END AS tie, ROW_NUMBER() OVER "
           "(PARTITION BY mode, name ORDER BY score DESC, CASE WHEN mode = 'scroller' THEN frames ELSE 0 END, id) AS n "
           "FROM entries) best WHERE n = 1"},
          {"CREATE INDEX entries_for_boards ON entries (mode, created_at, name, score, frames, id)",
           "CREATE INDEX entries_for_boards ON entries (mode, created_at, name, score, frames, id)"},
      },
  };
  return steps;
}

constexpr char kColumns[] = "id, mode, name, score, stage, frames, result, seed, daily, created_at";

Entry EntryOf(const SqlRow& row) {
  Entry e;
  e.Id = Number(row[0]);
  e.Mode = row[1].value_or("");
  e.Name = row[2].value_or("");
  e.Score = Number(row[3]);
  e.Stage = Number(row[4]);
  e.Frames = Number(row[5]);
  e.Result = row[6].value_or("");
  e.Seed = Number(row[7]);
  e.Daily = row[8];
  e.CreatedAt = Number(row[9]);
  if (row.size() > 10) e.Rank = Number(row[10]);
  return e;
}

}  // namespace

bool ScoreStore::Migrate(std::string& error) {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<SqlRow> rows;
  const bool postgres = db_->Kind() == Dialect::Postgres;
  if (!db_->Query("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)", {}, rows, error)) {
    // Two servers starting at once on one PostgreSQL: the other made it.
    if (!db_->LastWasConflict()) return false;
  }
  if (!db_->Begin(error)) return false;
  // Servers starting together on one database take turns here.
  if (postgres && !db_->Query("LOCK TABLE schema_version IN EXCLUSIVE MODE", {}, rows, error)) {
    db_->Rollback();
    return false;
  }
  if (!db_->Query("SELECT version FROM schema_version", {}, rows, error)) {
    db_->Rollback();
    return false;
  }
  int version = rows.empty() ? 0 : static_cast<int>(Number(rows[0][0]));
  if (version > SchemaVersion) {
    db_->Rollback();
    error = "the database holds schema version " + std::to_string(version) + ", newer than this server's " +
            std::to_string(SchemaVersion);
    return false;
  }
  const bool had = !rows.empty();
  for (; version < SchemaVersion; ++version) {
    for (const Step& step : Steps()[static_cast<size_t>(version)]) {
      if (!db_->Query(postgres ? step.Postgres : step.Sqlite, {}, rows, error)) {
        db_->Rollback();
        error = "cannot bring the schema to version " + std::to_string(version + 1) + ": " + error;
        return false;
      }
    }
  }
  const char* note = had ? "UPDATE schema_version SET version = ?" : "INSERT INTO schema_version (version) VALUES (?)";
  if (!db_->Query(note, {int64_t{SchemaVersion}}, rows, error)) {
    db_->Rollback();
    return false;
  }
  return db_->Commit(error);
}

std::optional<std::string> ScoreStore::SecretOf(const std::string& name, std::string& error, bool& failed) {
  std::vector<SqlRow> rows;
  failed = !Read("SELECT secret_hash FROM names WHERE name = ?", {name}, rows, error);
  if (failed || rows.empty()) return std::nullopt;
  return rows[0][0];
}

AddOutcome ScoreStore::Add(const NewEntry& entry, const std::string& secret, const std::string& secretHash,
                           int64_t& id, std::string& error) {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<SqlRow> rows;
  // Twice at most: a name claimed by another server between the look and
  // the claim is looked at again.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (!db_->Begin(error)) return AddOutcome::Failed;
    if (!db_->Query("SELECT secret_hash FROM names WHERE name = ?", {entry.Name}, rows, error)) {
      db_->Rollback();
      return AddOutcome::Failed;
    }
    if (!rows.empty()) {
      const std::string stored = rows[0][0].value_or("");
      if (stored != secretHash && !SecretMatches(secret, stored)) {
        db_->Rollback();
        return AddOutcome::NameTaken;
      }
    } else if (!db_->Query("INSERT INTO names (name, secret_hash, created_at) VALUES (?, ?, ?)",
                           {entry.Name, secretHash, entry.CreatedAt}, rows, error)) {
      const bool conflict = db_->LastWasConflict();
      db_->Rollback();
      if (conflict) continue;
      return AddOutcome::Failed;
    }
    const std::vector<SqlValue> values = {
        entry.Mode, entry.Name, entry.Score, entry.Stage, entry.Frames, entry.Result, entry.Seed,
        entry.Daily ? SqlValue(*entry.Daily) : SqlValue(nullptr), entry.Fingerprint, entry.CreatedAt};
    if (!db_->Query("INSERT INTO entries (mode, name, score, stage, frames, result, seed, daily, fingerprint, "
                    "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id",
                    values, rows, error) ||
        rows.empty()) {
      db_->Rollback();
      return AddOutcome::Failed;
    }
    id = Number(rows[0][0]);
    // The name's best of all time becomes this game when it beats it.
    const int64_t tie = entry.Mode == "scroller" ? entry.Frames : 0;
    if (!db_->Query("INSERT INTO recordings (entry_id, recording) VALUES (?, ?)", {id, entry.Recording}, rows, error) ||
        !db_->Query("INSERT INTO bests (mode, name, entry_id, score, tie) VALUES (?, ?, ?, ?, ?) "
                    "ON CONFLICT (mode, name) DO UPDATE SET entry_id = excluded.entry_id, score = excluded.score, "
                    "tie = excluded.tie WHERE excluded.score > bests.score OR "
                    "(excluded.score = bests.score AND excluded.tie < bests.tie)",
                    {entry.Mode, entry.Name, id, entry.Score, tie}, rows, error)) {
      db_->Rollback();
      return AddOutcome::Failed;
    }
    if (!db_->Commit(error)) return AddOutcome::Failed;
    return AddOutcome::Added;
  }
  error = "the name was claimed and released meanwhile";
  return AddOutcome::Failed;
}

std::string ScoreStore::Ranked(const BoardQuery& query, std::vector<SqlValue>& params) const {
  // The side-scroller's ties (a goal reached by many) go to the quicker
  // game; every board's remaining ties to the earlier one.
  const std::string order = query.Mode == "scroller" ? "score DESC, frames ASC, id ASC" : "score DESC, id ASC";
  std::string where = "mode = ? AND created_at >= ?";
  params = {query.Mode, query.Since};
  if (query.Daily) {
    where += " AND daily = ?";
    params.emplace_back(*query.Daily);
  }
  return std::string("WITH best AS (SELECT ") + kColumns + ", ROW_NUMBER() OVER (PARTITION BY name ORDER BY " +
         order + ") AS n FROM entries WHERE " + where + "), ranked AS (SELECT " + kColumns +
         ", ROW_NUMBER() OVER (ORDER BY " + order + ") AS place FROM best WHERE n = 1) ";
}

namespace {

bool AllTime(const BoardQuery& query) { return query.Since == 0 && !query.Daily; }

// The entries' columns, read through the bests.
constexpr char kBestColumns[] =
    "e.id, e.mode, e.name, e.score, e.stage, e.frames, e.result, e.seed, e.daily, e.created_at";

}  // namespace

bool ScoreStore::Board(const BoardQuery& query, int64_t offset, int64_t limit, std::vector<Entry>& entries,
                       std::string& error) {
  if (AllTime(query)) {
    std::vector<SqlRow> rows;
    if (!Read(std::string("SELECT ") + kBestColumns +
                  " FROM bests b JOIN entries e ON e.id = b.entry_id WHERE b.mode = ? "
                  "ORDER BY b.score DESC, b.tie, b.entry_id LIMIT ? OFFSET ?",
              {query.Mode, limit, offset}, rows, error))
      return false;
    entries.clear();
    for (const auto& row : rows) {
      entries.push_back(EntryOf(row));
      entries.back().Rank = offset + static_cast<int64_t>(entries.size());
    }
    return true;
  }
  std::vector<SqlValue> params;
  const std::string sql =
      Ranked(query, params) + "SELECT " + kColumns + ", place FROM ranked WHERE place > ? ORDER BY place LIMIT ?";
  params.emplace_back(offset);
  params.emplace_back(limit);
  std::vector<SqlRow> rows;
  if (!Read(sql, params, rows, error)) return false;
  entries.clear();
  for (const auto& row : rows) entries.push_back(EntryOf(row));
  return true;
}

bool ScoreStore::RankOf(const BoardQuery& query, const std::string& name, int64_t& rank, std::string& error) {
  if (AllTime(query)) {
    std::vector<SqlRow> rows;
    if (!Read("SELECT score, tie, entry_id FROM bests WHERE mode = ? AND name = ?", {query.Mode, name}, rows, error))
      return false;
    if (rows.empty()) {
      rank = 0;
      return true;
    }
    const int64_t score = Number(rows[0][0]), tie = Number(rows[0][1]), id = Number(rows[0][2]);
    if (!Read("SELECT COUNT(*) FROM bests WHERE mode = ? AND (score > ? OR (score = ? AND (tie < ? OR "
              "(tie = ? AND entry_id < ?))))",
              {query.Mode, score, score, tie, tie, id}, rows, error) ||
        rows.empty())
      return false;
    rank = Number(rows[0][0]) + 1;
    return true;
  }
  std::vector<SqlValue> params;
  const std::string sql = Ranked(query, params) + "SELECT place FROM ranked WHERE name = ?";
  params.emplace_back(name);
  std::vector<SqlRow> rows;
  if (!Read(sql, params, rows, error)) return false;
  rank = rows.empty() ? 0 : Number(rows[0][0]);
  return true;
}

bool ScoreStore::Find(int64_t id, std::optional<Entry>& entry, std::string& error) {
  std::vector<SqlRow> rows;
  if (!Read(std::string("SELECT ") + kColumns + " FROM entries WHERE id = ?", {id}, rows, error)) return false;
  entry.reset();
  if (!rows.empty()) entry = EntryOf(rows[0]);
  return true;
}

bool ScoreStore::Recording(int64_t id, std::optional<std::string>& recording, std::string& error) {
  std::vector<SqlRow> rows;
  if (!Read("SELECT recording FROM recordings WHERE entry_id = ?", {id}, rows, error)) return false;
  recording.reset();
  if (!rows.empty()) recording = rows[0][0];
  return true;
}

bool ScoreStore::Count(int64_t& count, std::string& error) {
  std::vector<SqlRow> rows;
  if (!Read("SELECT COUNT(*) FROM entries", {}, rows, error) || rows.empty()) return false;
  count = Number(rows[0][0]);
  return true;
}

bool ScoreStore::Read(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>& rows,
                      std::string& error) {
  if (readers_ == 0) {
    std::lock_guard<std::mutex> hold(lock_);
    return db_->Query(sql, params, rows, error);
  }
  std::unique_ptr<Database> reader;
  {
    std::unique_lock<std::mutex> hold(poolLock_);
    poolFree_.wait(hold, [&] { return !idle_.empty(); });
    reader = std::move(idle_.back());
    idle_.pop_back();
  }
  const bool ok = reader->Query(sql, params, rows, error);
  {
    std::lock_guard<std::mutex> hold(poolLock_);
    idle_.push_back(std::move(reader));
  }
  poolFree_.notify_one();
  return ok;
}

}  // namespace pomute::server
