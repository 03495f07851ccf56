/*
 * Opens a path once and runs the type check, the read and the size cap through that one
 * descriptor, so the file that was checked is the file that is read.
 */
#include "engine/platform/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace qm {

namespace {

// Closes the descriptor on each return path of ReadSmallFile; a copy of this struct would close it
// twice.
struct FileCloser {
  int fd;
  ~FileCloser() {
    if (fd >= 0) ::close(fd);
  }
};

std::string ReadFailed(int err) { return std::string("cannot be read: ") + std::strerror(err); }

}  // namespace

std::string DescribeSize(std::size_t bytes) {
  // Megabytes are tried first, as 1048576 is also a whole number of kilobytes; 1536 is neither and
  // gives "1536 bytes".
  if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
  if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KB";
  return std::to_string(bytes) + " bytes";
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path, std::size_t maxBytes, std::string& error) {
  // O_NONBLOCK: opening a named pipe must not wait for a writer; the type check below refuses it.
  FileCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)};
  if (file.fd < 0) {
    error = errno == ENOENT ? "does not exist" : ReadFailed(errno);
    return std::nullopt;
  }
  struct stat info {};
  if (::fstat(file.fd, &info) != 0) {
    error = ReadFailed(errno);
    return std::nullopt;
  }
  if (S_ISDIR(info.st_mode)) {
    error = "is a folder";
    return std::nullopt;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "is not a regular file";
    return std::nullopt;
  }
  // The size is checked while reading too: the file may grow after fstat.
  std::string contents;
  // The spare byte exposes a file over the cap: with a cap of 4, a 4-byte file leaves filled at 4
  // and passes, while a longer one reaches 5 and is refused.
  contents.resize(maxBytes + 1);
  std::size_t filled = 0;
  while (filled < contents.size()) {
    const ssize_t got = ::read(file.fd, contents.data() + filled, contents.size() - filled);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = ReadFailed(errno);
      return std::nullopt;
    }
    filled += static_cast<std::size_t>(got);
  }
  if (filled > maxBytes) {
    error = "is larger than " + DescribeSize(maxBytes);
    return std::nullopt;
  }
  contents.resize(filled);
  return contents;
}

}  // namespace qm
