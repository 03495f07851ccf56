#pragma once
// Objects and handles. Every GameObject and Component carries a life token; a Ref holds a weak
// reference to it, so a handle to a destroyed object reads as empty instead of dangling.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>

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

// While one is current, every handle made or dropped is counted against the object it points at,
// so the engine can tell that a copy it made still holds handles into the original (Engine::Clone
// checks its copies this way). Costs nothing but a test while none is current.
class HandleAudit {
 public:
  HandleAudit() = default;
  HandleAudit(const HandleAudit&) = delete;
  HandleAudit& operator=(const HandleAudit&) = delete;
  // Net handles made to each object while this audit was current.
  const std::unordered_map<const LifeToken*, int>& net() const { return net_; }
  static void Note(const std::weak_ptr<LifeToken>& life, int delta) {
    if (current_)
      if (std::shared_ptr<LifeToken> token = life.lock()) current_->net_[token.get()] += delta;
  }
  static bool active() { return current_ != nullptr; }

  // Makes the audit current for its lifetime.
  class Scope {
   public:
    explicit Scope(HandleAudit& audit) : outer_(std::exchange(current_, &audit)) {}
    ~Scope() { current_ = outer_; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    HandleAudit* outer_;
  };

 private:
  std::unordered_map<const LifeToken*, int> net_;
  static inline HandleAudit* current_ = nullptr;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : ptr_(p) {
    if (p) life_ = p->lifeToken();
    Count(+1);
  }
  Ref(T& p) : Ref(&p) {}
  template <class U>
  Ref(const Ref<U>& other) : ptr_(other.getUnchecked()), life_(other.life()) {
    Count(+1);
  }
  Ref(const Ref& other) : ptr_(other.ptr_), life_(other.life_) { Count(+1); }
  Ref(Ref&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)), life_(std::move(other.life_)) {}
  Ref& operator=(const Ref& other) {
    if (this != &other) {
      Count(-1);
      ptr_ = other.ptr_;
      life_ = other.life_;
      Count(+1);
    }
    return *this;
  }
  Ref& operator=(Ref&& other) noexcept {
    if (this != &other) {
      Count(-1);
      ptr_ = std::exchange(other.ptr_, nullptr);
      life_ = std::move(other.life_);
    }
    return *this;
  }
  ~Ref() { Count(-1); }

  T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    Count(-1);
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
  void Count(int delta) const {
    if (ptr_ && HandleAudit::active()) HandleAudit::Note(life_, delta);
  }
  T* ptr_ = nullptr;
  std::weak_ptr<LifeToken> life_;
};

}  // namespace qm
