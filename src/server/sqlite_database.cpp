#include <sqlite3.h>

#include "server/database.h"

namespace pomute::server {

std::unique_ptr<Database> OpenPostgres(const std::string& url, std::string& error);

namespace {

class SqliteDatabase final : public Database {
 public:
  ~SqliteDatabase() override {
    // A failed open usually leaves a handle too, which has to be closed as well.
    if (db_ != nullptr) sqlite3_close_v2(db_);
  }

  bool Open(const std::string& path, std::string& error) {
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
      error = path + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : "cannot open");
      return false;
    }
    sqlite3_busy_timeout(db_, 5000);
    // The write-ahead log: readers never wait for a writer, and a server
    // killed mid-write loses nothing that was committed.
    std::vector<SqlRow> rows;
    return Query("PRAGMA journal_mode=WAL", {}, rows, error) && Query("PRAGMA synchronous=NORMAL", {}, rows, error) &&
           Query("PRAGMA foreign_keys=ON", {}, rows, error);
  }

  Dialect Kind() const override { return Dialect::Sqlite; }

  // Runs one statement: only the first in `sql` is compiled. Values come back as text, NULL as
  // nullopt. When a step fails, `rows` may still hold those read before it.
  bool Query(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>& rows,
             std::string& error) override {
    rows.clear();
    conflict_ = false;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
      error = sqlite3_errmsg(db_);
      return false;
    }
    // SQLite counts parameters from 1, but result columns from 0.
    int index = 1;
    for (const auto& p : params) {
      if (std::holds_alternative<std::nullptr_t>(p)) {
        sqlite3_bind_null(stmt, index);
      } else if (const auto* n = std::get_if<int64_t>(&p)) {
        sqlite3_bind_int64(stmt, index, *n);
      } else {
        const auto& text = std::get<std::string>(p);
        // SQLITE_TRANSIENT has SQLite copy the text, so the statement does not depend on the
        // caller's string.
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      ++index;
    }
    int step;
    while ((step = sqlite3_step(stmt)) == SQLITE_ROW) {
      SqlRow row;
      const int columns = sqlite3_column_count(stmt);
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          // Converts numbers to text, so 42 arrives as "42". It must come before
          // sqlite3_column_bytes, which then gives the length of the converted text; with that
          // length, a NUL inside survives.
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.emplace_back(std::string(text, static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
        }
      }
      rows.push_back(std::move(row));
    }
    const bool ok = step == SQLITE_DONE;
    if (!ok) {
      error = sqlite3_errmsg(db_);
      // The extended codes tell a duplicate key from other broken constraints, such as a foreign
      // key, which leave conflict_ false.
      conflict_ = sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_UNIQUE ||
                  sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY;
    }
    sqlite3_finalize(stmt);
    return ok;
  }

  bool Begin(std::string& error) override {
    std::vector<SqlRow> rows;
    // IMMEDIATE takes the write lock at the start. A plain BEGIN would take it at the first write,
    // where a transaction that has already read can fail as busy without waiting.
    return Query("BEGIN IMMEDIATE", {}, rows, error);
  }
  bool Commit(std::string& error) override {
    std::vector<SqlRow> rows;
    return Query("COMMIT", {}, rows, error);
  }
  void Rollback() override {
    std::vector<SqlRow> rows;
    std::string ignored;
    Query("ROLLBACK", {}, rows, ignored);
  }
  bool LastWasConflict() const override { return conflict_; }

 private:
  sqlite3* db_ = nullptr;
  bool conflict_ = false;
};

}  // namespace

std::unique_ptr<Database> OpenDatabase(const std::string& url, std::string& error) {
  if (url.rfind("postgresql://", 0) == 0 || url.rfind("postgres://", 0) == 0) return OpenPostgres(url, error);
  auto db = std::make_unique<SqliteDatabase>();
  if (!db->Open(url, error)) return nullptr;
  return db;
}

}  // namespace pomute::server
