/*
 * Holds the schema as numbered migrations and brings a database up to the latest. Migrate reads
 * the stored version, refuses a newer one, then runs the missing migrations in order and records
 * each.
 */
#include "server/Schema.h"

#include <array>

namespace qm::server::schema {

namespace {

// The indexes follow the ORDER BY of the ranking queries in Schema.h, so a changed order there
// needs a new index in a later migration.
constexpr std::array<std::string_view, 4> kVersion1 = {
    "CREATE TABLE players ("
    "id_hash TEXT PRIMARY KEY, name TEXT NOT NULL, avatar TEXT NOT NULL, country TEXT NOT NULL, "
    "score BIGINT NOT NULL, score_time BIGINT NOT NULL, wins BIGINT NOT NULL, wins_time BIGINT NOT NULL, "
    "losses BIGINT NOT NULL, fails BIGINT NOT NULL)",
    "CREATE INDEX players_world ON players (score DESC, score_time, id_hash)",
    "CREATE INDEX players_country ON players (country, score DESC, score_time, id_hash)",
    "CREATE INDEX players_multiplayer ON players (wins DESC, wins_time, id_hash) WHERE wins > 0",
};

// Every finished run's score at each second, the latest per player, raced as a ghost.
constexpr std::array<std::string_view, 2> kVersion2 = {
    "CREATE TABLE ghost_runs ("
    "id_hash TEXT PRIMARY KEY, name TEXT NOT NULL, country TEXT NOT NULL, seconds TEXT NOT NULL, "
    "run_time BIGINT NOT NULL)",
    "CREATE INDEX ghost_runs_country ON ghost_runs (country, run_time DESC)",
};

// Must stay in ascending order: LatestVersion takes the last entry and Migrate runs them as
// listed.
constexpr std::array<Migration, 2> kMigrations = {{{1, kVersion1}, {2, kVersion2}}};

}  // namespace

std::span<const Migration> Migrations() { return kMigrations; }

int LatestVersion() { return kMigrations.back().version; }

}  // namespace qm::server::schema

#include <string>

#include "server/Store.h"

namespace qm::server::schema {

void Migrate(const std::function<void(std::string_view)>& exec, const std::function<int()>& readVersion,
             const std::function<void(int)>& writeVersion) {
  // Comes first so that readVersion has a table to query even in a new database.
  exec(kCreateVersionTable);
  const int stored = readVersion();
  if (stored > LatestVersion()) {
    throw StoreError("the database has schema version " + std::to_string(stored) + ", newer than this server's " +
                     std::to_string(LatestVersion()));
  }
  for (const Migration& migration : Migrations()) {
    // With version 1 stored, migration 1 is skipped, both statements of migration 2 run and 2 is
    // recorded.
    if (migration.version <= stored) continue;
    for (std::string_view statement : migration.statements) exec(statement);
    writeVersion(migration.version);
  }
}

}  // namespace qm::server::schema
