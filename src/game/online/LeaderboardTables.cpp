/*
 * Posts the player's score and fetches the three tables, keeping the results in tables_ for the
 * page to draw. The public getters all lead to GetTable, which posts the form, parses the reply
 * and hands it to ApplyTableReply. That replaces the rows, raises the table's generation and
 * starts one LoadImage routine per row on the owner. Each picture carries the generation it was
 * requested for, and LoadImage compares it on arrival. Changes to a table are announced through
 * onChanged.
 */
#include "game/online/LeaderboardTables.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebClient.h"
#include "game/core/Modules.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/online/ServerReply.h"

namespace qm {
namespace {

// The multiplayer case breaks out to the final return, so the function returns an address on every
// path.
const std::string& TableAddress(TableKind kind) {
  switch (kind) {
    case TableKind::country:
      return Modules::linkGetCountry;
    case TableKind::world:
      return Modules::linkGet;
    case TableKind::multiplayer:
      break;
  }
  return Modules::linkGetDataMultiplayer;
}

std::string StoredCountry() { return SaveLoadData::LoadData(profile_key::kCodeCountry); }

}  // namespace

std::string_view TableName(TableKind kind) {
  switch (kind) {
    case TableKind::country:
      return "country";
    case TableKind::world:
      return "world";
    case TableKind::multiplayer:
      break;
  }
  return "multiplayer";
}

Routine LeaderboardTables::PostScore() {
  const std::string& deviceId = Platform::Current().device().UniqueIdentifier();
  if (deviceId == score::kNull) {
    // Without a device id there is nothing to post under, so the post counts as settled; the win,
    // lose and fail counters keep their values.
    statusPost = true;
    if (EventLog::enabled()) EventLog::Emit("post_score", {{"status", "skipped"}, {"reason", "no device id"}});
    co_return;
  }
  WebClient* web = CurrentWebClient();
  if (!web) {
    statusPost = false;
    EventLog::EmitAlways("post_score", {{"status", "failed"}, {"error", "no web client"}});
    co_return;
  }
  score::PostFields fields{deviceId,        Modules::fbName, Modules::fbLinkAvatar, Modules::totalScore,
                           StoredCountry(), Modules::winNow, Modules::loseNow,      Modules::failNow};
  WebRequest request = web->PostForm(Modules::linkPost, score::PostScoreForm(fields));
  co_await ReplyOf(request);
  if (score::IsPostAccepted(ReplyText(request))) {
    statusPost = true;
    // The counters hold what has not been reported yet, so they are zeroed only once the server
    // has accepted them; otherwise the next post carries them again.
    Modules::winNow = 0;
    Modules::loseNow = 0;
    Modules::failNow = 0;
    if (EventLog::enabled()) EventLog::Emit("post_score", {{"status", "ok"}});
  } else {
    statusPost = false;
    // Without a transport error the request itself went through, and it was the body that was not
    // accepted.
    const std::string error = request.HasError() ? request.ErrorMessage() : "reply is not Done";
    if (EventLog::enabled()) EventLog::Emit("post_score", {{"status", "failed"}, {"error", error}});
  }
}

Routine LeaderboardTables::GetScoreCountry() { return GetTable(TableKind::country); }
Routine LeaderboardTables::GetScore() { return GetTable(TableKind::world); }
Routine LeaderboardTables::GetDataMultiplayer() { return GetTable(TableKind::multiplayer); }

Routine LeaderboardTables::GetTable(TableKind kind) {
  WebClient* web = CurrentWebClient();
  if (!web) {
    EventLog::EmitAlways("table", {{"which", TableName(kind)}, {"error", "no web client"}});
    co_return;
  }
  // Only the country table depends on the player: its form carries the stored country code, read
  // anew for each request.
  const Form form = kind == TableKind::country ? score::CountryTableForm(StoredCountry()) : score::TableForm();
  WebRequest request = web->PostForm(TableAddress(kind), form);
  co_await ReplyOf(request);
  // A failed request takes no early exit; its text is parsed like any other, and hasData decides
  // in ApplyTableReply what happens to the table.
  const score::TableReply reply = score::ParseTableReply(ReplyText(request));
  if (EventLog::enabled()) {
    Json event = {{"which", TableName(kind)}, {"rows", static_cast<int>(reply.rows.size())}};
    if (request.HasError()) event.Set("error", request.ErrorMessage());
    if (!reply.error.empty()) event.Set("error", reply.error);
    EventLog::Emit("table", std::move(event));
  }
  ApplyTableReply(kind, reply);
}

void LeaderboardTables::ApplyTableReply(TableKind kind, const score::TableReply& reply) {
  LeaderboardTable& table = Mutable(kind);
  // Without data the rows, avatars and generation stay, so pictures still on their way can land.
  // The multiplayer table does not even redraw.
  if (!reply.hasData) {
    if (kind == TableKind::multiplayer) return;
    table.loadingShown = true;
    Changed(kind);
    return;
  }
  table.rows = reply.rows;
  // Keeps avatars the same length as rows and drops the old pictures, which belonged to other
  // rows.
  table.avatars.assign(table.rows.size(), nullptr);
  table.hasList = true;
  table.loadingShown = false;
  // Raised before the pictures are requested, so they carry the new number. If it goes from 3 to
  // 4, a picture requested under 3 is dropped when it arrives.
  ++table.generation;
  Changed(kind);
  // With the page inactive, the new rows are still stored and announced; only the pictures are not
  // requested.
  if (!owner_.gameObject().activeInHierarchy()) return;
  for (size_t slot = 0; slot < table.rows.size(); ++slot) {
    owner_.StartCoroutine(LoadImage(kind, table.rows[slot].avatar, static_cast<int>(slot), table.generation));
  }
}

Routine LeaderboardTables::LoadImageCountry(std::string url, int index, int generation) {
  return LoadImage(TableKind::country, std::move(url), index, generation);
}
Routine LeaderboardTables::LoadImageWorld(std::string url, int index, int generation) {
  return LoadImage(TableKind::world, std::move(url), index, generation);
}
Routine LeaderboardTables::LoadImageMultiplayer(std::string url, int index, int generation) {
  return LoadImage(TableKind::multiplayer, std::move(url), index, generation);
}

// The address is taken by value because the rows it came from may be replaced while the routine
// waits.
Routine LeaderboardTables::LoadImage(TableKind kind, std::string url, int index, int generation) {
  auto log = [&](bool ok, std::string_view reason) {
    if (!EventLog::enabled()) return;
    Json event = {{"which", TableName(kind)}, {"index", index}, {"status", ok ? "ok" : "failed"}};
    if (!reason.empty()) event.Set("reason", std::string(reason));
    EventLog::Emit("avatar", std::move(event));
  };
  // "Null" (or nothing) is a player without a picture: no request, the default stays.
  if (url.empty() || url == score::kNull) {
    log(false, "no picture address");
    co_return;
  }
  WebClient* web = CurrentWebClient();
  if (!web) {
    log(false, "no web client");
    co_return;
  }
  WebRequest request = web->GetPicture(url);
  while (!request.IsDone()) co_await RealSeconds(0.1);
  const Picture* picture = request.GetPicture();
  LeaderboardTable& table = Mutable(kind);
  // Evaluated after the wait, when the table may have changed. A negative index is ruled out
  // before the cast, which would turn it into a huge number.
  const bool rowStillShown =
      table.generation == generation && index >= 0 && static_cast<size_t>(index) < table.avatars.size();
  if (request.HasError() || !picture) {
    log(false, request.HasError() ? request.ErrorMessage() : "no picture");
  } else if (!rowStillShown) {
    log(false, "row replaced before the picture arrived");
  } else {
    table.avatars[static_cast<size_t>(index)] = std::make_shared<const Picture>(score::AvatarCrop(*picture));
    log(true, {});
    Changed(kind);
  }
}

void LeaderboardTables::ShowLoadingWhereEmpty() {
  for (TableKind kind : kAllTables) {
    LeaderboardTable& table = Mutable(kind);
    // Also hides a panel that a failed refresh put over existing rows: hasList is still true, so
    // loadingShown becomes false.
    table.loadingShown = !table.hasList;
    Changed(kind);
  }
}

void LeaderboardTables::Changed(TableKind kind) {
  // Calling an empty std::function throws, so a missing listener is skipped.
  if (onChanged) onChanged(kind);
}

}  // namespace qm
