#pragma once
// The built-in player of --benchmark-frames when no script is given (there is no bot yet): once
// the start scene has handed over it starts the run the way a player does, with a tap on the
// run's touch area, and then keeps swiping through lanes, jumps and rolls.
namespace qm {
class Engine;
class Input;
}  // namespace qm

namespace qm::app {

class BenchmarkRun {
 public:
  static constexpr double kSwipeEvery = 0.7;  // seconds: one lane change or jump well over before the next

  // Call before each frame; injects the input due in it.
  void BeforeFrame(const Engine& engine, Input& input);
  bool runStarted() const { return started_; }

 private:
  bool started_ = false;
  double nextSwipe_ = 0.0;
  int swipes_ = 0;
};

}  // namespace qm::app
