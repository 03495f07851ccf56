#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/platform/WebAddress.h"

extern char** environ;

namespace qm {

Browser::Browser(Mode mode, std::string opener) : mode_(mode), opener_(std::move(opener)) {}

Browser::~Browser() { ReapFinished(); }

std::string Browser::CheckUrl(std::string_view url) { return CheckHttpAddress(url); }

namespace {

std::string FileAddress(const std::filesystem::path& file) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string address = "file://";
  for (const unsigned char c : file.string()) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '/';
    if (plain) {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address;
}

}  // namespace

void Browser::SetLocalPage(const std::filesystem::path& file) {
  localPage_ = std::filesystem::absolute(file).lexically_normal();
  localPageAddress_ = FileAddress(localPage_);
}

std::string Browser::Check(std::string_view url) const {
  if (!url.starts_with("file:")) return CheckUrl(url);
  if (localPageAddress_.empty() || url != localPageAddress_)
    return "only the game's own page may be opened as a file, not " + std::string(url.substr(0, 200));
  std::error_code error;
  if (!std::filesystem::is_regular_file(localPage_, error))
    return "the game's page " + localPage_.string() + " is missing";
  return {};
}

Browser::Result Browser::Open(std::string_view url) {
  ReapFinished();
  if (std::string problem = Check(url); !problem.empty()) return {false, std::move(problem)};
  std::string address(url);
  if (mode_ == Mode::Record) {
    opened_.push_back(std::move(address));
    return {true, {}};
  }
  char* argv[] = {opener_.data(), address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp runs the opener directly (PATH lookup, no shell); the address is argv[1] as is.
  const int rc = ::posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) return {false, "cannot start " + opener_ + ": " + std::strerror(rc)};
  running_.push_back(pid);
  opened_.push_back(std::move(address));
  return {true, {}};
}

void Browser::ReapFinished() {
  // The opener hands the address to the browser and exits; collect it so no zombie stays behind.
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    return done == pid || done < 0;
  });
}

}  // namespace qm
