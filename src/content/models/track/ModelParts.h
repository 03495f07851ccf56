#pragma once
// What the track's model files share: the one lit vertex-colour material, the mesh cache keyed by
// shape and size, showing a mesh under a model object, and the small drawing helpers the track,
// decoration and city models are made of.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace qm::content::models::detail {

using MeshKey = std::tuple<std::string, float, float, float>;

const MaterialPtr& TrackMaterial();
// The mesh of that key, built by `build` the first time it is asked for.
std::shared_ptr<Mesh> Cached(const MeshKey& key, const std::function<void(MeshBuilder&)>& build);
// A child "Mesh" of parent drawing the mesh with the track material.
void Show(GameObject& parent, const std::shared_ptr<Mesh>& mesh);

inline constexpr float kPi = 3.14159265f;

Mat4 At(Vec3 offset);
Mat4 Turned(Vec3 offset, float degrees, Vec3 axis);
// `c` darkened (f < 1) or lightened (f > 1), clamped to 0..1; alpha kept.
Color Shade(const Color& c, float f);
// A fixed number in 0..1 for `n`: colour variation that is the same in every run and every copy.
float Hash01(uint32_t n);
// A panel in the xy plane (w x h around the builder's origin, `depth` thick along z) of slanted
// stripes in two colours, like a hazard board: each stripe `stripe` wide, leaning by `slant`
// (horizontal shift per unit of height).
void StripedPanel(MeshBuilder& b, float w, float h, float depth, float stripe, float slant, const Color& a,
                  const Color& c);
// The same panel standing along z (its face towards +-x), for the sides of long things.
void StripedSide(MeshBuilder& b, Vec3 centre, float length, float h, float depth, float stripe, const Color& a,
                 const Color& c);

// Tags and blobs of spray paint on the face of a wall that runs along z with its face at x = faceX
// looking to the side of `outward` (+-1), `length` long and `height` tall (the wall's centre at
// y = 0), placed by `seed` so every wall differs from its neighbour.
void SprayPaint(MeshBuilder& b, float faceX, float outward, float length, float height, uint32_t seed);
// A railway signal standing on `base`: a mast, a dark head with a red and a green lamp facing -z
// and a hood over each.
void SignalHead(MeshBuilder& b, Vec3 base);

}  // namespace qm::content::models::detail
