#pragma once
// Fixed values of the runner's rules, shared by its source files (movement, clips, contacts,
// pickups, board, flights). Scene-tunable values are fields of HeroController instead.
#include <string>

#include "engine/core/Math.h"
#include "game/runner/ClipPlayback.h"

namespace qm::hero {

// ---- Kicks: downward velocity changes, scaled by the game speed and the action factor
constexpr float kSettleKick = 7.0f;     // after an action, a landing or a drop off an edge
constexpr float kRollDiveKick = 20.0f;  // a roll in the air dives to the ground

// ---- Ground and rays
constexpr float kFallCheckHeight = 5.5f;   // ground within this distance counts as near
constexpr float kLowCeilingMargin = 3.6f;  // a sneakers jump needs this much headroom above its top
constexpr Vec3 kRayDown{0.0f, -1.0f, 0.0f};
constexpr float kChallengeBannerSeconds = 2.0f;  // the banner shows a collected letter this long
constexpr float kGuideGoesAfter = 1.0f;          // the guide's last words stay this long
constexpr Vec3 kRayUp{0.0f, 1.0f, 0.0f};
constexpr float kStackedHitStep = 0.1f;  // a ground ray restarts this far below a hit it looks through
constexpr int kMaxStackedHits = 6;

// ---- The rise of a jump
constexpr float kRiseSlowdownStep = 0.01f;  // per frame: the climb slows to 2/3 over 50 frames
constexpr float kRiseSlowdownCap = 1.5f;
constexpr float kCameraPitchPerSecond = 70.0f;

// ---- The play area
constexpr float kPlayAreaHalfWidth = 10.0f;  // beyond it the runner has been pushed off the track
constexpr float kPlayAreaFloor = -50.0f;     // below it the runner has fallen off the world
constexpr float kBelowBonusRoad = -5.0f;     // below it the runner has fallen through the bonus road

// ---- Clip speeds (factors of numSpeedAni) and CallAniNew's "no cap"
constexpr float kNoSpeedCap = kNoClipSpeedCap;
constexpr float kSideStepClipSpeed = 0.75f;
constexpr float kJumpClipSpeed = 1.75f;
constexpr float kPowerJumpClipSpeed = 2.0f;  // the sneakers jump on foot, looping
constexpr float kActionClipSpeed = 1.0f;

// ---- The look of impacts (the body's squash, the camera's shake); the rules never read them
constexpr float kLandingSquash = 0.2f, kLandingSquashSeconds = 0.35f;
constexpr float kCrashSquash = 0.3f, kCrashSquashSeconds = 0.5f;
constexpr float kCrashShakeMetres = 0.35f, kCrashShakeSeconds = 0.55f;
constexpr float kStumbleShakeMetres = 0.12f, kStumbleShakeSeconds = 0.25f;

inline bool IsYes(const std::string& v) { return v == "YES"; }

}  // namespace qm::hero
