/*
 * Mixes two palettes into one and writes a palette into the render settings, the sky material and
 * the sun. Blending returns a new palette and touches no scene state, so its result has to be
 * applied to be seen.
 */
#include "engine/render/ScenePalette.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace qm {

namespace {
// Written so that t = 0 gives a and t = 1 gives b exactly: a finished blend is the palette itself.
float Mix(float a, float b, float t) { return a * (1.0f - t) + b * t; }
Color Mix(const Color& a, const Color& b, float t) {
  return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
}  // namespace

ScenePalette BlendPalettes(const ScenePalette& a, const ScenePalette& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // The copy supplies the fields not mixed below, the name and the toon bands, and t = 0.5 already
  // takes b's. A field added to the palette jumps at halfway unless it gets its own Mix line.
  ScenePalette p = t < 0.5f ? a : b;
  p.skyTop = Mix(a.skyTop, b.skyTop, t);
  p.skyHorizon = Mix(a.skyHorizon, b.skyHorizon, t);
  p.skyBottom = Mix(a.skyBottom, b.skyBottom, t);
  p.clouds = Mix(a.clouds, b.clouds, t);
  p.cloudAmount = Mix(a.cloudAmount, b.cloudAmount, t);
  p.sun = Mix(a.sun, b.sun, t);
  p.sunIntensity = Mix(a.sunIntensity, b.sunIntensity, t);
  // Each angle mixes as a plain number, not by the shortest turn: halfway from 350 to 10 degrees
  // is 180, not 0.
  p.sunAngles = a.sunAngles * (1.0f - t) + b.sunAngles * t;
  p.skyFill = Mix(a.skyFill, b.skyFill, t);
  p.groundFill = Mix(a.groundFill, b.groundFill, t);
  p.rim = Mix(a.rim, b.rim, t);
  return p;
}

void ApplyPalette(const ScenePalette& palette, RenderSettings& settings, Light* sun) {
  settings.paletteName = palette.name;
  settings.ambientLight = palette.skyFill;
  settings.groundAmbientLight = palette.groundFill;
  settings.toonBands = palette.toonBands;
  settings.rimColor = palette.rim;
  settings.fogColor = palette.skyHorizon;
  // A skybox with another shader kind keeps its own properties.
  if (Material* sky = settings.skybox.get(); sky && sky->shader == ShaderKind::Sky) {
    sky->SetColor("_TopColor", palette.skyTop);
    sky->SetColor("_HorizonColor", palette.skyHorizon);
    sky->SetColor("_BottomColor", palette.skyBottom);
    sky->SetColor("_CloudColor", palette.clouds);
    sky->SetFloat("_CloudAmount", palette.cloudAmount);
  }
  if (sun) {
    sun->color = palette.sun;
    sun->intensity = palette.sunIntensity;
    sun->transform().SetEulerAngles(palette.sunAngles);
  }
}

}  // namespace qm
