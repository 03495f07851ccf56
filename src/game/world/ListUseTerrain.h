#pragma once
// The pooled segment objects of one terrain scene, in the order of its codes.
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace qm {

class TerrainInformation;

class ListUseTerrain {
 public:
  ListUseTerrain() = default;
  explicit ListUseTerrain(std::vector<Ref<TerrainInformation>> list) : listTerrain(std::move(list)) {}

  std::vector<Ref<TerrainInformation>> listTerrain;
};

}  // namespace qm
