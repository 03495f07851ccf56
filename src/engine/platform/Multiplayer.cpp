/*
 * Runs a race as a state machine that Update advances by polling finished web requests. Join
 * obtains a token, the token identifies every later state, view and snapshot request, and the
 * state replies move the race from Waiting to a live opponent, a ghost or no opponent. Against a
 * live player the server's reply carries the outcome; against a ghost the outcome is worked out
 * here from the recorded scores. Each kind of race request has one optional slot, which must be
 * empty before the next is sent. Recorded runs travel separately and outlive a race.
 */
#include "engine/platform/Multiplayer.h"

#include <charconv>
#include <cmath>

namespace qm {

namespace {

// Empty fields are kept: "a;;b" gives three fields, and an empty text gives one empty field, so
// fields[0] always exists for the caller.
std::vector<std::string> SplitFields(const std::string& text) {
  std::vector<std::string> fields;
  size_t start = 0;
  while (true) {
    const size_t end = text.find(';', start);
    fields.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

// Accepts a whole, non-negative decimal number and nothing after it. out may already be changed
// when this returns false, as with "5x".
bool ParseCount(std::string_view text, int64_t& out) {
  if (text.empty()) return false;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 0;
}

bool ParseSeconds(const std::string& text, std::vector<int64_t>& out) {
  out.clear();
  size_t start = 0;
  // The <= lets a trailing comma show up as an empty last entry, which ParseCount refuses: "3,7"
  // gives 3 and 7, "3," fails. Success therefore means at least one value, which MoveGhost relies
  // on.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    int64_t value = 0;
    if (!ParseCount(std::string_view(text).substr(start, end - start), value)) return false;
    out.push_back(value);
    start = end + 1;
  }
  return !out.empty();
}

// Limiting the token to 32 lowercase hex digits also lets StartUpload put it into the address
// without escaping.
bool IsToken(const std::string& text) {
  if (text.size() != 32) return false;
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Writes the comma-separated form ParseSeconds reads, for example "0,40,90".
std::string Joined(const std::vector<int64_t>& values) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(values[i]);
  }
  return out;
}

bool Finished(const std::optional<WebRequest>& request) { return request && request->IsDone(); }

}  // namespace

MultiplayerLayer::MultiplayerLayer(WebClient& web, std::string baseAddress)
    : web_(web), base_(std::move(baseAddress)) {}

void MultiplayerLayer::Join(const std::string& room, const RacePlayer& player) {
  // Clears everything left from an earlier race, including its requests, so an old reply can't be
  // read as part of this one.
  Leave();
  room_ = room;
  stage_ = RaceStage::Joining;
  join_ = web_.PostForm(base_ + "/RaceJoinQM.php", {{"table", "useQuillmarsh"},
                                                    {"idUser", player.idUser},
                                                    {"name", player.name},
                                                    {"country", player.country},
                                                    {"room", room},
                                                    {"match", player.sameCountry ? "country" : "friend"}});
}

// Resets the race but leaves room_, recordings_ and recordError_ alone, so a run being saved
// continues after the player leaves.
void MultiplayerLayer::Leave() {
  stage_ = RaceStage::Idle;
  opponent_ = RaceOpponent::None;
  result_ = RaceResult::None;
  token_.clear();
  opponentName_.clear();
  opponentCountry_.clear();
  opponentScore_ = 0;
  ghost_.clear();
  error_.clear();
  snapshotError_.clear();
  nextStateSeconds_ = 0.0;
  crashReported_ = false;
  join_.reset();
  state_.reset();
  view_.reset();
  upload_.reset();
  pendingSnapshot_.clear();
  opponentView_.clear();
  opponentViewNew_ = false;
}

void MultiplayerLayer::Update(double nowSeconds, double raceSeconds, int64_t score, bool crashed) {
  // Handled before any stage check, so recordings finish whether or not a race is on.
  std::erase_if(recordings_, [this](const WebRequest& r) {
    if (r.IsDone() && r.HasError()) recordError_ = "keeping the run failed: " + r.ErrorMessage();
    return r.IsDone();
  });
  if (stage_ == RaceStage::Joining && Finished(join_)) ReadJoin();
  if (Finished(state_)) ReadState(raceSeconds);
  if (Finished(view_)) ReadView();
  if (Finished(upload_)) {
    // The server's reply text is preferred as the reason, with the client's error message used
    // when the reply is empty.
    snapshotError_ = upload_->HasError() ? upload_->Text().empty() ? upload_->ErrorMessage() : upload_->Text() : "";
    upload_.reset();
  }
  if (stage_ == RaceStage::Racing && opponent_ == RaceOpponent::Ghost) MoveGhost(raceSeconds, crashed);
  // A ghost race needs nothing more from the server, so it sends neither state requests nor
  // snapshots.
  const bool asking =
      stage_ == RaceStage::Waiting || (stage_ == RaceStage::Racing && opponent_ == RaceOpponent::Player);
  if (!asking) return;
  // A crash is reported at once; otherwise the state is asked for at a steady pace.
  const bool crashNews = crashed && !crashReported_ && stage_ == RaceStage::Racing;
  // While a request is in flight even a crash waits; crashReported_ is still false then, so the
  // crash goes out as soon as the slot is free.
  if (!state_ && (nowSeconds >= nextStateSeconds_ || crashNews)) StartState(nowSeconds, score, crashed);
  if (stage_ == RaceStage::Racing && !upload_ && !pendingSnapshot_.empty()) StartUpload();
}

void MultiplayerLayer::StartState(double nowSeconds, int64_t score, bool crashed) {
  nextStateSeconds_ = nowSeconds + kStateSeconds;
  // Marks the crash as sent, so it skips the pacing once; later requests of the race still carry
  // the flag whenever crashed is true. A crash while Waiting is sent as 0.
  if (stage_ == RaceStage::Racing) crashReported_ = crashReported_ || crashed;
  const bool sendCrash = stage_ == RaceStage::Racing && crashed;
  state_ = web_.PostForm(
      base_ + "/RaceStateQM.php",
      {{"token", token_}, {"score", std::to_string(std::max<int64_t>(score, 0))}, {"crashed", sendCrash ? "1" : "0"}});
  if (stage_ == RaceStage::Racing && !view_) view_ = web_.PostForm(base_ + "/RaceViewQM.php", {{"token", token_}});
}

void MultiplayerLayer::StartUpload() {
  upload_ = web_.PostBytes(base_ + "/RaceSnapshotQM.php?token=" + token_, "image/jpeg", pendingSnapshot_);
  pendingSnapshot_.clear();
}

void MultiplayerLayer::ReadJoin() {
  // Worked on as a copy because the slot is emptied first, and Fail still needs the reply after
  // resetting its slots.
  const WebRequest request = *join_;
  join_.reset();
  if (request.HasError()) return Fail("joining the room", request);
  const std::string& text = request.Text();
  if (!text.starts_with("wait;") || !IsToken(text.substr(5))) return Fail("joining the room", request);
  token_ = text.substr(5);
  stage_ = RaceStage::Waiting;
}

void MultiplayerLayer::ReadState(double raceSeconds) {
  const WebRequest request = *state_;
  state_.reset();
  // A reply that arrives after the race has ended is dropped.
  if (stage_ != RaceStage::Waiting && stage_ != RaceStage::Racing) return;
  if (request.HasError()) return Fail("asking for the race", request);
  const std::vector<std::string> fields = SplitFields(request.Text());
  const std::string& kind = fields[0];
  // The field count is part of each check, and "wait", "none" and "ghost" count only while
  // Waiting; anything else ends in Fail below.
  if (kind == "wait" && fields.size() == 1 && stage_ == RaceStage::Waiting) return;
  if (kind == "none" && fields.size() == 1 && stage_ == RaceStage::Waiting) {
    stage_ = RaceStage::NoOpponent;
    return;
  }
  if (kind == "ghost" && fields.size() == 4 && stage_ == RaceStage::Waiting && ParseSeconds(fields[3], ghost_)) {
    opponent_ = RaceOpponent::Ghost;
    opponentName_ = fields[1];
    opponentCountry_ = fields[2];
    stage_ = RaceStage::Racing;
    // Sets the ghost's score for this frame; Update calls MoveGhost again right afterwards with
    // the real crash flag.
    MoveGhost(raceSeconds, false);
    return;
  }
  if (kind == "race" && fields.size() == 5 && ParseRace(fields)) return;
  Fail("asking for the race", request);
}

// Checks the score and outcome before changing any member, so a refused reply leaves the race as
// it was. The fields are kind, name, country, score and outcome.
bool MultiplayerLayer::ParseRace(const std::vector<std::string>& fields) {
  int64_t score = 0;
  const std::string& outcome = fields[4];
  if (!ParseCount(fields[3], score) || (outcome != "on" && outcome != "win" && outcome != "lose")) return false;
  opponent_ = RaceOpponent::Player;
  opponentName_ = fields[1];
  opponentCountry_ = fields[2];
  opponentScore_ = score;
  stage_ = RaceStage::Racing;
  if (outcome != "on") Decide(outcome == "win" ? RaceResult::Win : RaceResult::Lose);
  return true;
}

void MultiplayerLayer::ReadView() {
  const WebRequest request = *view_;
  view_.reset();
  // No view yet (204) or a failed fetch: the last one stays, the next poll asks again.
  if (request.HasError() || request.StatusCode() != 200 || request.Bytes().empty()) return;
  opponentView_.assign(request.Bytes().begin(), request.Bytes().end());
  opponentViewNew_ = true;
}

// With ghost_ {0, 40, 90}, last is 2: at 1.6 seconds the ghost has 40, and at 2.0 it has 90 and
// the player wins.
void MultiplayerLayer::MoveGhost(double raceSeconds, bool crashed) {
  const size_t last = ghost_.size() - 1;
  const double second = std::floor(std::max(raceSeconds, 0.0));
  opponentScore_ = ghost_[std::min(last, static_cast<size_t>(second))];
  // Tested before the end of the recording, so crashing in the very frame the ghost finishes still
  // loses.
  if (crashed) return Decide(RaceResult::Lose);
  // The recording's last second is where the ghost's run ended.
  if (raceSeconds >= static_cast<double>(last)) Decide(RaceResult::Win);
}

// Empties the state slot so no later reply can change the result. view_ stays, so a last opponent
// view may still arrive.
void MultiplayerLayer::Decide(RaceResult result) {
  result_ = result;
  stage_ = RaceStage::Decided;
  state_.reset();
  upload_.reset();
  pendingSnapshot_.clear();
}

void MultiplayerLayer::Fail(const std::string& what, const WebRequest& request) {
  stage_ = RaceStage::Failed;
  const std::string detail = request.HasError() ? request.ErrorMessage() : "unexpected reply";
  // Keeps long replies, such as an HTML error page, from filling the error text.
  const std::string reply = request.Text().substr(0, 120);
  error_ = what + " failed: " + detail + (reply.empty() ? "" : " (" + reply + ")");
  state_.reset();
  view_.reset();
  upload_.reset();
}

void MultiplayerLayer::SendSnapshot(std::vector<uint8_t> jpeg) {
  if (stage_ != RaceStage::Racing || opponent_ != RaceOpponent::Player) return;
  pendingSnapshot_ = std::move(jpeg);
  if (!upload_) StartUpload();
}

bool MultiplayerLayer::TakeOpponentSnapshot(std::vector<uint8_t>& out) {
  if (!opponentViewNew_) return false;
  // Hands out a copy and clears only the flag, so each arrived view is delivered once.
  out = opponentView_;
  opponentViewNew_ = false;
  return true;
}

void MultiplayerLayer::RecordRun(const RacePlayer& player, const std::vector<int64_t>& scoreAtEachSecond) {
  // A run of less than a second would be a ghost beaten before the start.
  if (scoreAtEachSecond.size() < 2) return;
  // The server keeps at most twenty minutes of a run.
  const size_t kept = std::min<size_t>(scoreAtEachSecond.size(), 1200);
  const std::vector<int64_t> seconds(scoreAtEachSecond.begin(), scoreAtEachSecond.begin() + kept);
  recordings_.push_back(web_.PostForm(base_ + "/RaceRunQM.php", {{"table", "useQuillmarsh"},
                                                                 {"idUser", player.idUser},
                                                                 {"name", player.name},
                                                                 {"country", player.country},
                                                                 {"seconds", Joined(seconds)}}));
}

}  // namespace qm
