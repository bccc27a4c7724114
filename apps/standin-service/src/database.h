#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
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

  // Runs `work` inside one IMMEDIATE transaction; an exception rolls everything back.
  template <typename Work>
  auto transaction(Work&& work) {
    std::lock_guard lock(mutex_);
    executeScript("BEGIN IMMEDIATE");
    try {
      if constexpr (std::is_void_v<decltype(work())>) {
        work();
        executeScript("COMMIT");
      } else {
        auto result = work();
        executeScript("COMMIT");
        return result;
      }
    } catch (...) {
      executeScript("ROLLBACK");
      throw;
    }
  }

 private:
  sqlite3* connection_ = nullptr;
  std::recursive_mutex mutex_;
};

}  // namespace kova
