/*
 * Poses objects from clip curves and sends the clip's timed events. ClipBinding::Apply binds when
 * needed, then evaluates the curves and writes the values to transforms, UI components or the
 * active flag. FireClipEvents works apart from the binding: it turns a span of unwrapped running
 * time into event times through ForEachPass and delivers them by SendAnimationEvent.
 */
#include "engine/anim/ClipSampler.h"

#include <cmath>
#include <set>

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace qm::anim {

void ClipBinding::Bind(GameObject& root, const AnimationClip& clip) {
  clip_ = &clip;
  root_ = Ref<GameObject>(root);
  targets_.clear();
  targets_.reserve(clip.curves.size());
  for (const Curve& c : clip.curves) targets_.emplace_back(c.path.empty() ? &root : root.FindPath(c.path));
}

void ClipBinding::Apply(GameObject& root, const AnimationClip& clip, float time) {
  // Targets pair with curves by index, so a different clip, root or curve count needs a new
  // binding.
  if (clip_ != &clip || root_.get() != &root || targets_.size() != clip.curves.size()) Bind(root, clip);
  for (size_t i = 0; i < clip.curves.size(); ++i) {
    GameObject* target = targets_[i].get();
    if (!target) continue;
    const Curve& curve = clip.curves[i];
    const Vec4 v = curve.Evaluate(time);
    Transform& t = target->transform();
    switch (curve.property) {
      case Property::Position:
        t.SetLocalPosition(Vec3(v));
        break;
      case Property::Rotation:
        t.SetLocalEulerAngles(Vec3(v));
        break;
      case Property::Scale:
        t.SetLocalScale(Vec3(v));
        break;
      case Property::AnchoredPosition:
        if (auto* rt = target->GetComponent<ui::RectTransform>()) rt->SetAnchoredPosition(Vec2(v));
        break;
      case Property::SizeDelta:
        if (auto* rt = target->GetComponent<ui::RectTransform>()) rt->SetSizeDelta(Vec2(v));
        break;
      case Property::Alpha:
        // A CanvasGroup takes precedence over the object's own graphic.
        if (auto* group = target->GetComponent<ui::CanvasGroup>())
          group->alpha = v.x;
        else if (auto* g = target->GetComponent<ui::Graphic>())
          g->color.a = v.x;
        break;
      case Property::Color:
        if (auto* g = target->GetComponent<ui::Graphic>()) g->color = Color(v.x, v.y, v.z, v.w);
        break;
      case Property::FillAmount:
        if (auto* image = target->GetComponent<ui::Image>()) image->SetFillAmount(v.x);
        break;
      case Property::Active:
        target->SetActive(v.x > 0.5f);
        break;
    }
  }
}

void FireClipEvents(GameObject& receiver, const AnimationClip& clip, WrapMode mode, float from, float to,
                    bool includeStart) {
  if (clip.events.empty() || to < from) return;
  // A handler may destroy the receiver; the handle then tests false and the remaining events are
  // dropped.
  const Ref<GameObject> alive(receiver);
  // A clip of length 1 stepped from 0.9 to 1.2 is cut to 0.9..1.0, so its end event fires; the
  // next step starts beyond 1.0 and finds nothing.
  if (mode == WrapMode::Once) {
    from = std::max(from, 0.0f);
    to = std::min(to, clip.length);
  }
  for (const ClipEvent& e : clip.events) {
    auto send = [&] {
      if (alive) SendAnimationEvent(receiver, e.method, e.arg);
    };
    switch (mode) {
      case WrapMode::Once:
        ForEachPass(0.0f, e.time, from, to, includeStart, send);
        break;
      case WrapMode::Loop:
        ForEachPass(clip.length, e.time, from, to, includeStart, send);
        break;
      case WrapMode::PingPong:
        // One cycle runs there and back: with length 1, an event at 0.25 is due at 0.25 and 1.75,
        // then at 2.25. An event at the far end has one time per cycle, so the second call is left
        // out for it.
        ForEachPass(2.0f * clip.length, e.time, from, to, includeStart, send);
        if (e.time < clip.length)
          ForEachPass(2.0f * clip.length, 2.0f * clip.length - e.time, from, to, includeStart, send);
        break;
    }
  }
}

void SendAnimationEvent(GameObject& receiver, const std::string& method, const MessageArg& arg) {
  if (receiver.SendMessage(method, arg)) return;
  // Shared by all receivers, so a second object lacking the same method logs nothing.
  static std::set<std::string> warned;
  if (warned.insert(method).second)
    log::Warning("animation event '" + method + "' on '" + receiver.Path() + "' has no receiver");
}

}  // namespace qm::anim
