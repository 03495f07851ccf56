/*
 * Translates the barrier and falling enums to their text names and back, using one name table per
 * enum whose index is the enum value.
 */
#include <array>

#include "game/world/TypeBarrier.h"
#include "game/world/TypeFalling.h"

namespace qm {

namespace {
// The order must follow the enum values, since ParseName casts the index: "neverFall" is found at
// 2 and becomes TypeBarrier 2.
constexpr std::array<std::string_view, 4> kBarrierNames{"normal", "alwaysFall", "neverFall", "slowSpeed"};
constexpr std::array<std::string_view, 4> kFallingNames{"front", "back", "backScene", "policeCatch"};

template <class E, size_t N>
std::optional<E> ParseName(const std::array<std::string_view, N>& names, std::string_view name) {
  // The match is exact, including case; an unknown name gives nullopt.
  for (size_t i = 0; i < N; ++i)
    if (names[i] == name) return static_cast<E>(i);
  return std::nullopt;
}
}  // namespace

std::string_view TypeBarrierName(TypeBarrier type) {
  // A negative value turns into a huge size_t, so the one bound check below catches it too.
  const auto i = static_cast<size_t>(type);
  return i < kBarrierNames.size() ? kBarrierNames[i] : std::string_view("?");
}
std::optional<TypeBarrier> ParseTypeBarrier(std::string_view name) {
  return ParseName<TypeBarrier>(kBarrierNames, name);
}

std::string_view TypeFallingName(TypeFalling type) {
  const auto i = static_cast<size_t>(type);
  return i < kFallingNames.size() ? kFallingNames[i] : std::string_view("?");
}
std::optional<TypeFalling> ParseTypeFalling(std::string_view name) {
  return ParseName<TypeFalling>(kFallingNames, name);
}

}  // namespace qm
