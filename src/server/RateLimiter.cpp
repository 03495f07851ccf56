/*
 * Limits requests with one token bucket per address, refilled from the time since its last
 * request, so no timer is needed.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace qm::server {

namespace {
constexpr size_t kMaxTrackedAddresses = 100'000;
}

// A burst below 1 would never let a bucket reach the one token a request costs.
RateLimiter::RateLimiter(double perSecond, int burst) : perSecond_(perSecond), burst_(std::max(1, burst)) {}

bool RateLimiter::Allow(const std::string& address, Clock::time_point now) {
  if (perSecond_ <= 0.0) return true;
  std::lock_guard lock(mutex_);
  if (buckets_.size() >= kMaxTrackedAddresses) ForgetFullBuckets(now);
  auto [it, added] = buckets_.try_emplace(address, Bucket{burst_, now});
  Bucket& bucket = it->second;
  if (!added) {
    const double elapsed = std::chrono::duration<double>(now - bucket.last).count();
    // At 2 per second and a burst of 5, a bucket holding 0.5 has 2.5 one second later and 1.5
    // after this request.
    bucket.tokens = std::min(burst_, bucket.tokens + std::max(0.0, elapsed) * perSecond_);
    bucket.last = now;
  }
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}

void RateLimiter::ForgetFullBuckets(Clock::time_point now) {
  std::erase_if(buckets_, [&](const auto& entry) {
    const double idle = std::chrono::duration<double>(now - entry.second.last).count();
    // A refilled bucket equals a new one, so forgetting it changes no answer.
    return entry.second.tokens + idle * perSecond_ >= burst_;
  });
  // Every address still counting down: drop the table rather than refuse everybody new.
  if (buckets_.size() >= kMaxTrackedAddresses) buckets_.clear();
}

}  // namespace qm::server
