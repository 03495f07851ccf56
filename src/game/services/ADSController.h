#pragma once
// The one way into advertising. Two kinds of ads: an interstitial, preloaded whenever the player
// returns to the main page and shown at every second game over, and a rewarded video, loaded and
// shown when the player asks for a free key, a free hoverboard or double coins, whose outcome goes
// to the requester's callback: true once the video ran to its end (pay the reward), false otherwise
// (ignore it).
//
// The ads come from an AdProvider chosen by the setting "adsProvider": "house" (the game's own
// ads, drawn here, no network and no tracking) or "none" (every load fails). Every provider event
// writes one line to the debug log and the event `ad` {kind, event, state, detail}.
//
// States: interstitial None -> Loading (request) -> Loaded or Error (events) -> None when shown.
// Rewarded video None -> Loaded or Error (events) -> None when shown; a request that finds no
// loaded video asks the provider to load one (a provider answers a load during a load once).
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/platform/AdProvider.h"

namespace qm {

enum class AdsState : int { None = 0, Created = 1, Loading = 2, Loaded = 3, Error = 4 };
std::string_view AdsStateName(AdsState state);

class ADSController : public ComponentOf<ADSController> {
 public:
  // The receiver of a rewarded video's outcome. A receiver that may be gone by the time the video
  // ends (a closed dialog) holds a Ref and checks it.
  using RewardCallback = std::function<void(bool rewarded)>;

  // The live controller, or null; set when the component is created.
  static ADSController* Instance;

  // Ad unit identifiers (settings "adUnitBanner", "adUnitInterstitial", "adUnitRewardedVideo"
  // when the component wakes). The iOS ones are kept for a build on that system; every build
  // today uses the Android ones.
  std::string bannerAndroid, bannerIOS;
  std::string interstitialAndroid, interstitialIOS;
  std::string rewardAndroid, rewardIOS;

  bool interstitialAutoShow = false;
  AdsState interstitialState = AdsState::None;
  bool rewardVideoAutoShow = false;
  AdsState rewardState = AdsState::None;
  RewardCallback callBack;

  ADSController();
  ~ADSController() override;
  ADSController(const ADSController&) = delete;
  ADSController& operator=(const ADSController&) = delete;

  // Takes the provider the settings name (unless one was given with UseProvider) and the units.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // Replaces the provider (tests; a provider chosen in code). Its events come to this controller.
  void UseProvider(std::unique_ptr<AdProvider> provider);
  AdProvider* provider() const { return provider_.get(); }

  void RequestInterstitial(bool autoShow);
  void ShowInterstitial();
  void RequestRewardBasedVideo(bool autoShow, RewardCallback reward);
  void ShowRewardBasedVideo();
  void RequestBanner();
  void ShowBanner();
  void HideBanner();
  void DestroyBanner();
  void DestroyInterstitial();

  // Headless script command "ad interstitial|video": asks for an ad to be shown at once, as the
  // game over and the free-reward buttons do; a video's outcome is logged as `ad_reward`.
  static void RegisterScriptCommands();

 private:
  void OnAdEvent(const AdNotice& notice);
  void OnInterstitialEvent(AdEvent event);
  void OnRewardEvent(AdEvent event);
  void Report(const AdNotice& notice) const;
  void Pay(bool rewarded) const;

  std::unique_ptr<AdProvider> provider_;
};

}  // namespace qm
