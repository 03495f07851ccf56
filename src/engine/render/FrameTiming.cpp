#include "engine/render/FrameTiming.h"

#include <algorithm>
#include <cmath>

namespace qm {

FrameTiming::FrameTiming(size_t window)
    : work_(std::max<size_t>(window, 1)), interval_(work_.size()), sorted_(work_.size()) {}

void FrameTiming::Add(double workSeconds, double intervalSeconds) {
  if (!std::isfinite(workSeconds) || !std::isfinite(intervalSeconds) || workSeconds < 0 || intervalSeconds < 0) return;
  work_[next_] = workSeconds;
  interval_[next_] = intervalSeconds;
  next_ = (next_ + 1) % work_.size();
  count_ = std::min(count_ + 1, work_.size());
}

void FrameTiming::Clear() {
  next_ = 0;
  count_ = 0;
}

FrameTimingSummary FrameTiming::Summary() const {
  FrameTimingSummary s;
  s.frames = count_;
  if (count_ == 0) return s;
  // Until the window is full the first count_ slots hold the frames; afterwards every slot does.
  double intervals = 0.0;
  for (size_t i = 0; i < count_; ++i) {
    sorted_[i] = work_[i];
    intervals += interval_[i];
  }
  std::sort(sorted_.begin(), sorted_.begin() + static_cast<long>(count_));
  // Nearest rank: the smallest value with at least p of the frames at or below it.
  auto rank = [&](double p) {
    const auto r = static_cast<size_t>(std::ceil(p * static_cast<double>(count_)));
    return sorted_[std::clamp<size_t>(r, 1, count_) - 1] * 1000.0;
  };
  s.p50Ms = rank(0.50);
  s.p99Ms = rank(0.99);
  s.maxMs = sorted_[count_ - 1] * 1000.0;
  s.fps = intervals > 0.0 ? static_cast<double>(count_) / intervals : 0.0;
  return s;
}

}  // namespace qm
