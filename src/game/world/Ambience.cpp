/*
 * Changes looks only: materials, rotations, visibility and the particle share. The components do
 * not call one another; the sky and the effects level both read Modules::reducedEffect. The
 * traffic light runs on delayed calls that each book the next, DisableMe waits for a message, and
 * the others work in Update or FixedUpdate.
 */
#include "game/world/Ambience.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "game/core/Modules.h"
#include "game/world/LooksRandom.h"

namespace qm {

// ---------------------------------------------------------------- traffic light

void ChangeLightFence::Start() {
  lightRedNow = true;
  looks_ = LooksRandom(*this);
  if (!myMesh) myMesh = gameObject().GetComponent<MeshRenderer>();
  ScheduleNext();
}

// The two flags hold the phase: both clear is green, yellow alone is yellow, and both set is red
// after yellow. Red is tested first because lightYellowNow stays set until green clears it.
void ChangeLightFence::UpdateNewLight() {
  if (lightRedNow) {
    Show(lightGreen);
    lightRedNow = lightYellowNow = false;
  } else if (lightYellow) {
    if (lightYellowNow) {
      Show(lightRed);
      lightRedNow = true;
    } else {
      Show(lightYellow);
      lightYellowNow = true;
    }
  } else {
    Show(lightRed);
    lightRedNow = true;
  }
  ScheduleNext();
}

void ChangeLightFence::Show(const MaterialPtr& material) {
  // A missing material leaves the mesh as it is, while the phase still moves on.
  if (MeshRenderer* mesh = myMesh.get(); mesh && material) mesh->material = material;
}

void ChangeLightFence::ScheduleNext() { Invoke(kUpdateNewLight, looks_.Range(timeChange.x, timeChange.y)); }

// ---------------------------------------------------------------- sky and spinners

void RotateSkyBox::Update() {
  if (Modules::reducedEffect > 1) return;
  Material* sky = myMatSky ? myMatSky.get() : Renderer::Of(engine()).settings().skybox.get();
  // The angle comes from the total time rather than a sum of steps, so it does not depend on the
  // frame rate.
  if (sky) sky->SetFloat("_Rotation", static_cast<float>(engine().time().time) * speed);
}

void RotateQuads::FixedUpdate() {
  Transform& t = transform();
  const float degrees = speedRotate * engine().time().fixedDeltaTime;
  t.SetLocalRotation(t.localRotation() * glm::angleAxis(glm::radians(degrees), Vec3(0.0f, 0.0f, 1.0f)));
}

float RotateParticleSpeed::AngleFor(Vec2 screenSize) const {
  const int width = static_cast<int>(screenSize.x);
  const int height = std::max(static_cast<int>(screenSize.y), 1);
  // Integer division: 480 x 800 gives 0 and so -135 degrees, 1920 x 1080 gives 1 and so about
  // -110. Wider screens are held there by the clamp.
  const int q = width / height;
  const float a = -120.0f - numChange + numChange * 1.6666666f * static_cast<float>(q);
  return std::clamp(a, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
  const Input* input = Input::Find(engine());
  const Vec2 screen = input ? input->screenSize() : Vec2(480.0f, 800.0f);
  transform().SetLocalEulerAngles({0.0f, AngleFor(screen), 0.0f});
}

// ---------------------------------------------------------------- self-hiding

void AutoDisableMe::FixedUpdate() {
  const ui::Image* image = imageCheck.get();
  if (image && image->sprite.texture != 0) gameObject().SetActive(false);
}

void DisableMe::Awake() { RegisterMessage("DisableObjects", &DisableMe::DisableObjects); }

void DisableMe::DisableObjects() { gameObject().SetActive(false); }

// ---------------------------------------------------------------- effects level

float EffectLevel::ParticleShareOf(int reducedEffect) {
  return kParticleShare[static_cast<size_t>(std::clamp(reducedEffect, 0, 2))];
}

void EffectLevel::Update() {
  // Written each frame, so a changed effects level takes hold at the next Update.
  Renderer::Of(engine()).settings().particleShare = ParticleShareOf(Modules::reducedEffect);
}

}  // namespace qm
