#pragma once
// How the runner and the chaser play their clips: a speed made of a base, a factor, an addition
// and a cap, and a clip started on its player (added to it first when the player lacks it).
#include <algorithm>

#include "engine/anim/ClipPlayer.h"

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

}  // namespace qm
