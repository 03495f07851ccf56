#pragma once
// Definition of one challenge letter: the letter and the model shown for its pickup.
#include <string>

#include "game/core/ResourceRefs.h"

namespace qm {

struct ListChallengeClass {
  std::string value;  // one letter
  TemplateRef model;
};

}  // namespace qm
