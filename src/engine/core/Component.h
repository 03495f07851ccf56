#pragma once
// The base of every behaviour attached to a GameObject. The engine calls the lifecycle hooks in
// this order: Awake and OnEnable when the object first becomes active, Start before the first
// frame it takes part in, then FixedUpdate per physics step and Update / LateUpdate per frame;
// OnDisable when it or its object is switched off, OnDestroy when it goes away.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"

namespace qm {

class Component;
class GameObject;
class Transform;
class Engine;
class Routine;
struct Collision;
class Collider;

// Argument of SendMessage and of animation events.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;
// "nothing", "int", "float", "bool" or "string".
const char* MessageArgTypeName(const MessageArg& arg);

// The token of a delayed call: one method of a component class and the name it is known by in
// logs and dumps. Declare it once per method, inside the class after the method, with
//   QM_DELAYED_CALL(HeroController, UpdateFarEnemy);   // declares HeroController::kUpdateFarEnemy
// The name is the method's own identifier, so the two cannot drift apart, and Invoke,
// InvokeRepeating, CancelInvoke and IsInvoking all take the same token.
template <class T>
struct DelayedCall {
  void (T::*method)();
  std::string_view name;
};
#define QM_DELAYED_CALL(Class, method) \
  static constexpr ::qm::DelayedCall<Class> k##method { &Class::method, #method }

// A token with its class erased, as the engine keeps it (no allocation per scheduled call).
struct DelayedCallTarget {
  std::string_view name;
  const void* token = nullptr;
  void (*run)(Component& owner, const void* token) = nullptr;
  // The owner's dynamic type must be the token's class (checked when the call is scheduled).
  bool (*fits)(const Component& owner) = nullptr;

  template <class T>
  static DelayedCallTarget Of(const DelayedCall<T>& call) {
    static_assert(std::is_base_of_v<Component, T>, "a delayed call runs a method of a component");
    return {call.name, &call,
            [](Component& owner, const void* token) {
              (static_cast<T&>(owner).*static_cast<const DelayedCall<T>*>(token)->method)();
            },
            [](const Component& owner) { return dynamic_cast<const T*>(&owner) != nullptr; }};
  }
};

// The per-step and per-frame hooks. The engine calls each only on components whose class
// overrides it: most components (colliders, renderers, UI parts) override none, and a frame that
// walked all of them three times over cost more than the game's own work in it.
enum FrameHook : std::uint8_t {
  kHookFixedUpdate = 1,
  kHookUpdate = 2,
  kHookLateUpdate = 4,
  kEveryFrameHook = kHookFixedUpdate | kHookUpdate | kHookLateUpdate,
};
inline constexpr int kFrameHookCount = 3;

class Component : public Object {
 public:
  Component() = default;
  // Copies settings only: a copy starts its own life (not awake, not started, no timers).
  Component(const Component& other);
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Physics callbacks (the physics system calls them on every component of the touched objects).
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // Delayed calls, in scaled game time, named by a DelayedCall token of this component's class.
  // Calls due at the same time run in the order they were scheduled. They keep running while the
  // object is hidden; destroying it ends them.
  template <class T>
  void Invoke(const DelayedCall<T>& call, float delay) {
    ScheduleCall(DelayedCallTarget::Of(call), delay, -1.0f);
  }
  template <class T>
  void InvokeRepeating(const DelayedCall<T>& call, float firstDelay, float every) {
    ScheduleCall(DelayedCallTarget::Of(call), firstDelay, every);
  }
  template <class T>
  void CancelInvoke(const DelayedCall<T>& call) {
    CancelCalls(call.name);
  }
  template <class T>
  bool IsInvoking(const DelayedCall<T>& call) const {
    return HasCall(call.name);
  }
  void CancelInvoke();
  bool IsInvoking() const;
  // Tokens live as long as the program; a temporary one would leave the engine holding a dangling one.
  template <class T>
  void Invoke(const DelayedCall<T>&&, float) = delete;
  template <class T>
  void InvokeRepeating(const DelayedCall<T>&&, float, float) = delete;

  // Resumable routines: run at once up to their first wait, stepped once per frame after Update,
  // stopped when the object is hidden or destroyed. Returns an id for StopCoroutine.
  int StartCoroutine(Routine routine);
  void StopCoroutine(int id);
  void StopAllCoroutines();

  // Messages by name (SendMessage, animation events). Handlers take the component itself so that a
  // cloned component keeps working handlers.
  using MessageHandler = std::function<void(Component&, const MessageArg&)>;
  void RegisterMessage(std::string name, MessageHandler handler);
  template <class T>
  void RegisterMessage(std::string name, void (T::*method)()) {
    RegisterMessage(std::move(name), [method](Component& c, const MessageArg&) { (static_cast<T&>(c).*method)(); });
  }
  // A handler that takes an argument runs only for an argument of its type; any other is logged
  // as an error naming the object, the message and both types, and the handler does not run.
  template <class T, class A>
  void RegisterMessage(std::string name, void (T::*method)(A)) {
    using Arg = std::decay_t<A>;
    RegisterMessage(name, [method, name](Component& c, const MessageArg& arg) {
      if (const Arg* v = std::get_if<Arg>(&arg))
        (static_cast<T&>(c).*method)(*v);
      else
        c.ReportMessageMismatch(name, MessageArgTypeName(MessageArg(Arg{})), MessageArgTypeName(arg));
    });
  }
  // True when this component has a handler for the name (and ran it).
  bool ReceiveMessage(std::string_view name, const MessageArg& arg);

  // Deep copy support: returns a copy of this component, or nullptr when it cannot be copied.
  virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }
  // After a clone, handles that pointed into the copied hierarchy are pointed at the copies.
  virtual void RemapRefs(class RefRemapper&) {}

  // Engine bookkeeping.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  // The FrameHook bits the engine calls for this component (every hook unless its class is known).
  std::uint8_t frameHooks() const { return frameHooks_; }

  // The hooks a class overrides: taking a hook's address names the class that declares it, which
  // is Component itself for one that is not overridden anywhere on the way to T.
  template <class T>
  static constexpr std::uint8_t FrameHooksOf() {
    using Base = void (Component::*)();
    return static_cast<std::uint8_t>((std::is_same_v<decltype(&T::FixedUpdate), Base> ? 0 : kHookFixedUpdate) |
                                     (std::is_same_v<decltype(&T::Update), Base> ? 0 : kHookUpdate) |
                                     (std::is_same_v<decltype(&T::LateUpdate), Base> ? 0 : kHookLateUpdate));
  }

 private:
  friend class GameObject;
  friend class Engine;
  void ScheduleCall(const DelayedCallTarget& target, float delay, float every);
  void ReportMessageMismatch(std::string_view name, const char* expected, const char* sent) const;
  void CancelCalls(std::string_view name);
  bool HasCall(std::string_view name) const;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
  bool startQueued_ = false;
  size_t registryIndex_ = 0;                // slot in the engine's component list
  size_t hookIndex_[kFrameHookCount] = {};  // slot in the engine's list of each hook it has
  std::uint8_t frameHooks_ = kEveryFrameHook;
  int pendingCalls_ = 0;  // delayed calls waiting, so most destroys skip the search
  int runningRoutines_ = 0;
  std::vector<std::pair<std::string, MessageHandler>> messages_;
};

// Convenience base that gives a component a copy-constructor based CloneComponent.
template <class Derived>
class ComponentOf : public Component {
 public:
  std::unique_ptr<Component> CloneComponent() const override {
    if constexpr (std::is_copy_constructible_v<Derived>) {
      return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    } else {
      return nullptr;
    }
  }
};

}  // namespace qm
