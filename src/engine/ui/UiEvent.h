#pragma once
// A list of things to call when a UI control fires (a button's click, a slider's change).
// Two kinds of listeners:
//   AddListener(fn)                     a function (fine for objects built once, in code);
//   AddMessage(object, "Method", arg)   a message sent to a named method that a component of the
//                                       object registered (Component::RegisterMessage). Kept
//                                       through copies: in a cloned hierarchy the copy sends to
//                                       the copied object, so list rows cloned from a template
//                                       call their own components.
// With a value (UiEvent<float>), a message without a fixed argument receives the value.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"

namespace qm::ui {

template <class... A>
class UiEvent {
 public:
  void AddListener(std::function<void(A...)> fn) { listeners_.push_back(std::move(fn)); }
  void AddMessage(GameObject& target, std::string method, MessageArg arg = {}) {
    messages_.push_back({Ref<GameObject>(target), std::move(method), std::move(arg)});
  }
  void RemoveAllListeners() {
    listeners_.clear();
    messages_.clear();
  }
  size_t listenerCount() const { return listeners_.size() + messages_.size(); }

  void Invoke(A... args) const {
    // Copies: a listener may change the list (a button that rebinds itself).
    const auto listeners = listeners_;
    const auto messages = messages_;
    for (const auto& fn : listeners) fn(args...);
    for (const auto& m : messages) {
      GameObject* target = m.target.get();
      if (!target) continue;
      if constexpr (sizeof...(A) == 1 && std::is_constructible_v<MessageArg, A...>) {
        if (std::holds_alternative<std::monostate>(m.arg)) {
          target->SendMessage(m.method, MessageArg(args...));
          continue;
        }
      }
      target->SendMessage(m.method, m.arg);
    }
  }

  void RemapRefs(RefRemapper& remap) {
    for (auto& m : messages_) remap(m.target);
  }

 private:
  struct Message {
    Ref<GameObject> target;
    std::string method;
    MessageArg arg;
  };
  std::vector<std::function<void(A...)>> listeners_;
  std::vector<Message> messages_;
};

}  // namespace qm::ui
