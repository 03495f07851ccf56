#pragma once
// The small components that make the track world look alive without affecting play: traffic
// lights, the turning sky, spinners, aspect-dependent models, self-hiding screen elements and the
// effects level applied to every particle system.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"

namespace qm {

// A traffic light: green, yellow, red, green ... (green and red without a yellow material), each
// phase lasting a random 5 to 10 s; until the first change the mesh keeps its scene material.
class ChangeLightFence : public ComponentOf<ChangeLightFence> {
 public:
  MaterialPtr lightRed, lightGreen, lightYellow;  // yellow may be absent
  Vec2 timeChange{5.0f, 10.0f};
  bool lightRedNow = true;
  bool lightYellowNow = false;
  Ref<MeshRenderer> myMesh;

  void Start() override;
  void UpdateNewLight();
  QM_DELAYED_CALL(ChangeLightFence, UpdateNewLight);
  void RemapRefs(RefRemapper& remap) override { remap(myMesh); }

 private:
  void Show(const MaterialPtr& material);
  void ScheduleNext();
  Random looks_;
};

// Turns the sky about the vertical axis with the game's time, except at the lowest effects level.
class RotateSkyBox : public ComponentOf<RotateSkyBox> {
 public:
  MaterialPtr myMatSky;  // the scene's sky when unset
  float speed = 1.0f;    // degrees per second
  void Update() override;
};

// Turns its object about its own z axis every physics step.
class RotateQuads : public ComponentOf<RotateQuads> {
 public:
  float speedRotate = 100.0f;  // degrees per second
  void FixedUpdate() override;
};

// Turns its object about y by the screen's shape: -135 degrees in portrait, -110 in landscape.
class RotateParticleSpeed : public ComponentOf<RotateParticleSpeed> {
 public:
  float numChange = 15.0f;
  void Update() override;
  // The angle for a screen of that size (whole-number aspect, clamped to -135 .. -110).
  float AngleFor(Vec2 screenSize) const;
};

// Hides its own object in the first physics step in which its image has a picture.
class AutoDisableMe : public ComponentOf<AutoDisableMe> {
 public:
  Ref<ui::Image> imageCheck;
  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override { remap(imageCheck); }
};

// Hides its own object; the end event of an animation calls DisableObjects.
class DisableMe : public ComponentOf<DisableMe> {
 public:
  void Awake() override;
  void DisableObjects();
};

// Applies the player's effects level (Modules::reducedEffect: 0 high, 1 medium, 2 low) to the
// share of particles every particle system emits.
class EffectLevel : public ComponentOf<EffectLevel> {
 public:
  static constexpr std::array<float, 3> kParticleShare{1.0f, 0.5f, 0.2f};
  static float ParticleShareOf(int reducedEffect);
  void Update() override;
};

}  // namespace qm
