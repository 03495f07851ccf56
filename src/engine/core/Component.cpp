#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qm {

Component::Component(const Component& other) : Object(other), enabled_(other.enabled_), messages_(other.messages_) {}

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyPending_;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (!gameObject_ || !awoken_) return;
  if (on && gameObject_->activeInHierarchy() && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
  } else if (!on && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

void Component::Invoke(std::string_view name, float delay, std::function<void()> fn) {
  engine().ScheduleInvoke(*this, name, delay, -1.0, std::move(fn));
}

void Component::InvokeRepeating(std::string_view name, float firstDelay, float every, std::function<void()> fn) {
  engine().ScheduleInvoke(*this, name, firstDelay, every, std::move(fn));
}

void Component::CancelInvoke() { engine().CancelInvokes(*this, {}, true); }
void Component::CancelInvoke(std::string_view name) { engine().CancelInvokes(*this, name, false); }
bool Component::IsInvoking(std::string_view name) const { return engine().HasInvoke(*this, name, false); }
bool Component::IsInvoking() const { return engine().HasInvoke(*this, {}, true); }

int Component::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(int id) { engine().StopRoutine(id); }
void Component::StopAllCoroutines() { engine().StopRoutines(*this); }

void Component::RegisterMessage(std::string name, MessageHandler handler) {
  for (auto& [n, h] : messages_) {
    if (n == name) {
      h = std::move(handler);
      return;
    }
  }
  messages_.emplace_back(std::move(name), std::move(handler));
}

bool Component::ReceiveMessage(std::string_view name, const MessageArg& arg) {
  for (auto& [n, h] : messages_) {
    if (n == name) {
      // Copy: the handler may register messages and move the vector.
      MessageHandler handler = h;
      handler(*this, arg);
      return true;
    }
  }
  return false;
}

}  // namespace qm
