// The database under the score board: SQLite in a file (the default) or
// PostgreSQL, behind one small connection interface, so that the board's
// queries and its schema are written once. Every value from outside goes
// in as a bound parameter, never into the text of a statement.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace pomute::server {

using SqlValue = std::variant<std::nullptr_t, int64_t, std::string>;
using SqlRow = std::vector<std::optional<std::string>>;

// The two dialects differ in a few words of the schema only.
enum class Dialect { Sqlite, Postgres };

class Database {
 public:
  virtual ~Database() = default;
  virtual Dialect Kind() const = 0;
  // Runs one statement, its `?` bound to `params` in order; the rows it
  // gives, each value as text (null for NULL). false with `error` on failure.
  virtual bool Query(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>& rows,
                     std::string& error) = 0;
  // A transaction: Begin (taking the write lock at once), then Commit or Rollback.
  virtual bool Begin(std::string& error) = 0;
  virtual bool Commit(std::string& error) = 0;
  virtual void Rollback() = 0;
  // Whether the last failure was a unique key taken meanwhile by another
  // writer (another server on the same database).
  virtual bool LastWasConflict() const = 0;
};

// "postgresql://…" or "postgres://…" opens PostgreSQL, anything else is the
// path of a SQLite file (made when missing). Nothing and `error` on failure.
std::unique_ptr<Database> OpenDatabase(const std::string& url, std::string& error);

// Whether this build can open PostgreSQL databases.
bool HasPostgres();

}  // namespace pomute::server
