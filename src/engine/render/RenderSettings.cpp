/*
 * Evaluates the world bend and the linear fog at a camera-space depth, and builds a sky material
 * with starting colours.
 */
#include "engine/render/RenderSettings.h"

#include <algorithm>

namespace qm {

Vec2 WorldBend::OffsetAt(float z) const {
  if (!enabled) return {0, 0};
  const float dx = std::max(z - biasX, 0.0f);
  const float dy = std::max(z - biasY, 0.0f);
  return {bendX * kBendScale * dx * dx, bendY * kBendScale * dy * dy};
}

float RenderSettings::FogVisibility(float z) const {
  if (!fog) return 1.0f;
  // An empty or reversed range becomes a hard step at the start distance, which also keeps the
  // division below away from zero. With 70 and 130, depth 100 gives 30 / 60 = 0.5.
  if (fogEndDistance <= fogStartDistance) return z < fogStartDistance ? 1.0f : 0.0f;
  return std::clamp((fogEndDistance - z) / (fogEndDistance - fogStartDistance), 0.0f, 1.0f);
}

MaterialPtr MakeSkyMaterial() {
  auto m = std::make_shared<Material>("Sky");
  m->shader = ShaderKind::Sky;
  m->lit = false;
  m->fog = false;
  m->worldBend = false;
  m->SetFloat("_Rotation", 0.0f);
  m->SetColor("_TopColor", {0.25f, 0.5f, 0.9f, 1});
  m->SetColor("_HorizonColor", {0.78f, 0.88f, 0.98f, 1});
  m->SetColor("_BottomColor", {0.55f, 0.6f, 0.65f, 1});
  m->SetColor("_CloudColor", {1, 1, 1, 1});
  m->SetFloat("_CloudAmount", 0.5f);
  return m;
}

}  // namespace qm
