#pragma once
// Squash and stretch of a character's body: on a landing or a crash the figure flattens and
// widens for a moment, overshoots into a little stretch and settles. Only the look changes: the
// body bone (the Hips, the root of the figure's motion) is scaled about the ground under the root,
// so the soles stay where they are, while the root with its collider and rigid body is untouched.
//
// The clip player writes the body bone's place every frame it samples; the squash is laid on top
// of that in LateUpdate and taken off again when it is over.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace qm {

class BodySquash : public ComponentOf<BodySquash> {
 public:
  Ref<GameObject> body;  // the bone to scale; a child of this object, on the ground at y = 0

  // Flattens the body by `amount` (0.2: a fifth shorter) and lets it spring back over `seconds`.
  // A new squash replaces one that is weaker by now.
  void Squash(float amount, float seconds);
  // How much shorter the body is now (negative while it stretches); 0 at rest.
  float flattening() const { return flattening_; }
  bool active() const { return seconds_ > 0.0f; }

  void LateUpdate() override;
  void OnDisable() override;
  void RemapRefs(RefRemapper& remap) override { remap(body); }

  // The flattening `age` seconds into a squash of that amount and length: a damped bounce that
  // is exactly 0 at the end.
  static float Profile(float amount, float seconds, float age);

 private:
  void Write(float flattening);
  void Restore();

  float amount_ = 0.0f, seconds_ = 0.0f, age_ = 0.0f, flattening_ = 0.0f;
  Vec3 restPosition_{0.0f};  // the body's place as the clip left it
  Vec3 written_{0.0f};       // the place written last, to tell when the clip wrote a new one
  bool applied_ = false;
};

}  // namespace qm
