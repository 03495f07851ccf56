/*
 * Runs the mission and challenge parsers and the coin rounding rule over tables of inputs, without
 * a fixture. A parser row pairs a text with a piece of the reason for refusing it, and the loop
 * checks both the verdict and that the reason contains the piece. After the loop one good record
 * is parsed again to check which field lands in which member.
 */
#include "game/missions/MissionRecords.h"

#include <gtest/gtest.h>

namespace qm {
namespace {

struct MissionCase {
  const char* text;
  const char* error;  // part of the reason; "" when the record is fine
};

TEST(MissionRecords, MissionRecordsAreCheckedFieldByField) {
  const MissionCase cases[] = {
      {"M03;1;2;5;0;150", ""},
      {"x;y;0;1;9;0", ""},  // a reward kind the game does not know pays nothing, but is a record
      {"null", "1 fields where a record has 6"},
      {"M01;1;2;5;0", "5 fields where a record has 6"},
      {"M01;1;2;5;0;150;7", "7 fields"},
      {"M01;1;a;5;0;150", "item \"a\" is not a number"},
      {"M01;1;-1;5;0;150", "item \"-1\""},
      {"M01;1;2;;0;150", "count \"\""},
      {"M01;1;2;1234567890;0;150", "at most 9 digits"},
      {"M01;1;5;5;0;150", "item 5 is not one of the 5 item kinds"},
      {"M01;1;2;0;0;150", "count 0"},
      {"M01;1;2;5;0;15 0", "reward amount"},
  };
  for (const MissionCase& c : cases) {
    // The 5 is the number of item kinds. Kinds count from 0, so the row with item 5 is already out
    // of range.
    const Checked<MissionRecord> r = ParseMissionRecord(c.text, 5);
    EXPECT_EQ(static_cast<bool>(r), std::string(c.error).empty()) << c.text;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << ": " << r.error;
  }
  // Dereferencing unchecked relies on this text being the first row above, which has to parse. The
  // amount stays 150 here: parsing does not round it.
  const MissionRecord r = *ParseMissionRecord("M03;1;2;5;0;150", 5).record;
  EXPECT_EQ(r.item, 2);
  EXPECT_EQ(r.count, 5);
  EXPECT_EQ(r.rewardKind, 0);
  EXPECT_EQ(r.rewardAmount, 150);
}

TEST(MissionRecords, ChallengeRecordsAreCheckedFieldByField) {
  const MissionCase cases[] = {
      {"C01;1;RUN;0;200,600", ""},
      {"C01;1;ABCDEFGHIJKL;1;1,2", ""},
      {"C01;1;RUN;0", "4 fields where a record has 5"},
      {"M03;1;2;5;0;150", "6 fields"},
      {"C01;1;;0;1,2", "0 letters"},
      {"C01;1;ABCDEFGHIJKLM;0;1,2", "13 letters"},
      {"C01;1;Run;0;1,2", "other than A-Z"},
      {"C01;1;ÄRGER;0;1,2", "other than A-Z"},
      {"C01;1;RUN;0;5", "is not min,max"},
      {"C01;1;RUN;0;5,5", "is empty"},
      {"C01;1;RUN;0;6,5", "is empty"},
      {"C01;1;RUN;x;1,5", "reward kind"},
      {"C01;1;RUN;0;1,5,7", "is not min,max"},
  };
  for (const MissionCase& c : cases) {
    const Checked<ChallengeRecord> r = ParseChallengeRecord(c.text);
    EXPECT_EQ(static_cast<bool>(r), std::string(c.error).empty()) << c.text;
    EXPECT_NE(r.error.find(c.error), std::string::npos) << c.text << ": " << r.error;
  }
  // The last field is split at its comma into the two bounds.
  const ChallengeRecord r = *ParseChallengeRecord("C01;1;RUN;3;200,600").record;
  EXPECT_EQ(r.word, "RUN");
  EXPECT_EQ(r.rewardKind, 3);
  EXPECT_EQ(r.rewardMin, 200);
  EXPECT_EQ(r.rewardMax, 600);
}

TEST(MissionRecords, CoinRewardsAreAtLeastAHundredRoundedToTheEvenHundred) {
  // Ties go to the even hundred: 150 is 1.5 hundreds and pays 200, 250 is 2.5 and also pays 200,
  // 350 is 3.5 and pays 400. Amounts below 100 are raised to 100.
  const std::pair<int, int> cases[] = {{0, 100},
                                       {30, 100},
                                       {99, 100},
                                       {100, 100},
                                       {149, 100},
                                       {150, 200},
                                       {250, 200},
                                       {251, 300},
                                       {350, 400},
                                       {1050, 1000},
                                       {999999949, 999999900}};
  for (const auto& [amount, paid] : cases) EXPECT_EQ(CoinRewardOf(amount), paid) << amount;
}

}  // namespace
}  // namespace qm
