/*
 * Talks to PostgreSQL through libpqxx when POMUTE_SERVER_POSTGRES is defined; without it, opening
 * fails with a message. Statements run in the transaction Begin opened, or in one of their own
 * when none is open. A failed statement drops the open transaction, so Commit then reports it as
 * lost. Exceptions of the library end here, as false with an error text.
 */
#include "server/database.h"

#ifdef POMUTE_SERVER_POSTGRES
#include <pqxx/pqxx>
#endif

namespace pomute::server {

#ifdef POMUTE_SERVER_POSTGRES

namespace {

// Numbers the `?` of a statement as PostgreSQL's $1, $2, ...; the
// statements are the server's own, with no `?` inside a quoted text.
std::string Numbered(const std::string& sql) {
  std::string out;
  int n = 0;
  for (const char c : sql) {
    if (c == '?') {
      // Counts up before writing, as PostgreSQL's parameters start at 1: "a = ? AND b = ?" becomes
      // "a = $1 AND b = $2".
      out += "$" + std::to_string(++n);
    } else {
      out += c;
    }
  }
  return out;
}

class PostgresDatabase final : public Database {
 public:
  bool Open(const std::string& url, std::string& error) {
    try {
      url_ = url;
      connection_ = std::make_unique<pqxx::connection>(url);
      return true;
    } catch (const std::exception& e) {
      error = std::string("cannot connect to PostgreSQL: ") + e.what();
      return false;
    }
  }

  Dialect Kind() const override { return Dialect::Postgres; }

  // After a failure inside a transaction the caller must roll back and begin again: with work_
  // gone, a further statement would run and commit by itself.
  bool Query(const std::string& sql, const std::vector<SqlValue>& params, std::vector<SqlRow>& rows,
             std::string& error) override {
    rows.clear();
    conflict_ = false;
    try {
      pqxx::work* work = work_.get();
      std::unique_ptr<pqxx::work> single;
      if (work == nullptr) {
        single = std::make_unique<pqxx::work>(*connection_);
        work = single.get();
      }
      // Every value goes as text (or NULL); the server casts where a
      // statement needs a number.
      std::vector<std::string> texts;
      texts.reserve(params.size());
      for (const auto& p : params) {
        if (const auto* number = std::get_if<int64_t>(&p)) {
          texts.push_back(std::to_string(*number));
        } else if (const auto* text = std::get_if<std::string>(&p)) {
          texts.push_back(*text);
        } else {
          // A place held for NULL, so that texts and params keep the same indexes.
          texts.emplace_back();
        }
      }
      // The pointers are taken once texts is complete, since its strings must neither move nor go
      // before the statement has run.
      std::vector<const char*> values;
      for (size_t i = 0; i < params.size(); ++i)
        values.push_back(std::holds_alternative<std::nullptr_t>(params[i]) ? nullptr : texts[i].c_str());
      const pqxx::result result = work->exec_params(Numbered(sql), pqxx::prepare::make_dynamic_params(values));
      for (const auto& r : result) {
        SqlRow row;
        for (const auto& field : r) {
          if (field.is_null()) {
            row.emplace_back(std::nullopt);
          } else {
            row.emplace_back(std::string(field.c_str(), field.size()));
          }
        }
        rows.push_back(std::move(row));
      }
      // Only a transaction made for this statement is committed here; one from Begin waits for
      // Commit.
      if (single) single->commit();
      return true;
    } catch (const pqxx::unique_violation& e) {
      // This handler and the next stand before the general one, which would otherwise take their
      // exceptions too.
      conflict_ = true;
      error = e.what();
      work_.reset();
      return false;
    } catch (const pqxx::broken_connection& e) {
      error = e.what();
      work_.reset();
      Reconnect();
      return false;
    } catch (const std::exception& e) {
      error = e.what();
      work_.reset();
      return false;
    }
  }

  bool Begin(std::string& error) override {
    try {
      if (!connection_->is_open()) Reconnect();
      work_ = std::make_unique<pqxx::work>(*connection_);
      return true;
    } catch (const std::exception& e) {
      error = e.what();
      // Prepares the connection for the next try; this Begin still fails.
      Reconnect();
      return false;
    }
  }
  bool Commit(std::string& error) override {
    if (!work_) {
      error = "the transaction was lost";
      return false;
    }
    try {
      work_->commit();
      work_.reset();
      return true;
    } catch (const std::exception& e) {
      error = e.what();
      work_.reset();
      return false;
    }
  }
  void Rollback() override {
    try {
      if (work_) work_->abort();
    } catch (const std::exception&) {
    }
    work_.reset();
  }
  bool LastWasConflict() const override { return conflict_; }

 private:
  void Reconnect() {
    try {
      // The transaction refers to the connection, so it goes first. If connecting fails, the old
      // connection object stays, and connection_ is not null.
      work_.reset();
      connection_ = std::make_unique<pqxx::connection>(url_);
    } catch (const std::exception&) {
    }
  }

  std::string url_;
  std::unique_ptr<pqxx::connection> connection_;
  // Declared after connection_, so that it is destroyed before it.
  std::unique_ptr<pqxx::work> work_;
  bool conflict_ = false;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& url, std::string& error) {
  auto db = std::make_unique<PostgresDatabase>();
  if (!db->Open(url, error)) return nullptr;
  return db;
}

bool HasPostgres() { return true; }

#else

std::unique_ptr<Database> OpenPostgres(const std::string&, std::string& error) {
  error = "this build of pomute-server has no PostgreSQL (libpqxx-dev was not found when it was built)";
  return nullptr;
}

bool HasPostgres() { return false; }

#endif

}  // namespace pomute::server
