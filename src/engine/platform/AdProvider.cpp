/*
 * Gives ad kinds and events their text names and delivers provider events to the listener.
 * Providers put notices in a queue, and Poll hands them over in first-in, first-out order.
 */
#include "engine/platform/AdProvider.h"

namespace qm {

std::string_view AdKindName(AdKind kind) {
  switch (kind) {
    case AdKind::Banner:
      return "banner";
    case AdKind::Interstitial:
      return "interstitial";
    case AdKind::RewardedVideo:
      return "rewarded_video";
  }
  return "?";
}

std::string_view AdEventName(AdEvent event) {
  switch (event) {
    case AdEvent::Loaded:
      return "loaded";
    case AdEvent::FailedToLoad:
      return "failed_to_load";
    case AdEvent::Opened:
      return "opened";
    case AdEvent::Started:
      return "started";
    case AdEvent::Closed:
      return "closed";
    case AdEvent::Rewarded:
      return "rewarded";
    case AdEvent::LeftApplication:
      return "left_application";
  }
  return "?";
}

void AdProvider::Queue(AdKind kind, AdEvent event, std::string detail) {
  queue_.push_back({kind, event, std::move(detail)});
}

void AdProvider::Poll(double realSeconds) {
  // Runs first, so events it queues go out in this same call.
  Advance(realSeconds);
  // Only what is queued now: a handler that loads or shows again hears back on the next frame.
  for (size_t due = queue_.size(); due > 0 && !queue_.empty(); --due) {
    // Taken off the queue before the call, because the listener may queue more. With two waiting
    // and a third added by a handler, due stops at two.
    AdNotice notice = std::move(queue_.front());
    queue_.pop_front();
    if (listener_) listener_(notice);
  }
}

void NoAdProvider::Load(AdKind kind, std::string_view) { Queue(kind, AdEvent::FailedToLoad, "ads are turned off"); }

}  // namespace qm
