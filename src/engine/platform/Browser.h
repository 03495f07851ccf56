#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qm {

// Opens web addresses in the player's browser. Only http and https addresses are opened, and the
// few local pages the game ships (its privacy policy, its share page; AddLocalPage): no other
// file, so a setting or a reply can never make the browser show a file of the player's. A page
// added as taking a query may carry one of form-encoded text ("?text=I+scored%20..."), which the
// page reads; nothing else may follow a local page's address. The address reaches the opener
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

  enum class Query { None, FormText };
  // A longer query is refused: it is no text a page of ours shows.
  static constexpr size_t kMaxQueryBytes = 8192;
  // Adds a page shipped with the game, known by `name`, that may be opened as a file, and returns
  // its address: "file://" and the absolute path, every byte but A-Z a-z 0-9 - . _ ~ /
  // percent-encoded. Adding a name again replaces its page.
  std::string AddLocalPage(std::string_view name, const std::filesystem::path& file, Query query = Query::None);
  // The address of the page added under `name`; empty when there is none.
  std::string LocalPageAddress(std::string_view name) const;
  // An empty text when `url` may be opened (http, https, or a local page's address while that
  // file exists, with a query of form-encoded text where the page takes one), else what is wrong.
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
  struct LocalPage {
    std::string name;
    std::filesystem::path file;
    std::string address;
    Query query = Query::None;
  };
  std::vector<LocalPage> localPages_;
  std::vector<pid_t> running_;
};

}  // namespace qm
