/*
 * Turns a raw race request into a reply: the request is parsed, and std::visit picks the Serve
 * overload for the result. Joins, updates, snapshots and views work on the rooms in memory, while
 * finished runs go to the store. The two meet in GhostFor, which draws a stored run once an update
 * finds its player alone. Rooms and store both tell players apart by the hash of their id.
 */
#include "server/RaceService.h"

namespace qm::server {

namespace {

const char* OutcomeText(RaceOutcome outcome) {
  switch (outcome) {
    case RaceOutcome::Win:
      return "win";
    case RaceOutcome::Lose:
      return "lose";
    default:
      return "on";
  }
}

RaceReply Text(std::string body) { return RaceReply{200, std::move(body)}; }

}  // namespace

// The store and the hasher are held by reference, so both must outlive the service.
RaceService::RaceService(Store& store, const IdHasher& hasher, std::function<int64_t()> nowMicros,
                         int64_t pairWaitMicros)
    : store_(store), hasher_(hasher), nowMicros_(std::move(nowMicros)), rooms_(pairWaitMicros) {}

RaceReply RaceService::Serve(const RawRequest& request) {
  ParsedRaceRequest parsed = ParseRaceRequest(request);
  // The alternative is passed as non-const so that the snapshot overload can move the JPEG out
  // instead of copying it.
  return std::visit([&](auto& r) { return Serve(r); }, parsed);
}

RaceReply RaceService::Serve(const Refusal& refusal) {
  return RaceReply{refusal.status, "error: " + refusal.reason + "\n"};
}

RaceReply RaceService::Serve(const RaceJoin& join) {
  const std::optional<std::string> token = rooms_.Join(join, hasher_.Hash(join.idUser), nowMicros_());
  if (!token) return RaceReply{503, "error: every room is full, try again later\n"};
  return Text("wait;" + *token);
}

RaceReply RaceService::Serve(const RaceUpdate& update) {
  const RaceStatus status = rooms_.Update(update, nowMicros_());
  switch (status.phase) {
    case RacePhase::Waiting:
      return Text("wait");
    case RacePhase::Alone:
      return Text(GhostFor(status));
    case RacePhase::Racing:
      return Text("race;" + status.opponentName + ";" + status.opponentCountry + ";" +
                  std::to_string(status.opponentScore) + ";" + OutcomeText(status.outcome));
    default:
      return RaceReply{404, "error: no such seat\n"};
  }
}

RaceReply RaceService::Serve(RaceSnapshot& snapshot) {
  if (!rooms_.PutSnapshot(snapshot.token, std::move(snapshot.jpeg), nowMicros_())) {
    return RaceReply{404, "error: no such race\n"};
  }
  return Text("Done");
}

RaceReply RaceService::Serve(const RaceView& view) {
  std::string jpeg;
  // An unknown token, a seat without an opponent and an opponent without a snapshot all end here,
  // since OpponentSnapshot does not tell them apart.
  if (!rooms_.OpponentSnapshot(view.token, jpeg, nowMicros_())) return RaceReply{204, "", "text/plain"};
  return RaceReply{200, std::move(jpeg), "image/jpeg"};
}

RaceReply RaceService::Serve(const RunRecording& run) {
  store_.SaveRun({hasher_.Hash(run.idUser), run.name, run.country, FormatRecording(run.seconds), nowMicros_()});
  return Text("Done");
}

std::string RaceService::GhostFor(const RaceStatus& alone) {
  std::vector<GhostRun> runs;
  // Friends, and players without a country, skip straight to the wider choice below.
  if (alone.match == RaceMatch::Country && alone.country != kNull) {
    runs = store_.Ghosts(alone.country, alone.idHash, kGhostChoice);
  }
  // Better a ghost from elsewhere than no race at all.
  if (runs.empty()) runs = store_.Ghosts("", alone.idHash, kGhostChoice);
  if (runs.empty()) return "none";
  // The distribution includes both bounds, hence size - 1; the empty list has to be gone by now,
  // or that would wrap around.
  size_t pick = 0;
  {
    // Request threads share the generator; the lock covers only the draw, not the store queries.
    std::lock_guard lock(randomMutex_);
    pick = std::uniform_int_distribution<size_t>(0, runs.size() - 1)(random_);
  }
  const GhostRun& ghost = runs[pick];
  return "ghost;" + ghost.name + ";" + ghost.country + ";" + ghost.seconds;
}

}  // namespace qm::server
