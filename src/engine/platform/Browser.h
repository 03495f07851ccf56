#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Opens web addresses in the player's browser. Only http and https addresses are opened, and one
// local page the game ships (its privacy policy, SetLocalPage): no other file, so a setting or a
// reply can never make the browser show a file of the player's. The address reaches the opener
// program (xdg-open) as one argument of its own: no shell ever sees it, so nothing in an address
// can run a command. In headless mode addresses are only recorded, for tests and scripted runs.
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

  // The page shipped with the game that may be opened as a file. Its address is "file://" and
  // the absolute path, every byte but A-Z a-z 0-9 - . _ ~ / percent-encoded.
  void SetLocalPage(const std::filesystem::path& file);
  // Empty while no local page is set.
  const std::string& LocalPageAddress() const { return localPageAddress_; }
  // An empty text when `url` may be opened (http, https, or exactly the local page's address
  // while that file exists), else what is wrong with it.
  std::string Check(std::string_view url) const;

  // Every address accepted so far, in order (in both modes).
  const std::vector<std::string>& Opened() const { return opened_; }
  Mode GetMode() const { return mode_; }

  // An empty text when `url` is an http or https address that may be opened, else what is wrong.
  static std::string CheckUrl(std::string_view url);

 private:
  void ReapFinished();

  Mode mode_;
  std::string opener_;
  std::vector<std::string> opened_;
  std::filesystem::path localPage_;
  std::string localPageAddress_;
  std::vector<pid_t> running_;
};

}  // namespace qm
