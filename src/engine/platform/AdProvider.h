#pragma once
// What the game expects of an advertising service: ads of three kinds, loaded for an ad unit,
// shown once loaded, and events that report what happened.
//
// Contract:
// - Events never arrive inside a call of the game's: a provider queues them and Poll delivers them,
//   on the main thread, in the order a mobile SDK sends them: Loaded or FailedToLoad after a Load;
//   Opened (and Started for a rewarded video) after a Show; then Closed; for a rewarded video that
//   ran to its end, Rewarded after Closed. Events queued while Poll delivers wait for the next Poll.
// - One ad per kind (the SDK's shared object): a Load while one of that kind is loading is the same
//   load; a Load after one has loaded replaces it. Show needs a loaded ad and uses it up; it returns
//   false and does nothing otherwise.
// - A failed load names why in the event's detail. Nothing throws.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace qm {

enum class AdKind { Banner, Interstitial, RewardedVideo };
enum class AdEvent { Loaded, FailedToLoad, Opened, Started, Closed, Rewarded, LeftApplication };

std::string_view AdKindName(AdKind kind);     // "banner", "interstitial", "rewarded_video"
std::string_view AdEventName(AdEvent event);  // "loaded", "failed_to_load", ...

struct AdNotice {
  AdKind kind = AdKind::Interstitial;
  AdEvent event = AdEvent::Loaded;
  std::string detail;  // why a load failed; empty otherwise
};

class AdProvider {
 public:
  using Listener = std::function<void(const AdNotice&)>;

  virtual ~AdProvider() = default;
  virtual std::string_view Name() const = 0;

  void SetListener(Listener listener) { listener_ = std::move(listener); }

  virtual void Load(AdKind kind, std::string_view unitId) = 0;
  virtual bool IsLoaded(AdKind kind) const = 0;
  virtual bool Show(AdKind kind) = 0;
  // Takes a shown banner off the screen (other kinds close themselves).
  virtual void Hide(AdKind kind) = 0;
  // Drops the ad of this kind, loaded or not; a shown one goes off the screen without events.
  virtual void Destroy(AdKind kind) = 0;

  // Called once per frame with the real (unscaled) seconds since the last call: runs what the
  // provider animates and delivers the queued events.
  void Poll(double realSeconds);

 protected:
  void Queue(AdKind kind, AdEvent event, std::string detail = {});
  virtual void Advance(double /*realSeconds*/) {}

 private:
  Listener listener_;
  std::deque<AdNotice> queue_;
};

// The provider of the setting "none": no ads at all; every load fails.
class NoAdProvider final : public AdProvider {
 public:
  std::string_view Name() const override { return "none"; }
  void Load(AdKind kind, std::string_view unitId) override;
  bool IsLoaded(AdKind) const override { return false; }
  bool Show(AdKind) override { return false; }
  void Hide(AdKind) override {}
  void Destroy(AdKind) override {}
};

}  // namespace qm
