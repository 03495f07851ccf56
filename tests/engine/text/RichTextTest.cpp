/*
 * Checks the parser that turns text with color, b and size tags into plain text plus a list of
 * styled runs. Tests go through Parse, which starts from kBase and also checks that the runs cover
 * the text without gaps; only the last test calls ParseRichText directly, to reuse one output. A
 * tag that is unknown or malformed is not an error but stays in the text as written. All offsets
 * count bytes of UTF-8, not characters.
 */
#include "engine/text/RichText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qm::text {
namespace {

// Differs from every colour the tags here ask for, so text that fell back to the base colour
// cannot pass for coloured text.
constexpr TextColor kBase{10, 20, 30, 255};
constexpr TextColor kRed{255, 0, 0, 255};
// The name green means the half-bright colour, as in CSS; the full one is lime.
constexpr TextColor kGreen{0, 128, 0, 255};
constexpr TextColor kLime{0, 255, 0, 255};

// GCC 12 warns of an overlapping copy inside a string concatenation that has none (its bug 105651,
// optimised builds only).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
std::string Describe(TextColor c) {
  return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a) +
         ")";
}
#pragma GCC diagnostic pop

// The colour of every byte of the plain text, so a test states the expected colouring directly.
std::vector<TextColor> ColorPerByte(const RichText& rich) {
  // The filler matches no expected colour, so a byte that no run covers shows up.
  std::vector<TextColor> colors(rich.text.size(), TextColor{1, 2, 3, 4});
  for (const TextRun& run : rich.runs) {
    for (std::uint32_t i = run.begin; i < run.end; ++i) colors[i] = run.color;
  }
  return colors;
}

// Each run must begin where the one before ended, the first at 0 and the last ending at the text's
// size. Empty text must therefore have no runs at all.
void ExpectRunsCoverText(const RichText& rich) {
  std::uint32_t expected = 0;
  for (const TextRun& run : rich.runs) {
    EXPECT_EQ(run.begin, expected);
    EXPECT_LT(run.begin, run.end) << "empty run";
    expected = run.end;
  }
  EXPECT_EQ(expected, rich.text.size());
}

RichText Parse(std::string_view source) {
  RichText rich;
  ParseRichText(source, kBase, rich);
  ExpectRunsCoverText(rich);
  return rich;
}

TEST(RichText, NestedColorsRestoreTheOuterColorWhenClosed) {
  // Closing a tag brings back the colour around it, not the base: d is red again after the lime c,
  // and only e returns to kBase.
  const RichText rich = Parse("a<color=red>b<color=#00FF00>c</color>d</color>e");
  EXPECT_EQ(rich.text, "abcde");
  const std::vector<TextColor> expected{kBase, kRed, kLime, kRed, kBase};
  const std::vector<TextColor> actual = ColorPerByte(rich);
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(actual[i], expected[i]) << "byte " << i << " is " << Describe(actual[i]);
  }
}

TEST(RichText, HexColorForms) {
  struct Case {
    std::string_view source;
    TextColor color;
  };
  // Short forms double each digit: f80 becomes FF 88 00, that is 255, 136, 0, and a fourth digit 8
  // gives alpha 0x88, or 136. Without alpha digits the colour is opaque. Quotes around the value
  // are dropped.
  const Case cases[] = {
      {"<color=#FF8000>x</color>", {255, 128, 0, 255}},      {"<color=#11223344>x</color>", {0x11, 0x22, 0x33, 0x44}},
      {"<color=#abcdef>x</color>", {0xAB, 0xCD, 0xEF, 255}}, {"<color=#f80>x</color>", {255, 136, 0, 255}},
      {"<color=#f808>x</color>", {255, 136, 0, 136}},        {"<color=\"#102030\">x</color>", {0x10, 0x20, 0x30, 255}},
  };
  for (const Case& c : cases) {
    const RichText rich = Parse(c.source);
    ASSERT_EQ(rich.text, "x") << c.source;
    EXPECT_EQ(rich.runs[0].color, c.color) << c.source << " gave " << Describe(rich.runs[0].color);
  }
}

TEST(RichText, NamedColorsTheGameUses) {
  struct Case {
    std::string_view name;
    TextColor color;
  };
  // The last two rows show that names match in either case and may stand in single quotes.
  const Case cases[] = {
      {"red", {255, 0, 0, 255}},
      {"green", kGreen},
      {"blue", {0, 0, 255, 255}},
      {"yellow", {255, 255, 0, 255}},
      {"white", {255, 255, 255, 255}},
      {"black", {0, 0, 0, 255}},
      {"orange", {255, 165, 0, 255}},
      {"purple", {128, 0, 128, 255}},
      {"cyan", {0, 255, 255, 255}},
      {"magenta", {255, 0, 255, 255}},
      {"grey", {128, 128, 128, 255}},
      {"gray", {128, 128, 128, 255}},
      {"lime", kLime},
      {"Green", kGreen},
      {"'green'", kGreen},
  };
  for (const Case& c : cases) {
    const RichText rich = Parse("<color=" + std::string(c.name) + ">x</color>");
    ASSERT_EQ(rich.text, "x") << c.name;
    EXPECT_EQ(rich.runs[0].color, c.color) << c.name << " gave " << Describe(rich.runs[0].color);
  }
}

TEST(RichText, WhatIsNotAKnownTagStaysText) {
  const std::string_view cases[] = {
      "<foo>bar</foo>",    // unknown tag name
      "<color=banana>x",   // unknown colour
      "<color=#12345>x",   // five hex digits
      "<color=#GGGGGG>x",  // not hex
      "</color>x",         // closing with nothing open
      "x</b>",             // closing with nothing open
      "a < b > c",         // a comparison, not a tag
      "a <color=red",      // no closing '>'
      "<size=0>x",         // size out of range
      "<size=abc>x",       // size not a number
      "3 <3 you",          // a heart
      "<>",                // empty
  };
  for (const std::string_view source : cases) {
    const RichText rich = Parse(source);
    // The text must equal the source in full: a rejected tag loses none of its characters, and a
    // stray closing tag is kept too.
    EXPECT_EQ(rich.text, source);
    for (const TextRun& run : rich.runs) EXPECT_EQ(run.color, kBase) << source;
  }
}

TEST(RichText, UnknownTagInsideAKnownOneKeepsItsColor) {
  const RichText rich = Parse("<color=red>a<x>b</color>c");
  EXPECT_EQ(rich.text, "a<x>bc");
  const std::vector<TextColor> colors = ColorPerByte(rich);
  // Bytes 0 to 4 are "a<x>b": the unknown tag is red text like its neighbours and does not end the
  // colour.
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(colors[i], kRed) << i;
  EXPECT_EQ(colors[5], kBase);
}

TEST(RichText, UnclosedTagRunsToTheEnd) {
  const RichText rich = Parse("ok <color=green>go go");
  EXPECT_EQ(rich.text, "ok go go");
  const std::vector<TextColor> colors = ColorPerByte(rich);
  // The first three bytes are "ok " with its space.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(colors[i], kBase);
  for (std::size_t i = 3; i < colors.size(); ++i) EXPECT_EQ(colors[i], kGreen);
}

TEST(RichText, BoldAndSizeTagsNestAndCloseInAnyOrder) {
  // The b tag closes while the size tag opened inside it is still open, so each kind is tracked by
  // itself: c loses the bold but keeps the size 40.
  const RichText rich = Parse("<b>a<size=40>b</b>c</size>d");
  EXPECT_EQ(rich.text, "abcd");
  ASSERT_EQ(rich.runs.size(), 4u);
  EXPECT_TRUE(rich.runs[0].bold);
  // Zero means that no size tag applies.
  EXPECT_EQ(rich.runs[0].pixelSize, 0);
  EXPECT_TRUE(rich.runs[1].bold);
  EXPECT_EQ(rich.runs[1].pixelSize, 40);
  EXPECT_FALSE(rich.runs[2].bold);
  EXPECT_EQ(rich.runs[2].pixelSize, 40);
  EXPECT_FALSE(rich.runs[3].bold);
  EXPECT_EQ(rich.runs[3].pixelSize, 0);
}

TEST(RichText, RunsRememberWhereTheirTextCameFrom) {
  const std::string_view source = "<b>ab</b>c<color=red>dé</color>";
  const RichText rich = Parse(source);
  ASSERT_EQ(rich.text, "abcdé");
  for (const TextRun& run : rich.runs) {
    // A run holds no removed tag, so its bytes lie unbroken in the source. Here "c" is byte 2 of
    // the text but byte 9 of the source, and "dé" is three bytes long, from 3 in the text and 21
    // in the source.
    EXPECT_EQ(source.substr(run.sourceBegin, run.end - run.begin), rich.text.substr(run.begin, run.end - run.begin));
  }
}

TEST(RichText, ParsingAgainReusesTheOutput) {
  RichText rich;
  ParseRichText("<color=red>long text here</color>", kBase, rich);
  // Each call must replace the earlier result: neither the longer text nor its red run may linger,
  // and an empty source leaves no runs.
  ParseRichText("plain", kBase, rich);
  EXPECT_EQ(rich.text, "plain");
  ASSERT_EQ(rich.runs.size(), 1u);
  EXPECT_EQ(rich.runs[0].color, kBase);
  ParseRichText("", kBase, rich);
  EXPECT_TRUE(rich.text.empty());
  EXPECT_TRUE(rich.runs.empty());
}

}  // namespace
}  // namespace qm::text
