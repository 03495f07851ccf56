/*
 * Pairs players who join the same room and keeps each one's score, snapshot and outcome until the
 * seat falls silent. Join links the new seat to the one waiting under its room key, or leaves it
 * waiting there; later requests reach their seat through Find, which also sweeps out stale ones.
 * The two maps must agree: a seat that is removed while waiting takes its waiting_ entry with it.
 * Opponents name each other by token, not by pointer, so one seat can vanish and the other notices
 * at its next lookup. The private methods expect the caller to hold mutex_.
 */
#include "server/RaceRooms.h"

#include <cstdio>
#include <vector>

namespace qm::server {

namespace {

// The prefix keeps the two kinds of match apart: room "lobby" becomes "c:FR:lobby" for a player
// from FR, but "f:lobby" among friends.
std::string RoomKey(const RaceJoin& join) {
  // Countries never share a room, whatever its name.
  return join.match == RaceMatch::Country ? "c:" + join.country + ":" + join.room : "f:" + join.room;
}

}  // namespace

std::string RaceRooms::NewToken() {
  // Two 64-bit draws, each zero-padded to 16 hex digits, fill the 32 characters; the extra byte
  // holds the terminating null.
  char text[kTokenCharacters + 1];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(random_()),
                static_cast<unsigned long long>(random_()));
  return text;
}

std::optional<std::string> RaceRooms::Join(const RaceJoin& join, const std::string& idHash, int64_t nowMicros) {
  std::lock_guard lock(mutex_);
  Forget(nowMicros);
  if (seats_.size() >= kMaxSeats) return std::nullopt;
  const std::string key = RoomKey(join);
  std::string token = NewToken();
  while (seats_.count(token)) token = NewToken();
  Seat seat;
  seat.roomKey = key;
  seat.idHash = idHash;
  seat.name = join.name;
  seat.country = join.country;
  seat.match = join.match;
  // Counting the join as a sign of life lets a seat that never polls still age out after
  // kForgetMicros.
  seat.joinedMicros = seat.seenMicros = nowMicros;
  auto waiter = waiting_.find(key);
  if (waiter != waiting_.end()) {
    auto other = seats_.find(waiter->second);
    // The waiter must belong to somebody else and still be within its wait. With a wait of 5 s, a
    // joiner after 4.9 s is paired; at exactly 5 s it is not, the same limit at which Update sends
    // the waiter to a ghost.
    const bool canPair = other != seats_.end() && other->second.idHash != idHash &&
                         nowMicros - other->second.joinedMicros < pairWaitMicros_;
    if (canPair) {
      // Both links are set before the emplace below, which may rehash seats_ and invalidate
      // `other`.
      other->second.opponent = token;
      seat.opponent = other->first;
      waiting_.erase(waiter);
      seats_.emplace(token, std::move(seat));
      return token;
    }
    // The same player joining again, or one left over from an earlier wait: the new seat waits.
    if (other != seats_.end()) seats_.erase(other);
    waiting_.erase(waiter);
  }
  waiting_[key] = token;
  seats_.emplace(token, std::move(seat));
  return token;
}

RaceRooms::Seat* RaceRooms::Find(const std::string& token, int64_t nowMicros) {
  // Sweeping before the lookup keeps the sweep from erasing the seat behind the returned pointer.
  Forget(nowMicros);
  auto it = seats_.find(token);
  if (it == seats_.end()) return nullptr;
  it->second.seenMicros = nowMicros;
  return &it->second;
}

void RaceRooms::Decide(Seat& loser, Seat& winner) {
  // The first verdict stands: if both players crash, the second report changes nothing.
  if (loser.outcome != RaceOutcome::On || winner.outcome != RaceOutcome::On) return;
  loser.outcome = RaceOutcome::Lose;
  winner.outcome = RaceOutcome::Win;
}

RaceStatus RaceRooms::Update(const RaceUpdate& update, int64_t nowMicros) {
  std::lock_guard lock(mutex_);
  RaceStatus status;
  Seat* seat = Find(update.token, nowMicros);
  if (!seat) return status;
  if (seat->opponent.empty()) {
    if (nowMicros - seat->joinedMicros < pairWaitMicros_) {
      status.phase = RacePhase::Waiting;
      return status;
    }
    // Nobody came: the seat is done with, its player races a ghost.
    status.phase = RacePhase::Alone;
    // Copied out before the erase below destroys the seat. Another poll with this token then gets
    // Unknown.
    status.idHash = seat->idHash;
    status.country = seat->country;
    status.match = seat->match;
    auto waiter = waiting_.find(seat->roomKey);
    if (waiter != waiting_.end() && waiter->second == update.token) waiting_.erase(waiter);
    seats_.erase(update.token);
    return status;
  }
  seat->score = update.score;
  auto other = seats_.find(seat->opponent);
  status.phase = RacePhase::Racing;
  if (other == seats_.end()) {
    // The opponent has been forgotten: it left long ago.
    if (seat->outcome == RaceOutcome::On) seat->outcome = RaceOutcome::Win;
    // The opponent's name, country and score keep their defaults, as the seat that held them is
    // gone.
    status.outcome = seat->outcome;
    return status;
  }
  Seat& opponent = other->second;
  // The crash is judged before the silence: a player who crashes while the opponent has been quiet
  // for 12 s still loses, because the second Decide finds the race settled.
  if (update.crashed) Decide(*seat, opponent);
  if (nowMicros - opponent.seenMicros >= kGoneMicros) Decide(opponent, *seat);
  status.opponentName = opponent.name;
  status.opponentCountry = opponent.country;
  status.opponentScore = opponent.score;
  status.outcome = seat->outcome;
  return status;
}

bool RaceRooms::PutSnapshot(const std::string& token, std::string jpeg, int64_t nowMicros) {
  std::lock_guard lock(mutex_);
  Seat* seat = Find(token, nowMicros);
  if (!seat || seat->opponent.empty()) return false;
  seat->snapshot = std::move(jpeg);
  return true;
}

bool RaceRooms::OpponentSnapshot(const std::string& token, std::string& out, int64_t nowMicros) {
  std::lock_guard lock(mutex_);
  Seat* seat = Find(token, nowMicros);
  if (!seat || seat->opponent.empty()) return false;
  auto other = seats_.find(seat->opponent);
  if (other == seats_.end() || other->second.snapshot.empty()) return false;
  out = other->second.snapshot;
  return true;
}

size_t RaceRooms::SeatCount() {
  std::lock_guard lock(mutex_);
  return seats_.size();
}

void RaceRooms::Forget(int64_t nowMicros) {
  // A sweep a second is enough for seats that live a minute.
  if (nowMicros - sweptMicros_ < 1'000'000 && nowMicros >= sweptMicros_) return;
  // Reached also when the clock has stepped back; otherwise a sweep time in the future would hold
  // up sweeping until the clock caught up.
  sweptMicros_ = nowMicros;
  // Tokens are gathered first because erasing inside the loop would invalidate its iterator.
  std::vector<std::string> stale;
  for (const auto& [token, seat] : seats_) {
    if (nowMicros - seat.seenMicros >= kForgetMicros) stale.push_back(token);
  }
  for (const std::string& token : stale) {
    auto waiter = waiting_.find(seats_[token].roomKey);
    // A paired seat keeps its room key, under which somebody else may be waiting by now, so the
    // token has to match too.
    if (waiter != waiting_.end() && waiter->second == token) waiting_.erase(waiter);
    seats_.erase(token);
  }
}

}  // namespace qm::server
