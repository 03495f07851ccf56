/*
 * Keeps one shared table of 32 layer names and turns names into layer numbers and bit masks. Mask
 * goes through Require and Bit, so a misspelt name throws instead of quietly giving a mask with no
 * bit for it. SetName only fills empty slots, so a name, once given, stays with its layer.
 */
#include "engine/core/Layers.h"

#include <stdexcept>

namespace qm {

std::array<std::string, Layers::kCount>& Layers::Names() {
  static std::array<std::string, kCount> names = [] {
    std::array<std::string, kCount> n;
    n[kDefault] = "Default";
    n[kUI] = "UI";
    n[kHero] = "ZEP-Hero";
    n[kBarrier] = "ZEP-Barrier";
    n[kTerrain] = "ZEP-Terrain";
    n[kNight] = "ZEP-Night";
    return n;
  }();
  return names;
}

int Layers::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings, so without this test an empty name would match the first
  // free slot.
  if (name.empty()) return -1;
  const auto& names = Names();
  for (int i = 0; i < kCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

int Layers::Require(std::string_view name) {
  const int layer = NameToLayer(name);
  if (layer < 0) throw std::invalid_argument("no layer is named '" + std::string(name) + "'");
  return layer;
}

namespace {
void CheckRange(int layer) {
  if (layer < 0 || layer >= Layers::kCount)
    throw std::invalid_argument("layer " + std::to_string(layer) + " is outside 0..31");
}
}  // namespace

const std::string& Layers::LayerToName(int layer) {
  CheckRange(layer);
  return Names()[static_cast<size_t>(layer)];
}

void Layers::SetName(int layer, std::string name) {
  CheckRange(layer);
  if (name.empty()) throw std::invalid_argument("a layer name cannot be empty");
  auto& slot = Names()[static_cast<size_t>(layer)];
  // Comes before the checks below so that repeating the same registration is accepted.
  if (slot == name) return;
  if (!slot.empty()) throw std::invalid_argument("layer " + std::to_string(layer) + " is already named '" + slot + "'");
  if (NameToLayer(name) >= 0) throw std::invalid_argument("another layer is already named '" + name + "'");
  slot = std::move(name);
}

LayerMask Layers::Bit(int layer) {
  CheckRange(layer);
  return LayerMask{1} << layer;
}

LayerMask Layers::Mask(std::initializer_list<std::string_view> names) {
  LayerMask mask = 0;
  // UI (5) and ZEP-Hero (8) give 32 | 256 = 288.
  for (std::string_view n : names) mask |= Bit(Require(n));
  return mask;
}

}  // namespace qm
