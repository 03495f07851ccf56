#pragma once
// The base of every behaviour attached to a GameObject. The engine calls the lifecycle hooks in
// this order: Awake and OnEnable when the object first becomes active, Start before the first
// frame it takes part in, then FixedUpdate per physics step and Update / LateUpdate per frame;
// OnDisable when it or its object is switched off, OnDestroy when it goes away.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Ref.h"

namespace qm {

class GameObject;
class Transform;
class Engine;
class Routine;
struct Collision;
class Collider;

// Argument of SendMessage and of animation events.
using MessageArg = std::variant<std::monostate, int, float, bool, std::string>;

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

  // Delayed calls by name, in scaled game time. Calls due at the same time run in the order
  // they were scheduled. They keep running while the object is hidden; destroying it ends them.
  void Invoke(std::string_view name, float delay, std::function<void()> fn);
  void InvokeRepeating(std::string_view name, float firstDelay, float every, std::function<void()> fn);
  void CancelInvoke();
  void CancelInvoke(std::string_view name);
  bool IsInvoking(std::string_view name) const;
  bool IsInvoking() const;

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
  template <class T, class A>
  void RegisterMessage(std::string name, void (T::*method)(A)) {
    RegisterMessage(std::move(name), [method](Component& c, const MessageArg& arg) {
      using Arg = std::decay_t<A>;
      if (const Arg* v = std::get_if<Arg>(&arg))
        (static_cast<T&>(c).*method)(*v);
      else
        (static_cast<T&>(c).*method)(Arg{});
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

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool destroyPending_ = false;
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
