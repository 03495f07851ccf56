// The score server's reply texts and request forms, read and built without a network.
#include "game/online/ScoreProtocol.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace qm::score {
namespace {

// Feeds literal texts to the score protocol's functions and compares the rows, forms and pictures
// that come back, with no engine or server involved. Table replies are checked from a list of
// cases, where a reply may give rows, give nothing, or be refused with an error. The remaining
// tests cover the row limit, the post answer, the form values at their extremes and the avatar
// crop.
struct RowsCase {
  const char* what;
  std::string reply;
  std::vector<std::string> names;  // shown rows
  std::vector<int> ranks;
  bool refused = false;  // content that is not a table
};

TEST(ScoreProtocolTest, TableRepliesBecomeRankedRows) {
  // Having no rows is not an error by itself: "null", an empty text and bare line feeds are empty
  // tables, while "Null" is a row with too few fields. One short row also discards the good rows
  // before it.
  const RowsCase cases[] = {
      {"null", "null", {}, {}},
      {"empty", "", {}, {}},
      {"only line feeds", "\n\n", {}, {}},
      {"Null is not null", "Null", {}, {}, true},
      {"one row without line feed", "Mia;Null;10", {"Mia"}, {1}},
      {"trailing line feeds", "Mia;Null;10\nBo;http://x/a.png;9\n\n", {"Mia", "Bo"}, {1, 2}},
      {"extra fields ignored", "Mia;Null;10;2;3", {"Mia"}, {1}},
      {"empty name and score kept", ";Null;", {""}, {1}},
      {"a short row refuses the reply", "Mia;Null;10\nBo;Null\n", {}, {}, true},
      {"unicode names pass unchanged", "محمد;Null;5\n山田;Null;4", {"محمد", "山田"}, {1, 2}},
  };
  for (const RowsCase& c : cases) {
    SCOPED_TRACE(c.what);
    const TableReply reply = ParseTableReply(c.reply);
    std::vector<std::string> names;
    std::vector<int> ranks;
    for (const TableRow& row : reply.rows) {
      names.push_back(row.name);
      // The row's index counts from 0, the rank from 1.
      ranks.push_back(row.index + 1);
    }
    EXPECT_EQ(names, c.names);
    EXPECT_EQ(ranks, c.ranks);
    EXPECT_EQ(reply.hasData, !c.names.empty());
    EXPECT_EQ(!reply.error.empty(), c.refused) << reply.error;
  }
}

TEST(ScoreProtocolTest, ARefusedReplyNamesTheLine) {
  EXPECT_EQ(ParseTableReply("a;b;c\n\nlonely").error,
            "table reply line 3 has 1 field(s); a row needs name;avatar;score");
}

TEST(ScoreProtocolTest, RowsBeyondTheAskedLimitAreCut) {
  std::string reply;
  // Five rows too many; the last one kept is p29, so the cut takes rows off the end.
  for (int i = 0; i < kRowLimit + 5; ++i) reply += "p" + std::to_string(i) + ";Null;" + std::to_string(100 - i) + "\n";
  const TableReply table = ParseTableReply(reply);
  ASSERT_EQ(table.rows.size(), static_cast<size_t>(kRowLimit));
  EXPECT_EQ(table.rows.back().name, "p29");
  EXPECT_TRUE(table.rows[1].alternate());
  EXPECT_FALSE(table.rows[2].alternate());
}

TEST(ScoreProtocolTest, OnlyTheExactDoneAcceptsAPost) {
  EXPECT_TRUE(IsPostAccepted("Done"));
  // Nothing is trimmed here, so a line feed after the word is enough to fail, though table replies
  // allow one.
  for (const char* reply : {"done", "DONE", "Done\n", " Done", "", "null", "Done."})
    EXPECT_FALSE(IsPostAccepted(reply)) << reply;
}

TEST(ScoreProtocolTest, PostFormRoundsTheScoreAndFillsNull) {
  PostFields fields{"id1", "Mia", "", 99.5f, "", 1, 2, 3};
  Form form = PostScoreForm(fields);
  ASSERT_EQ(form.size(), 9u);
  EXPECT_EQ(form[3].value, "Null");
  EXPECT_EQ(form[4].value, "100");
  EXPECT_EQ(form[5].value, "Null");
  // Far beyond the cap. 9000000000000000 lies below 2^53, so a double holds it exactly.
  fields.bestScore = 1.0e30f;
  EXPECT_EQ(PostScoreForm(fields)[4].value, "9000000000000000");
  // NaN has no rounded value and fails every ordered comparison, so it needs its own result, 0.
  fields.bestScore = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(PostScoreForm(fields)[4].value, "0");
  EXPECT_EQ(WebClient::EncodeForm(CountryTableForm("")), "table=useQuillmarsh&limit=30&country=Null");
  EXPECT_EQ(WebClient::EncodeForm(TableForm()), "table=useQuillmarsh&limit=30");
}

TEST(ScoreProtocolTest, AvatarIsTheLowerLeftCornerAtMost128) {
  Picture big{300, 200, {}};
  // Four bytes a pixel; only the first is filled, with a value made from x + y, so a crop shifted
  // by one row or column would show.
  big.pixels.resize(300 * 200 * 4);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) big.pixels[(y * 300 + x) * 4] = static_cast<uint8_t>((x + y) % 251);
  const Picture crop = AvatarCrop(big);
  ASSERT_EQ(crop.width, 128);
  ASSERT_EQ(crop.height, 128);
  // The crop's top row is row 72 of the original (200 - 128), its first column column 0.
  EXPECT_EQ(crop.pixels[0], static_cast<uint8_t>(72 % 251));
  // The crop's last pixel is column 127 of row 72 + 127 = 199, so the byte is 326 % 251 = 75.
  EXPECT_EQ(crop.pixels[(127 * 128 + 127) * 4], static_cast<uint8_t>((127 + 199) % 251));

  Picture small{20, 10, std::vector<uint8_t>(20 * 10 * 4, 7)};
  // Smaller than 128 both ways, so it comes back whole and is not enlarged.
  EXPECT_EQ(AvatarCrop(small).width, 20);
  EXPECT_EQ(AvatarCrop(small).pixels, small.pixels);
  EXPECT_EQ(AvatarCrop(Picture{}).width, 0);
}

}  // namespace
}  // namespace qm::score
