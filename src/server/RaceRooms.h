#pragma once
// The rooms of the race, in the server's memory: they live seconds, so nothing of them is stored.
// A player who joins a room waits there; a second player joining the same room within the pair
// wait (kPairWaitMicros unless the server's settings say otherwise) races the first (with RaceMatch::Country only players of one country share a
// room). Whoever waits longer gets no opponent and is told to race a ghost instead.
//
// Deciding the race: the first to report a crash loses and the other wins; a seat that stops
// asking for kGoneMicros has left, which its opponent wins. Seats nobody asks about for
// kForgetMicros are forgotten. At most kMaxSeats seats exist at once; Join refuses beyond that.
//
// A seat is known only by its token, 128 random bits handed out once; every call names it.
// Every operation is safe to call from several threads at once.
#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>

#include "server/RaceProtocol.h"

namespace qm::server {

enum class RacePhase { Unknown, Waiting, Alone, Racing };
enum class RaceOutcome { On, Win, Lose };

struct RaceStatus {
  RacePhase phase = RacePhase::Unknown;
  // Alone: whom the ghost is picked for.
  std::string idHash;
  std::string country;
  RaceMatch match = RaceMatch::Country;
  // Racing: the opponent as last reported.
  std::string opponentName;
  std::string opponentCountry;
  int64_t opponentScore = 0;
  RaceOutcome outcome = RaceOutcome::On;
};

class RaceRooms {
 public:
  static constexpr int64_t kPairWaitMicros = 5'000'000;
  static constexpr int64_t kGoneMicros = 10'000'000;
  static constexpr int64_t kForgetMicros = 60'000'000;
  static constexpr size_t kMaxSeats = 10'000;

  explicit RaceRooms(int64_t pairWaitMicros = kPairWaitMicros) : pairWaitMicros_(pairWaitMicros) {}

  // The new seat's token, or nothing when the server holds kMaxSeats seats already.
  std::optional<std::string> Join(const RaceJoin& join, const std::string& idHash, int64_t nowMicros);
  RaceStatus Update(const RaceUpdate& update, int64_t nowMicros);
  // False when the token names no racing seat.
  bool PutSnapshot(const std::string& token, std::string jpeg, int64_t nowMicros);
  // The opponent's last snapshot; false when there is none (yet).
  bool OpponentSnapshot(const std::string& token, std::string& out, int64_t nowMicros);
  size_t SeatCount();

 private:
  struct Seat {
    std::string roomKey;
    std::string idHash;
    std::string name;
    std::string country;
    RaceMatch match = RaceMatch::Country;
    int64_t joinedMicros = 0;
    int64_t seenMicros = 0;
    int64_t score = 0;
    std::string opponent;  // the opponent's token once paired
    RaceOutcome outcome = RaceOutcome::On;
    std::string snapshot;
  };

  std::string NewToken();
  void Forget(int64_t nowMicros);
  void Decide(Seat& loser, Seat& winner);
  Seat* Find(const std::string& token, int64_t nowMicros);

  const int64_t pairWaitMicros_;
  std::mutex mutex_;
  int64_t sweptMicros_ = 0;
  std::mt19937_64 random_{std::random_device{}()};
  std::unordered_map<std::string, Seat> seats_;
  std::unordered_map<std::string, std::string> waiting_;  // room key -> token of the one waiting there
};

}  // namespace qm::server
