#pragma once
// Where an attachable model (a board, a power-up model) sits on one character body.
#include <string>
#include <utility>

#include "engine/core/Math.h"

namespace qm {

struct SetupItemBody {
  SetupItemBody() = default;
  SetupItemBody(std::string codeBody_, std::string nameBoneAdd_, Vec3 localPoint_, Vec3 localAngle_, Vec3 localScale_)
      : codeBody(std::move(codeBody_)),
        nameBoneAdd(std::move(nameBoneAdd_)),
        localPoint(localPoint_),
        localAngle(localAngle_),
        localScale(localScale_) {}

  std::string codeBody;     // the character body this record is for
  std::string nameBoneAdd;  // the bone the model is attached to
  Vec3 localPoint{0.0f};
  Vec3 localAngle{0.0f};  // Euler degrees
  Vec3 localScale{1.0f};
};

}  // namespace qm
