/*
 * Runs a state machine whose states play clips on a game object. A controller holds the states and
 * transitions, while the Animator keeps the current state's index, its running time and the
 * pending triggers. Each update takes a triggered transition first, then advances time, poses the
 * object, sends the events passed, and last looks for an exit transition. Events can run code that
 * changes the state, replaces the controller or destroys the object, so Step checks for that
 * before going on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace qm::anim {

AnimatorState& AnimatorState::AddEvent(float normalizedTime, std::string method, MessageArg arg) {
  events.push_back({normalizedTime, std::move(method), std::move(arg)});
  return *this;
}

AnimatorState& AnimatorController::AddState(std::string name, ClipPtr clip, float speed) {
  // Adding a name again swaps clip and speed but keeps the state's events and transitions.
  if (AnimatorState* existing = FindState(name)) {
    existing->clip = std::move(clip);
    existing->speed = speed;
    return *existing;
  }
  AnimatorState s;
  s.name = std::move(name);
  s.clip = std::move(clip);
  s.speed = speed;
  states_.push_back(std::move(s));
  return states_.back();
}

AnimatorState* AnimatorController::FindState(std::string_view name) {
  for (AnimatorState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  return const_cast<AnimatorController*>(this)->FindState(name);
}

int AnimatorController::IndexOf(std::string_view name) const {
  for (size_t i = 0; i < states_.size(); ++i)
    if (states_[i].name == name) return static_cast<int>(i);
  return -1;
}

AnimatorController& AnimatorController::AddTransition(std::string_view from, std::string to, std::string trigger) {
  if (AnimatorState* s = FindState(from))
    s->transitions.push_back({std::move(to), std::move(trigger), false, 1.0f});
  else
    log::Warning("animator transition from unknown state '" + std::string(from) + "'");
  return *this;
}

AnimatorController& AnimatorController::AddExitTransition(std::string_view from, std::string to, float exitTime) {
  if (AnimatorState* s = FindState(from))
    s->transitions.push_back({std::move(to), {}, true, exitTime});
  else
    log::Warning("animator transition from unknown state '" + std::string(from) + "'");
  return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(std::string to, std::string trigger) {
  anyState_.push_back({std::move(to), std::move(trigger), false, 1.0f});
  return *this;
}

// ---------------------------------------------------------------- Animator

void Animator::SetController(ControllerPtr controller) {
  controller_ = std::move(controller);
  binding_.Reset();
  // Forgets the old state, since its index means nothing in the new controller. On an inactive
  // object no state is entered here; OnEnable does it once the object is shown.
  current_ = -1;
  if (controller_ && gameObject().activeInHierarchy()) {
    // An empty default name means the first state. An unknown name gives -1, and no state is
    // entered.
    const int index = controller_->defaultState.empty() ? 0 : controller_->IndexOf(controller_->defaultState);
    if (index >= 0 && index < static_cast<int>(controller_->states().size())) Enter(index);
  }
}

void Animator::SetTrigger(std::string_view name) {
  // A trigger is held at most once, however often it is set, and waits until a transition takes
  // it, it is reset, or the object is hidden.
  if (!IsTriggerSet(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
  triggers_.erase(std::remove(triggers_.begin(), triggers_.end(), name), triggers_.end());
}

bool Animator::IsTriggerSet(std::string_view name) const {
  return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

bool Animator::Play(std::string_view state, float normalizedTime) {
  if (!controller_) return false;
  const int index = controller_->IndexOf(state);
  if (index < 0) return false;
  // Restarts the state even if it is already current. The normalized time becomes seconds: 0.5 of
  // a 2 s state starts at 1 s.
  Enter(index, normalizedTime * controller_->states()[static_cast<size_t>(index)].length());
  return true;
}

bool Animator::IsInState(std::string_view state) const {
  const AnimatorState* s = Current();
  return s && s->name == state;
}

const std::string& Animator::currentStateName() const {
  static const std::string none;
  const AnimatorState* s = Current();
  return s ? s->name : none;
}

float Animator::normalizedTime() const {
  const AnimatorState* s = Current();
  if (!s) return 0.0f;
  const float length = s->length();
  // Not wrapped, so a looping state counts its passes: 5 s into a 2 s loop gives 2.5.
  if (length > 0) return time_ / length;
  // A state without length counts as finished after its first step with time passing, which lets
  // exit transitions leave it.
  return time_ > 0 || !freshState_ ? 1.0f : 0.0f;
}

const AnimatorState* Animator::Current() const {
  if (!controller_ || current_ < 0 || current_ >= static_cast<int>(controller_->states().size())) return nullptr;
  return &controller_->states()[static_cast<size_t>(current_)];
}

void Animator::OnEnable() {
  if (!controller_) return;
  // Re-enabling just the component continues where it froze; the default state is entered on the
  // first start or after the object was hidden.
  if (current_ < 0 || restartOnEnable_) {
    restartOnEnable_ = false;
    const int index = controller_->defaultState.empty() ? 0 : controller_->IndexOf(controller_->defaultState);
    if (index >= 0 && index < static_cast<int>(controller_->states().size())) Enter(index);
  }
}

void Animator::OnDisable() {
  // Hidden with its object: start over when shown again. Only the component switched off: freeze.
  if (!gameObject().activeInHierarchy()) {
    restartOnEnable_ = true;
    triggers_.clear();
  }
}

void Animator::Update() {
  const Time& t = engine().time();
  Step(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void Animator::Enter(int index, float time) {
  current_ = index;
  time_ = time;
  // Tells the next step to include events lying exactly at the start time. The pose is applied at
  // once, so the object doesn't show the old state until then.
  freshState_ = true;
  Apply();
}

void Animator::Apply() {
  const AnimatorState* s = Current();
  if (!s || !s->clip) return;
  const WrapMode mode = s->clip->wrapMode;
  // time_ keeps growing past the clip's end; wrapping happens just for sampling, so event passes
  // and exit times can use the unwrapped value.
  binding_.Apply(gameObject(), *s->clip, s->clip->WrapTime(time_, mode));
}

bool Animator::Ready(const AnimatorTransition& t) const {
  if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
  // The small tolerance stops rounding in the summed time from delaying an exit by a frame.
  if (t.hasExitTime && normalizedTime() < t.exitTime - 1e-5f) return false;
  return true;
}

bool Animator::TakeTriggered() {
  const AnimatorState* s = Current();
  auto take = [&](const AnimatorTransition& t) {
    const int target = controller_->IndexOf(t.to);
    if (target < 0) return false;
    // The trigger is used up here, so one SetTrigger causes one transition.
    ResetTrigger(t.trigger);
    Enter(target);
    return true;
  };
  // Any-state transitions win over the current state's own, and within each list the first ready
  // one is used.
  for (const AnimatorTransition& t : controller_->anyStateTransitions())
    if (!t.trigger.empty() && Ready(t)) return take(t);
  if (s)
    for (const AnimatorTransition& t : s->transitions)
      if (!t.trigger.empty() && Ready(t)) return take(t);
  return false;
}

bool Animator::TakeExit() {
  const AnimatorState* s = Current();
  if (!s) return false;
  for (const AnimatorTransition& t : s->transitions) {
    // Transitions with a trigger are left to TakeTriggered, even when they also have an exit time.
    if (!t.trigger.empty() || !t.hasExitTime || !Ready(t)) continue;
    const int target = controller_->IndexOf(t.to);
    if (target < 0) continue;
    Enter(target);
    return true;
  }
  return false;
}

void Animator::Step(float dt) {
  if (!controller_) return;
  if (current_ < 0) {
    OnEnable();
    if (current_ < 0) return;
  }
  // Keep the controller alive while events run (an event may replace it).
  const ControllerPtr keep = controller_;
  TakeTriggered();
  const AnimatorState* s = Current();
  if (!s) return;
  const int index = current_;
  const float from = time_;
  time_ += dt * s->speed;
  const float to = time_;
  const bool includeStart = freshState_;
  // A step of zero time, as in a pause, keeps the state fresh so that its start events aren't
  // lost.
  if (dt > 0) freshState_ = false;
  Apply();
  if (dt > 0) {
    // An event may destroy this component; the reference tells whether members can still be
    // touched.
    const Ref<Animator> self(this);
    const float length = s->length();
    for (const StateEvent& e : s->events) {
      auto send = [&] {
        // Once an event has switched to another state, the old state's remaining events are
        // dropped.
        if (self && current_ == index) SendAnimationEvent(gameObject(), e.method, e.arg);
      };
      if (length <= 0) {
        if (includeStart) send();
      } else {
        // Compares unwrapped times: in a 2 s state an event at 0.5 lies at 1 s and is passed when
        // going from 0.9 to 1.1. A looping state hands over its length as the repeat period.
        ForEachPass(s->loops() ? length : 0.0f, e.normalizedTime * length, from, to, includeStart, send);
      }
    }
    // After a state change, s and the from-to range describe the state that was left, so its clip
    // events and exit check are skipped.
    if (!self || current_ != index) return;
    if (s->clip) FireClipEvents(gameObject(), *s->clip, s->clip->wrapMode, from, to, includeStart);
    if (!self || current_ != index) return;
  }
  // Comes after the events, so those at the very end are sent before the state is left. The next
  // state starts at time 0, without the overshoot.
  TakeExit();
}

}  // namespace qm::anim
