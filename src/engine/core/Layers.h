#pragma once
// The 32 named layers of the scene. Physics queries filter by layer masks built from these names
// and the renderer's cameras cull by them. Layer 0 is "Default"; the game's filter layers are named
// here too, so content and code agree on one table.
#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace qm {

using LayerMask = std::uint32_t;
inline constexpr LayerMask kAllLayers = ~LayerMask{0};

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kUI = 5;
  static constexpr int kHero = 8;      // "ZEP-Hero"
  static constexpr int kBarrier = 9;   // "ZEP-Barrier"
  static constexpr int kTerrain = 10;  // "ZEP-Terrain"
  static constexpr int kNight = 11;    // "ZEP-Night"

  // The layer with this name, or -1 when no layer has it.
  static int NameToLayer(std::string_view name);
  // Like NameToLayer, but a name that no layer has is an error (std::invalid_argument naming it).
  static int Require(std::string_view name);
  // The layer's name; empty for an unnamed layer. Out-of-range layers are an error.
  static const std::string& LayerToName(int layer);
  // Names a free layer (content may add its own). Renaming a named layer, naming two layers alike,
  // an empty name or a layer outside 0..31 is an error.
  static void SetName(int layer, std::string name);

  // The mask of one layer; a layer outside 0..31 is an error.
  static LayerMask Bit(int layer);
  // The mask of the named layers; an unknown name is an error.
  static LayerMask Mask(std::initializer_list<std::string_view> names);
  static bool Contains(LayerMask mask, int layer) { return layer >= 0 && layer < kCount && (mask >> layer) & 1u; }

 private:
  static std::array<std::string, kCount>& Names();
};

}  // namespace qm
