/*
 * Feeds small track texts to the parser and the library validator and checks either the parsed
 * values or the error message. ParseTrackText adds one file's text to a library and reports what
 * is wrong within the files read so far; ValidateTrackLibrary then judges the library as a whole,
 * such as unknown codes, blocked routes and misplaced pickups, so it must run after the last file
 * is parsed. The three scene constants together form a valid library, and many tests add one
 * faulty file to them. Expected messages carry file and line, so adding a line to an input text
 * shifts the numbers.
 */
#include <gtest/gtest.h>

#include <string>

#include "TempFolder.h"
#include "content/tracks/TrackFormat.h"

namespace qm::content::tracks {
namespace {

// Four plain segments in one normal scene, the smallest scene a chain of four accepts.
const char* kPlainScene = R"(scene plain normal
sequence P1 P2 P3 P4
segment P1
  length 40
segment P2
  length 40
segment P3
  length 40
segment P4
  length 40
)";

// Its codes differ from those of the plain scene because a segment code may be defined only once
// in a library. With the plain scene it supplies the two normal scenes that validation asks for.
const char* kSecondScene = R"(scene other normal
sequence Q1 Q2 Q3 Q4
segment Q1
  length 30
segment Q2
  length 30
segment Q3
  length 30
segment Q4
  length 30
)";

// Six segments are the fewest a bonus scene may have, and the last one must hold the chest. The
// chest has no chance value here; one with chance=50 is refused, because the scene could then end
// without it.
const char* kBonusScene = R"(scene road bonus
sequence B1 B2 B3 B4 B5 B6
segment B1
  length 20
segment B2
  length 20
segment B3
  length 20
segment B4
  length 20
segment B5
  length 20
segment B6
  length 20
  pickup boxBonus lane=0 z=15
)";

// Returns the parser's message, or an empty string if the text parses. An empty result cannot
// begin with a non-empty expected text, so a malformed input that is accepted by mistake still
// fails its case. Only parsing runs here, so errors that need the whole library never show up.
std::string ErrorOf(const std::string& text, const char* file = "test.track") {
  TrackLibrary lib;
  try {
    ParseTrackText(lib, text, file);
  } catch (const TrackError& e) {
    return e.what();
  }
  return "";
}

// The text uses one segment to cover the entry kinds and their options. Contents keep the order of
// the lines, which is why the checks below address them by index; inserting an entry in the text
// moves every later index.
TEST(TrackFormat, ReadsASegmentWithEveryKindOfContent) {
  TrackLibrary lib;
  ParseTrackText(lib, R"(scene city normal   # a comment after a value
sequence A1 A2
sequence A3 A4
segment A1
  length 60
  variants A3 A4 chance 30
  menu no
  barrier jump lane=0 z=20 chance=60 alt=c1
  instead coins row id=c1 lane=0 z=18..22 step=1
  train oncoming lane=1 z=30..50 speed=-0.3 horn=40 hornat=80
  ramp lane=-1 z=0..10
  train parked lane=-1 z=10..30
  wall lane=1 z=5..25 side=right
  pickup magnet lane=-1 z=45 y=1 chance=25
  coins arc lane=0 z=35 height=4 count=7 high=yes
  deco lamp x=-9 z=10 yaw=90 twoside=yes
  tunnel z=40..60
)",
                 "city.track");
  ASSERT_EQ(lib.scenes.size(), 1u);
  // A second sequence line extends the list of the first. Only A1 is defined, yet the text parses:
  // codes without a segment are left for ValidateTrackLibrary to report.
  EXPECT_EQ(lib.scenes[0].codes, (std::vector<std::string>{"A1", "A2", "A3", "A4"}));
  ASSERT_EQ(lib.segments.size(), 1u);
  const SegmentLayout& s = lib.segments[0];
  EXPECT_EQ(s.length, 60.0f);
  EXPECT_EQ(s.variants, (std::vector<std::string>{"A3", "A4"}));
  EXPECT_EQ(s.percentRan, 30);
  EXPECT_FALSE(s.supportMenu);
  // The length, variants and menu lines are settings of the segment and do not count as entries.
  // The 'instead' line does count, and its entry is stored beside the barrier that names it
  // through alt.
  ASSERT_EQ(s.contents.size(), 10u);

  const ContentSpec& jump = s.contents[0];
  EXPECT_EQ(jump.kind, ContentKind::Barrier);
  EXPECT_EQ(jump.obstacle.percentShow, 60);
  EXPECT_EQ(jump.obstacle.typeFalling, TypeFalling::front);
  EXPECT_EQ(jump.alt, "c1");
  const ContentSpec& row = s.contents[1];
  EXPECT_TRUE(row.instead);
  // A z range is stored as its middle and its length: 18..22 becomes z = (18 + 22) / 2 = 20 and
  // length = 22 - 18 = 4.
  EXPECT_FLOAT_EQ(row.z, 20.0f);
  EXPECT_FLOAT_EQ(row.length, 4.0f);
  const ContentSpec& oncoming = s.contents[2];
  // Lane 1 is centred at x = 5. The obstacle's length comes from the z range, 50 - 30 = 20, and
  // its lights are on although the line does not mention them.
  EXPECT_FLOAT_EQ(oncoming.x, 5.0f);
  EXPECT_FLOAT_EQ(oncoming.obstacle.speedMove, -0.3f);
  EXPECT_FLOAT_EQ(oncoming.obstacle.lengthBarrier, 20.0f);
  EXPECT_EQ(oncoming.obstacle.percentPlay, 40);
  EXPECT_FLOAT_EQ(oncoming.obstacle.distancePlay, 80.0f);
  EXPECT_TRUE(oncoming.obstacle.lights);
  // Index 3 is the ramp, which the parser marks as never making the runner fall without any option
  // in the text.
  EXPECT_EQ(s.contents[3].obstacle.typeBarrier, TypeBarrier::neverFall);
  const ContentSpec& wall = s.contents[5];
  EXPECT_TRUE(wall.obstacle.isWallRight);
  EXPECT_TRUE(wall.obstacle.supportSkis);
  EXPECT_FLOAT_EQ(wall.x, 7.5f);  // the right edge of lane 1
  EXPECT_EQ(s.contents[6].item, TypeItems::magnet);
  EXPECT_EQ(s.contents[6].percentShow, 25);
  EXPECT_TRUE(s.contents[7].high);
  EXPECT_EQ(s.contents[7].count, 7);
  EXPECT_TRUE(s.contents[8].twoSide);
  EXPECT_FLOAT_EQ(s.contents[8].yaw, 90.0f);
}

// Every malformed input names its file, its line and what is wrong.
TEST(TrackFormat, MalformedLinesAreReportedWithFileAndLine) {
  struct Case {
    const char* text;
    const char* expected;  // the start of the message
  };
  const Case cases[] = {
      {"barrier jump lane=0 z=3\n", "test.track:1: 'barrier' outside a segment"},
      {"segment A\n  length 20\n  barrier hop lane=0 z=3\n", "test.track:3: unknown barrier form 'hop'"},
      {"segment A\n  length 20\n  barrier jump lane=2 z=3\n", "test.track:3: lane must be -1, 0 or 1"},
      {"segment A\n  length 20\n  barrier jump lane=0 z=30\n", "test.track:3: barrier reaches from 29.7 to 30.3"},
      {"segment A\n  length 20\n  barrier jump lane=0\n", "test.track:3: the entry needs its distance z"},
      {"segment A\n  length 20\n  barrier jump z=3\n", "test.track:3: the entry needs a lane"},
      {"segment A\n  length 20\n  barrier jump lane=0 z=abc\n", "test.track:3: z must be a number"},
      {"segment A\n  length 20\n  barrier jump lane=0 z=3 z=4\n", "test.track:3: 'z' is given twice"},
      {"segment A\n  length 20\n  barrier jump lane=0 z=3 step=2\n", "test.track:3: 'step' does not apply to barrier"},
      {"segment A\n  length 20\n  barrier jump lane=0 z=3 chance=120\n",
       "test.track:3: chance must be a whole percent"},
      {"segment A\n  length 20\n  train parked lane=0 z=10..5\n",
       "test.track:3: z range 10..5 must run from near to far"},
      {"segment A\n  length 20\n  train oncoming lane=0 z=0..20 speed=0.5\n",
       "test.track:3: an oncoming train needs a negative speed"},
      {"segment A\n  length 20\n  wall lane=0 z=0..10\n", "test.track:3: a wall needs side=left or side=right"},
      {"segment A\n  length 20\n  pickup rocket lane=0 z=3\n", "test.track:3: unknown pickup kind 'rocket'"},
      {"segment A\n  length 20\n  coins row lane=0 z=3\n", "test.track:3: a coin row needs a z range"},
      {"segment A\n  length 20\n  fence lane=0 z=3\n", "test.track:3: unknown line 'fence'"},
      {"segment A\n  barrier jump lane=0 z=3\n", "test.track:2: the segment needs its 'length'"},
      {"segment A\n  length -4\n", "test.track:2: segment length must be a positive number"},
      {"segment A\n", "test.track:1: segment 'A' has no length"},
      {"segment A;B\n", "test.track:1: 'A;B' is not a segment code"},
      {"segment A\n  length 20\nsegment A\n  length 20\n",
       "test.track:3: segment 'A' is already defined at test.track:1"},
      {"segment A\n  length 20\n  variants chance 20\n", "test.track:3: 'variants' needs at least one code"},
      {"segment A\n  length 20\n  variants B C\n", "test.track:3: expected 'variants CODE... chance PERCENT'"},
      {"segment A\n  length 20\n  menu maybe\n", "test.track:3: expected 'menu yes' or 'menu no'"},
      {"segment A\n  length 20\n  barrier jump lane=0 z=3 alt=x\n", "test.track:3: alt 'x' names no 'instead' entry"},
      {"segment A\n  length 20\n  instead coins row id=c lane=0 z=1..4\n",
       "test.track:3: alternative 'c' is never shown"},
      {"segment A\n  length 20\n  coins row id=c lane=0 z=1..4\n", "test.track:3: 'id' does not apply to coins"},
      {"scene a normal\nscene b normal\n", "test.track:2: a second scene in one file (the first is at line 1)"},
      {"scene a sideways\n", "test.track:1: scene kind must be 'normal' or 'bonus'"},
      {"sequence A B\n", "test.track:1: 'sequence' before a 'scene' line"},
      {"segment A\n  length 20\n  floor x=2 z=2..8\n", "test.track:3: a floor piece covers one lane of the road"},
      {"segment A\n  length 20\n  floor lane=0 z=5\n", "test.track:3: a floor piece covers one lane of the road"},
      {"segment A\n  length 20\n  floor lane=0 y=1 z=2..8\n", "test.track:3: a floor piece covers one lane"},
      {"segment A\n  length 20\n  floor lane=0 z=2..8 speed=1\n", "test.track:3: 'speed' does not apply to floor"},
      {"segment A\n  length 20\n  instead floor id=f lane=0 z=2..8\n", "test.track:3: floor cannot be an alternative"},
      {"segment A\n  length 20\n  floor lane=0 z=2..8\n  floor lane=1 z=2..8\n  floor lane=0 z=7..12\n",
       "test.track:5: the floor piece overlaps the one at line 3 in lane 0"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.text);
    // rfind with position 0 can match only at the very start, so this is a starts-with test that
    // lets the rest of the message vary. EXPECT keeps the loop going, so one run shows every case
    // that fails.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "input:\n" << c.text << "gave: " << error;
  }
}

// Files that once hung start-up (a length whose route check overflowed an int), took half a minute
// and hundreds of megabytes (a coin row 100 km long), or could ask for any amount of work.
TEST(TrackFormat, OversizedValuesAndCountsAreReportedWithFileAndLine) {
  auto segmentWith = [](const std::string& lines) { return "segment A\n  length 40\n" + lines; };
  std::string manyEntries;
  for (size_t i = 0; i <= kMaxContentsPerSegment; ++i) manyEntries += "  deco lamp x=9 z=1\n";
  std::string manySegments;
  for (size_t i = 0; i <= kMaxSegments; ++i) manySegments += "segment S" + std::to_string(i) + "\n  length 10\n";
  struct Case {
    std::string text;
    std::string expected;  // the start of the message
  };
  // Bounds are checked on single values and on the counts that follow from them. A row over 0..200
  // at step 0.5 respects both the length and the step limit, yet holds 200 / 0.5 + 1 = 401 coins.
  // 3e38 still fits in a float, so it takes the range check to refuse it. The line limit counts
  // comments too: "# " and 1000 more characters make 1002.
  const Case cases[] = {
      {"segment A\n  length 6e8\n", "test.track:2: segment length must be a positive number of metres up to 200"},
      {"segment A\n  length 100000\n  coins row lane=0 z=0..100000 step=0.5\n",
       "test.track:2: segment length must be a positive number of metres up to 200"},
      {"segment A\n  length 200\n  coins row lane=0 z=0..200 step=0.5\n",
       "test.track:3: the coin row holds 401 coins, more than 100"},
      {"segment A\n  length 200\n  coins arc lane=0 z=100 length=200\n",
       "test.track:3: the coin arc holds 134 coins, more than 100"},
      {segmentWith("  coins row lane=0 z=0..40 step=1e-30\n"), "test.track:3: coin step must be at least 0.5"},
      {segmentWith("  barrier jump lane=0 z=3e38\n"), "test.track:3: z must be a number from 0 to 200"},
      {segmentWith("  barrier jump lane=0 z=0..3e38\n"), "test.track:3: z must be a number from 0 to 200"},
      {segmentWith("  deco lamp x=1e30 z=5\n"), "test.track:3: x must be a number from -100 to 100, not '1e30'"},
      {segmentWith("  deco lamp x=9 z=5 scale=1e9\n"), "test.track:3: scale must be a number from 0 to 20"},
      {segmentWith("  coins arc lane=0 z=20 height=1e9\n"), "test.track:3: height must be a number from 0 to 50"},
      {segmentWith("  train oncoming lane=0 z=10..30 speed=-1e9\n"), "test.track:3: speed must be a number from -2"},
      {segmentWith("  platform lane=0 z=20 y=-1e9\n"), "test.track:3: y must be a number from -20 to 50"},
      {segmentWith(manyEntries), "test.track:103: segment A has more than 100 entries"},
      {"segment " + std::string(kMaxCodeLength + 1, 'A') + "\n",
       "test.track:1: '" + std::string(kMaxCodeLength + 1, 'A') + "' is not a segment code"},
      {"# " + std::string(kMaxTrackLineLength, '#') + "\n",
       "test.track:1: the line is 1002 characters long, more than the 1000 a line may have"},
      {manySegments, "test.track:1001: more than 500 segments in the track files"},
  };
  for (const Case& c : cases) {
    const std::string error = ErrorOf(c.text);
    // The input is cut to 200 characters because some of these texts run to a thousand lines.
    EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "input:\n" << c.text.substr(0, 200) << "gave: " << error;
  }
}

TEST(TrackLibrary, ScenesAndSequencesAreBoundedAcrossFiles) {
  TrackLibrary lib;
  std::string error;
  try {
    // A file may hold only one scene, so the limit is reached by parsing 33 files into the same
    // library. The count must therefore live in the library and not in a single parse.
    for (size_t i = 0; i <= kMaxScenes; ++i)
      ParseTrackText(lib, "scene s" + std::to_string(i) + " normal\n", "s.track");
  } catch (const TrackError& e) {
    error = e.what();
  }
  EXPECT_EQ(error, "s.track:1: more than 32 scenes");
  std::string sequence = "scene a normal\n";
  for (size_t i = 0; i <= kMaxSequenceLength; ++i) sequence += "sequence C" + std::to_string(i) + "\n";
  EXPECT_EQ(ErrorOf(sequence), "test.track:502: scene a lists more than 500 segments");
}

TEST(TrackLibrary, WhatTheSegmentPoolBuildsIsBounded) {
  // Every listing of a code is built once: 100 coins listed 100 times and the bonus road's chest
  // are more than the pool takes.
  TrackLibrary lib;
  ParseTrackText(lib, kPlainScene, "plain.track");
  ParseTrackText(lib, kSecondScene, "other.track");
  ParseTrackText(lib, kBonusScene, "road.track");
  // The row holds 198 / 2 + 1 = 100 coins, exactly the most a single row may have, so the parser
  // accepts it and the error is left to the validator's total.
  std::string heavy = "scene heavy normal\nsegment H\n  length 200\n  coins row lane=0 z=0..198 step=2\n";
  for (int i = 0; i < 101; ++i) heavy += "sequence H\n";
  ParseTrackText(lib, heavy, "heavy.track");
  try {
    ValidateTrackLibrary(lib, 4);
    FAIL() << "no error";
  } catch (const TrackError& e) {
    EXPECT_STREQ(
        e.what(),
        "heavy.track:104: with segment H the segment pool would build 10001 entries and coins, more than 10000");
  }
}

TEST(TrackLibrary, OversizedFileIsRefusedBeforeItIsRead) {
  test::TempFolder folder;
  // One byte over the limit and all on one line. That line would also break the limit on line
  // length, so getting the size message shows that the size is checked first.
  folder.WriteFile("10-big.track", std::string(kMaxTrackFileBytes + 1, '#'));
  try {
    LoadTrackFolder(folder.Path(), 4);
    FAIL() << "no error";
  } catch (const TrackError& e) {
    EXPECT_EQ(std::string(e.what()), (folder / "10-big.track").string() +
                                         ": the file has 262145 bytes, more than the " +
                                         "262144 a track file may have");
  }
}

// The name becomes the last part of the test's name, so GoogleTest requires it to be unique and
// made of letters, digits and underscores. Line numbers in the expected text count from the first
// line of extra.
struct LibraryCase {
  const char* name;
  std::string extra;     // added as a file of its own
  const char* expected;  // the start of the message
};

class TrackLibraryChecks : public ::testing::TestWithParam<LibraryCase> {};

// The first three files are valid together, so an error has to come from the extra file. It is
// parsed outside the try block: a text that the parser refuses ends the test with an uncaught
// exception and cannot pass for a validation error.
TEST_P(TrackLibraryChecks, AreReportedWithFileAndLine) {
  TrackLibrary lib;
  ParseTrackText(lib, kPlainScene, "plain.track");
  ParseTrackText(lib, kSecondScene, "other.track");
  ParseTrackText(lib, kBonusScene, "road.track");
  ParseTrackText(lib, GetParam().extra, "extra.track");
  std::string error;
  try {
    // The 4 is the chain length, which is also the fewest segments a normal scene may have.
    ValidateTrackLibrary(lib, 4);
  } catch (const TrackError& e) {
    error = e.what();
  }
  EXPECT_EQ(error.rfind(GetParam().expected, 0), 0u) << error;
}

// In the route cases the reported distance lies 0.25 m past the near end of the train that closes
// the last way: 12 gives 12.25. In NoCrossingAClosedLane lane 1 is free, but lane 0 is closed from
// 0 to 40, so a runner in lane -1 is stuck at 20. An oncoming train closes its lane from the
// segment's start, so z=20..40 offers no escape at 10. BlockedEnd and BlockedStart each leave only
// one lane open where two are required.
INSTANTIATE_TEST_SUITE_P(
    Cases, TrackLibraryChecks,
    ::testing::Values(
        LibraryCase{"UnknownCode", "scene x normal\nsequence P1 P2 P3 Z9\n",
                    "extra.track:2: scene x lists segment 'Z9', which no file defines"},
        LibraryCase{"ShortScene", "scene x normal\nsequence P1 P2 P3\n",
                    "extra.track:1: scene x has 3 segments; a normal scene needs at least 4"},
        LibraryCase{"ShortBonusScene", "scene y bonus\nsequence B1 B2 B3 B4 B5\n",
                    "extra.track:1: scene y has 5 segments; a bonus scene needs at least 6"},
        LibraryCase{"UnknownDecoration",
                    "scene x normal\nsequence W1 P2 P3 P4\nsegment W1\n  length 40\n  deco statue x=-10 z=5\n",
                    "extra.track:5: no decoration model is called 'statue'"},
        LibraryCase{"UnusedSegment", "segment Q5\n  length 10\n",
                    "extra.track:1: segment Q5 is in no scene's sequence"},
        LibraryCase{"AllLanesBlocked",
                    std::string("scene x normal\nsequence W1 P2 P3 P4\nsegment W1\n  length 40\n"
                                "  train parked lane=-1 z=12..30\n  train parked lane=0 z=12..30\n"
                                "  train parked lane=1 z=12..30\n"),
                    "extra.track:5: no route through segment W1 from lane -1: every way is closed at 12.25 m"},
        LibraryCase{"NoCrossingAClosedLane",
                    std::string("scene x normal\nsequence W1 P2 P3 P4\nsegment W1\n  length 40\n"
                                "  train parked lane=0 z=0..40\n  train parked lane=-1 z=20..30\n"),
                    "extra.track:5: no route through segment W1 from lane -1: every way is closed at 20.25 m"},
        LibraryCase{"OncomingTrainClosesItsLaneFromTheStart",
                    std::string("scene x normal\nsequence W1 P2 P3 P4\nsegment W1\n  length 40\n"
                                "  train parked lane=-1 z=10..30\n  train oncoming lane=0 z=20..40\n"),
                    "extra.track:5: no route through segment W1 from lane -1: every way is closed at 10.25 m"},
        LibraryCase{"BlockedEnd",
                    std::string("scene x normal\nsequence W1 P2 P3 P4\nsegment W1\n  length 40\n"
                                "  train parked lane=-1 z=10..40\n  train parked lane=0 z=20..40\n"),
                    "extra.track:5: segment W1 must leave two lanes open at its end (from lane -1)"},
        LibraryCase{"BlockedStart",
                    std::string("scene x normal\nsequence W1 P2 P3 P4\nsegment W1\n  length 40\n"
                                "  train parked lane=-1 z=0..20\n  train parked lane=1 z=0..20\n"),
                    "extra.track:5: segment W1 must leave two lanes open at its start"},
        LibraryCase{"FloorPieceOnTheNormalTrack",
                    "scene x normal\nsequence W1 P2 P3 P4\nsegment W1\n  length 40\n  floor lane=0 z=5..15\n",
                    "extra.track:5: a floor piece belongs to the bonus road, but segment W1 is listed by the "
                    "normal scene x"},
        LibraryCase{"ChestOnTheNormalTrack",
                    "scene x normal\nsequence W1 P2 P3 P4\nsegment W1\n  length 40\n  pickup boxBonus lane=0 z=5\n",
                    "extra.track:5: the bonus chest belongs to the bonus road, but segment W1 is listed by the "
                    "normal scene x"},
        LibraryCase{"MarkerOnTheBonusRoad",
                    "scene y bonus\nsequence B1 B2 B3 B4 B5 Y6\nsegment Y6\n  length 20\n"
                    "  pickup boxBonus lane=0 z=10\n  pickup roadBonus lane=1 z=5\n",
                    "extra.track:6: the bonus-road marker belongs to the normal track, but segment Y6 is listed by "
                    "the bonus scene y"},
        LibraryCase{"BonusRoadWithoutItsChest", "scene y bonus\nsequence B1 B2 B3 B4 B5 B6 B1\n",
                    "extra.track:1: bonus scene y must end with its chest: segment B1 needs a 'pickup boxBonus'"},
        LibraryCase{"ChestThatMayNotShow",
                    "scene y bonus\nsequence B1 B2 B3 B4 B5 Y6\nsegment Y6\n  length 20\n"
                    "  pickup boxBonus lane=0 z=10 chance=50\n",
                    "extra.track:1: bonus scene y must end with its chest"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TrackLibrary, VariantMustBelongToTheSceneThatUsesTheSegment) {
  TrackLibrary lib;
  ParseTrackText(lib, kPlainScene, "plain.track");
  ParseTrackText(lib, kBonusScene, "road.track");
  ParseTrackText(lib, std::string(kSecondScene) + "segment Q9\n  length 30\n  variants P1 chance 50\n", "q.track");
  ParseTrackText(lib, "scene z normal\nsequence Q9 Q1 Q2 Q3\n", "z.track");
  try {
    ValidateTrackLibrary(lib, 4);
    FAIL() << "no error";
  } catch (const TrackError& e) {
    EXPECT_STREQ(e.what(), "q.track:13: variant 'P1' of segment Q9 is not in the sequence of scene z, which uses Q9");
  }
}

TEST(TrackLibrary, RoofsReachedByARampKeepALaneOpen) {
  TrackLibrary lib;
  ParseTrackText(lib, kPlainScene, "plain.track");
  ParseTrackText(lib, kBonusScene, "road.track");
  // All three lanes are closed by trains from 12 m on; a ramp leads onto the left one and the
  // roofs beside it are reached from there.
  ParseTrackText(lib, R"(scene x normal
sequence W1 P2 P3 P4
segment W1
  length 50
  ramp lane=-1 z=2..12
  train parked lane=-1 z=12..32
  train parked lane=0 z=14..34
  train parked lane=1 z=16..40
)",
                 "x.track");
  // From 16 to 32 m trains stand in all three lanes at once, which fails without a ramp, as in
  // AllLanesBlocked. The last train ends at 40 m, so the end of the 50 m segment is open again.
  // Scene x also serves as the second normal scene here.
  EXPECT_NO_THROW(ValidateTrackLibrary(lib, 4));
}

TEST(TrackLibrary, NeedsTwoNormalScenesAndABonusScene) {
  TrackLibrary lib;
  ParseTrackText(lib, kPlainScene, "plain.track");
  ParseTrackText(lib, kBonusScene, "road.track");
  // The bonus scene is present in both calls, so the second normal scene alone turns the refusal
  // into success.
  EXPECT_THROW(ValidateTrackLibrary(lib, 4), TrackError);
  ParseTrackText(lib, kSecondScene, "other.track");
  EXPECT_NO_THROW(ValidateTrackLibrary(lib, 4));
}

// The message names the folder and has no line number, since no file has been opened. FAIL reports
// the case where nothing is thrown.
TEST(TrackLibrary, MissingFolderIsAClearError) {
  try {
    LoadTrackFolder("/nonexistent/tracks", 4);
    FAIL();
  } catch (const TrackError& e) {
    EXPECT_STREQ(e.what(), "/nonexistent/tracks: the track folder does not exist");
  }
}

}  // namespace
}  // namespace qm::content::tracks
