#pragma once
// Scene-wide drawing settings: ambient light, linear fog, the world bend and the sky.
#include <optional>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace qm {

// The world bend: four global values that bend every material with worldBend on, so the far
// track curves away. For a vertex at camera-space depth z (distance along the view direction):
//   x += bendX * kBendScale * max(z - biasX, 0)^2
//   y += bendY * kBendScale * max(z - biasY, 0)^2
// in camera space (x to the camera's right, y to its up). A positive bendX moves far geometry to
// the right of the view, a positive bendY moves it up; the bias is the depth where bending starts.
struct WorldBend {
  static constexpr float kBendScale = 0.001f;
  float bendX = 0.0f;
  float bendY = 0.0f;
  float biasX = 0.0f;
  float biasY = 0.0f;
  bool enabled = true;  // the bend controller switches it off when its object is hidden

  // The camera-space offset the bend gives a point at camera-space depth z.
  Vec2 OffsetAt(float z) const;
};

struct RenderSettings {
  // The fill light. Faces turned up get ambientLight (the sky's), faces turned down
  // groundAmbientLight (what the ground sends back), faces in between a mix by the normal's
  // height; without a ground colour the fill is ambientLight from every side.
  Color ambientLight{0.45f, 0.45f, 0.5f, 1.0f};
  std::optional<Color> groundAmbientLight;
  // The key light's falloff in this many soft steps (toon shading); 0: smooth.
  int toonBands = 0;
  // The palette the lighting comes from (ApplyPalette), for dumps; empty when set by hand.
  std::string paletteName;
  // The rim light's colour; each material sets its strength (Material::rimLight).
  Color rimColor{1.0f, 1.0f, 1.0f, 1.0f};
  // Linear fog by camera-space depth: none before fogStartDistance, only fog beyond fogEndDistance.
  bool fog = false;
  Color fogColor{0.75f, 0.82f, 0.9f, 1.0f};
  float fogStartDistance = 70.0f;
  float fogEndDistance = 130.0f;
  WorldBend bend;
  // Share of the particles every particle system emits (0..1): the effects quality setting.
  float particleShare = 1.0f;
  // Drawn by cameras that clear to the sky (ShaderKind::Sky); none: they clear to their colour.
  MaterialPtr skybox;

  // How much of a colour at camera-space depth z shows through the fog (1 near, 0 beyond the end).
  float FogVisibility(float z) const;
};

// A sky material with its default properties: "_Rotation" (degrees about the vertical axis),
// "_TopColor", "_HorizonColor", "_BottomColor", "_CloudColor" and "_CloudAmount" (0 to 1).
MaterialPtr MakeSkyMaterial();

}  // namespace qm
