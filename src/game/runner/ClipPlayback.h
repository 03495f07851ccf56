#pragma once
// How the runner and the chaser play their clips: a speed made of a base, a factor, an addition
// and a cap, and a clip started on its player (added to it first when the player lacks it).
#include <algorithm>

#include "engine/anim/ClipPlayer.h"
#include "game/core/Modules.h"

namespace qm {

inline constexpr float kNoClipSpeedCap = -1.0f;

// base x speedMore + speedAdd, at most maxSpeed unless it is kNoClipSpeedCap.
inline float ClipSpeed(float base, float speedMore, float speedAdd, float maxSpeed) {
  const float speed = base * speedMore + speedAdd;
  return maxSpeed == kNoClipSpeedCap ? speed : std::min(speed, maxSpeed);
}

// Plays the clip at that speed, looping or once; fromStart rewinds it first (a menu clip goes
// on from where it stood).
inline void PlayClip(anim::ClipPlayer& player, const anim::ClipPtr& clip, float speed, bool loop, bool fromStart) {
  anim::ClipPlayer::State* state = player.GetState(clip->name);
  if (!state) state = &player.AddClip(clip);
  state->speed = speed;
  if (fromStart) state->time = 0.0f;
  state->wrapMode = loop ? anim::WrapMode::Loop : anim::WrapMode::Once;
  player.Play(clip->name);
}

// The added speed (moreSpeedAni) that keeps a run clip played at `base` in step with the ground
// when the ground comes `groundFactor` (speedGame x speedAddMoreUse) fast: the run clips are cut
// so that their soles keep to the ground at the start speed, so their speed grows in proportion.
// Never below nothing: a slowed run keeps the start pace.
inline float RunPaceAdd(float base, float groundFactor) {
  return std::max(0.0f, base * (groundFactor / kStartSpeedGame - 1.0f));
}

// Follows the game speed with the clip playing now, if it is `clip` and loops: its time goes on,
// only its speed changes (base + moreSpeedAni, at most maxSpeedAni).
inline void KeepPace(anim::ClipPlayer& player, const anim::ClipPtr& clip, float base) {
  if (!clip || !player.IsPlaying(clip->name)) return;
  anim::ClipPlayer::State* state = player.GetState(clip->name);
  if (state && state->wrapMode == anim::WrapMode::Loop)
    state->speed = ClipSpeed(base, 1.0f, Modules::moreSpeedAni, Modules::maxSpeedAni);
}

}  // namespace qm
