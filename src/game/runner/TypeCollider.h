#pragma once
// Which side of the runner the current contact touches.
#include <cstdint>
#include <string_view>

namespace qm {

enum class TypeCollider : int32_t {
  top = 0,     // never assigned
  bottom = 1,  // the runner stands on it
  right = 2,
  left = 3,
  front = 4,   // head-on
  slower = 5,  // an obstacle that only slows the runner down
};

std::string_view TypeColliderName(TypeCollider type);

}  // namespace qm
