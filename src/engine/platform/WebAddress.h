#pragma once

#include <string>
#include <string_view>

namespace qm {

// The one rule for addresses the game may fetch or open: http:// or https:// (either case), a
// non-empty host, and no spaces or control characters. Returns an empty text when `url` passes,
// else what is wrong with it.
std::string CheckHttpAddress(std::string_view url);

}  // namespace qm
