#pragma once
// Where the server keeps its players: one interface, a SQLite file for one machine and PostgreSQL
// for many server processes sharing one database. Both run the same versioned migrations
// (Schema.h) and the same prepared statements; the ranking orders are served by indexes.
//
// Ranking rules: one row per player, keyed by the keyed hash of the device id (never the id
// itself); a post keeps the higher score, and equal scores rank by who reached them first; the
// player's name, avatar and country follow the latest post; `win`, `lose` and `fail` are summed
// over posts, and the multiplayer table ranks players with at least one win by their total wins.
//
// Every operation is safe to call from several threads at once. A failed operation throws
// StoreError and has changed nothing.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/Protocol.h"

namespace qm::server {

class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct PlayerPost {
  std::string idHash;  // keyed hash of the device id (IdHash.h)
  std::string name;
  std::string avatar;
  std::string country;
  int64_t score = 0;
  int64_t win = 0;
  int64_t lose = 0;
  int64_t fail = 0;
  int64_t timeMicros = 0;  // when the server received the post
};

// What is stored for one player (tests and tools; the protocol never returns the hash).
struct PlayerRecord {
  std::string name;
  std::string avatar;
  std::string country;
  int64_t score = 0;
  int64_t wins = 0;
  int64_t losses = 0;
  int64_t fails = 0;
};

// A finished run's score at each second ("S0,S1,..." as RaceProtocol.h formats it).
struct GhostRun {
  std::string idHash;  // empty when read back
  std::string name;
  std::string country;
  std::string seconds;
  int64_t timeMicros = 0;
};

class Store {
 public:
  virtual ~Store() = default;

  // Durable when it returns.
  virtual void Post(const PlayerPost& post) = 0;
  virtual std::vector<TableRow> World(int limit) = 0;
  virtual std::vector<TableRow> Country(const std::string& country, int limit) = 0;
  virtual std::vector<TableRow> Multiplayer(int limit) = 0;
  virtual bool Find(const std::string& idHash, PlayerRecord& out) = 0;
  virtual int64_t PlayerCount() = 0;
  virtual int SchemaVersion() = 0;
  // Keeps the player's latest run, replacing the one before.
  virtual void SaveRun(const GhostRun& run) = 0;
  // The latest runs of players other than `exceptIdHash`, newest first; all countries when
  // `country` is empty.
  virtual std::vector<GhostRun> Ghosts(const std::string& country, const std::string& exceptIdHash, int limit) = 0;
  // Bulk loading for benchmarks and tools: every post in one transaction.
  virtual void PostMany(const std::vector<PlayerPost>& posts) = 0;
};

// "sqlite:PATH" opens (or creates) a SQLite file; "postgresql://..." , "postgres://..." or a
// "key=value" connection string opens PostgreSQL. Migrates the schema to the newest version.
// Throws StoreError naming what is wrong (an unknown form, a database newer than this server).
std::unique_ptr<Store> OpenStore(const std::string& url);

// The SQLite write-ahead log, in frames (one page each): a background checkpoint starts once
// `checkpointFrames` are waiting, and a log of `maxFrames` holds the writer until it is copied.
// That hold lasts a checkpoint and its disk sync (a tenth of a second and more on a busy disk), and
// a post that moves a player in the rankings writes five or six frames, so the log (256 MB by default) takes a second or more of the
// busiest posting between holds.
struct SqliteLogLimits {
  int checkpointFrames = 1000;
  int maxFrames = 65536;
};
std::unique_ptr<Store> OpenSqliteStore(const std::string& path, const SqliteLogLimits& limits = {});
std::unique_ptr<Store> OpenPostgresStore(const std::string& connection);

}  // namespace qm::server
