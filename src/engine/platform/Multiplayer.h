#pragma once
// The multiplayer layer: races a run against another player through our score server, over
// plain HTTP form posts (the server's race protocol). Nothing blocks and no thread is started: the
// layer's requests ride on the WebClient, and Update, called once per frame, moves the race on.
//
// A race, from the player's side:
//   Join(room) -> Waiting: the server keeps the player in the room a few seconds.
//   A second player joins the same room  -> Racing against a Player; the server decides: the
//     first to report a crash loses, and an opponent who stops reporting has left and loses.
//   Nobody comes -> Racing against a Ghost: the recorded run of a real player (its score at each
//     second), decided here: crashing first loses, and still running where the recording ends wins.
//   Nobody comes and no run is recorded -> NoOpponent.  A failed request -> Failed, with Error().
// Result() is set once, when the race is decided (Stage Decided); Leave() ends the race at any time.
//
// Snapshots: SendSnapshot hands over the player's latest JPEG view; at most one upload is in
// flight, and a newer snapshot replaces one still waiting. The opponent's latest view arrives
// through TakeOpponentSnapshot (live opponents only; a ghost has no view).
//
// Every reply is checked: a reply in any other form than the protocol's is a failure, never a guess.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/WebClient.h"

namespace qm {

struct RacePlayer {
  std::string idUser;
  std::string name;
  std::string country;      // two capital letters or "Null"
  bool sameCountry = true;  // pair only with players of the same country (else: anyone in the room)
};

enum class RaceStage { Idle, Joining, Waiting, Racing, Decided, NoOpponent, Failed };
enum class RaceOpponent { None, Player, Ghost };
enum class RaceResult { None, Win, Lose };

class MultiplayerLayer {
 public:
  // Seconds between two state requests of a race.
  static constexpr double kStateSeconds = 0.2;

  // `baseAddress` is the score server's ("http://127.0.0.1:PORT").
  MultiplayerLayer(WebClient& web, std::string baseAddress);

  void Join(const std::string& room, const RacePlayer& player);
  void Leave();
  // Once per frame. `nowSeconds` paces the requests (real time); `raceSeconds` is how long the
  // player has run in this race (game time, 0 before the run starts); `score` the run's score.
  void Update(double nowSeconds, double raceSeconds, int64_t score, bool crashed);

  void SendSnapshot(std::vector<uint8_t> jpeg);
  // True (and the bytes) when a new opponent view has arrived since the last call.
  bool TakeOpponentSnapshot(std::vector<uint8_t>& out);

  // Keeps a finished run's score at each second on the server, for others to race as a ghost.
  void RecordRun(const RacePlayer& player, const std::vector<int64_t>& scoreAtEachSecond);

  RaceStage Stage() const { return stage_; }
  RaceOpponent Opponent() const { return opponent_; }
  RaceResult Result() const { return result_; }
  const std::string& OpponentName() const { return opponentName_; }
  const std::string& OpponentCountry() const { return opponentCountry_; }
  int64_t OpponentScore() const { return opponentScore_; }
  const std::string& Error() const { return error_; }
  // Why the server refused the last snapshot (the race goes on without it); empty when it took it.
  const std::string& SnapshotError() const { return snapshotError_; }
  // Why the server did not keep the last recorded run; empty when it did.
  const std::string& RecordError() const { return recordError_; }
  // True while a recorded run is still on its way to the server.
  bool Recording() const { return !recordings_.empty(); }
  const std::string& Room() const { return room_; }

 private:
  void ReadJoin();
  void ReadState(double raceSeconds);
  void ReadView();
  void MoveGhost(double raceSeconds, bool crashed);
  void Fail(const std::string& what, const WebRequest& request);
  void Decide(RaceResult result);
  void StartState(double nowSeconds, int64_t score, bool crashed);
  void StartUpload();
  bool ParseRace(const std::vector<std::string>& fields);

  WebClient& web_;
  std::string base_;
  RaceStage stage_ = RaceStage::Idle;
  RaceOpponent opponent_ = RaceOpponent::None;
  RaceResult result_ = RaceResult::None;
  std::string room_;
  std::string token_;
  std::string opponentName_;
  std::string opponentCountry_;
  int64_t opponentScore_ = 0;
  std::vector<int64_t> ghost_;
  std::string error_;
  std::string snapshotError_;
  std::string recordError_;
  double nextStateSeconds_ = 0.0;
  bool crashReported_ = false;
  std::optional<WebRequest> join_;
  std::optional<WebRequest> state_;
  std::optional<WebRequest> view_;
  std::optional<WebRequest> upload_;
  std::vector<WebRequest> recordings_;
  std::vector<uint8_t> pendingSnapshot_;
  std::vector<uint8_t> opponentView_;
  bool opponentViewNew_ = false;
};

}  // namespace qm
