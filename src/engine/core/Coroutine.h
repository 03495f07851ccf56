#pragma once
// Resumable routines on C++20 coroutines. A routine is a function returning Routine that waits with
//   co_await Seconds(t);      // scaled game time (halts while the time scale is 0)
//   co_await RealSeconds(t);  // unscaled time
//   co_await NextFrame();
//   co_await Until([&] { return done; });
//   co_await request;         // anything with an `bool IsDone() const`
// Routines are started with Component::StartCoroutine and stepped by the engine once per frame.
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>
#include <version>
#if defined(__cpp_lib_source_location) && !defined(__clang__)
#include <source_location>
#endif

namespace qm {

struct RoutineWait {
  enum class Kind { None, NextFrame, ScaledTime, RealTime, Predicate };
  Kind kind = Kind::None;
  double until = 0.0;   // absolute time for the time kinds
  long long frame = 0;  // frame the wait began, for NextFrame
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;
    const char* name = "";  // the routine function's signature, for the log when it fails
                            // The default argument is evaluated inside the routine function, so it names it.
#if defined(__cpp_lib_source_location) && !defined(__clang__)
    promise_type(std::source_location where = std::source_location::current()) : name(where.function_name()) {}
#else
    struct Site {
      const char* function;
    };
    promise_type(Site where = Site{__builtin_FUNCTION()}) : name(where.function) {}
#endif
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }
  Handle Release() { return std::exchange(handle_, {}); }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// The clock the awaiters read; the engine points it at its time.
struct RoutineClock {
  static double scaledTime();
  static double realTime();
  static long long frame();
};

struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};

inline WaitAwaiter Seconds(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::ScaledTime;
  w.until = RoutineClock::scaledTime() + seconds;
  return {std::move(w)};
}
inline WaitAwaiter RealSeconds(double seconds) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::RealTime;
  w.until = RoutineClock::realTime() + seconds;
  return {std::move(w)};
}
inline WaitAwaiter NextFrame() {
  RoutineWait w;
  w.kind = RoutineWait::Kind::NextFrame;
  w.frame = RoutineClock::frame();
  return {std::move(w)};
}
inline WaitAwaiter Until(std::function<bool()> predicate) {
  RoutineWait w;
  w.kind = RoutineWait::Kind::Predicate;
  w.predicate = std::move(predicate);
  return {std::move(w)};
}

// `co_await x` for any pollable x with IsDone(): waits until it reports done.
template <class T>
requires requires(const T& t) {
  { t.IsDone() } -> std::convertible_to<bool>;
}
WaitAwaiter operator co_await(T& pollable) {
  T* p = &pollable;
  return Until([p] { return p->IsDone(); });
}

// True when the wait is over (the routine may be resumed).
bool RoutineWaitOver(const RoutineWait& wait);

}  // namespace qm
