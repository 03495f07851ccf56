#pragma once
// Serves the race protocol (RaceProtocol.h): the rooms in memory (RaceRooms.h) and the ghost runs
// in the store. One instance per server; safe to call from the server's threads at once.
#include <functional>
#include <mutex>
#include <random>
#include <string>

#include "server/IdHash.h"
#include "server/RaceRooms.h"
#include "server/Store.h"

namespace qm::server {

struct RaceReply {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain; charset=utf-8";
};

class RaceService {
 public:
  // How many of the latest runs a ghost is drawn from.
  static constexpr int kGhostChoice = 20;

  RaceService(Store& store, const IdHasher& hasher, std::function<int64_t()> nowMicros,
              int64_t pairWaitMicros = RaceRooms::kPairWaitMicros);

  // Throws StoreError when the store fails.
  RaceReply Serve(const RawRequest& request);
  RaceRooms& rooms() { return rooms_; }

 private:
  RaceReply Serve(const Refusal& refusal);
  RaceReply Serve(const RaceJoin& join);
  RaceReply Serve(const RaceUpdate& update);
  RaceReply Serve(RaceSnapshot& snapshot);
  RaceReply Serve(const RaceView& view);
  RaceReply Serve(const RunRecording& run);
  std::string GhostFor(const RaceStatus& alone);

  Store& store_;
  const IdHasher& hasher_;
  std::function<int64_t()> nowMicros_;
  RaceRooms rooms_;
  std::mutex randomMutex_;
  std::mt19937 random_{std::random_device{}()};
};

}  // namespace qm::server
