#pragma once
// The light and colours of a scene's mood: its sky, the key light (the sun), the fill from the sky
// and the ground, the distance haze (the sky's horizon colour, so the far world fades into the
// sky), the toon bands and the rim light's colour. A scene applies one palette, or a blend of two
// while its mood changes. The haze's distances are the scene's own (a balloon ride closes them in),
// not the palette's.
#include <string>

#include "engine/core/Math.h"

namespace qm {

class Light;
struct RenderSettings;

struct ScenePalette {
  std::string name;
  // The sky material's colours and cloud cover (MakeSkyMaterial's properties).
  Color skyTop, skyHorizon, skyBottom, clouds;
  float cloudAmount = 0.5f;
  // The sun: its colour and intensity, and the way it shines as Euler angles in degrees (x: the
  // height it shines down from, y: the bearing; the light travels along the object's +z).
  Color sun;
  float sunIntensity = 1.0f;
  Vec3 sunAngles{45.0f, 0.0f, 0.0f};
  // The fill: from the sky onto faces turned up, from the ground onto faces turned down.
  Color skyFill, groundFill;
  int toonBands = 3;
  Color rim;
};

// Between a (t = 0) and b (t = 1): colours, amounts and angles mix linearly; the name
// and the toon bands are b's from halfway.
ScenePalette BlendPalettes(const ScenePalette& a, const ScenePalette& b, float t);

// Puts the palette into the settings (fill, haze colour, bands, rim, the sky material's colours when
// there is a sky) and, when there is one, the sun light (colour, intensity, its object's turn).
void ApplyPalette(const ScenePalette& palette, RenderSettings& settings, Light* sun);

}  // namespace qm
