/*
 * Keeps the score board's names, games and recordings, and answers its rankings. Migrate has to
 * bring the schema up to date before the other methods can use the tables. Add writes a game, its
 * recording and the bests it changes in one transaction, so that the tables of bests agree with
 * the games. Board and RankOf ask Kept whether one of those tables holds the answer, and otherwise
 * rank the games themselves with the SQL of Ranked. Writes hold lock_ on the one connection db_;
 * reads go through Read, which borrows a connection from a pool when there are readers.
 */
#include "server/score_store.h"

#include <cstdlib>

#include "server/secret.h"

namespace pomute::server {

// The remainder is brought into 0..86399 first, so that a time before 1970 goes down to its day's
// start as well: -1 gives -86400, not 0.
int64_t StartOfDay(int64_t seconds) { return seconds - (seconds % 86400 + 86400) % 86400; }

// 1970-01-01 was a Thursday, three days after a Monday.
int64_t StartOfWeek(int64_t seconds) {
  // Day 4 (1970-01-05, a Monday) has (4 + 3) % 7 = 0 and stays; day 10, the Sunday after, has 6
  // and goes back to 4. Day 0 goes back to -3.
  const int64_t day = StartOfDay(seconds) / 86400;
  return (day - ((day + 3) % 7 + 7) % 7) * 86400;
}

namespace {

// NULL and text without a leading number both give 0.
int64_t Number(const std::optional<std::string>& text) { return text ? std::strtoll(text->c_str(), nullptr, 10) : 0; }

// The names of the periods a game is kept in besides all time.
std::string DayPeriod(int64_t seconds) { return "day " + std::to_string(StartOfDay(seconds) / 86400); }
// The period names have to match, letter for letter, those that kFillPeriodBests builds in SQL, or
// games kept before and after that step would land on different boards. A game at 864000 is in
// "day 10" and "week 4" by both ways.
std::string WeekPeriod(int64_t seconds) { return "week " + std::to_string(StartOfWeek(seconds) / 86400); }
std::string DailyPeriod(const std::string& date) { return "daily " + date; }

// Each name's best of each period, from the games kept (the same words in
// both dialects).
#define POMUTE_TIE "CASE WHEN mode = 'scroller' THEN frames ELSE 0 END"
// Each game goes in once for its day, once for its week and, if it has a daily date, once for
// that. ROW_NUMBER then counts within mode, period and name, and row 1 is the best: the higher
// score, then the smaller tie, then the smaller id. That is the order Add and the boards use too,
// and it has to stay the same in all of them.
constexpr char kFillPeriodBests[] =
    "INSERT INTO period_bests (mode, period, name, entry_id, score, tie) SELECT mode, period, name, id, score, tie "
    "FROM (SELECT mode, period, name, id, score, tie, ROW_NUMBER() OVER (PARTITION BY mode, period, name "
    "ORDER BY score DESC, tie, id) AS n FROM ("
    "SELECT mode, 'day ' || (created_at / 86400) AS period, name, id, score, " POMUTE_TIE " AS tie FROM entries "
    "UNION ALL SELECT mode, 'week ' || (created_at / 86400 - (created_at / 86400 + 3) % 7), name, id, score, "
    POMUTE_TIE " FROM entries "
    "UNION ALL SELECT mode, 'daily ' || daily, name, id, score, " POMUTE_TIE " FROM entries WHERE daily IS NOT NULL"
    ") periods) best WHERE n = 1";
#undef POMUTE_TIE

// The steps of the schema, in both dialects; step i brings version i to i + 1.
struct Step {
  // One statement in each dialect's words. Numbers are BIGINT in PostgreSQL, whose INTEGER has 32
  // bits, while SQLite's INTEGER holds 64.
  const char* Sqlite;
  const char* Postgres;
};
// The outer index is the version a database has, so SchemaVersion must not be larger than the
// number of lists. A change of the schema goes in as a new list at the end: a database that is
// past a list does not run it again, and editing an old one would leave such databases different
// from new ones.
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
      {
          // Each name's best of each day, each week and each daily game's
          // date kept as it comes too, so that every board is read from an
          // index, however many games its period holds. The periods are
          // named "day N" and "week N" (N the number of the day, or of the
          // week's Monday, since 1970) and "daily YYYY-MM-DD".
          {"CREATE TABLE period_bests (mode TEXT NOT NULL, period TEXT NOT NULL, name TEXT NOT NULL, "
           "entry_id INTEGER NOT NULL REFERENCES entries(id), score INTEGER NOT NULL, tie INTEGER NOT NULL, "
           "PRIMARY KEY (mode, period, name))",
           "CREATE TABLE period_bests (mode TEXT NOT NULL, period TEXT NOT NULL, name TEXT NOT NULL, "
           "entry_id BIGINT NOT NULL REFERENCES entries(id), score BIGINT NOT NULL, tie BIGINT NOT NULL, "
           "PRIMARY KEY (mode, period, name))"},
          {"CREATE INDEX period_bests_by_rank ON period_bests (mode, period, score DESC, tie, entry_id)",
           "CREATE INDEX period_bests_by_rank ON period_bests (mode, period, score DESC, tie, entry_id)"},
          {kFillPeriodBests, kFillPeriodBests},
      },
  };
  return steps;
}

// EntryOf reads these by position; a change of order here has to be made there and in kBestColumns
// as well.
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
  // Stays empty for a game that was not a daily one, unlike the other texts, where NULL becomes
  // "".
  e.Daily = row[8];
  e.CreatedAt = Number(row[9]);
  // Only the rows of Ranked carry an eleventh column, the place. For the others the rank is left
  // as Entry sets it, and Board fills it in itself.
  if (row.size() > 10) e.Rank = Number(row[10]);
  return e;
}

}  // namespace

// All steps and the new version number are committed together, so a step that fails leaves the
// database at the version it had. A database at version 1 skips the first list and runs the second
// and those after it.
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
  // Read after the lock is taken, so that a server that had to wait sees the version the other one
  // wrote and does not repeat its steps.
  if (!db_->Query("SELECT version FROM schema_version", {}, rows, error)) {
    db_->Rollback();
    return false;
  }
  // No row means a new database, which starts at version 0 and runs every step.
  int version = rows.empty() ? 0 : static_cast<int>(Number(rows[0][0]));
  // A newer schema is left alone, since this server does not know what its tables look like.
  if (version > SchemaVersion) {
    db_->Rollback();
    error = "the database holds schema version " + std::to_string(version) + ", newer than this server's " +
            std::to_string(SchemaVersion);
    return false;
  }
  // Noted before the loop, because each statement there empties rows.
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
  // The table holds a single row: inserted the first time, changed from then on.
  const char* note = had ? "UPDATE schema_version SET version = ?" : "INSERT INTO schema_version (version) VALUES (?)";
  if (!db_->Query(note, {int64_t{SchemaVersion}}, rows, error)) {
    db_->Rollback();
    return false;
  }
  return db_->Commit(error);
}

// Nothing comes back both for an unknown name and for a failed read; `failed` tells the two apart.
std::optional<std::string> ScoreStore::SecretOf(const std::string& name, std::string& error, bool& failed) {
  std::vector<SqlRow> rows;
  failed = !Read("SELECT secret_hash FROM names WHERE name = ?", {name}, rows, error);
  if (failed || rows.empty()) return std::nullopt;
  return rows[0][0];
}

// Whether the game being kept beats the one kept in `table`.
#define BETTER(table)                                                                                 \
  "excluded.score > " table ".score OR (excluded.score = " table ".score AND (excluded.tie < " table \
  ".tie OR (excluded.tie = " table ".tie AND excluded.entry_id < " table ".entry_id)))"

// The first game under a name claims it with secretHash; later ones must show the secret that
// belongs to it. The rows go in the order their references need: the name before the game, the
// game before its recording and bests. `id` is set before the last statements have run, so it
// counts only when the outcome is Added.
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
      // Either the hash handed in is the stored one, or SecretMatches has to accept the secret
      // itself against it.
      if (stored != secretHash && !SecretMatches(secret, stored)) {
        db_->Rollback();
        return AddOutcome::NameTaken;
      }
    } else if (!db_->Query("INSERT INTO names (name, secret_hash, created_at) VALUES (?, ?, ?)",
                           {entry.Name, secretHash, entry.CreatedAt}, rows, error)) {
      // Asked before the rollback, while the failed insert is still the last thing the database
      // did.
      const bool conflict = db_->LastWasConflict();
      db_->Rollback();
      // The second time round the name is found, and the secret is checked against the one the
      // other server stored.
      if (conflict) continue;
      return AddOutcome::Failed;
    }
    // In the order of the columns named in the insert below.
    const std::vector<SqlValue> values = {
        entry.Mode, entry.Name, entry.Score, entry.Stage, entry.Frames, entry.Result, entry.Seed,
        entry.Daily ? SqlValue(*entry.Daily) : SqlValue(nullptr), entry.Fingerprint, entry.CreatedAt};
    // RETURNING gives the new game's number with the insert itself; without it the recording and
    // the bests could not be tied to the game, so no row counts as a failure.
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
    // (An equal game stands in for an earlier one only when its number is
    // smaller: another server's, which committed later.)
    if (!db_->Query("INSERT INTO recordings (entry_id, recording) VALUES (?, ?)", {id, entry.Recording}, rows, error) ||
        !db_->Query("INSERT INTO bests (mode, name, entry_id, score, tie) VALUES (?, ?, ?, ?, ?) "
                    "ON CONFLICT (mode, name) DO UPDATE SET entry_id = excluded.entry_id, score = excluded.score, "
                    "tie = excluded.tie WHERE " BETTER("bests"),
                    {entry.Mode, entry.Name, id, entry.Score, tie}, rows, error)) {
      db_->Rollback();
      return AddOutcome::Failed;
    }
    // And so its best of the day, of the week and of the daily game's date.
    // In one statement: a round trip to PostgreSQL costs more than the rows.
    std::vector<std::string> periods = {DayPeriod(entry.CreatedAt), WeekPeriod(entry.CreatedAt)};
    // A daily game counts for three periods, any other for two.
    if (entry.Daily) periods.push_back(DailyPeriod(*entry.Daily));
    // One group of six values for each period, so a daily game binds 18. The placeholders and
    // `kept` grow together and must stay in step.
    std::string sql = "INSERT INTO period_bests (mode, period, name, entry_id, score, tie) VALUES ";
    std::vector<SqlValue> kept;
    for (const std::string& period : periods) {
      sql += kept.empty() ? "(?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?)";
      for (const SqlValue& v : {SqlValue(entry.Mode), SqlValue(period), SqlValue(entry.Name), SqlValue(id),
                                SqlValue(entry.Score), SqlValue(tie)})
        kept.push_back(v);
    }
    // The periods of one game differ by their first word, so no row is touched twice, which
    // PostgreSQL refuses within one such statement. A kept row changes only for a better game: in
    // the scroller, 500 points in 900 frames replace 500 in 1000; elsewhere both ties are 0 and
    // the smaller id stays.
    sql += " ON CONFLICT (mode, period, name) DO UPDATE SET entry_id = excluded.entry_id, score = excluded.score, "
           "tie = excluded.tie WHERE " BETTER("period_bests");
    if (!db_->Query(sql, kept, rows, error)) {
      db_->Rollback();
      return AddOutcome::Failed;
    }
    if (!db_->Commit(error)) return AddOutcome::Failed;
    return AddOutcome::Added;
  }
  error = "the name was claimed and released meanwhile";
  return AddOutcome::Failed;
}

#undef BETTER

// Gives only the start of a statement; the caller adds the SELECT from `ranked` and appends its
// own values to params, which are set anew here. `best` keeps each name's first game and `ranked`
// numbers what is left: with A at 300 and 200 and B at 250, A has place 1 and B place 2.
std::string ScoreStore::Ranked(const BoardQuery& query, std::vector<SqlValue>& params) const {
  // The side-scroller's ties (a goal reached by many) go to the quicker
  // game; every board's remaining ties to the earlier one.
  const std::string order = query.Mode == "scroller" ? "score DESC, frames ASC, id ASC" : "score DESC, id ASC";
  // Only a lower bound, 0 for all time: games from the start of the week or day that holds
  // query.At.
  const int64_t since =
      query.Span == Period::Week ? StartOfWeek(query.At) : query.Span == Period::Day ? StartOfDay(query.At) : 0;
  std::string where = "mode = ? AND created_at >= ?";
  params = {query.Mode, since};
  if (query.Daily) {
    where += " AND daily = ?";
    // Third, as its placeholder comes after those of the mode and the time.
    params.emplace_back(*query.Daily);
  }
  return std::string("WITH best AS (SELECT ") + kColumns + ", ROW_NUMBER() OVER (PARTITION BY name ORDER BY " +
         order + ") AS n FROM entries WHERE " + where + "), ranked AS (SELECT " + kColumns +
         ", ROW_NUMBER() OVER (ORDER BY " + order + ") AS place FROM best WHERE n = 1) ";
}

namespace {

// The entries' columns, read through the bests.
constexpr char kBestColumns[] =
    "e.id, e.mode, e.name, e.score, e.stage, e.frames, e.result, e.seed, e.daily, e.created_at";

}  // namespace

// Tells whether a table of bests holds the board asked for, and if so gives the table, the
// condition (on the alias b) and its values. On false the three are untouched and the caller turns
// to Ranked.
bool ScoreStore::Kept(const BoardQuery& query, std::string& table, std::string& where,
                      std::vector<SqlValue>& params) const {
  // A day's games within a week or a day are ranked from the games themselves.
  if (query.Daily && query.Span != Period::All) return false;
  // All time without a date is the one board kept without a period.
  if (query.Span == Period::All && !query.Daily) {
    table = "bests";
    where = "b.mode = ?";
    params = {query.Mode};
    return true;
  }
  table = "period_bests";
  where = "b.mode = ? AND b.period = ?";
  // A date comes first; with one, the span can only be Period::All here, as the other spans were
  // turned away above.
  params = {query.Mode, query.Daily                   ? DailyPeriod(*query.Daily)
                        : query.Span == Period::Week ? WeekPeriod(query.At)
                                                     : DayPeriod(query.At)};
  return true;
}

// Gives the places from offset + 1 on, at most `limit` of them. `entries` is replaced only after
// the read went well.
bool ScoreStore::Board(const BoardQuery& query, int64_t offset, int64_t limit, std::vector<Entry>& entries,
                       std::string& error) {
  std::string table, where;
  std::vector<SqlValue> params;
  if (Kept(query, table, where, params)) {
    // Limit before offset, as the statement below names them; the ranked query further down takes
    // them the other way round.
    params.emplace_back(limit);
    params.emplace_back(offset);
    std::vector<SqlRow> rows;
    // The order is that of the index bests_by_rank or period_bests_by_rank, so that the rows come
    // out of it without sorting. The join fetches only what the bests do not hold.
    if (!Read(std::string("SELECT ") + kBestColumns + " FROM " + table + " b JOIN entries e ON e.id = b.entry_id WHERE " +
                  where + " ORDER BY b.score DESC, b.tie, b.entry_id LIMIT ? OFFSET ?",
              params, rows, error))
      return false;
    entries.clear();
    for (const auto& row : rows) {
      entries.push_back(EntryOf(row));
      // The row is already in the list when its size is taken: with offset 20 the first one gets
      // rank 21.
      entries.back().Rank = offset + static_cast<int64_t>(entries.size());
    }
    return true;
  }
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

// A name with no game on the board gets rank 0, and that is a success; false is for a failed read
// only.
bool ScoreStore::RankOf(const BoardQuery& query, const std::string& name, int64_t& rank, std::string& error) {
  std::string table, where;
  std::vector<SqlValue> params;
  if (Kept(query, table, where, params)) {
    // A copy, since the plain params are needed twice more for the count.
    std::vector<SqlValue> mine = params;
    mine.emplace_back(name);
    std::vector<SqlRow> rows;
    if (!Read("SELECT b.score, b.tie, b.entry_id FROM " + table + " b WHERE " + where + " AND b.name = ?", mine, rows,
              error))
      return false;
    if (rows.empty()) {
      rank = 0;
      return true;
    }
    // Taken out now, as the next read fills rows again.
    const int64_t score = Number(rows[0][0]), tie = Number(rows[0][1]), id = Number(rows[0][2]);
    // The games above it counted in two ranges of the ranking index, the
    // higher scores and the equal ones before it: one condition joining
    // both with OR would walk the whole board.
    std::vector<SqlValue> both = params;
    // Bound in the order of the placeholders: the condition's values and the score for the first
    // count, then the condition's again with score, tie, tie and id for the second. A week's board
    // makes nine in all.
    both.emplace_back(score);
    both.insert(both.end(), params.begin(), params.end());
    for (const int64_t v : {score, tie, tie, id}) both.emplace_back(v);
    if (!Read("SELECT (SELECT COUNT(*) FROM " + table + " b WHERE " + where + " AND b.score > ?) + (SELECT COUNT(*) FROM " +
                  table + " b WHERE " + where + " AND b.score = ? AND (b.tie < ? OR (b.tie = ? AND b.entry_id < ?)))",
              both, rows, error) ||
        rows.empty())
      return false;
    // Two games with a higher score and one equal game ahead of it give 3 + 1 = place 4.
    rank = Number(rows[0][0]) + 1;
    return true;
  }
  const std::string sql = Ranked(query, params) + "SELECT place FROM ranked WHERE name = ?";
  // Last, after the values Ranked has set, since the name is asked for in the part added to its
  // text.
  params.emplace_back(name);
  std::vector<SqlRow> rows;
  if (!Read(sql, params, rows, error)) return false;
  rank = rows.empty() ? 0 : Number(rows[0][0]);
  return true;
}

// An unknown id is a success with `entry` empty; when the read fails, `entry` keeps what it had.
bool ScoreStore::Find(int64_t id, std::optional<Entry>& entry, std::string& error) {
  std::vector<SqlRow> rows;
  if (!Read(std::string("SELECT ") + kColumns + " FROM entries WHERE id = ?", {id}, rows, error)) return false;
  entry.reset();
  if (!rows.empty()) entry = EntryOf(rows[0]);
  return true;
}

// Read from its own table, apart from the game; an id without a recording gives true and nothing.
bool ScoreStore::Recording(int64_t id, std::optional<std::string>& recording, std::string& error) {
  std::vector<SqlRow> rows;
  if (!Read("SELECT recording FROM recordings WHERE entry_id = ?", {id}, rows, error)) return false;
  recording.reset();
  if (!rows.empty()) recording = rows[0][0];
  return true;
}

// Counts the games kept in all modes, not the names.
bool ScoreStore::Count(int64_t& count, std::string& error) {
  std::vector<SqlRow> rows;
  if (!Read("SELECT COUNT(*) FROM entries", {}, rows, error) || rows.empty()) return false;
  count = Number(rows[0][0]);
  return true;
}

// Must not be called with lock_ held: without readers it takes that lock itself, and a std::mutex
// cannot be taken twice by one thread. Add and Migrate therefore ask db_ directly.
bool ScoreStore::Read(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>& rows,
                      std::string& error) {
  if (readers_ == 0) {
    // Keeps the read out of a transaction that Add has open on the same connection.
    std::lock_guard<std::mutex> hold(lock_);
    return db_->Query(sql, params, rows, error);
  }
  std::unique_ptr<Database> reader;
  {
    std::unique_lock<std::mutex> hold(poolLock_);
    // With every reader lent out, the caller waits here until one comes back.
    poolFree_.wait(hold, [&] { return !idle_.empty(); });
    reader = std::move(idle_.back());
    idle_.pop_back();
  }
  // Runs without poolLock_, so that other threads can borrow and return readers meanwhile.
  const bool ok = reader->Query(sql, params, rows, error);
  {
    std::lock_guard<std::mutex> hold(poolLock_);
    // Goes back after a failed query too, or the pool would shrink with each failure until the
    // readers ran out.
    idle_.push_back(std::move(reader));
  }
  // One connection came back, so one waiting thread is enough to wake.
  poolFree_.notify_one();
  return ok;
}

}  // namespace pomute::server
