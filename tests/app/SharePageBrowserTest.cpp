// The share page the game ships, in a real browser: Debian's chromium, headless, opens it the way
// the share dialog does (the page's file address with the form-encoded text as its query) and the
// test reads the page the browser built. The text is shown as text: markup in it stays letters.
#include <gtest/gtest.h>

#include <string>

#include "ServerTestSupport.h"
#include "content/Assets.h"
#include "engine/platform/Browser.h"
#include "engine/platform/WebClient.h"

namespace qm::server::test {
namespace {

// The contents of the element with id "text" in a dumped page.
std::string ShownText(const std::string& dom) {
  const std::string open = "<p id=\"text\" dir=\"auto\">";
  const size_t from = dom.find(open);
  if (from == std::string::npos) return "<no text element>";
  const size_t start = from + open.size();
  return dom.substr(start, dom.find("</p>", start) - start);
}

TEST(SharePageBrowser, ChromiumShowsTheSharedTextAsText) {
  Browser browser(Browser::Mode::Record);
  const std::string page = browser.AddLocalPage("share", content::SharePage(), Browser::Query::FormText);
  const struct {
    std::string text;
    std::string shown;  // as the browser writes it back
  } cases[] = {
      {"Quillmarsh is fun. I scored 120,000 points, what about you?",
       "Quillmarsh is fun. I scored 120,000 points, what about you?"},
      {"لقد سجلت 5000 نقطة & <img src=x onerror=\"document.title='bad'\">",
       "لقد سجلت 5000 نقطة &amp; &lt;img src=x onerror=\"document.title='bad'\"&gt;"},
      {"ハイスコア 42 + 1 = 43%", "ハイスコア 42 + 1 = 43%"},
  };
  TempFolder profile;
  for (const auto& c : cases) {
    const std::string url = page + "?" + WebClient::EncodeForm({{"text", c.text}});
    ASSERT_TRUE(browser.Open(url).ok) << url;
    const ProcessResult dom = RunProcess(ChromiumCommand(profile, {"--allow-file-access-from-files", "--dump-dom", url}), "", 90);
    ASSERT_EQ(dom.exitStatus, 0) << dom.output;
    EXPECT_EQ(ShownText(dom.output), c.shown) << c.text;
    EXPECT_EQ(dom.output.find("<img"), std::string::npos) << "the text stayed text";
    EXPECT_NE(dom.output.find("<title>Quillmarsh: share your score</title>"), std::string::npos);
  }
}

}  // namespace
}  // namespace qm::server::test
