/*
 * Connects a component to its object and the engine. Delayed calls and coroutines are handed to
 * the engine with this component as their owner, while message handlers are stored here and found
 * by a linear search on the name. Switching on or off runs the matching hook only once the
 * component is awake, and enableCalled_ keeps OnEnable and OnDisable in pairs.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

#include <iterator>
#include <stdexcept>

#include "engine/core/Log.h"

namespace qm {

// Members not listed keep their defaults, so the copy has no gameObject_, engine slots or pending
// calls.
Component::Component(const Component& other)
    : Object(other), enabled_(other.enabled_), frameHooks_(other.frameHooks_), messages_(other.messages_) {}

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !destroyPending_;
}

void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // Before Awake only the flag is recorded, with no hook run.
  if (!gameObject_ || !awoken_) return;
  if (on && gameObject_->activeInHierarchy() && !enableCalled_) {
    // Set before the hook runs: if OnEnable calls SetEnabled(false), the nested call must see true
    // here to run OnDisable.
    enableCalled_ = true;
    engine().QueueStart(*this);
    OnEnable();
  } else if (!on && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

void Component::ScheduleCall(const DelayedCallTarget& target, float delay, float every) {
  // Checked now because the call is later run through a static_cast, which would not notice a
  // wrong class.
  if (!target.fits(*this))
    throw std::logic_error("delayed call '" + std::string(target.name) + "' is not a method of the component on '" +
                           gameObject().name() + "'");
  engine().ScheduleInvoke(*this, target, delay, every);
}

void Component::CancelCalls(std::string_view name) { engine().CancelInvokes(*this, name, false); }
bool Component::HasCall(std::string_view name) const { return engine().HasInvoke(*this, name, false); }
// The last argument selects all of this component's calls, so the name is left empty; the versions
// by name pass false.
void Component::CancelInvoke() { engine().CancelInvokes(*this, {}, true); }
bool Component::IsInvoking() const { return engine().HasInvoke(*this, {}, true); }

int Component::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }
void Component::StopCoroutine(int id) { engine().StopRoutine(id); }
void Component::StopAllCoroutines() { engine().StopRoutines(*this); }

const char* MessageArgTypeName(const MessageArg& arg) {
  static constexpr const char* kNames[] = {"nothing", "int", "float", "bool", "string"};
  // Only the count is checked here; the names must also follow the order of the variant's types,
  // since index() picks among them.
  static_assert(std::size(kNames) == std::variant_size_v<MessageArg>);
  return kNames[arg.index()];
}

void Component::ReportMessageMismatch(std::string_view name, const char* expected, const char* sent) const {
  log::Error("message '" + std::string(name) + "' to '" + (gameObject_ ? gameObject_->Path() : std::string("?")) +
             "' was sent " + sent + ", but its handler takes " + expected + "; the handler did not run");
}

void Component::RegisterMessage(std::string name, MessageHandler handler) {
  // A name has at most one handler: registering it again replaces the old one, so ReceiveMessage
  // can stop at the first match.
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
