/*
 * Wraps one SQLite connection. Each statement is prepared, bound from SqlValue variants, stepped
 * to completion, and its cells are copied into SqlRow values. A unique_ptr finalises the statement
 * on every exit path. Each entry point takes the recursive mutex, so execute can call query and
 * transaction can wrap calls on the same thread. Constraint failures surface as
 * ConstraintViolation; other failures surface as std::runtime_error carrying SQLite's message.
 */
#include "database.h"

#include <memory>
#include <stdexcept>

namespace kova {

namespace {

struct StatementCloser {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementCloser>;

std::runtime_error sqliteFailure(sqlite3* connection, std::string_view during) {
  return std::runtime_error(std::string(during) + ": " + sqlite3_errmsg(connection));
}

void bindAll(sqlite3* connection, sqlite3_stmt* statement, const std::vector<SqlValue>& params) {
  for (std::size_t i = 0; i < params.size(); ++i) {
    // SQLite parameter indexes start at 1, so params[0] binds ?1.
    const int index = static_cast<int>(i + 1);
    const int rc = std::visit(
        [&](const auto& value) -> int {
          using T = std::decay_t<decltype(value)>;
          if constexpr (std::is_same_v<T, std::nullptr_t>) {
            return sqlite3_bind_null(statement, index);
          } else if constexpr (std::is_same_v<T, std::int64_t>) {
            return sqlite3_bind_int64(statement, index, value);
          } else if constexpr (std::is_same_v<T, double>) {
            return sqlite3_bind_double(statement, index, value);
          } else {
            // SQLITE_TRANSIENT has SQLite copy the bytes at once. The explicit length keeps
            // embedded NUL bytes.
            return sqlite3_bind_text(statement, index, value.data(), static_cast<int>(value.size()),
                                     SQLITE_TRANSIENT);
          }
        },
        params[i]);
    if (rc != SQLITE_OK) throw sqliteFailure(connection, "binding a parameter");
  }
}

SqlValue readCell(sqlite3_stmt* statement, int column) {
  switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
      return nullptr;
    case SQLITE_INTEGER:
      return static_cast<std::int64_t>(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, column);
    // Both text and blob cells land here. The length comes from sqlite3_column_bytes, read after
    // the text, not from a terminator.
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
    }
  }
}

}  // namespace

const std::string& SqlRow::text(std::size_t column) const {
  // std::get throws std::bad_variant_access when the cell is not text, and at throws
  // std::out_of_range past the last column.
  return std::get<std::string>(cells.at(column));
}

std::optional<std::string> SqlRow::optionalText(std::size_t column) const {
  if (std::holds_alternative<std::nullptr_t>(cells.at(column))) return std::nullopt;
  return text(column);
}

std::int64_t SqlRow::integer(std::size_t column) const {
  return std::get<std::int64_t>(cells.at(column));
}

SqlValue nullableText(const std::optional<std::string>& value) {
  if (value) return *value;
  return nullptr;
}

Database::Database(const std::filesystem::path& file) {
  if (sqlite3_open_v2(file.c_str(), &connection_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    // sqlite3_open_v2 can fail without allocating a connection, and then there is no message to
    // read; sqlite3_close accepts a null connection.
    const std::string reason = connection_ ? sqlite3_errmsg(connection_) : "out of memory";
    sqlite3_close(connection_);
    throw std::runtime_error("cannot open the database " + file.string() + ": " + reason);
  }
  // A locked database is retried for up to five seconds before a statement reports busy.
  sqlite3_busy_timeout(connection_, 5000);
  executeScript("PRAGMA journal_mode=WAL; PRAGMA foreign_keys=ON; PRAGMA synchronous=NORMAL;");
}

Database::~Database() { sqlite3_close(connection_); }

std::vector<SqlRow> Database::query(std::string_view sql, const std::vector<SqlValue>& params) {
  std::lock_guard lock(mutex_);
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(connection_, sql.data(), static_cast<int>(sql.size()), &raw, nullptr) !=
      SQLITE_OK) {
    throw sqliteFailure(connection_, "preparing a statement");
  }
  Statement statement(raw);
  bindAll(connection_, raw, params);
  std::vector<SqlRow> rows;
  for (;;) {
    const int rc = sqlite3_step(raw);
    if (rc == SQLITE_DONE) break;
    // Masking the low byte folds extended codes such as SQLITE_CONSTRAINT_UNIQUE into
    // SQLITE_CONSTRAINT.
    if ((rc & 0xFF) == SQLITE_CONSTRAINT) {
      throw ConstraintViolation(std::string("a constraint refused a write: ") +
                                sqlite3_errmsg(connection_));
    }
    if (rc != SQLITE_ROW) throw sqliteFailure(connection_, "running a statement");
    SqlRow row;
    const int columns = sqlite3_column_count(raw);
    for (int c = 0; c < columns; ++c) row.cells.push_back(readCell(raw, c));
    rows.push_back(std::move(row));
  }
  return rows;
}

std::optional<SqlRow> Database::queryOne(std::string_view sql,
                                         const std::vector<SqlValue>& params) {
  auto rows = query(sql, params);
  if (rows.empty()) return std::nullopt;
  // Only the first row is returned; any later rows are read and dropped.
  return std::move(rows.front());
}

int Database::execute(std::string_view sql, const std::vector<SqlValue>& params) {
  // The lock is held across both calls so that no other thread's statement runs before
  // sqlite3_changes reads this one's count.
  std::lock_guard lock(mutex_);
  query(sql, params);
  return sqlite3_changes(connection_);
}

void Database::executeScript(const std::string& sql) {
  std::lock_guard lock(mutex_);
  char* message = nullptr;
  if (sqlite3_exec(connection_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message ? message : "unknown failure";
    sqlite3_free(message);
    throw std::runtime_error("running SQL failed: " + reason);
  }
}

}  // namespace kova
