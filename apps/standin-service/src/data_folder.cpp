/*
 * Creates the data folder and takes a non-blocking exclusive flock on a lock file inside it. The
 * constructor therefore either returns holding the lock or throws. The destructor closes the
 * descriptor, which releases the lock.
 */
#include "data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace kova {

DataFolder::DataFolder(const std::filesystem::path& path) : path_(path) {
  std::filesystem::create_directories(path_);
  const auto lockFile = path_ / "standin.lock";
  // O_CLOEXEC keeps programs started through exec from inheriting the descriptor, and with it the
  // lock.
  lockDescriptor_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lockDescriptor_ < 0) {
    throw std::runtime_error("cannot open " + lockFile.string() + ": " + std::strerror(errno));
  }
  // flock is released by the kernel when the process ends, however it ends.
  if (::flock(lockDescriptor_, LOCK_EX | LOCK_NB) != 0) {
    // errno is saved first because close may overwrite it.
    const int reason = errno;
    ::close(lockDescriptor_);
    if (reason == EWOULDBLOCK) {
      throw std::runtime_error("another stand-in is already using the data folder " +
                               path_.string());
    }
    throw std::runtime_error("cannot lock the data folder " + path_.string() + ": " +
                             std::strerror(reason));
  }
}

DataFolder::~DataFolder() { ::close(lockDescriptor_); }

}  // namespace kova
