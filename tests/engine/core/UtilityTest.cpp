/*
 * Exercises the engine's core helpers through their public calls: dump sections, random ranges,
 * rounding, JSON and scripts. Most tests stand alone and build what they need. The script tests
 * share a fixture that registers commands whose handlers append to one list. There ParseScript
 * turns text into timed lines or an error, and ScriptRunner runs the lines that are due, so the
 * list shows what ran and in which order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/EventLog.h"
#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Script.h"

namespace qm::test {
namespace {

TEST(DumpSections, ASectionLivesAsLongAsItsHandleAndOnlyItsOwnerRemovesIt) {
  // Builds a fresh dump on each call, so every check sees the sections live at that moment. The
  // section is returned by value because the dump dies with the call, and a section that is not
  // found becomes a null Json.
  const auto value = [](const char* name) {
    const Json dump = DumpRegistry::Build();
    const Json* section = dump.Find(name);
    return section ? *section : Json();
  };
  {
    DumpSection first("probe", [] { return Json(1); });
    EXPECT_EQ(value("probe"), Json(1));
    {
      DumpSection second("probe", [] { return Json(2); });
      EXPECT_EQ(value("probe"), Json(2)) << "the later of two live sections is shown";
      // The copy ends together with the second handle at the close of this block, and the check
      // after it shows that this takes away one section and not the first one as well.
      DumpSection copy = second;
      EXPECT_FALSE(copy.registered()) << "a copy registers nothing";
    }
    EXPECT_EQ(value("probe"), Json(1)) << "dropping the later one leaves the earlier one's";
    // The section now belongs to the moved handle, so it goes away when this outer block closes.
    DumpSection moved = std::move(first);
    EXPECT_FALSE(first.registered());
    EXPECT_EQ(value("probe"), Json(1)) << "a moved handle keeps the section";
  }
  EXPECT_TRUE(value("probe").IsNull());
  const std::vector<std::string> names = DumpRegistry::Names();
  EXPECT_EQ(std::count(names.begin(), names.end(), "probe"), 0);
}

TEST(Random, IntegerRangeExcludesTheTopAndFloatRangeIncludesBoth) {
  Random r(42);
  bool sawLow = false, sawHigh = false;
  // Only 3, 4, 5 and 6 can come up, so 10000 draws with a fixed seed are ample to meet both ends,
  // 3 and 6.
  for (int i = 0; i < 10000; ++i) {
    const int v = r.Range(3, 7);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 7);
    sawLow |= v == 3;
    sawHigh |= v == 6;
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawLow && sawHigh);
  // A range with no room in it, whether empty or reversed, gives its first argument.
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(Random, SameSeedSameSequence) {
  Random a(7), b(7), c(8);
  // Two seeds may agree on single draws, so one difference in a hundred is enough.
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const int x = a.Range(0, 1000);
    EXPECT_EQ(x, b.Range(0, 1000));
    differs |= x != c.Range(0, 1000);
  }
  EXPECT_TRUE(differs);
}

TEST(Math, RoundToEvenSendsHalvesToTheEvenNeighbour) {
  // Only exact halves follow the even rule: 2.5 gives 2 and 3.5 gives 4, while 2.4999 and 2.5001
  // go to the nearer number, 2 and 3.
  const std::pair<double, int> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},    {3.5, 4},    {-0.5, 0},
                                          {-1.5, -2}, {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7}};
  for (auto [in, out] : cases) EXPECT_EQ(RoundToEven(in), out) << in;
}

TEST(Json, RoundTripsEscapesAndNesting) {
  // The name holds a quote, a line break and a backslash, which must be escaped in the text and
  // come back unchanged.
  Json j{{"name", "a \"b\"\n\\"}, {"n", 1.5}, {"i", 3}, {"ok", true}, {"none", nullptr}};
  Json arr = Json::MakeArray();
  arr.Push(1);
  arr.Push("x");
  j.Set("list", arr);
  const std::string text = j.Dump();
  auto back = Json::Parse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, j);
  EXPECT_EQ((*back)["list"][1].AsString(), "x");
  // A lookup of a missing key gives a null value that can itself be looked into, so a chain of
  // keys needs no check at each link.
  EXPECT_TRUE((*back)["missing"]["deeper"].IsNull());
  // The doubled backslashes leave the escapes for the parser to decode; the results are UTF-8, two
  // bytes for the first character and three for the second.
  EXPECT_EQ(Json::Parse("\"\\u00e9\\u4e2d\"")->AsString(), "\xc3\xa9\xe4\xb8\xad");
  std::string error;
  EXPECT_FALSE(Json::Parse("{\"a\":}", &error));
  EXPECT_FALSE(error.empty());
  // Text left over after a complete value makes the whole parse fail.
  EXPECT_FALSE(Json::Parse("[1,2] x"));
}

TEST(Json, NestingIsBoundedInsteadOfUsingUpTheStack) {
  auto nested = [](int depth, char open, char close, const std::string& inner) {
    return std::string(depth, open) + inner + std::string(depth, close);
  };
  const int limit = Json::kMaxParseDepth;
  std::string error;
  EXPECT_TRUE(Json::Parse(nested(limit, '[', ']', "1"), &error)) << error;
  std::string objects;
  // Objects count toward the limit as arrays do. The string keeps its open objects and is used
  // again below as a prefix.
  for (int i = 0; i < limit; ++i) objects += "{\"a\":";
  EXPECT_TRUE(Json::Parse(objects + "1" + std::string(limit, '}'), &error)) << error;
  // One level more, and the 12 KB (and 1 MB) of brackets that once overflowed the stack.
  for (const std::string& text : {nested(limit + 1, '[', ']', ""), nested(12 * 1024, '[', ']', ""),
                                  std::string(1 << 20, '['), objects + "{\"a\":" + nested(limit, '[', ']', "")}) {
    // Two of these texts never close all they open, yet the error must speak of nesting: depth is
    // checked on the way in, before the missing ends are reached.
    EXPECT_FALSE(Json::Parse(text, &error)) << text.size();
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
  }
}

class ScriptTest : public ::testing::Test {
 protected:
  // The handlers capture this fixture object, and each test gets a new one, so the commands are
  // registered anew before every test.
  void SetUp() override {
    ScriptCommands::Register(
        {"wait", 0, 0, "no arguments", nullptr, [this](const ScriptCommand::Args&) { ran.push_back("wait"); }});
    // The first function checks the arguments while the script is parsed and returns an empty
    // string to accept them. The second runs when the line is due.
    ScriptCommands::Register({"swipe", 1, 1, "one direction",
                              [](const ScriptCommand::Args& a) -> std::string {
                                return (a[0] == "left" || a[0] == "right") ? ""
                                                                           : "swipe: unknown direction '" + a[0] + "'";
                              },
                              [this](const ScriptCommand::Args& a) { ran.push_back("swipe " + a[0]); }});
    ScriptCommands::Register(
        {"say", 1, 1, "one text", nullptr, [this](const ScriptCommand::Args& a) { ran.push_back(a[0]); }});
  }
  std::vector<std::string> ran;
};

TEST_F(ScriptTest, ErrorsNameTheLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"1 wait\nx wait", "script:2: 'x' is not a time in seconds"},
      {"1 wait\n\n3 fly", "script:3: unknown command 'fly'"},
      {"1 swipe up", "script:1: swipe: unknown direction 'up'"},
      {"1 swipe", "script:1: 'swipe' takes one direction"},
      {"1 wait now", "script:1: 'wait' takes no arguments"},
      {"-1 wait", "script:1: time -1 is negative"},
      {"2", "script:1: a command must follow the time"},
      {"1 say \"open", "script:1: unclosed quote"},
  };
  for (auto [text, error] : cases) EXPECT_EQ(ParseScript(text).error, error) << text;
}

TEST_F(ScriptTest, LinesRunInTimeOrderWithCommentsAndQuotes) {
  // The line for second 2 stands first in the text but must run last; the two lines for second 1
  // keep their order in the text.
  auto parsed = ParseScript("# a comment\n2 swipe right\n1 say \"two words\"\n1 wait\n\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptRunner runner(parsed.lines);
  runner.RunDue(0.5);
  EXPECT_TRUE(ran.empty());
  runner.RunDue(1.0);
  EXPECT_EQ(ran, (std::vector<std::string>{"two words", "wait"}));
  runner.RunDue(5);
  EXPECT_EQ(ran.back(), "swipe right");
  EXPECT_TRUE(runner.finished());
}

// A slow frame makes several lines due at once; a line whose effect needs a frame (a key, a window
// size) holds back the ones after it until the next frame, so a dump after a resize sees the size.
TEST_F(ScriptTest, ALineThatTakesAFrameHoldsBackTheLinesAfterIt) {
  // The last flag makes the runner stop after this command until its next call, unlike the
  // fixture's commands.
  ScriptCommands::Register({"resize", 0, 0, "no arguments", nullptr,
                            [this](const ScriptCommand::Args&) { ran.push_back("resize"); }, false, true});
  auto parsed = ParseScript("1 wait\n2 resize\n2 resize\n3 say dump\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptRunner runner(parsed.lines);
  // All four lines are due. The wait does not hold anything back, the first resize does, so the
  // second resize and the dump each need a further call.
  runner.RunDue(10);  // one frame that took ten seconds
  EXPECT_EQ(ran, (std::vector<std::string>{"wait", "resize"}));
  runner.RunDue(10.02);
  EXPECT_EQ(ran, (std::vector<std::string>{"wait", "resize", "resize"}));
  runner.RunDue(10.04);
  EXPECT_EQ(ran.back(), "dump");
  EXPECT_TRUE(runner.finished());
}

}  // namespace
}  // namespace qm::test
