#include "app/host/BotPlayer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/world/BarrierController.h"
#include "game/world/BarrierInformation.h"
#include "game/world/ItemInformation.h"
#include "game/world/TerrainController.h"

namespace qm::app {

namespace {

// What the runner's body clears, in metres above the height it runs at (the runner's collider is
// 2 m tall, 1 m while rolling; a jump rises well over the 1.2 m barriers).
constexpr float kOverFeet = 0.35f;                  // this low counts as ground to run over or on
constexpr float kRollUnder = 1.2f;                  // an obstacle whose underside is this high is rolled under
constexpr float kJumpOver = 1.6f;                   // an obstacle whose top is this low is jumped
constexpr float kLaneHalfWidth = 1.0f;              // obstacles reaching this near a lane's centre stand in it
constexpr float kBodyLow = 0.2f, kBodyHigh = 1.8f;  // the band a sideways move sweeps

// Timing, in seconds of the runner's approach.
constexpr float kSwitchWithin = 1.8f;    // a block this close sends the runner to another lane
constexpr float kTakeRampWithin = 1.0f;  // a better lane up a ramp is taken when its foot is this close
constexpr float kBoardWithin = 0.45f;
constexpr float kFallTime = 1.4f;    // from a train's roof to the ground, and a moment to act    // a block this close
                                     // with no way out calls the board
constexpr float kJumpLead = 0.24f;   // jump this long before a low barrier arrives
constexpr float kRollLead = 0.30f;   // roll this long before a high board arrives
constexpr float kSideSweep = 0.35f;  // a lane change needs its new lane clear this far ahead
constexpr float kLaneChangeTime = 0.2f;  // a lane change takes this long
constexpr float kWorthAMove = 0.3f;      // another lane is better when its way is open this much longer
constexpr float kCoinsCalm = 2.0f;       // drift toward coins only with this much open way
constexpr float kStrokeLatency = 0.05f;  // a stroke is recognised a frame or two after the press

// Cooldowns after a gesture, so the runner has taken one before the next.
constexpr double kAfterLaneChange = 0.22, kAfterJump = 0.30, kAfterRoll = 0.30, kAfterBoard = 0.5;
constexpr double kMenuSettle = 1.0;  // a player looks at the menu for a moment before playing
constexpr double kTapAgainAfter = 2.0;

constexpr int kMaxSeen = 48;  // obstacles per lane a look keeps (the nearest ones)
constexpr const char* kAdClose = "ADSController/HouseAds/Card/ButtonClose";
// The leaderboard takes no tap anywhere: a player presses its play button to go on.
constexpr const char* kLeaderboardPlay = "MainGame/PagesCanvas/ContainAchievement/ButPlay";
// The first-play bonus box stands between a profile's first run and its result page.
constexpr const char* kBonusClose = "MainGame/DialogCanvas/MesBonusFirst/Box/ButtonClose";

struct Seen {
  float zNear, zFar, bottom, top;
  bool ramp;
  bool slows;     // only slows the runner down, but a stumble brings the chaser close: jumped
  float closing;  // speed toward the runner, m/s
};

struct LaneSight {
  std::array<Seen, kMaxSeen> items;
  int count = 0;
  void Add(const Seen& s) {
    if (count < kMaxSeen) items[static_cast<size_t>(count++)] = s;
  }
};

bool IsRamp(const GameObject& o) {
  const Quat q = o.transform().rotation();
  return std::fabs(q.x) > 0.01f;  // the only obstacles tilted about the track's width
}

// The height the runner would run at in a lane: where it is in its own lane, else on a roof
// beside it at its height, else the ground.
float StartHeight(const LaneSight& sight, float feet, bool ownLane) {
  if (ownLane || feet < 1.0f) return ownLane ? std::max(0.0f, feet) : 0.0f;
  for (int i = 0; i < sight.count; ++i) {
    const Seen& s = sight.items[static_cast<size_t>(i)];
    if (s.zNear <= 0.5f && s.zFar >= 1.0f && std::fabs(s.top - feet) < 1.0f) return s.top;
  }
  return 0.0f;
}

BotPlayer::LaneView Evaluate(const LaneSight& sight, float feet, bool ownLane, float speed) {
  BotPlayer::LaneView v;
  float h = StartHeight(sight, feet, ownLane);
  v.height = h;
  float supportedUntil = h > kOverFeet ? 0.0f : 1e9f;
  for (int i = 0; i < sight.count; ++i) {
    const Seen& s = sight.items[static_cast<size_t>(i)];
    // Beside the runner a ramp is a wall too, unless it begins after the move is over.
    const bool beside = s.ramp ? s.zNear < speed * kLaneChangeTime + 0.5f && s.zFar > -1.0f
                               : s.zNear < speed * kSideSweep + 1.0f && s.zFar > -0.5f;
    if (beside && s.top > h + kBodyLow && s.bottom < h + kBodyHigh) v.clearBeside = false;
    if (s.zFar < -0.5f) continue;
    if (h > kOverFeet && s.zNear > supportedUntil + 1.0f) h = 0.0f;  // off the end of a roof
    if (s.ramp) {
      // A ramp lifts the runner only from its foot (or while it is on it); met from the side
      // part way up, it is the side of a slab.
      const float heightHere = s.bottom + (s.top - s.bottom) * std::clamp(-s.zNear / (s.zFar - s.zNear), 0.0f, 1.0f);
      if (s.zNear >= -0.3f || h >= heightHere - 0.5f) {
        if (!ownLane && h < heightHere - 0.5f) v.enterBy = std::min(v.enterBy, std::max(0.0f, s.zNear) / speed);
        h = s.top;
        supportedUntil = s.zFar;
        continue;
      }
      v.blockedAt = 0.0f;
      v.blockedIn = 0.0f;
      break;
    }
    if (s.slows && s.top <= h + kJumpOver) {
      v.jumpAt = std::min(v.jumpAt, s.zNear);
      continue;
    }
    if (s.top <= h + kOverFeet) {
      if (s.top > h - 1.0f) supportedUntil = std::max(supportedUntil, s.zFar);
      continue;
    }
    if (s.bottom >= h + kRollUnder) {
      v.rollAt = std::min(v.rollAt, s.zNear);
    } else if (s.top <= h + kJumpOver) {
      v.jumpAt = std::min(v.jumpAt, s.zNear);
    } else {
      v.blockedAt = s.zNear;
      v.blockedIn = std::max(0.0f, s.zNear) / (speed + s.closing);
      break;
    }
  }
  return v;
}

std::string Metres(float z) {
  const int tenths = static_cast<int>(std::lround(z * 10.0f));
  return std::to_string(tenths / 10) + "." + std::to_string(std::abs(tenths % 10)) + " m";
}

}  // namespace

void BotPlayer::BeforeFrame(Engine& engine, Input& input) {
  if (!enabled_ || engine.activeScene() != content::kMainScene) return;
  const double now = engine.time().unscaledTime;
  if (PressIfShown(engine, input, kAdClose, "close_ad", "an ad covers the game")) return;
  if (PressIfShown(engine, input, kBonusClose, "close_bonus", "the first-play bonus box")) return;
  const StatusGame phase = Modules::statusGame;
  // Between runs a player taps the screen: the menu starts a run, a result page goes on.
  if (phase == StatusGame::menu) return TapToGoOn(input, now, "start_run", "menu");
  if (phase == StatusGame::over && Modules::showScorePlay) return TapToGoOn(input, now, "continue", "result page");
  if (phase == StatusGame::over && ShownRect(engine, kLeaderboardPlay))
    return TapToGoOn(input, now, "continue", "leaderboard", ShownRect(engine, kLeaderboardPlay));
  if (menuSince_ >= 0.0) {
    menuSince_ = -1.0;
    ++runsStarted_;
  }
  if (phase != StatusGame::play) return;
  GameObject* runner = Modules::mainCharacter.get();
  HeroController* hero = runner ? runner->GetComponent<HeroController>() : nullptr;
  if (hero) PlayRun(engine, input, *hero, now);
}

void BotPlayer::TapToGoOn(Input& input, double now, const char* decision, const char* reason,
                          const ui::RectTransform* button) {
  if (menuSince_ < 0.0) menuSince_ = now;
  if (now - menuSince_ < kMenuSettle || (lastTap_ >= 0.0 && now - lastTap_ < kTapAgainAfter)) return;
  lastTap_ = now;
  if (button) {
    const RectF r = button->screenRect();
    Tap(input, {r.x + 0.5f * r.width, r.y + 0.5f * r.height}, decision, reason);
    return;
  }
  // On the run view, where no menu control lies; the result pages take a tap anywhere.
  Tap(input, input.screenSize() * Vec2{0.5f, 0.45f}, decision, reason);
}

const ui::RectTransform* BotPlayer::ShownRect(const Engine& engine, const char* path) {
  const GameObject* object = engine.FindPath(path);
  return object && object->activeInHierarchy() ? object->GetComponent<ui::RectTransform>() : nullptr;
}

bool BotPlayer::PressIfShown(Engine& engine, Input& input, const char* path, const char* decision, const char* reason) {
  GameObject* close = engine.FindPath(path);
  if (!close || !close->activeInHierarchy()) return false;
  const auto* button = close->GetComponent<ui::Button>();
  const auto* rect = close->GetComponent<ui::RectTransform>();
  const double now = engine.time().unscaledTime;
  if (!button || !rect || !button->IsInteractable() || now < nextGesture_) return true;
  const RectF r = rect->screenRect();
  Tap(input, {r.x + 0.5f * r.width, r.y + 0.5f * r.height}, decision, reason);
  nextGesture_ = now + kTapAgainAfter / 3.0;
  return true;
}

void BotPlayer::Look(Engine& engine, const HeroController& hero, float speed) {
  PhysicsWorld& world = PhysicsWorld::Of(engine);
  const Vec3 at = hero.transform().position();
  const float horizon = std::max(40.0f, speed * 3.0f);
  const float laneSpacing = hero.moveLeftRight;
  const geom::Aabb ahead{{-2.0f * laneSpacing, -1.0f, at.z - 3.0f}, {2.0f * laneSpacing, 40.0f, at.z + horizon}};
  std::array<LaneSight, kLanes> sights;
  world.OverlapBox(ahead, seen_, Layers::Bit(Layers::kBarrier), QueryTriggers::Ignore);
  for (Collider* c : seen_) {
    const GameObject& o = c->gameObject();
    const auto* info = o.GetComponent<BarrierInformation>();
    if (!info) continue;
    const geom::Aabb b = PhysicsWorld::WorldShape(*c).Bounds();
    float closing = 0.0f;
    if (const auto* driving = o.GetComponent<BarrierController>(); driving && driving->speedMove < 0.0f)
      closing = -driving->speedMove * Modules::speedGame / engine.time().fixedDeltaTime;
    const Seen s{b.min.z - at.z, b.max.z - at.z, b.min.y,
                 b.max.y,        IsRamp(o),      info->typeBarrier == TypeBarrier::slowSpeed,
                 closing};
    for (int lane = 0; lane < kLanes; ++lane) {
      const float x = static_cast<float>(lane - 1) * laneSpacing;
      if (b.max.x >= x - kLaneHalfWidth && b.min.x <= x + kLaneHalfWidth) sights[static_cast<size_t>(lane)].Add(s);
    }
  }
  const int own = std::clamp(hero.numberLaneNew, -1, 1) + 1;
  for (int lane = 0; lane < kLanes; ++lane) {
    LaneSight& sight = sights[static_cast<size_t>(lane)];
    std::stable_sort(sight.items.begin(), sight.items.begin() + sight.count,
                     [](const Seen& a, const Seen& b) { return a.zNear < b.zNear; });
    lanes_[lane] = Evaluate(sight, at.y, lane == own, speed);
  }
  // Pickups a run through each lane would collect: a coin counts one, anything else three.
  world.OverlapBox({{-2.0f * laneSpacing, -1.0f, at.z}, {2.0f * laneSpacing, 40.0f, at.z + 30.0f}}, seen_, kAllLayers,
                   QueryTriggers::Collide);
  for (Collider* c : seen_) {
    const auto* item = c->gameObject().GetComponent<ItemInformation>();
    if (!item || item->typeItem == TypeItems::startTunner || item->typeItem == TypeItems::endTunner) continue;
    const Vec3 p = c->transform().position();
    const int lane = static_cast<int>(std::lround(p.x / laneSpacing)) + 1;
    if (lane < 0 || lane >= kLanes) continue;
    LaneView& v = lanes_[lane];
    if (p.y < v.height - 0.5f || p.y > v.height + 3.0f || p.z - at.z > v.blockedAt) continue;
    v.coins += item->typeItem == TypeItems::coin ? 1 : 3;
  }
}

float BotPlayer::TrackSpeed(Engine& engine) {
  if (!track_) track_ = engine.FindObjectOfType<TerrainController>(true);
  const float edit = track_ ? track_->numEditSpeed : 1.0f;
  return std::max(0.1f, edit * Modules::speedGame * Modules::speedAddMoreUse);
}

void BotPlayer::PlayRun(Engine& engine, Input& input, HeroController& hero, double now) {
  if (now < nextGesture_) return;
  const float speed = TrackSpeed(engine);
  Look(engine, hero, speed);
  const int lane = std::clamp(hero.numberLaneNew, -1, 1);
  const LaneView& here = lanes_[lane + 1];
  const StatusHero status = hero.statusHero;
  const bool airborne = status == StatusHero::jump || status == StatusHero::fall;

  // A block ahead: head for the lane whose way stays open longest, one step at a time, when the
  // step is clear beside the runner; a lane whose way leads up a ramp must be reached before it.
  // Not while passing a barrier: a lane change ends a roll and a jump's way over.
  const float passing = std::min(here.jumpAt, here.rollAt);
  const bool busy = passing < speed * 0.5f && here.blockedIn > kBoardWithin;
  // A better lane whose way begins up a ramp is taken while its foot is still ahead, however far
  // the block in this lane still is.
  const int target = BestLane(lane, speed);
  const bool rampClosing = target != lane && lanes_[target + 1].enterBy < kTakeRampWithin;
  if ((here.blockedIn < kSwitchWithin || rampClosing) && !busy) {
    const std::string reason = "block in lane " + std::to_string(lane) + " at " + Metres(here.blockedAt);
    if (target != lane) {
      const int step = target < lane ? -1 : 1;
      if (lanes_[lane + step + 1].clearBeside) {
        Stroke(input, {static_cast<float>(step), 0.0f}, step < 0 ? "left" : "right",
               reason + ", lane " + std::to_string(target) + " is open", lane);
        nextGesture_ = now + kAfterLaneChange;
        return;
      }
    }
    if (here.blockedIn < kBoardWithin && Modules::totalSkis > 0 && !Modules::useSkis) {
      DoubleTap(input, reason + ", no way around", lane);
      nextGesture_ = now + kAfterBoard;
      return;
    }
  }

  // A barrier to jump or roll under, whichever comes first.
  const float reach = speed * kStrokeLatency;
  if (here.jumpAt <= here.rollAt && here.jumpAt > -0.5f && here.jumpAt <= speed * kJumpLead + reach + 1.0f &&
      !airborne) {
    Stroke(input, {0.0f, 1.0f}, "jump", "low barrier at " + Metres(here.jumpAt), lane);
    nextGesture_ = now + kAfterJump;
    return;
  }
  if (here.rollAt < here.jumpAt && here.rollAt > -0.5f && here.rollAt <= speed * kRollLead + reach + 1.0f &&
      !hero.isDown) {
    Stroke(input, {0.0f, -1.0f}, "roll", "high board at " + Metres(here.rollAt), lane);
    nextGesture_ = now + kAfterRoll;
    return;
  }

  // Nothing close: toward the neighbour with clearly more to collect, if its way is as open.
  if (here.blockedIn < kCoinsCalm || std::min(here.jumpAt, here.rollAt) < speed * 0.8f || airborne) return;
  for (int step : {-1, 1}) {
    const int n = lane + step;
    if (n < -1 || n > 1) continue;
    const LaneView& there = lanes_[n + 1];
    if (!there.clearBeside || there.blockedIn < kCoinsCalm || there.coins < here.coins + 3) continue;
    if (std::min(there.jumpAt, there.rollAt) < speed * 0.8f) continue;
    Stroke(input, {static_cast<float>(step), 0.0f}, step < 0 ? "left" : "right",
           std::to_string(there.coins) + " pickups in lane " + std::to_string(n), lane);
    nextGesture_ = now + kAfterLaneChange;
    return;
  }
}

int BotPlayer::BestLane(int lane, float speed) const {
  const LaneView& here = lanes_[lane + 1];
  int best = lane;
  float bestValue = lanes_[lane + 1].blockedIn + kWorthAMove;
  for (int target : {lane - 1, lane + 1, lane - 2, lane + 2}) {
    if (target < -1 || target > 1) continue;
    const LaneView& there = lanes_[target + 1];
    const float steps = static_cast<float>(std::abs(target - lane));
    if (there.enterBy < steps * static_cast<float>(kAfterLaneChange) + kStrokeLatency) continue;
    // Off a roof the runner falls for about a second and can neither jump nor roll meanwhile.
    const bool drops = there.height < here.height - 1.0f;
    if (drops && std::min(there.jumpAt, there.rollAt) < speed * kFallTime) continue;
    // The lane between must not close before the runner is through it.
    if (steps > 1.0f && lanes_[(lane + target) / 2 + 1].blockedIn < kLaneChangeTime * 2.0f) continue;
    if (there.blockedIn > bestValue) {
      bestValue = there.blockedIn;
      best = target;
    }
  }
  return best;
}

void BotPlayer::Stroke(Input& input, Vec2 direction, const char* decision, const std::string& reason, int lane) {
  // A finger's swipe across the run view: down, one move well past the swipe distance, up.
  // Each stroke begins somewhere else, as a finger's do: two presses close together in place and
  // time would be a double tap.
  const Vec2 screen = input.screenSize();
  const float shift = static_cast<float>(gestures_ % 3 - 1) * 0.12f;
  const Vec2 from = screen * Vec2{0.5f + shift, 0.45f - shift};
  const Vec2 to = from + direction * Vec2{0.25f * screen.x, 0.15f * screen.y};
  input.InjectPointerDown(from, PointerSource::Touch, 1);
  input.InjectPointerMove(to, PointerSource::Touch, 1, 1);
  input.InjectPointerUp(to, PointerSource::Touch, 1, 1);
  ++gestures_;
  if (EventLog::enabled()) Report(decision, reason, lane);
}

void BotPlayer::DoubleTap(Input& input, const std::string& reason, int lane) {
  input.InjectDoubleTapAt(input.screenSize() * Vec2{0.5f, 0.45f});
  ++gestures_;
  if (EventLog::enabled()) Report("board", reason, lane);
}

void BotPlayer::Report(const char* decision, const std::string& reason, int lane) const {
  // What it saw of each lane, left to right: the distance to the first block (null: none within
  // sight) and whether the lane is clear beside the runner.
  Json view = Json::MakeArray();
  for (const LaneView& v : lanes_)
    view.Push(Json{{"blockedAt", v.blockedAt < 1e8f ? Json(v.blockedAt) : Json()}, {"clearBeside", v.clearBeside}});
  EventLog::Emit("bot", {{"decision", decision}, {"reason", reason}, {"lane", lane}, {"lanes", std::move(view)}});
}

void BotPlayer::Tap(Input& input, Vec2 at, const char* decision, const std::string& reason) {
  input.InjectTap(at);
  ++gestures_;
  if (EventLog::enabled()) EventLog::Emit("bot", {{"decision", decision}, {"reason", reason}});
}

}  // namespace qm::app
