// The web leaderboard in a real browser: Debian's chromium, headless, loads "/" from a running
// server; the test reads the rows of the page the browser built and keeps screenshots of a
// phone-sized and a desktop-sized window in the build folder (server-screenshots/).
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "ServerTestSupport.h"

namespace qm::server::test {
namespace {

// The text of every cell of one section's rows, row by row.
std::vector<std::vector<std::string>> SectionRows(const std::string& dom, const std::string& id) {
  // The opening tag must match exactly, with id as its sole attribute. A page without that section
  // gives no rows, so the comparison in the test fails on an empty list.
  const size_t start = dom.find("<section id=\"" + id + "\">");
  if (start == std::string::npos) return {};
  const size_t end = dom.find("</section>", start);
  const std::string section = dom.substr(start, end - start);
  std::vector<std::vector<std::string>> rows;
  // Takes the next cell of the given class from position at on, and leaves at on that cell's
  // closing tag. Calls for rank, name and score therefore walk one row from left to right.
  const auto cell = [&](size_t& at, const std::string& cls) {
    const std::string open = "<td class=\"" + cls + "\">";
    const size_t from = section.find(open, at) + open.size();
    at = section.find("</td>", from);
    return section.substr(from, at - from);
  };
  // A row is recognised by its rank cell, so a heading row without one is passed over. The cell
  // calls in the body have moved at past the last score, and the step searches on from there.
  for (size_t at = section.find("<tr><td class=\"rank\">"); at != std::string::npos;
       at = section.find("<tr><td class=\"rank\">", at)) {
    std::vector<std::string> row;
    for (const char* cls : {"rank", "name", "score"}) row.push_back(cell(at, cls));
    rows.push_back(row);
  }
  return rows;
}

TEST(LeaderboardBrowser, ChromiumShowsTheWorldAndCountryRows) {
  TempFolder folder;
  ServerConfig config = DefaultServerConfig();
  config.port = 0;
  config.database = "sqlite:" + (folder.path() / "s.sqlite").string();
  config.idHashKey = kTestKey;
  config.rateLimitPerSecond = 0;
  ScoreServer server(config);
  const int port = server.Start();
  // The posts are not in score order, so the ranks on the page have to come from the server. The
  // names bring markup, Cyrillic and a Chinese character through the form, the database and the
  // page.
  const std::vector<std::tuple<std::string, std::string, int, std::string>> players = {
      {"d1", "Ann <b>&</b>", 5400, "DE"},
      {"d2", "Bodo", 9100, "FR"},
      {"d3", "Сергей", 7200, "DE"},
      {"d4", "Mei 美", 300, "DE"}};
  for (const auto& [id, name, score, country] : players) {
    ASSERT_EQ(PostForm(port, "/PostScoreQM.php",
                       Form({{"table", "useQuillmarsh"},
                             {"idUser", id},
                             {"name", name},
                             {"avatar", "Null"},
                             {"score", std::to_string(score)},
                             {"country", country},
                             {"win", "0"},
                             {"lose", "0"},
                             {"fail", "0"}}))
                  .body,
              "Done");
  }
  const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/?country=DE";
  TempFolder profile;
  // The DOM is printed after the page's scripts have run, so it holds the rows they built. The
  // German language setting is what the lang attribute and the WELT heading below depend on.
  const ProcessResult dom = RunProcess(ChromiumCommand(profile, {"--accept-lang=de-DE", "--dump-dom", url}), "", 90);
  ASSERT_EQ(dom.exitStatus, 0) << dom.output;
  EXPECT_NE(dom.output.find("<html lang=\"de\""), std::string::npos);
  EXPECT_NE(dom.output.find("<h2>WELT</h2>"), std::string::npos);
  using Rows = std::vector<std::vector<std::string>>;
  // Chromium writes text back with its angle brackets and ampersands escaped. A name that had
  // become markup would show up here as a real b element instead.
  EXPECT_EQ(SectionRows(dom.output, "world"), (Rows{{"1", "Bodo", "9100"},
                                                    {"2", "Сергей", "7200"},
                                                    {"3", "Ann &lt;b&gt;&amp;&lt;/b&gt;", "5400"},
                                                    {"4", "Mei 美", "300"}}));
  // Ranks start again within the country: Сергей is second in the world but first here, and Bodo
  // from FR is missing.
  EXPECT_EQ(SectionRows(dom.output, "country"),
            (Rows{{"1", "Сергей", "7200"}, {"2", "Ann &lt;b&gt;&amp;&lt;/b&gt;", "5400"}, {"3", "Mei 美", "300"}}));
  EXPECT_EQ(dom.output.find("<b>"), std::string::npos);  // the name stayed text

  const std::filesystem::path shots = BuildDir() / "server-screenshots";
  std::filesystem::create_directories(shots);
  for (const auto& [name, size] :
       {std::pair{"leaderboard-phone.png", "390,844"}, {"leaderboard-desktop.png", "1280,800"}}) {
    const std::filesystem::path file = shots / name;
    // A picture left by an earlier run would satisfy the checks below even if Chromium wrote
    // nothing this time.
    std::filesystem::remove(file);
    const ProcessResult shot =
        RunProcess(ChromiumCommand(profile, {"--accept-lang=de-DE", "--screenshot=" + file.string(),
                                             std::string("--window-size=") + size, url}),
                   "", 90);
    ASSERT_EQ(shot.exitStatus, 0) << shot.output;
    std::ifstream png(file, std::ios::binary);
    // Starts as eight zero bytes, so a missing file cannot match the PNG signature.
    std::string head(8, '\0');
    png.read(head.data(), 8);
    EXPECT_EQ(head, "\x89PNG\r\n\x1a\n") << name;
    // The signature alone would also pass for a nearly empty picture, so the file must have some
    // substance too.
    EXPECT_GT(std::filesystem::file_size(file), 10'000u) << name;
  }
}

}  // namespace
}  // namespace qm::server::test
