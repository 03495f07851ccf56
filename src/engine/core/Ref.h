#pragma once
// Objects and handles. Every GameObject and Component carries a life token; a Ref holds a weak
// reference to it, so a handle to a destroyed object reads as empty instead of dangling.
#include <cstdint>
#include <memory>

namespace qm {

struct LifeToken {};

class Object {
 public:
  Object();
  // A copy is a new object with its own identity.
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  int instanceId() const { return instanceId_; }
  const std::shared_ptr<LifeToken>& lifeToken() const { return life_; }
  bool IsAlive() const { return life_ != nullptr; }

 protected:
  // Called when the object is actually destroyed: every handle to it reads empty from now on.
  void EndLife() { life_.reset(); }

 private:
  std::shared_ptr<LifeToken> life_;
  int instanceId_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->lifeToken();
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.getUnchecked()), life_(other.life()) {}

  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    life_.reset();
  }

  // For remapping and conversions; not for use as a live pointer.
  T* getUnchecked() const { return ptr_; }
  const std::weak_ptr<LifeToken>& life() const { return life_; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

 private:
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace qm
