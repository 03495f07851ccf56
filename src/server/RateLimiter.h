#pragma once
// Requests per client address, as token buckets: each address may send `burst` requests at once
// and `perSecond` more every second after that. Buckets that have filled up again are forgotten
// when the table grows large, so a flood of addresses cannot grow it without bound.
#include <chrono>
#include <mutex>
#include <string>
#include <unordered_map>

namespace qm::server {

class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  // perSecond <= 0 turns the limit off.
  RateLimiter(double perSecond, int burst);

  // Takes one token for `address`; false when its bucket is empty.
  bool Allow(const std::string& address, Clock::time_point now = Clock::now());

 private:
  struct Bucket {
    double tokens;
    Clock::time_point last;
  };
  void ForgetFullBuckets(Clock::time_point now);

  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace qm::server
