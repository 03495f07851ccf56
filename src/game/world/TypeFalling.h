#pragma once
// The kind of fatal crash; an obstacle names the one a head-on contact with it causes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

enum class TypeFalling : int32_t {
  front = 0,
  back = 1,
  backScene = 2,    // pushed back into the scenery
  policeCatch = 3,  // caught by the chaser
};

std::string_view TypeFallingName(TypeFalling type);
std::optional<TypeFalling> ParseTypeFalling(std::string_view name);

}  // namespace qm
