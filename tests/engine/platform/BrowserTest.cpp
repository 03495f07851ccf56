/*
 * Checks which addresses Browser accepts and how it passes them on. Most tests use Record mode,
 * where Open judges an address and Opened() returns the accepted ones in order. The local page
 * tests register a file with AddLocalPage first and then open the address it returned, with or
 * without a query. The System mode tests name an opener program and check what it receives, or
 * what is reported when it can't be started. A refusal shows as ok being false, with the reason in
 * Result::error.
 */
#include "engine/platform/Browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "TempFolder.h"

namespace qm {
namespace {

namespace fs = std::filesystem;

TEST(Browser, OnlyHttpAndHttpsAddressesAreAccepted) {
  Browser browser(Browser::Mode::Record);
  // The scheme is matched without regard to case, as the upper-case HTTPS entry shows.
  for (const char* good : {"http://127.0.0.1:8765/privacy.html", "https://example.test/Others/ChangeLink.php?index=0",
                           "HTTPS://Example.test"}) {
    EXPECT_TRUE(browser.Open(good).ok) << good;
  }
  // Each entry breaks one rule: another scheme, a leading dash, no host, a space or line break
  // inside, or no text at all.
  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "ftp://host/x", "-http://x", "http://",
                          "https:///path", "http://host/a b", "http://host/\n", "mailto:a@b", ""}) {
    const Browser::Result result = browser.Open(bad);
    EXPECT_FALSE(result.ok) << bad;
    EXPECT_FALSE(result.error.empty()) << bad;
  }
  // Accepted addresses are kept in order and unchanged, capitals included, and refused ones leave
  // no entry.
  EXPECT_EQ(browser.Opened(),
            (std::vector<std::string>{"http://127.0.0.1:8765/privacy.html",
                                      "https://example.test/Others/ChangeLink.php?index=0", "HTTPS://Example.test"}));
}

TEST(Browser, TheShippedLocalPageIsTheOnlyFileThatOpens) {
  test::TempFolder temp;
  const fs::path page = temp.WriteFile("privacy page.html", "<html></html>");
  Browser browser(Browser::Mode::Record);
  // The file exists, but only AddLocalPage makes an address acceptable.
  EXPECT_FALSE(browser.Open("file://" + page.string()).ok) << "no local page set yet";

  const std::string address = browser.AddLocalPage("privacy", page);
  EXPECT_EQ(browser.LocalPageAddress("privacy"), address);
  EXPECT_TRUE(address.starts_with("file:///")) << address;
  // The space in the file name is percent-encoded in the address.
  EXPECT_NE(address.find("privacy%20page.html"), std::string::npos) << address;
  EXPECT_TRUE(browser.Open(address).ok);
  const fs::path other = temp.WriteFile("other.html", "<html></html>");
  // The last entry names the registered page itself but with a raw space, so the text of the
  // address has to match, not just the file it leads to.
  const std::vector<std::string> refused = {"file://" + other.string(), "file:///etc/passwd", address + "?x",
                                            address + "/../other.html", "file://" + page.string()};
  for (const std::string& bad : refused) {
    const Browser::Result result = browser.Open(bad);
    EXPECT_FALSE(result.ok) << bad;
    EXPECT_NE(result.error.find("only the game's own page"), std::string::npos) << result.error;
  }
  // The file is looked for at each Open and not just when it is added, so an address that worked a
  // moment ago now fails with its own message.
  fs::remove(page);
  const Browser::Result gone = browser.Open(address);
  EXPECT_FALSE(gone.ok);
  EXPECT_NE(gone.error.find("missing"), std::string::npos) << gone.error;
  // One entry only: the second Open of the same address failed and was not recorded.
  EXPECT_EQ(browser.Opened(), std::vector<std::string>{address});
}

TEST(Browser, APageThatTakesAQueryOpensWithFormTextOnly) {
  test::TempFolder temp;
  const fs::path privacy = temp.WriteFile("privacy.html", "<html></html>");
  const fs::path share = temp.WriteFile("share.html", "<html></html>");
  Browser browser(Browser::Mode::Record);
  // Without a third argument a page takes no query, which the first refused entry below relies on.
  const std::string privacyAddress = browser.AddLocalPage("privacy", privacy);
  const std::string shareAddress = browser.AddLocalPage("share", share, Browser::Query::FormText);
  EXPECT_EQ(browser.LocalPageAddress("share"), shareAddress);
  EXPECT_EQ(browser.LocalPageAddress("privacy"), privacyAddress);
  // A name that was never added gives an empty string and no error.
  EXPECT_EQ(browser.LocalPageAddress("other"), "");

  // The query is optional, a value may be empty, and several pairs may be joined with an
  // ampersand.
  const std::vector<std::string> accepted = {shareAddress, shareAddress + "?text=I+scored+120%2C000.%E2%9C%93",
                                             shareAddress + "?text=", shareAddress + "?a=1&text=x~-._"};
  for (const std::string& good : accepted) EXPECT_TRUE(browser.Open(good).ok) << good;
  // In the last entry the value alone fills kMaxQueryBytes, so the "text=" before it pushes the
  // query over the limit.
  const std::vector<std::string> refused = {
      privacyAddress + "?text=x",                            // the privacy page takes no query
      shareAddress + "?text=a b",                            // not form-encoded
      shareAddress + "?text=%zz",                            // a broken escape
      shareAddress + "?text=%4",                             // a cut escape
      shareAddress + "?text=x#frag",                         // nothing after the query
      shareAddress + "?text=<script>",                       //
      shareAddress + "/../privacy.html?text=x",              //
      shareAddress + "?text=" + std::string(Browser::kMaxQueryBytes, 'a'),
  };
  for (const std::string& bad : refused) {
    const Browser::Result result = browser.Open(bad);
    EXPECT_FALSE(result.ok) << bad;
    EXPECT_NE(result.error.find("only the game's own page"), std::string::npos) << result.error;
  }
  EXPECT_EQ(browser.Opened(), accepted);

  // A name added again replaces its page: the old file no longer opens.
  const fs::path moved = temp.WriteFile("share2.html", "<html></html>");
  // The name is the key, so adding "share" again drops the old address at once, while the new one
  // keeps the right to a query.
  const std::string movedAddress = browser.AddLocalPage("share", moved, Browser::Query::FormText);
  EXPECT_FALSE(browser.Open(shareAddress).ok);
  EXPECT_TRUE(browser.Open(movedAddress + "?text=x").ok);
}

TEST(Browser, AddressReachesTheOpenerAsOneArgumentWithoutAShell) {
  test::TempFolder temp;
  const fs::path out = temp / "args.txt";
  // Would be created if a shell ran any of the commands embedded in the address.
  const fs::path marker = temp / "pwned";
  // A stand-in opener that writes its argument count and arguments, one per line.
  const fs::path opener =
      temp.WriteFile("opener.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + out.string() + "'\n");
  ::chmod(opener.c_str(), 0755);

  // Tries a semicolon, a command substitution, a pipe and backquotes. ${IFS} takes the place of a
  // space, because an address with a real space is refused before it gets to the opener.
  const std::string url = "http://host/?a=1;touch${IFS}" + marker.string() + "&b=$(touch${IFS}" + marker.string() +
                          ")|`touch${IFS}" + marker.string() + "`";
  Browser browser(Browser::Mode::System, opener.string());
  const Browser::Result result = browser.Open(url);
  ASSERT_TRUE(result.ok) << result.error;

  std::string contents;
  // Waits up to 500 times 10 ms, or 5 s, because the opener runs as a separate process.
  for (int i = 0; i < 500 && contents.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    // Takes the text only once it has two line ends, the count's and the address's, so a
    // half-written file is read again. With no line end yet, npos + 1 wraps to 0 and the second
    // search finds nothing either.
    if (s.str().find('\n', s.str().find('\n') + 1) != std::string::npos) contents = s.str();
  }
  // A count of 1 followed by the unchanged address shows that nothing was split or expanded.
  EXPECT_EQ(contents, "1\n" + url + "\n");
  EXPECT_FALSE(fs::exists(marker));
}

TEST(Browser, MissingOpenerIsReported) {
  Browser browser(Browser::Mode::System, "qm-no-such-opener-program");
  // The failure to start has to come back from Open itself, with the program's name in the
  // message.
  const Browser::Result result = browser.Open("https://example.test");
  EXPECT_FALSE(result.ok);
  EXPECT_NE(result.error.find("qm-no-such-opener-program"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace qm
