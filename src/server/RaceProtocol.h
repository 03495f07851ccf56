#pragma once
// The race protocol, beside the score protocol on the same server: a player joins a room, polls
// the race's state while running (posting the own score and whether the run has ended), sends a
// 60 x 80 JPEG snapshot of the own view and fetches the opponent's; every finished run posts its
// score at each second, which the server keeps as a ghost for players nobody comes to race.
//
// Replies are plain text fields separated by ";":
//   join  -> "wait;TOKEN"                       the token names the seat in every later request
//   state -> "wait"                             nobody else yet
//            "none"                             nobody came and no ghost is recorded
//            "ghost;NAME;COUNTRY;S0,S1,..."     race the recording (score at each second)
//            "race;NAME;COUNTRY;SCORE;RESULT"   a live opponent; RESULT is "on", "win" or "lose"
//   snapshot, run -> "Done";  view -> the opponent's last JPEG (status 204 while there is none)
//
// Parsing is pure, like ParseRequest, and refuses what is malformed before anything is kept: a
// room is 1-24 letters, digits, "_" or "-"; a token is 32 lower-case hex digits; a snapshot is a
// baseline or progressive JPEG of exactly 60 x 80 pixels, from its start to its end marker, of at
// most 8 KB; a recording holds 1-1200 non-decreasing scores.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/Protocol.h"

namespace qm::server {

inline constexpr std::string_view kRaceJoinPath = "/RaceJoinQM.php";
inline constexpr std::string_view kRaceStatePath = "/RaceStateQM.php";
inline constexpr std::string_view kRaceSnapshotPath = "/RaceSnapshotQM.php";
inline constexpr std::string_view kRaceViewPath = "/RaceViewQM.php";
inline constexpr std::string_view kRaceRunPath = "/RaceRunQM.php";

inline constexpr int kSnapshotWidth = 60;
inline constexpr int kSnapshotHeight = 80;
inline constexpr size_t kMaxSnapshotBytes = 8192;
inline constexpr size_t kMaxRunSeconds = 1200;
inline constexpr size_t kMaxRoomCharacters = 24;
inline constexpr size_t kTokenCharacters = 32;
// The largest race body: a recording of kMaxRunSeconds scores of up to 10 digits each.
inline constexpr size_t kMaxRaceBodyBytes = 16384;

// Whom a room pairs a player with: players of the same country, or anyone in the named room.
enum class RaceMatch { Country, Friend };

struct RaceJoin {
  std::string idUser;
  std::string name;
  std::string country;  // two capital letters or "Null"
  std::string room;
  RaceMatch match = RaceMatch::Country;
};

struct RaceUpdate {
  std::string token;
  int64_t score = 0;
  bool crashed = false;
};

struct RaceSnapshot {
  std::string token;
  std::string jpeg;
};

struct RaceView {
  std::string token;
};

struct RunRecording {
  std::string idUser;
  std::string name;
  std::string country;
  std::vector<int64_t> seconds;  // the run's score at each second
};

using ParsedRaceRequest = std::variant<RaceJoin, RaceUpdate, RaceSnapshot, RaceView, RunRecording, Refusal>;

bool IsRacePath(std::string_view path);
ParsedRaceRequest ParseRaceRequest(const RawRequest& request);

// Empty when `jpeg` is a well-formed snapshot, otherwise what is wrong with it.
std::string CheckSnapshot(std::string_view jpeg);
std::string CheckRoom(std::string_view room);
std::string CheckToken(std::string_view token);

// "S0,S1,..." and back; ParseRecording refuses anything but 1-1200 non-decreasing scores.
std::string FormatRecording(const std::vector<int64_t>& seconds);
std::string ParseRecording(std::string_view text, std::vector<int64_t>& out);

}  // namespace qm::server
