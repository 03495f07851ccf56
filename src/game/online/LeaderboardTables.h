#pragma once
// The leaderboard page's conversation with the score server: the score post and the three ranked
// tables with their avatar pictures, each a routine started from the page's component. The tables
// are plain data the page draws; nothing here touches scene objects.
//
// Waiting: a form request is checked every Modules::requestTime seconds; after Modules::maxTime of
// checks the routine simply waits for the request to end (the web client's own time-outs bound
// it). A request is never cancelled.
//
// Failures leave what the player already sees: a refused post keeps statusPost false and the
// online counters for the next post; a table request that fails, answers "null", nothing or a
// malformed body keeps the shown rows (world and country tables show their loading panel again);
// an avatar that does not arrive leaves the row's default picture. Every outcome is logged
// (events post_score, table, avatar).
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/platform/Picture.h"
#include "game/online/ScoreProtocol.h"

namespace qm {

class Component;

enum class TableKind { country, world, multiplayer };
inline constexpr std::array<TableKind, 3> kAllTables = {TableKind::country, TableKind::world, TableKind::multiplayer};
std::string_view TableName(TableKind kind);

struct LeaderboardTable {
  TableKind kind = TableKind::world;
  bool hasList = false;  // a list has arrived since the process started
  bool loadingShown = true;
  std::vector<score::TableRow> rows;
  // One slot per shown row, in row order; empty until that row's picture arrives (the page then
  // draws our own default avatar).
  std::vector<std::shared_ptr<const Picture>> avatars;
  // Bumped whenever a new list replaces the rows, so a late avatar of an old list is dropped.
  int generation = 0;
};

class LeaderboardTables {
 public:
  // Routines run on `owner` (the page): hiding or destroying it stops them.
  explicit LeaderboardTables(Component& owner) : owner_(owner) {}

  bool statusPost = false;

  Routine PostScore();
  Routine GetScoreCountry();
  Routine GetScore();
  Routine GetDataMultiplayer();
  Routine LoadImageCountry(std::string url, int index, int generation);
  Routine LoadImageWorld(std::string url, int index, int generation);
  Routine LoadImageMultiplayer(std::string url, int index, int generation);

  const LeaderboardTable& Table(TableKind kind) const { return tables_[static_cast<size_t>(kind)]; }
  // Shows the loading panel of a table that has no list yet (the page does it on every opening).
  void ShowLoadingWhereEmpty();
  // Called after any table or avatar changed, so the page redraws that table.
  std::function<void(TableKind)> onChanged;

 private:
  LeaderboardTable& Mutable(TableKind kind) { return tables_[static_cast<size_t>(kind)]; }
  Routine GetTable(TableKind kind);
  Routine LoadImage(TableKind kind, std::string url, int index, int generation);
  void ApplyTableReply(TableKind kind, const score::TableReply& reply);
  void Changed(TableKind kind);

  Component& owner_;
  std::array<LeaderboardTable, 3> tables_ = MakeTables();
  static std::array<LeaderboardTable, 3> MakeTables() {
    std::array<LeaderboardTable, 3> tables;
    for (size_t i = 0; i < tables.size(); ++i) tables[i].kind = kAllTables[i];
    return tables;
  }
};

}  // namespace qm
