#pragma once
// One terrain scene: the codes of its segments in sequence order.
#include <string>
#include <utility>
#include <vector>

namespace qm {

class ListCodeTerrain {
 public:
  ListCodeTerrain() = default;
  explicit ListCodeTerrain(std::vector<std::string> list) : listTerrain(std::move(list)) {}

  std::vector<std::string> listTerrain;
};

}  // namespace qm
