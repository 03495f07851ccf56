/*
 * Requests and shows ads through one AdProvider and passes a video's outcome to whoever asked.
 * Awake chooses the provider, Update polls it, and its notices return through the listener to
 * OnAdEvent, which updates the state for that kind of ad and then logs it. A request either shows
 * a loaded ad at once or leaves an auto-show flag behind, which the Loaded notice reads later.
 * Each kind has a single state and flag, and there is one video callback, so a later request
 * overrides an earlier one.
 */
#include "game/services/ADSController.h"

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"
#include "engine/platform/Platform.h"
#include "game/services/HouseAdProvider.h"

namespace qm {

ADSController* ADSController::Instance = nullptr;

std::string_view AdsStateName(AdsState state) {
  switch (state) {
    case AdsState::None:
      return "None";
    case AdsState::Created:
      return "Created";
    case AdsState::Loading:
      return "Loading";
    case AdsState::Loaded:
      return "Loaded";
    case AdsState::Error:
      return "Error";
  }
  return "?";
}

// Set here rather than in Awake, so the controller can be found before it wakes. The latest one
// created takes the place of any earlier one.
ADSController::ADSController() { Instance = this; }

ADSController::~ADSController() {
  // The comparison keeps an older controller from clearing the pointer to a newer one.
  if (Instance == this) Instance = nullptr;
}

void ADSController::Awake() {
  Platform* platform = Platform::CurrentOrNull();
  // Stands in when there is no platform, so the reads below need no test of their own.
  const Settings defaults;
  const Settings& settings = platform ? platform->settings() : defaults;
  bannerAndroid = settings.GetString(setting::kAdUnitBanner);
  interstitialAndroid = settings.GetString(setting::kAdUnitInterstitial);
  rewardAndroid = settings.GetString(setting::kAdUnitRewardedVideo);
  // Comes after the unit identifiers are read: a provider given earlier through UseProvider is
  // kept, yet its loads still use the units from the settings.
  if (provider_) return;
  if (settings.GetString(setting::kAdsProvider) == "none") {
    UseProvider(std::make_unique<NoAdProvider>());
  } else {
    UseProvider(std::make_unique<HouseAdProvider>(
        engine(), gameObject(), HouseAdProvider::Units{interstitialAndroid, rewardAndroid, bannerAndroid}));
  }
}

void ADSController::UseProvider(std::unique_ptr<AdProvider> provider) {
  provider_ = std::move(provider);
  // The listener holds a plain pointer to this controller, which owns the provider. A null
  // provider is accepted, as the other methods test for it. States and auto-show flags keep their
  // values across the change.
  if (provider_) provider_->SetListener([this](const AdNotice& notice) { OnAdEvent(notice); });
}

void ADSController::Update() {
  // Real time: an ad runs its course while the game is paused.
  if (provider_) provider_->Poll(engine().time().unscaledDeltaTime);
}

void ADSController::OnDestroy() {
  // Clears the pointer as soon as the component is destroyed; the destructor repeats the test for
  // an object that goes away without this call.
  if (Instance == this) Instance = nullptr;
}

// ---- Interstitial

void ADSController::RequestInterstitial(bool autoShow) {
  if (!provider_) return;
  if (interstitialState == AdsState::Loaded && autoShow) {
    ShowInterstitial();
    return;
  }
  // No second load starts while one is running or an ad is ready; such a request only changes the
  // flag below. For example, a preload with autoShow false followed by a request with true during
  // the load makes the ad appear once it arrives.
  if (interstitialState != AdsState::Loading && !provider_->IsLoaded(AdKind::Interstitial)) {
    provider_->Load(AdKind::Interstitial, interstitialAndroid);
    interstitialState = AdsState::Loading;
  }
  interstitialAutoShow = autoShow;
}

void ADSController::ShowInterstitial() {
  // Asks the provider rather than interstitialState, so a call without a ready ad leaves state and
  // flag alone.
  if (!provider_ || !provider_->IsLoaded(AdKind::Interstitial)) return;
  provider_->Show(AdKind::Interstitial);
  interstitialState = AdsState::None;
  interstitialAutoShow = false;
}

void ADSController::DestroyInterstitial() {
  if (provider_) provider_->Destroy(AdKind::Interstitial);
}

// ---- Rewarded video

void ADSController::RequestRewardBasedVideo(bool autoShow, RewardCallback reward) {
  // Stored before anything else because showing a loaded video at once must already pay the new
  // requester. It replaces the earlier receiver even if that one's video is still under way.
  callBack = std::move(reward);
  if (!provider_) return;
  if (rewardState == AdsState::Loaded && autoShow) {
    ShowRewardBasedVideo();
    return;
  }
  if (rewardState != AdsState::Loading) provider_->Load(AdKind::RewardedVideo, rewardAndroid);
  rewardVideoAutoShow = autoShow;
}

void ADSController::ShowRewardBasedVideo() {
  if (!provider_ || !provider_->IsLoaded(AdKind::RewardedVideo)) return;
  provider_->Show(AdKind::RewardedVideo);
  rewardVideoAutoShow = false;
  rewardState = AdsState::None;
}

// ---- Banner: nothing in the game asks for one; these hand straight through.

void ADSController::RequestBanner() {
  if (provider_) provider_->Load(AdKind::Banner, bannerAndroid);
}
void ADSController::ShowBanner() {
  if (provider_) provider_->Show(AdKind::Banner);
}
void ADSController::HideBanner() {
  if (provider_) provider_->Hide(AdKind::Banner);
}
void ADSController::DestroyBanner() {
  if (provider_) provider_->Destroy(AdKind::Banner);
}

// ---- Script

void ADSController::RegisterScriptCommands() {
  ScriptCommand command;
  command.name = "ad";
  command.minArgs = command.maxArgs = 1;
  command.usage = "interstitial or video";
  command.headlessOnly = true;
  // An empty string means the argument is accepted. The run function relies on this check:
  // whatever is not "interstitial" it treats as a video.
  command.validate = [](const ScriptCommand::Args& a) -> std::string {
    if (a[0] == "interstitial" || a[0] == "video") return {};
    return "ad: '" + a[0] + "' is neither interstitial nor video";
  };
  command.run = [](const ScriptCommand::Args& a) {
    // Looked up on each run, since the controller may be created or destroyed after the command is
    // registered.
    ADSController* ads = Instance;
    if (!ads) {
      log::Warning("ad: there is no ad scheduler in this scene");
      return;
    }
    if (a[0] == "interstitial") {
      ads->RequestInterstitial(true);
      return;
    }
    ads->RequestRewardBasedVideo(true, [](bool rewarded) {
      if (EventLog::enabled()) EventLog::Emit("ad_reward", {{"rewarded", rewarded}});
    });
  };
  ScriptCommands::Register(std::move(command));
}

// ---- Events

void ADSController::OnAdEvent(const AdNotice& notice) {
  // The handlers run before Report, so the log shows the state after the event. When Loaded leads
  // straight to a show, the logged state is None, not Loaded.
  if (notice.kind == AdKind::Interstitial) OnInterstitialEvent(notice.event);
  if (notice.kind == AdKind::RewardedVideo) OnRewardEvent(notice.event);
  Report(notice);
}

void ADSController::OnInterstitialEvent(AdEvent event) {
  if (event == AdEvent::Loaded) {
    interstitialState = AdsState::Loaded;
    if (interstitialAutoShow) ShowInterstitial();
  } else if (event == AdEvent::FailedToLoad) {
    interstitialState = AdsState::Error;
  }
}

void ADSController::OnRewardEvent(AdEvent event) {
  switch (event) {
    case AdEvent::Loaded:
      rewardState = AdsState::Loaded;
      // Tells the receiver false before the video is shown, so one request can bring false now and
      // true at Rewarded. A receiver must not take the first false as the end.
      Pay(false);
      if (rewardVideoAutoShow) ShowRewardBasedVideo();
      break;
    case AdEvent::FailedToLoad:
      rewardState = AdsState::Error;
      Pay(false);
      break;
    case AdEvent::Rewarded:
      Pay(true);
      break;
    // Other events change no state and call no receiver.
    default:
      break;
  }
}

void ADSController::Pay(bool rewarded) const {
  // A copy: the receiver may ask for the next video from inside its callback.
  if (RewardCallback receiver = callBack) receiver(rewarded);
}

void ADSController::Report(const AdNotice& notice) const {
  // A banner has no state here and is reported as None.
  const AdsState state = notice.kind == AdKind::RewardedVideo  ? rewardState
                         : notice.kind == AdKind::Interstitial ? interstitialState
                                                               : AdsState::None;
  std::string line = "ads: " + std::string(AdKindName(notice.kind)) + " " + std::string(AdEventName(notice.event)) +
                     ", state " + std::string(AdsStateName(state));
  if (!notice.detail.empty()) line += ": " + notice.detail;
  log::Debug(line);
  // The debug line above is written either way; only the structured event depends on the log being
  // enabled.
  if (!EventLog::enabled()) return;
  Json fields = Json::MakeObject();
  fields.Set("kind", std::string(AdKindName(notice.kind)));
  fields.Set("adEvent", std::string(AdEventName(notice.event)));  // "event" names the log line itself
  fields.Set("state", std::string(AdsStateName(state)));
  fields.Set("provider", std::string(provider_ ? provider_->Name() : "none"));
  if (!notice.detail.empty()) fields.Set("detail", notice.detail);
  EventLog::Emit("ad", std::move(fields));
}

}  // namespace qm
