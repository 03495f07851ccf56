#pragma once
// Streaks of air rushing past the view when the run is fast: thin bright lines parallel to the
// view's axis, in a ring round it (the sides and the top of the picture, clear of the runner and
// the track), streaming toward the camera and out of the picture. They fade in as the ground comes faster than `fromSpeed` and are
// fully there from `fullSpeed` (factors of the game speed: speedGame x speedAddMoreUse), so the
// jetpack and the head start show them too. One mesh and one draw call; none while they are out.
//
// On a child of the camera, at its origin and unturned: the lines are placed in camera space.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace qm {

class MeshRenderer;

class SpeedLines : public ComponentOf<SpeedLines> {
 public:
  int count = 20;
  float fromSpeed = 1.15f;
  float fullSpeed = 1.5f;
  float nearDistance = 2.5f;  // streaks leave the picture here ...
  float farDistance = 28.0f;  // ... and come in from here
  float length = 4.0f;        // of one streak, metres
  float innerRadius = 3.0f;   // the ring of streaks round the view's axis, metres
  float outerRadius = 6.5f;
  float width = 0.004f;       // of a streak's head at 1 m from the camera (so always as thin in the picture)
  float travelFactor = 1.6f;  // how fast the streaks come: this x the ground's speed
  float groundSpeed = 25.6f;  // metres a second at a game-speed factor of 1.0 (the track's numEditSpeed)
  float brightness = 0.55f;   // alpha of a streak's head at full strength

  void Start() override;
  void LateUpdate() override;

  // 0 (no lines) to 1 (full) for a ground-speed factor, and the strength shown now.
  float StrengthAt(float groundFactor) const;
  float strength() const { return strength_; }
  const Mesh* mesh() const { return mesh_.get(); }

 private:
  struct Streak {
    Vec2 offset;     // from the view's axis, camera space
    Vec3 across;     // unit, across the streak in the picture
    float distance;  // of its head ahead of the camera
  };
  void Rebuild();
  MeshRenderer* Renderer();

  std::vector<Streak> streaks_;
  std::shared_ptr<Mesh> mesh_;
  float strength_ = 0.0f;
};

}  // namespace qm
