/*
 * Finds a body's placement record by linear search; duplicates yield the first, and the pointer
 * dies when setupItem reallocates.
 */
#include "game/core/ItemAddHero.h"

namespace qm {

const SetupItemBody* ItemAddHero::FindSetup(std::string_view codeBody) const {
  for (const SetupItemBody& s : setupItem)
    if (s.codeBody == codeBody) return &s;
  return nullptr;
}

}  // namespace qm
