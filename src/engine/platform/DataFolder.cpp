#include "engine/platform/DataFolder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "engine/platform/PlatformError.h"

namespace qm {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAppFolder = "quillmarsh";

[[noreturn]] void ThrowUnusable(const fs::path& dir, const std::string& why) {
  throw PlatformError("data folder " + dir.string() + " is not usable: " + why);
}

}  // namespace

fs::path DataFolder::Resolve(const std::optional<fs::path>& explicitDir, const Environment& env) {
  if (explicitDir) {
    if (explicitDir->empty()) throw PlatformError("the data folder path is empty");
    return fs::absolute(*explicitDir).lexically_normal();
  }
  if (auto xdg = env.Get("XDG_DATA_HOME"); xdg && fs::path(*xdg).is_absolute()) {
    return fs::path(*xdg) / kAppFolder;
  }
  if (auto home = env.Get("HOME"); home && fs::path(*home).is_absolute()) {
    return fs::path(*home) / ".local" / "share" / kAppFolder;
  }
  throw PlatformError(
      "cannot find a data folder: neither XDG_DATA_HOME nor HOME is set to an "
      "absolute path (use --data-dir DIR)");
}

DataFolder DataFolder::Open(const fs::path& dir) {
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) ThrowUnusable(dir, ec.message());
  if (!fs::is_directory(dir, ec)) ThrowUnusable(dir, "it is not a folder");

  const fs::path lockPath = dir / kLockFileName;
  // O_CLOEXEC: a browser or any other program we start must not inherit (and keep) the lock.
  int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) ThrowUnusable(dir, std::string("cannot create ") + lockPath.string() + ": " + std::strerror(errno));

  // flock locks belong to the open file description, so a second open in this same process is
  // refused just like another process; the kernel drops the lock when the process dies.
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    const int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) throw PlatformError("another Quillmarsh is already using " + dir.string());
    ThrowUnusable(dir, std::string("cannot lock ") + lockPath.string() + ": " + std::strerror(err));
  }
  if (::access(dir.c_str(), W_OK) != 0) {
    const int err = errno;
    ::close(fd);
    ThrowUnusable(dir, std::strerror(err));
  }
  return DataFolder(dir, fd);
}

DataFolder::DataFolder(DataFolder&& other) noexcept : path_(std::move(other.path_)), lockFd_(other.lockFd_) {
  other.lockFd_ = -1;
}

DataFolder& DataFolder::operator=(DataFolder&& other) noexcept {
  if (this != &other) {
    Release();
    path_ = std::move(other.path_);
    lockFd_ = other.lockFd_;
    other.lockFd_ = -1;
  }
  return *this;
}

DataFolder::~DataFolder() { Release(); }

void DataFolder::Release() noexcept {
  if (lockFd_ >= 0) {
    ::close(lockFd_);  // closing the last descriptor releases the flock
    lockFd_ = -1;
  }
}

}  // namespace qm
