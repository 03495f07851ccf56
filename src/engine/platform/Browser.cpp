/*
 * Checks addresses and hands the accepted ones to an external opener program. Open first collects
 * finished openers, then asks Check, which sends everything not starting with "file:" to
 * CheckHttpAddress and compares the rest with the addresses that AddLocalPage stored, so a local
 * page must be added before it can be opened. Only an accepted address reaches opened_, and in
 * System mode it gets there only after the opener has started.
 */
#include "engine/platform/Browser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <cstring>

#include "engine/platform/WebAddress.h"

extern char** environ;

namespace qm {

Browser::Browser(Mode mode, std::string opener) : mode_(mode), opener_(std::move(opener)) {}

// Collects only the openers that have already exited; one still running is left alone, so
// destruction does not block.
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
      // Unsigned bytes keep the shift within 0 to 15: 0xC3 yields "C" and then "3". A negative
      // char would index outside kHex.
      address += kHex[c >> 4];
      address += kHex[c & 15];
    }
  }
  return address;
}

// Only what form encoding makes of a text: unreserved bytes, "+", percent escapes, and the
// "=" and "&" between names and values.
bool IsFormText(std::string_view query) {
  for (size_t i = 0; i < query.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(query[i]);
    const bool plain = (c < 0x80 && std::isalnum(c)) || c == '-' || c == '.' || c == '_' || c == '~' || c == '+' ||
                       c == '=' || c == '&';
    if (plain) continue;
    // Both hex digits must lie inside the text, so "a%20" passes while "a%2" is refused.
    if (c == '%' && i + 2 < query.size() && std::isxdigit(static_cast<unsigned char>(query[i + 1])) &&
        std::isxdigit(static_cast<unsigned char>(query[i + 2]))) {
      i += 2;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

std::string Browser::AddLocalPage(std::string_view name, const std::filesystem::path& file, Query query) {
  const std::filesystem::path absolute = std::filesystem::absolute(file).lexically_normal();
  LocalPage page{std::string(name), absolute, FileAddress(absolute), query};
  // Dropping the old entry first keeps one page per name, which lets LocalPageAddress stop at the
  // first match.
  std::erase_if(localPages_, [name](const LocalPage& p) { return p.name == name; });
  localPages_.push_back(std::move(page));
  return localPages_.back().address;
}

std::string Browser::LocalPageAddress(std::string_view name) const {
  for (const LocalPage& page : localPages_)
    if (page.name == name) return page.address;
  return {};
}

std::string Browser::Check(std::string_view url) const {
  if (!url.starts_with("file:")) return CheckUrl(url);
  // FileAddress writes a question mark in a file name as %3F, so the first literal one here starts
  // the query.
  const size_t mark = url.find('?');
  const std::string_view address = url.substr(0, mark);
  const std::string_view query = mark == std::string_view::npos ? std::string_view() : url.substr(mark + 1);
  for (const LocalPage& page : localPages_) {
    if (address != page.address) continue;
    // Tests mark rather than the query's length, so a bare trailing "?" still counts as a query: a
    // page with Query::None refuses it, a FormText page takes it as empty text.
    const bool queryRefused =
        mark != std::string_view::npos &&
        (page.query != Query::FormText || query.size() > kMaxQueryBytes || !IsFormText(query));
    if (queryRefused) break;
    std::error_code error;
    // The error_code overload reports a failed lookup as false instead of throwing, so it ends in
    // the "missing" message too.
    if (!std::filesystem::is_regular_file(page.file, error))
      return "the game's page " + page.file.string() + " is missing";
    return {};
  }
  return "only the game's own page may be opened as a file, not " + std::string(url.substr(0, 200));
}

Browser::Result Browser::Open(std::string_view url) {
  ReapFinished();
  if (std::string problem = Check(url); !problem.empty()) return {false, std::move(problem)};
  // The copy gives argv a writable, null-terminated string, which a string_view does not promise.
  std::string address(url);
  if (mode_ == Mode::Record) {
    opened_.push_back(std::move(address));
    return {true, {}};
  }
  char* argv[] = {opener_.data(), address.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp runs the opener directly (PATH lookup, no shell); the address is argv[1] as is.
  const int rc = ::posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself, so strerror takes rc and not errno. The failed
  // address is not added to opened_.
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
    // waitpid gives 0 while the child runs, which keeps it listed. Its pid means it was just
    // collected, and a negative result means there is nothing left to wait for.
    return done == pid || done < 0;
  });
}

}  // namespace qm
