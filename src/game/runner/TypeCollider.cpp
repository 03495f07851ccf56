/*
 * Names a contact side by using its enum value as an index; values outside 0 to 5 give "?".
 */
#include "game/runner/TypeCollider.h"

#include <array>

namespace qm {

std::string_view TypeColliderName(TypeCollider type) {
  static constexpr std::array<std::string_view, 6> kNames = {"top", "bottom", "right", "left", "front", "slower"};
  const int i = static_cast<int>(type);
  return i >= 0 && i < 6 ? kNames[static_cast<size_t>(i)] : std::string_view("?");
}

}  // namespace qm
