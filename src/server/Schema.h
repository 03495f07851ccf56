#pragma once
// The database schema, in versions, and the statements both stores prepare. Written in the SQL
// that SQLite and PostgreSQL share ($N parameters, ON CONFLICT upserts, BIGINT), so the two
// backends cannot drift apart. A migration is never edited once released: a change is a new one.
#include <span>
#include <string_view>

namespace qm::server::schema {

struct Migration {
  int version;
  std::span<const std::string_view> statements;
};

std::span<const Migration> Migrations();
int LatestVersion();

inline constexpr std::string_view kCreateVersionTable =
    "CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)";
inline constexpr std::string_view kReadVersion = "SELECT COALESCE(MAX(version), 0) FROM schema_version";
inline constexpr std::string_view kWriteVersion = "INSERT INTO schema_version (version) VALUES ($1)";

// The ranking rules of a post, as one upsert. The SQLite store keeps the same rules in steps that
// write only what changed (SqliteStore.cpp); the protocol tests run on both stores.
// $1 id_hash, $2 name, $3 avatar, $4 country, $5 score, $6 time, $7 win, $8 lose, $9 fail.
inline constexpr std::string_view kPost =
    "INSERT INTO players (id_hash, name, avatar, country, score, score_time, wins, wins_time, losses, fails) "
    "VALUES ($1, $2, $3, $4, $5, $6, $7, $6, $8, $9) "
    "ON CONFLICT (id_hash) DO UPDATE SET "
    "name = excluded.name, avatar = excluded.avatar, country = excluded.country, "
    "score = CASE WHEN excluded.score > players.score THEN excluded.score ELSE players.score END, "
    "score_time = CASE WHEN excluded.score > players.score THEN excluded.score_time ELSE players.score_time END, "
    "wins = players.wins + excluded.wins, "
    "wins_time = CASE WHEN excluded.wins > 0 THEN excluded.wins_time ELSE players.wins_time END, "
    "losses = players.losses + excluded.losses, fails = players.fails + excluded.fails";

inline constexpr std::string_view kWorld =
    "SELECT name, avatar, score FROM players ORDER BY score DESC, score_time, id_hash LIMIT $1";
inline constexpr std::string_view kCountry =
    "SELECT name, avatar, score FROM players WHERE country = $1 ORDER BY score DESC, score_time, id_hash LIMIT $2";
inline constexpr std::string_view kMultiplayer =
    "SELECT name, avatar, wins FROM players WHERE wins > 0 ORDER BY wins DESC, wins_time, id_hash LIMIT $1";
inline constexpr std::string_view kFind =
    "SELECT name, avatar, country, score, wins, losses, fails FROM players WHERE id_hash = $1";
inline constexpr std::string_view kCount = "SELECT COUNT(*) FROM players";

// $1 id_hash, $2 name, $3 country, $4 seconds, $5 time.
inline constexpr std::string_view kSaveRun =
    "INSERT INTO ghost_runs (id_hash, name, country, seconds, run_time) VALUES ($1, $2, $3, $4, $5) "
    "ON CONFLICT (id_hash) DO UPDATE SET "
    "name = excluded.name, country = excluded.country, seconds = excluded.seconds, run_time = excluded.run_time";
// $1 country, $2 the asking player's id_hash, $3 limit: the latest runs of others from that country.
inline constexpr std::string_view kGhostsOfCountry =
    "SELECT name, country, seconds FROM ghost_runs WHERE country = $1 AND id_hash <> $2 "
    "ORDER BY run_time DESC LIMIT $3";
// $1 the asking player's id_hash, $2 limit.
inline constexpr std::string_view kGhostsOfAnyone =
    "SELECT name, country, seconds FROM ghost_runs WHERE id_hash <> $1 ORDER BY run_time DESC LIMIT $2";

}  // namespace qm::server::schema

#include <functional>

namespace qm::server::schema {

// Brings a database to LatestVersion() inside the caller's transaction: `exec` runs one
// statement, `readVersion` returns the stored version, `writeVersion` records a new one. A
// database newer than this server is an error rather than something to guess about.
void Migrate(const std::function<void(std::string_view)>& exec, const std::function<int()>& readVersion,
             const std::function<void(int)>& writeVersion);

}  // namespace qm::server::schema
