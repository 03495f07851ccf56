#pragma once
// Animator state machines. A controller (shared by every object that uses it) has named states,
// each with an optional clip (a pose, a motion or a UI tween) and a speed, transitions between
// them, and events at points of a state. An Animator runs one controller on its object:
//
//   auto ctl = std::make_shared<AnimatorController>();
//   ctl->AddState("Idle", idleClip);
//   ctl->AddState("Close", closeClip).AddEvent(1.0f, "DeactiveBox");  // at the end of the state
//   ctl->AddAnyStateTransition("Close", "TriClose");
//   ctl->AddExitTransition("Open", "Idle");                           // when "Open" has played
//   animator.SetController(ctl);
//   animator.SetTrigger("TriClose");
//
// Each frame (scaled or unscaled time): transitions waiting on a set trigger are taken first
// (from any state, then the current state's own, in the order they were added), consuming the
// trigger; then the state's time advances, the state's events (at normalized times 0..1 of its
// length) and its clip's events fire as the time passes them, and the clip is applied; last, a
// transition at exit time (normalized time reached) moves to the next state. A trigger stays set
// until a transition uses it or it is reset. A state without a clip lasts `duration` seconds.
// When the object is hidden and shown again, the animator starts over in the default state with
// no triggers left from before; disabling only the component freezes it where it is.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipSampler.h"

namespace qm::anim {

struct AnimatorTransition {
  std::string to;
  std::string trigger;  // empty: taken at exit time alone
  bool hasExitTime = false;
  float exitTime = 1.0f;  // normalized time of the source state
};

struct StateEvent {
  float normalizedTime = 0;
  std::string method;
  MessageArg arg;
};

struct AnimatorState {
  std::string name;
  ClipPtr clip;
  float speed = 1.0f;
  float duration = 0.0f;  // length of a state without a clip
  std::vector<AnimatorTransition> transitions;
  std::vector<StateEvent> events;

  float length() const { return clip ? clip->length : duration; }
  bool loops() const { return clip && clip->wrapMode != WrapMode::Once; }
  AnimatorState& AddEvent(float normalizedTime, std::string method, MessageArg arg = {});
};

class AnimatorController {
 public:
  std::string defaultState;  // the first state when empty

  AnimatorState& AddState(std::string name, ClipPtr clip = nullptr, float speed = 1.0f);
  AnimatorState* FindState(std::string_view name);
  const AnimatorState* FindState(std::string_view name) const;
  int IndexOf(std::string_view name) const;
  const std::vector<AnimatorState>& states() const { return states_; }
  const std::vector<AnimatorTransition>& anyStateTransitions() const { return anyState_; }

  // from -> to when the trigger is set.
  AnimatorController& AddTransition(std::string_view from, std::string to, std::string trigger);
  // from -> to when `from` has played to exitTime (normalized).
  AnimatorController& AddExitTransition(std::string_view from, std::string to, float exitTime = 1.0f);
  // Any state -> to when the trigger is set.
  AnimatorController& AddAnyStateTransition(std::string to, std::string trigger);

 private:
  std::vector<AnimatorState> states_;
  std::vector<AnimatorTransition> anyState_;
};

using ControllerPtr = std::shared_ptr<const AnimatorController>;

class Animator : public ComponentOf<Animator> {
 public:
  bool useUnscaledTime = false;

  void SetController(ControllerPtr controller);
  const ControllerPtr& controller() const { return controller_; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool IsTriggerSet(std::string_view name) const;

  // Enters the named state at once (false when there is none).
  bool Play(std::string_view state, float normalizedTime = 0.0f);
  bool IsInState(std::string_view state) const;
  const std::string& currentStateName() const;
  float stateTime() const { return time_; }
  float normalizedTime() const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // One step of dt seconds (Update calls it with the frame's time). A step of 0 takes pending
  // trigger transitions and applies the state without moving time.
  void Step(float dt);

 private:
  const AnimatorState* Current() const;
  void Enter(int index, float time = 0.0f);
  bool TakeTriggered();
  bool TakeExit();
  bool Ready(const AnimatorTransition& t) const;
  void Apply();

  ControllerPtr controller_;
  int current_ = -1;
  float time_ = 0;
  bool freshState_ = false;
  bool restartOnEnable_ = false;
  std::vector<std::string> triggers_;
  ClipBinding binding_;
};

}  // namespace qm::anim
