// The race's parts on their own: what its requests accept and refuse, and the rooms on a clock of
// the test's own (pairing, waiting out the pair time, who wins, who has left).
#include <gtest/gtest.h>

#include "RaceTestSupport.h"
#include "server/RaceProtocol.h"
#include "server/RaceRooms.h"

namespace qm::server::test {
namespace {

// Thirty-two hex digits, the form the token check asks for, so a case that uses it can only be
// refused for its other fields.
constexpr const char* kToken = "0123456789abcdef0123456789abcdef";

// Sends every request as a POST. A test of another method has to build its own RawRequest, as the
// GET check further down does.
ParsedRaceRequest Parse(std::string_view path, std::string_view body,
                        std::string_view contentType = "application/x-www-form-urlencoded",
                        std::string_view query = "") {
  return ParseRaceRequest(RawRequest{"POST", path, query, contentType, "", body});
}

// Flattens the parse result to one text such as "400 unknown table", or "accepted" when there is
// no refusal, so one comparison covers both status and reason and a failure prints what came back.
std::string RefusalOf(const ParsedRaceRequest& parsed) {
  const Refusal* refusal = std::get_if<Refusal>(&parsed);
  return refusal ? std::to_string(refusal->status) + " " + refusal->reason : "accepted";
}

// A join that breaks no rule. Paired with a wrong content type or method, it leaves that as the
// one thing to refuse.
const std::string kJoin = "table=useQuillmarsh&idUser=dev1&name=Ann&country=DE&room=Room1&match=country";

struct RefusedCase {
  const char* path;
  std::string body;
  const char* refusal;
};

// The messages are compared word for word, so rewording a refusal in the parser means changing it
// here too.
TEST(RaceProtocol, MalformedRequestsAreRefusedWithTheReason) {
  // Each form but the last breaks a single rule, often by the smallest step: 25 letters against a
  // limit of 24, or a score of -1 against a minimum of 0. The last body is no valid form at all,
  // yet the expected answer is 413, so the size has to be checked before the fields.
  const std::vector<RefusedCase> cases = {
      {"/RaceJoinQM.php", "table=useQuillmarsh&idUser=dev1&name=Ann&country=DE&match=country",
       "400 missing field 'room'"},
      {"/RaceJoinQM.php", "table=useQuillmarsh&idUser=dev1&name=Ann&country=DE&room=a%20b&match=country",
       "400 a room name holds only letters, digits, '_' and '-'"},
      {"/RaceJoinQM.php",
       "table=useQuillmarsh&idUser=dev1&name=Ann&country=DE&room=" + std::string(25, 'r') + "&match=country",
       "400 a room name is 1-24 characters"},
      {"/RaceJoinQM.php", "table=useQuillmarsh&idUser=dev1&name=Ann&country=DE&room=R&match=all",
       "400 match must be 'country' or 'friend'"},
      {"/RaceJoinQM.php", "table=useQuillmarsh&idUser=dev1&name=A%3Bb&country=DE&room=R&match=friend",
       "400 name contains ';'"},
      {"/RaceJoinQM.php", "table=other&idUser=dev1&name=Ann&country=DE&room=R&match=friend", "400 unknown table"},
      {"/RaceStateQM.php", "token=xyz&score=1&crashed=0", "400 token must be 32 hex digits"},
      {"/RaceStateQM.php", std::string("token=") + kToken + "&score=-1&crashed=0",
       "400 score must be an integer from 0 to 2000000000"},
      {"/RaceStateQM.php", std::string("token=") + kToken + "&score=1&crashed=yes", "400 crashed must be 0 or 1"},
      {"/RaceRunQM.php", "table=useQuillmarsh&idUser=dev1&name=Ann&country=DE&seconds=5,3",
       "400 seconds must never decrease"},
      {"/RaceRunQM.php", "table=useQuillmarsh&idUser=dev1&name=Ann&country=DE&seconds=",
       "400 seconds must be scores from 0 to 2000000000 separated by ','"},
      {"/RaceRunQM.php", "table=useQuillmarsh&idUser=dev1&name=Ann&country=DE&seconds=1,,2",
       "400 seconds must be scores from 0 to 2000000000 separated by ','"},
      {"/RaceViewQM.php", std::string(kMaxRaceBodyBytes + 1, 'a'), "413 body too large"},
  };
  for (const RefusedCase& c : cases) {
    // Cuts the label to 120 characters, because the body one byte over the limit would otherwise
    // flood the failure output.
    SCOPED_TRACE(c.body.substr(0, 120));
    EXPECT_EQ(RefusalOf(Parse(c.path, c.body)), c.refusal);
  }
  EXPECT_EQ(RefusalOf(Parse("/RaceJoinQM.php", kJoin, "text/plain")), "415 send a URL-encoded form");
  // The content type is empty here as well, and the reason given must still be the method.
  EXPECT_EQ(RefusalOf(ParseRaceRequest(RawRequest{"GET", "/RaceJoinQM.php", "", "", "", kJoin})), "405 use POST");
}

TEST(RaceProtocol, ARecordingOfAtMostTwentyMinutesIsAccepted) {
  // One score per second, as many as a recording may hold, ending on the highest score allowed.
  // Both upper limits are thus met exactly in one recording that must survive formatting and
  // parsing unchanged.
  std::vector<int64_t> seconds(kMaxRunSeconds, 7);
  seconds.back() = kMaxScore;
  std::vector<int64_t> parsed;
  // An empty text means the recording was accepted; otherwise the return value is the reason.
  EXPECT_EQ(ParseRecording(FormatRecording(seconds), parsed), "");
  EXPECT_EQ(parsed, seconds);
  // Repeats the last score, so the list still never decreases and its length of 1201 is the sole
  // reason to refuse it.
  seconds.push_back(kMaxScore);
  EXPECT_EQ(ParseRecording(FormatRecording(seconds), parsed), "a recording holds at most 1200 seconds");
  // Equal neighbours such as 4,4 are fine: scores may stand still but not fall.
  const auto run = Parse("/RaceRunQM.php", "table=useQuillmarsh&idUser=d&name=Ann&country=Null&seconds=0,4,4,9");
  // Must stop the test on failure, since std::get on the wrong alternative throws.
  ASSERT_TRUE(std::holds_alternative<RunRecording>(run)) << RefusalOf(run);
  EXPECT_EQ(std::get<RunRecording>(run).seconds, (std::vector<int64_t>{0, 4, 4, 9}));
}

TEST(RaceProtocol, OnlyAWholeSixtyByEightyJpegIsASnapshot) {
  const std::string good = SnapshotJpeg(60, 80);
  // The body is the raw picture, so the token travels in the query.
  const std::string query = std::string("token=") + kToken;
  const auto accepted = Parse("/RaceSnapshotQM.php", good, "image/jpeg", query);
  ASSERT_TRUE(std::holds_alternative<RaceSnapshot>(accepted)) << RefusalOf(accepted);
  EXPECT_EQ(std::get<RaceSnapshot>(accepted).jpeg, good);

  struct Case {
    std::string body;
    const char* refusal;
  };
  // The swapped 80 x 60 picture has the same number of pixels, so the sides must be compared one
  // by one. The two handmade texts pass their length of 8 explicitly, because a zero byte inside a
  // literal would otherwise end the string early.
  const std::vector<Case> cases = {
      {SnapshotJpeg(80, 60), "400 a snapshot is 60 x 80 pixels, not 80 x 60"},
      {good.substr(0, good.size() / 2), "400 the snapshot's JPEG is cut short"},
      {"\x89PNG\r\n\x1a\n" + good, "400 the snapshot is not a JPEG"},
      {std::string("\xFF\xD8\xFF\xE0\xFF\xFF\xFF\xD9", 8), "400 the snapshot's JPEG is malformed"},
      {std::string("\xFF\xD8\xFF\xDA\x00\x02\xFF\xD9", 8), "400 the snapshot's JPEG has no frame header"},
      {NoisySnapshotOver(kMaxSnapshotBytes), "413 a snapshot is at most 8192 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.refusal);
    EXPECT_EQ(RefusalOf(Parse("/RaceSnapshotQM.php", c.body, "image/jpeg", query)), c.refusal);
  }
  // A good picture again, so first the content type and then the token is the one thing wrong.
  EXPECT_EQ(RefusalOf(Parse("/RaceSnapshotQM.php", good, "image/png", query)), "415 send the snapshot as image/jpeg");
  EXPECT_EQ(RefusalOf(Parse("/RaceSnapshotQM.php", good, "image/jpeg", "token=1")), "400 token must be 32 hex digits");
}

// With the defaults, two joiners with different ids are a match: same room, same country, same
// kind of match. The name is "P" plus the id, so "b" shows up as "Pb".
RaceJoin Joiner(const std::string& id, const std::string& country = "DE", RaceMatch match = RaceMatch::Country,
                const std::string& room = "Room1") {
  return RaceJoin{id, "P" + id, country, room, match};
}

// The rooms count time in microseconds and take the current time as an argument, so no test has to
// sleep.
constexpr int64_t kSecond = 1'000'000;

TEST(RaceRooms, TwoPlayersInOneRoomRaceAndTheFirstToCrashLoses) {
  RaceRooms rooms;
  const std::string a = *rooms.Join(Joiner("a"), "ha", 0);
  EXPECT_EQ(rooms.Update({a, 0, false}, kSecond).phase, RacePhase::Waiting);
  // B comes to the same room while A still waits, which makes them a pair.
  const std::string b = *rooms.Join(Joiner("b"), "hb", 2 * kSecond);
  RaceStatus seenByA = rooms.Update({a, 120, false}, 3 * kSecond);
  EXPECT_EQ(seenByA.phase, RacePhase::Racing);
  EXPECT_EQ(seenByA.opponentName, "Pb");
  // Update both reports and asks. B sees the 120 that A reported one call earlier, and B's own
  // crash decides the race in the same answer although A is still running.
  RaceStatus seenByB = rooms.Update({b, 80, true}, 3 * kSecond);
  EXPECT_EQ(seenByB.opponentScore, 120);
  EXPECT_EQ(seenByB.outcome, RaceOutcome::Lose);
  // A's later crash changes nothing: the race was decided.
  seenByA = rooms.Update({a, 130, true}, 4 * kSecond);
  EXPECT_EQ(seenByA.outcome, RaceOutcome::Win);
  // B's score stays at the 80 it crashed with.
  EXPECT_EQ(seenByA.opponentScore, 80);
}

TEST(RaceRooms, WhoWaitsOutThePairTimeRacesAGhostAndLeavesTheRoom) {
  RaceRooms rooms;
  const std::string a = *rooms.Join(Joiner("a", "FR"), "ha", 0);
  // The wait is over at exactly kPairWaitMicros, not one microsecond later. The answer hands back
  // the id hash and country given at the join.
  const RaceStatus alone = rooms.Update({a, 0, false}, RaceRooms::kPairWaitMicros);
  EXPECT_EQ(alone.phase, RacePhase::Alone);
  EXPECT_EQ(alone.idHash, "ha");
  EXPECT_EQ(alone.country, "FR");
  // Alone is told once. The seat is gone with that answer, so the same token is unknown at the
  // next request.
  EXPECT_EQ(rooms.Update({a, 0, false}, RaceRooms::kPairWaitMicros + 1).phase, RacePhase::Unknown);
  // The next one to come finds the room empty and waits in turn.
  const std::string b = *rooms.Join(Joiner("b", "FR"), "hb", RaceRooms::kPairWaitMicros + 2);
  // B has the same room and country as A, so it would be racing if A's seat were still open.
  EXPECT_EQ(rooms.Update({b, 0, false}, RaceRooms::kPairWaitMicros + 3).phase, RacePhase::Waiting);
}

TEST(RaceRooms, ALongerPairWaitKeepsTheRoomOpenThatLong) {
  // The constructor takes the pair time in microseconds, here 60 seconds. B arrives half a second
  // before it runs out, and both must find themselves racing.
  RaceRooms rooms(60'000'000);
  const std::string a = *rooms.Join(Joiner("a", "FR"), "ha", 0);
  EXPECT_EQ(rooms.Update({a, 0, false}, 59'000'000).phase, RacePhase::Waiting);
  const std::string b = *rooms.Join(Joiner("b", "FR"), "hb", 59'500'000);
  EXPECT_EQ(rooms.Update({a, 0, false}, 59'600'000).phase, RacePhase::Racing);
  EXPECT_EQ(rooms.Update({b, 0, false}, 59'600'000).phase, RacePhase::Racing);
}

TEST(RaceRooms, RoomsPairOnlyWhomTheMatchAllows) {
  struct Case {
    RaceJoin first, second;
    bool paired;
  };
  // A country match needs the same country, while friends pair across countries but need the same
  // room name. The two kinds never mix, even within one room and country.
  const std::vector<Case> cases = {
      {Joiner("a", "DE"), Joiner("b", "FR"), false},
      {Joiner("a", "DE", RaceMatch::Friend), Joiner("b", "FR", RaceMatch::Friend), true},
      {Joiner("a", "DE", RaceMatch::Friend, "R1"), Joiner("b", "DE", RaceMatch::Friend, "R2"), false},
      {Joiner("a", "DE", RaceMatch::Friend), Joiner("b", "DE", RaceMatch::Country), false},
      {Joiner("a"), Joiner("a"), false},  // the same player joining twice
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.first.room + c.first.country + " / " + c.second.room + c.second.country);
    // New rooms for each case, so nobody left waiting can pair with a player of the next one.
    RaceRooms rooms;
    rooms.Join(c.first, "h" + c.first.idUser, 0);
    const std::string second = *rooms.Join(c.second, "h" + c.second.idUser, kSecond);
    // Any phase other than Racing counts as not paired.
    EXPECT_EQ(rooms.Update({second, 0, false}, kSecond).phase == RacePhase::Racing, c.paired);
  }
}

TEST(RaceRooms, AnOpponentWhoStopsAskingHasLeftAndLoses) {
  RaceRooms rooms;
  const std::string a = *rooms.Join(Joiner("a"), "ha", 0);
  const std::string b = *rooms.Join(Joiner("b"), "hb", 0);
  rooms.Update({b, 50, false}, kSecond);
  // B last asked at one second, so it counts as gone from one second plus kGoneMicros, and a
  // microsecond earlier the race is still on. A has been silent even longer by then, but its own
  // request must not count against it.
  EXPECT_EQ(rooms.Update({a, 10, false}, kSecond + RaceRooms::kGoneMicros - 1).outcome, RaceOutcome::On);
  EXPECT_EQ(rooms.Update({a, 10, false}, kSecond + RaceRooms::kGoneMicros).outcome, RaceOutcome::Win);
  // Coming back does not reopen the race: B learns that it lost.
  EXPECT_EQ(rooms.Update({b, 60, false}, kSecond + RaceRooms::kGoneMicros + 1).outcome, RaceOutcome::Lose);
}

TEST(RaceRooms, SnapshotsGoOnlyToTheOpponentAndForgottenSeatsGo) {
  RaceRooms rooms;
  const std::string a = *rooms.Join(Joiner("a"), "ha", 0);
  std::string view;
  EXPECT_FALSE(rooms.PutSnapshot(a, "jpeg-a", 0));  // nobody to send it to yet
  const std::string b = *rooms.Join(Joiner("b"), "hb", 0);
  // The snapshot refused above was not kept for later, so B finds nothing until A sends again.
  EXPECT_FALSE(rooms.OpponentSnapshot(b, view, 0));
  EXPECT_TRUE(rooms.PutSnapshot(a, "jpeg-a", 0));
  EXPECT_TRUE(rooms.OpponentSnapshot(b, view, 0));
  EXPECT_EQ(view, "jpeg-a");
  // B has sent none, and A must not be handed its own.
  EXPECT_FALSE(rooms.OpponentSnapshot(a, view, 0));
  EXPECT_EQ(rooms.SeatCount(), 2u);
  // Joining clears out seats unused for kForgetMicros. A and B were last active at 0, so both go
  // and C's seat alone remains.
  rooms.Join(Joiner("c"), "hc", RaceRooms::kForgetMicros);
  EXPECT_EQ(rooms.SeatCount(), 1u);
  EXPECT_FALSE(rooms.PutSnapshot(a, "late", RaceRooms::kForgetMicros));
}

TEST(RaceRooms, NoMoreSeatsThanTheCap) {
  RaceRooms rooms;
  for (size_t i = 0; i < RaceRooms::kMaxSeats; ++i) {
    // A room of its own for each player keeps everyone unpaired, and the shared time 0 keeps any
    // seat from being forgotten, so the seats really add up to the cap.
    ASSERT_TRUE(rooms.Join(Joiner(std::to_string(i), "DE", RaceMatch::Friend, "r" + std::to_string(i)),
                           "h" + std::to_string(i), 0));
  }
  // A full house is reported by an empty result, which callers must check before they take the
  // token.
  EXPECT_FALSE(rooms.Join(Joiner("late"), "hlate", 0));
}

}  // namespace
}  // namespace qm::server::test
