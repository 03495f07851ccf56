/*
 * Samples keyframed curves, maps running time into a clip's length, and assembles clips step by
 * step. ClipBuilder inserts keys and events in time order, and Curve::Evaluate relies on that
 * order for its binary search. Times are seconds; WrapTime is applied by the caller before a curve
 * is sampled.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace qm::anim {

Vec4 Curve::Evaluate(float time) const {
  if (keys.empty()) return Vec4(0);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  const auto next =
      std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  // The early returns leave a time strictly between the first and last key, so both neighbours
  // exist. With keys sharing a time, the one added last starts the next stretch.
  const Keyframe& b = *next;
  const Keyframe& a = *(next - 1);
  const float span = b.time - a.time;
  float t = span > 0 ? (time - a.time) / span : 1.0f;
  switch (interpolation) {
    case Interpolation::Linear:
      break;
    case Interpolation::Smooth:
      // Eases in and out: a quarter of the way gives 0.0625 * 2.5, about 0.16.
      t = t * t * (3.0f - 2.0f * t);
      break;
    case Interpolation::Step:
      t = 0.0f;
      break;
  }
  return a.value + (b.value - a.value) * t;
}

float AnimationClip::WrapTime(float time, WrapMode mode) const {
  if (length <= 0) return 0.0f;
  switch (mode) {
    case WrapMode::Once:
      return std::clamp(time, 0.0f, length);
    case WrapMode::Loop: {
      float t = std::fmod(time, length);
      // fmod keeps the sign: with length 2, -0.5 becomes 1.5.
      return t < 0 ? t + length : t;
    }
    case WrapMode::PingPong: {
      float t = std::fmod(time, 2.0f * length);
      if (t < 0) t += 2.0f * length;
      // Second half runs backwards: with length 2, time 3 gives 1.
      return t <= length ? t : 2.0f * length - t;
    }
  }
  return 0.0f;
}

ClipBuilder::ClipBuilder(std::string name, float length)
    : clip_(std::make_shared<AnimationClip>()), length_(std::max(0.0f, length)) {
  clip_->name = std::move(name);
  clip_->length = length_;
}

ClipBuilder& ClipBuilder::Wrap(WrapMode mode) {
  clip_->wrapMode = mode;
  return *this;
}

ClipBuilder& ClipBuilder::Key(std::string_view path, Property property, float time, Vec4 value,
                              Interpolation interpolation) {
  auto it = std::find_if(clip_->curves.begin(), clip_->curves.end(),
                         [&](const Curve& c) { return c.path == path && c.property == property; });
  if (it == clip_->curves.end()) {
    clip_->curves.push_back(Curve{std::string(path), property, interpolation, {}});
    it = clip_->curves.end() - 1;
  }
  // Interpolation belongs to the whole curve, so the latest call decides it for earlier keys too.
  it->interpolation = interpolation;
  const auto pos =
      std::upper_bound(it->keys.begin(), it->keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  it->keys.insert(pos, Keyframe{time, value});
  return *this;
}

ClipBuilder& ClipBuilder::Event(float time, std::string method, MessageArg arg) {
  const auto pos = std::upper_bound(clip_->events.begin(), clip_->events.end(), time,
                                    [](float t, const ClipEvent& e) { return t < e.time; });
  clip_->events.insert(pos, ClipEvent{time, std::move(method), std::move(arg)});
  return *this;
}

// The result shares the builder's clip, so finish adding keys and events before handing it out.
ClipPtr ClipBuilder::Build() { return clip_; }

}  // namespace qm::anim
