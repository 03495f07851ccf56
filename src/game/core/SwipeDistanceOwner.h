#pragma once
// Implemented by the component that owns the run's swipe distances (the main page), so the global
// state can apply the player's sensitivity setting to them.

namespace qm {

class SwipeDistanceOwner {
 public:
  virtual ~SwipeDistanceOwner() = default;
  // Sets both swipe distances to their scene values plus offset reference pixels.
  virtual void ApplySwipeOffset(int offset) = 0;
};

}  // namespace qm
