#pragma once
// Applies clips to the objects below an animated object. The binding finds each curve's target
// object once per clip (by path below the root) and keeps handles, so sampling a bound clip
// looks nothing up. A copy of a binding starts unbound (a cloned hierarchy has its own objects).
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"

namespace qm::anim {

class ClipBinding {
 public:
  ClipBinding() = default;
  ClipBinding(const ClipBinding&) {}
  ClipBinding& operator=(const ClipBinding&) {
    Reset();
    return *this;
  }

  // Writes every curve of the clip at clip time `time` (already wrapped) below `root`.
  void Apply(GameObject& root, const AnimationClip& clip, float time);
  void Reset() {
    clip_ = nullptr;
    targets_.clear();
  }

 private:
  void Bind(GameObject& root, const AnimationClip& clip);
  const AnimationClip* clip_ = nullptr;
  Ref<GameObject> root_;
  std::vector<Ref<GameObject>> targets_;
};

// Calls the events of `clip` whose times the running time passes going from `from` to `to`
// (from < t <= to; from <= t when includeStart), once per pass of a looping clip.
void FireClipEvents(GameObject& receiver, const AnimationClip& clip, WrapMode mode, float from, float to,
                    bool includeStart);

// Sends an animation event to the object's components; warns once per method name when nobody
// has registered it.
void SendAnimationEvent(GameObject& receiver, const std::string& method, const MessageArg& arg);

// Times e + k * period (k whole) in the range (from, to] or [from, to]; calls fn for each, at most
// a few passes per call (a long frame does not replay a short loop hundreds of times).
template <class Fn>
void ForEachPass(float period, float e, float from, float to, bool includeStart, Fn&& fn) {
  if (to < from) return;
  if (period <= 0) {
    if ((includeStart ? e >= from : e > from) && e <= to) fn();
    return;
  }
  const long first = static_cast<long>(std::floor((from - e) / period));
  for (long k = first, n = 0; n < 8; ++k, ++n) {
    const float t = e + static_cast<float>(k) * period;
    if (t > to) break;
    if (includeStart ? t >= from : t > from) fn();
  }
}

}  // namespace qm::anim
