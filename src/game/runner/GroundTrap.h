#pragma once
// A floor piece that can open under the runner (the bonus road's falling floor). The runner's
// ground check asks it instead of measuring the distance to it.

namespace qm {

class GroundTrap {
 public:
  virtual ~GroundTrap() = default;
  // True while the trap is open (the floor is gone).
  virtual bool GetStatusTrap() const = 0;
};

}  // namespace qm
