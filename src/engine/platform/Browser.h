#pragma once

#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Opens web addresses in the player's browser. Only http and https addresses are opened, and the
// address reaches the opener program (xdg-open) as one argument of its own: no shell ever sees it,
// so nothing in an address can run a command. In headless mode addresses are only recorded, for
// tests and scripted runs.
class Browser {
 public:
  enum class Mode { System, Record };

  struct Result {
    bool ok = false;
    std::string error;  // why the address was refused or could not be opened
  };

  explicit Browser(Mode mode, std::string opener = "xdg-open");
  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  Result Open(std::string_view url);

  // Every address accepted so far, in order (in both modes).
  const std::vector<std::string>& Opened() const { return opened_; }
  Mode GetMode() const { return mode_; }

  // An empty text when `url` may be opened, else what is wrong with it.
  static std::string CheckUrl(std::string_view url);

 private:
  void ReapFinished();

  Mode mode_;
  std::string opener_;
  std::vector<std::string> opened_;
  std::vector<pid_t> running_;
};

}  // namespace qm
