#pragma once

#include <filesystem>

namespace kova {

// The service's data folder, held with an exclusive lock for as long as this object lives, so
// a second service on the same folder stops at once instead of sharing the database.
class DataFolder {
 public:
  // Creates the folder if needed; throws std::runtime_error naming it when another service
  // holds it.
  explicit DataFolder(const std::filesystem::path& path);
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  std::filesystem::path databaseFile() const { return path_ / "standin.sqlite3"; }

 private:
  std::filesystem::path path_;
  int lockDescriptor_ = -1;
};

}  // namespace kova
