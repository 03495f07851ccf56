#pragma once
// Textures the world's materials tile over their surfaces, made from code when the renderer
// starts (no picture files). Each is a square grey picture, white where the surface shows its own
// colour and darker where the pattern shades it, so one texture serves every colour: a material's
// colour and the vertex colours tint it. They repeat, with mipmaps, so a far wall does not shimmer.
//
// Use: material->texture = renderer.proceduralTexture(ProceduralPattern::Bricks), and give the
// mesh texture coordinates (BoxProjectUvs in Mesh.h lays them from the positions, one repeat of
// the pattern per `tileSize` metres). A textured material is one batch like any other: share one
// material per pattern and colour rather than one per object.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace qm {

// X(name, text): the patterns, in the order of their ids.
#define QM_PROCEDURAL_PATTERNS(X)                                                 \
  X(Noise, "noise")     /* soft two-octave value noise: ballast, ground, bark */ \
  X(Stripes, "stripes") /* diagonal hazard stripes: barriers, liveries */        \
  X(Bricks, "bricks")   /* offset courses of bricks and mortar: walls, platforms */ \
  X(Windows, "windows") /* a 4 x 4 grid of panes, some lit: building fronts, carriages */

enum class ProceduralPattern {
#define QM_PATTERN_ENUM(name, text) name,
  QM_PROCEDURAL_PATTERNS(QM_PATTERN_ENUM)
#undef QM_PATTERN_ENUM
};

inline constexpr int kProceduralPatternCount = 0
#define QM_PATTERN_COUNT(name, text) +1
    QM_PROCEDURAL_PATTERNS(QM_PATTERN_COUNT)
#undef QM_PATTERN_COUNT
    ;

// Pixels of each texture's side.
inline constexpr int kProceduralTextureSize = 128;

std::string_view PatternName(ProceduralPattern pattern);
// The pattern of that name, or none.
std::optional<ProceduralPattern> PatternNamed(std::string_view name);

// `size` x `size` RGBA8 pixels, row 0 at the top; the same every time (fixed seeds), and tiling:
// the right edge continues into the left and the bottom into the top. `size` must be a multiple
// of 16 (the brick and window grids divide it).
std::vector<uint8_t> ProceduralPicture(ProceduralPattern pattern, int size = kProceduralTextureSize);

}  // namespace qm
