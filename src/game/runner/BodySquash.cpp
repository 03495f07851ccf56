/*
 * Squash records a strength, a length and an age; LateUpdate advances the age, turns it into a
 * flattening through Profile and has Write lay it on the bone. When the time is up or the
 * component is disabled, Restore takes it off. The remembered places keep one frame's offset from
 * compounding into the next.
 */
#include "game/runner/BodySquash.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"

namespace qm {

namespace {
constexpr float kBounces = 1.25f;  // squash, stretch and a little squash again
constexpr float kWiden = 0.5f;     // the body widens by half of what it loses in height
}  // namespace

// With amount 0.2 and 0.4 s, age 0 gives 0.2, while age 0.16 (u = 0.4, envelope 0.36, cosine -1)
// gives -0.072, a stretch.
float BodySquash::Profile(float amount, float seconds, float age) {
  if (seconds <= 0.0f || age < 0.0f || age >= seconds) return 0.0f;
  const float u = age / seconds;
  const float envelope = (1.0f - u) * (1.0f - u);
  return amount * envelope * std::cos(u * kBounces * 6.2831853f);
}

void BodySquash::Squash(float amount, float seconds) {
  if (amount <= 0.0f || seconds <= 0.0f) return;
  // Compared by size, so a stretch counts too: at -0.072 a new 0.05 is dropped.
  if (active() && std::fabs(flattening_) >= amount) return;
  amount_ = amount;
  seconds_ = seconds;
  age_ = 0.0f;
  if (EventLog::enabled()) EventLog::Emit("squash", {{"amount", amount}, {"seconds", seconds}});
}

void BodySquash::LateUpdate() {
  if (!active()) {
    if (applied_) Restore();
    return;
  }
  age_ += engine().time().deltaTime;
  if (age_ >= seconds_) {
    amount_ = seconds_ = age_ = 0.0f;
    Restore();
    return;
  }
  Write(Profile(amount_, seconds_, age_));
}

void BodySquash::OnDisable() {
  amount_ = seconds_ = age_ = 0.0f;
  if (applied_) Restore();
}

void BodySquash::Write(float flattening) {
  GameObject* bone = body.get();
  if (!bone) return;
  Transform& t = bone->transform();
  // A place other than the one written last is the clip's new frame.
  if (!applied_ || t.localPosition() != written_) restPosition_ = t.localPosition();
  const float height = 1.0f - flattening;
  const float width = 1.0f + kWiden * flattening;
  t.SetLocalScale({width, height, width});
  // Scaling acts about the bone's own origin, so its height shrinks alike: from y = 1, a
  // flattening of 0.2 gives 0.8.
  written_ = {restPosition_.x, restPosition_.y * height, restPosition_.z};
  t.SetLocalPosition(written_);
  flattening_ = flattening;
  applied_ = true;
}

void BodySquash::Restore() {
  flattening_ = 0.0f;
  applied_ = false;
  GameObject* bone = body.get();
  if (!bone) return;
  Transform& t = bone->transform();
  t.SetLocalScale(Vec3(1.0f));
  // A place the clip has written since then is newer and must stay.
  if (t.localPosition() == written_) t.SetLocalPosition(restPosition_);
}

}  // namespace qm
