#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kova {

using SqlValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

struct SqlRow {
  std::vector<SqlValue> cells;

  const std::string& text(std::size_t column) const;
  std::optional<std::string> optionalText(std::size_t column) const;
  std::int64_t integer(std::size_t column) const;
};

SqlValue nullableText(const std::optional<std::string>& value);

// A UNIQUE, FOREIGN KEY or NOT NULL rule refused a write; callers turn it into their own 4xx.
class ConstraintViolation : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One SQLite connection in WAL mode shared by the server's threads; every call holds its lock.
class Database {
 public:
  explicit Database(const std::filesystem::path& file);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  std::vector<SqlRow> query(std::string_view sql, const std::vector<SqlValue>& params = {});
  std::optional<SqlRow> queryOne(std::string_view sql, const std::vector<SqlValue>& params = {});
  // Returns the number of rows changed.
  int execute(std::string_view sql, const std::vector<SqlValue>& params = {});
  void executeScript(const std::string& sql);

  // Runs `work` inside one IMMEDIATE transaction; an exception rolls everything back. The lock
  // is held throughout, so every read-modify-write of the service is serialised; a transaction
  // begun inside another simply joins it.
  template <typename Work>
  auto transaction(Work&& work) {
    std::lock_guard lock(mutex_);
    if (transactionDepth_ > 0) return work();
    executeScript("BEGIN IMMEDIATE");
    ++transactionDepth_;
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        --transactionDepth_;
        executeScript("COMMIT");
      } else {
        auto result = work();
        --transactionDepth_;
        executeScript("COMMIT");
        return result;
      }
    } catch (...) {
      transactionDepth_ = 0;
      executeScript("ROLLBACK");
      throw;
    }
  }

 private:
  sqlite3* connection_ = nullptr;
  std::recursive_mutex mutex_;
  int transactionDepth_ = 0;
};

}  // namespace kova
