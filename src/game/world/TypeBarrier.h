#pragma once
// How a contact with an obstacle counts for the runner.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qm {

enum class TypeBarrier : int32_t {
  normal = 0,      // the contact side decides the outcome
  alwaysFall = 1,  // every contact counts as head-on (turned sideways by the wall flags)
  neverFall = 2,   // the runner can always land on it
  slowSpeed = 3,   // every contact only slows the runner
};

std::string_view TypeBarrierName(TypeBarrier type);
std::optional<TypeBarrier> ParseTypeBarrier(std::string_view name);

}  // namespace qm
