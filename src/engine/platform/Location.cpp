/*
 * Names the location statuses and plays back a scripted status sequence in place of a real
 * service, counting starts, stops and checks.
 */
#include "engine/platform/Location.h"

#include <algorithm>

namespace qm {

const char* LocationStatusName(LocationStatus status) {
  switch (status) {
    case LocationStatus::Stopped:
      return "stopped";
    case LocationStatus::Initializing:
      return "initialising";
    case LocationStatus::Running:
      return "running";
    case LocationStatus::Failed:
      break;
  }
  return "failed";
}

void FixedLocation::SetEnabledByUser(bool enabled) {
  enabled_ = enabled;
  if (!enabled && started_) Stop();
}

void FixedLocation::Start() {
  ++starts_;
  started_ = true;
  next_ = 0;
}

void FixedLocation::Stop() {
  ++stops_;
  started_ = false;
}

LocationStatus FixedLocation::Status() {
  ++checks_;
  if (!started_) return LocationStatus::Stopped;
  // Emptiness is tested first because size() - 1 would wrap around. With the script {Initializing,
  // Running}, three checks give Initializing, Running, Running.
  const LocationStatus status = script_.empty() ? LocationStatus::Failed : script_[std::min(next_, script_.size() - 1)];
  ++next_;
  failure_ = status == LocationStatus::Failed ? "the fixed location has no position" : "";
  return status;
}

}  // namespace qm
