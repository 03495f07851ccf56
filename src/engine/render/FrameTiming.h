#pragma once
// How long the game takes for its frames, measured in real time by the host loop.
//
// Two figures per frame: the work time (from the frame's start until its picture is shown: game
// logic, drawing and the swap, without the sleep that paces the frame rate) and the interval
// (from one frame's start to the next's, the sleep included). Frames per second come from the
// intervals; the frame-time percentiles from the work times, so a game paced to 60 frames per
// second still shows how much of its budget it uses.
//
// Summaries cover the last `window` frames. Recording never allocates (the buffers are made
// once); a summary sorts a copy in a buffer of the same size.
#include <cstddef>
#include <vector>

namespace qm {

struct FrameTimingSummary {
  size_t frames = 0;   // frames the figures cover
  double fps = 0.0;    // frames divided by the sum of their intervals
  double p50Ms = 0.0;  // work time, median
  double p99Ms = 0.0;  // work time, 99th percentile (nearest rank)
  double maxMs = 0.0;  // work time, longest
};

class FrameTiming {
 public:
  static constexpr size_t kDefaultWindow = 600;  // ten seconds at 60 frames per second

  explicit FrameTiming(size_t window = kDefaultWindow);

  // Records one frame; negative or non-finite figures are ignored.
  void Add(double workSeconds, double intervalSeconds);
  void Clear();
  size_t count() const { return count_; }
  FrameTimingSummary Summary() const;

 private:
  std::vector<double> work_;
  std::vector<double> interval_;
  mutable std::vector<double> sorted_;
  size_t next_ = 0;
  size_t count_ = 0;
};

}  // namespace qm
