#pragma once
// The runner's coarse state; the chaser reads it too.
#include <cstdint>
#include <string_view>

namespace qm {

enum class StatusHero : int32_t {
  idle = 0,
  run = 1,   // running, or landed
  jump = 2,  // a swipe-up jump began
  down = 3,
  left = 4,
  right = 5,
  fall = 6,   // falling without a jump
  fallA = 7,  // fatal crash to the front or back
  fallB = 8,  // crash into the scenery from behind; also a stopped run
  fallC = 9,  // caught by the chaser
};

std::string_view StatusHeroName(StatusHero status);

// The runner's state field. It reads and compares like a StatusHero; every assignment that changes
// it is reported to the event log, whoever makes it.
class HeroStatus {
 public:
  constexpr HeroStatus() = default;
  constexpr explicit HeroStatus(StatusHero initial) : value_(initial) {}
  HeroStatus(const HeroStatus& other) = default;
  HeroStatus& operator=(const HeroStatus& other) {
    Set(other.value_);
    return *this;
  }
  HeroStatus& operator=(StatusHero next) {
    Set(next);
    return *this;
  }
  operator StatusHero() const { return value_; }  // NOLINT(google-explicit-constructor)
  StatusHero value() const { return value_; }
  void Set(StatusHero next);

 private:
  StatusHero value_ = StatusHero::run;
};

}  // namespace qm
