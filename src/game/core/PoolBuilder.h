#pragma once
// What the start-up loader needs of the track pool builder on Modules::poolTerrains: a way to start
// it and its completed share.

namespace qm {

class PoolBuilder {
 public:
  virtual ~PoolBuilder() = default;
  // Starts building (once, from the loader).
  virtual void CallStart() = 0;
  // Completed share of the pool, 0 right after CallStart, exactly 1 when every object is built.
  virtual float GetPercent() const = 0;
};

}  // namespace qm
