// The ad scheduler over the house ads: loads, auto-show, the reward callback, the close rules and
// the events, driven frame by frame in real time as the game drives them.
#include "game/services/ADSController.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/platform/PlatformError.h"
#include "engine/ui/Button.h"
#include "engine/ui/IconLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/services/HouseAdProvider.h"
#include "game/text/AllLanguages.h"

namespace qm {
namespace {

// Passes everything through to the real provider and counts what the controller asked of it.
class CountingProvider final : public AdProvider {
 public:
  // The controller listens to this wrapper, not to the inner provider, so each inner notice is
  // queued again here. Without this listener the loads and shows would go through, but their
  // outcomes would not come back by this route.
  explicit CountingProvider(std::unique_ptr<AdProvider> inner) : inner_(std::move(inner)) {
    inner_->SetListener([this](const AdNotice& n) { Queue(n.kind, n.event, n.detail); });
  }
  std::string_view Name() const override { return inner_->Name(); }
  void Load(AdKind kind, std::string_view unit) override {
    ++loads[kind];
    inner_->Load(kind, unit);
  }
  bool IsLoaded(AdKind kind) const override { return inner_->IsLoaded(kind); }
  // Counts the request before forwarding it, so a show the inner provider turns down is counted
  // too. A count of 0 therefore means the controller did not even ask.
  bool Show(AdKind kind) override {
    ++shows[kind];
    return inner_->Show(kind);
  }
  void Hide(AdKind kind) override { inner_->Hide(kind); }
  void Destroy(AdKind kind) override { inner_->Destroy(kind); }

  // Reading a kind that was not requested yet inserts it with 0, so the tests can compare counts
  // without checking for the key first.
  std::map<AdKind, int> loads, shows;
  AdProvider& inner() { return *inner_; }

 private:
  // The inner provider is polled only from here, so its load and close timers advance with the
  // wrapper's own polling.
  void Advance(double seconds) override { inner_->Poll(seconds); }
  std::unique_ptr<AdProvider> inner_;
};

class AdsTest : public test::ProfileFixture {
 protected:
  // The controller comes first because its unit fields name the ads the house provider will serve.
  // Those names are handed over once, here: a test that changes ads->interstitialAndroid later
  // changes what is requested, not what is served.
  AdsTest() {
    CaptureEvents();
    object = &engine().CreateObject("ADSController");
    ads = &object->AddComponent<ADSController>();
    // A screen of its own, beside the one the controller made for itself when it woke.
    GameObject& screen = engine().CreateObject("Ads");
    auto counting = std::make_unique<CountingProvider>(std::make_unique<HouseAdProvider>(
        engine(), screen, HouseAdProvider::Units{ads->interstitialAndroid, ads->rewardAndroid, ads->bannerAndroid}));
    // Both raw pointers are taken before the move, since counting is empty afterwards. They stay
    // usable only while the controller keeps this provider. The downcast holds because the inner
    // provider was created as a HouseAdProvider just above.
    counter = counting.get();
    house = static_cast<HouseAdProvider*>(&counting->inner());
    ads->UseProvider(std::move(counting));
  }

  void Run(double seconds) {
    // Adding 0.5 rounds to the nearest frame count, so a quotient a hair below a whole number does
    // not lose a frame: 0.6 s gives 12 frames, 1.0 s gives 20.
    for (int i = 0; i < static_cast<int>(seconds / 0.05 + 0.5); ++i) engine().Frame(0.05);
  }
  ui::Button& CloseButton() {
    // The path starts at the "Ads" object made by the fixture, so it finds the card of the
    // replaced provider and not one under the controller's own object.
    GameObject* button = engine().FindPath("Ads/HouseAds/Card/ButtonClose");
    EXPECT_NE(button, nullptr);
    return *button->GetComponent<ui::Button>();
  }
  std::string ButtonText() {
    return engine().FindPath("Ads/HouseAds/Card/ButtonClose/Label")->GetComponent<ui::Text>()->text();
  }
  // "kind:event" of every ad event so far.
  std::vector<std::string> AdEvents() const {
    // Events of other types are skipped, and an ad kind that is neither interstitial nor rewarded
    // video is written as "b". The order of the log is kept, so the tests can compare whole
    // sequences.
    std::vector<std::string> out;
    for (const Json& e : events()) {
      if (e["event"].AsString() != "ad") continue;
      std::string kind = e["kind"].AsString() == "interstitial"     ? "i"
                         : e["kind"].AsString() == "rewarded_video" ? "v"
                                                                    : "b";
      out.push_back(kind + ":" + e["adEvent"].AsString());
    }
    return out;
  }

  GameObject* object = nullptr;
  ADSController* ads = nullptr;
  CountingProvider* counter = nullptr;
  HouseAdProvider* house = nullptr;
};

using Events = std::vector<std::string>;

TEST_F(AdsTest, ReturningToTheMenuWhileAnInterstitialLoadsStartsNoSecondLoad) {
  EXPECT_EQ(ADSController::Instance, ads);
  ads->RequestInterstitial(false);
  EXPECT_EQ(ads->interstitialState, AdsState::Loading);
  // Four frames are too few for the load to finish, so the second request meets the Loading state;
  // the 0.5 s that follow complete it.
  Run(0.2);
  ads->RequestInterstitial(false);  // the main page resets again before the load is back
  EXPECT_EQ(counter->loads[AdKind::Interstitial], 1);
  Run(0.5);
  EXPECT_EQ(ads->interstitialState, AdsState::Loaded);
  EXPECT_FALSE(house->IsShowing());  // preloaded, not shown
  ads->RequestInterstitial(false);   // loaded: nothing to do
  EXPECT_EQ(counter->loads[AdKind::Interstitial], 1);
  EXPECT_EQ(AdEvents(), (Events{"i:loaded"}));
  EXPECT_EQ(events().back()["state"].AsString(), "Loaded");
}

TEST_F(AdsTest, ALoadedInterstitialShowsAtGameOverAndClosesAfterTwoSeconds) {
  ads->ShowInterstitial();  // nothing loaded: nothing happens
  EXPECT_EQ(counter->shows[AdKind::Interstitial], 0);
  ads->RequestInterstitial(false);
  Run(0.6);
  ads->ShowInterstitial();
  // Showing uses up the loaded ad: the state falls back to None while the card is still on screen,
  // so the next show needs a new load.
  EXPECT_EQ(ads->interstitialState, AdsState::None);
  ASSERT_TRUE(house->IsShowing());
  EXPECT_EQ(house->ShowingKind(), AdKind::Interstitial);
  // The label counts whole seconds, rounded up: after 0.05 s there are 1.95 s left and it reads
  // "2", after 1.05 s 0.95 s are left and it reads "1", and at 2.05 s the card may be closed.
  Run(0.05);
  EXPECT_EQ(ButtonText(), "2");
  Run(1.0);
  EXPECT_EQ(ButtonText(), "1");
  EXPECT_FALSE(CloseButton().Click());  // too early
  EXPECT_TRUE(house->IsShowing());
  Run(1.0);
  EXPECT_EQ(ButtonText(), "CLOSE");
  EXPECT_TRUE(CloseButton().Click());
  Run(0.05);
  EXPECT_FALSE(house->IsShowing());
  EXPECT_EQ(AdEvents(), (Events{"i:loaded", "i:opened", "i:closed"}));
  ads->ShowInterstitial();  // used up
  EXPECT_EQ(counter->shows[AdKind::Interstitial], 1);
}

// A card's pictures are drawn away from the frames while it loads and are in the icon library in
// the frame after they are done, before the card is shown; each is the picture drawn at once.
TEST_F(AdsTest, TheCardsPicturesAreDrawnWhileItLoadsAndTakenByTheFrameAfter) {
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine());
  const std::string runner = std::string(HouseAdProvider::PictureOf(HousePromo::Character)) + "0";
  ASSERT_FALSE(icons.Has(runner));
  ads->RequestInterstitial(false);
  EXPECT_EQ(house->picturesDrawing(), 2u) << "the card's picture and the coin";
  // Waiting for the drawing takes its speed out of the test. The single frame after it is still
  // needed, as that is when finished pictures enter the library.
  house->WaitForPictures();
  Run(0.05);
  EXPECT_EQ(house->picturesDrawing(), 0u);
  EXPECT_TRUE(icons.Has(runner));
  EXPECT_TRUE(icons.Has("HouseAdCoin"));
  EXPECT_FALSE(house->IsShowing()) << "drawn before anything is shown";
  ads->RequestInterstitial(false);
  EXPECT_EQ(house->picturesDrawing(), 0u) << "a picture in the library is not drawn again";
  Run(1.0);
  ads->ShowInterstitial();
  ASSERT_TRUE(house->IsShowing());
  const ui::Image* picture = engine().FindPath("Ads/HouseAds/Card/Picture")->GetComponent<ui::Image>();
  EXPECT_EQ(picture->sprite.texture, icons.Find(runner).texture);
}

// Shown the moment it has loaded, its pictures perhaps still being drawn: they are waited for.
TEST_F(AdsTest, ACardShownAsSoonAsItLoadsHasItsPictures) {
  ads->RequestInterstitial(false);
  // Stops at the first frame that reports the ad loaded, so no further frame can pick up the
  // pictures before the show. The limit of 20 frames, one second, keeps a load that fails from
  // hanging the test.
  for (int i = 0; i < 20 && !house->IsLoaded(AdKind::Interstitial); ++i) engine().Frame(0.05);
  ASSERT_TRUE(house->IsLoaded(AdKind::Interstitial));
  ads->ShowInterstitial();
  ASSERT_TRUE(house->IsShowing());
  const std::string runner = std::string(HouseAdProvider::PictureOf(HousePromo::Character)) + "0";
  ui::IconLibrary& icons = ui::IconLibrary::Of(engine());
  ASSERT_TRUE(icons.Has(runner));
  EXPECT_TRUE(icons.Has("HouseAdCoin"));
  EXPECT_EQ(house->picturesDrawing(), 0u);
  const ui::Image* picture = engine().FindPath("Ads/HouseAds/Card/Picture")->GetComponent<ui::Image>();
  EXPECT_EQ(picture->sprite.texture, icons.Find(runner).texture);
  Run(1.0);  // nothing is left to draw
}

// Game over 1 leaves its preload unused, so the request before game over 2 loads nothing. Game
// over 2 shows that ad, the request before 3 loads the second one, and 4 shows it: four rounds,
// two loads.
TEST_F(AdsTest, GameOversTwoAndFourShowTheInterstitial) {
  std::vector<int> shownAt;
  for (int gameOver = 1; gameOver <= 4; ++gameOver) {
    ads->RequestInterstitial(false);  // the main page's reset before the run
    Run(0.6);
    ASSERT_EQ(ads->interstitialState, AdsState::Loaded) << gameOver;
    // Comparing the show count around the call tells whether this very game over asked for an ad.
    const int before = counter->shows[AdKind::Interstitial];
    Modules::CheckShowAds();
    if (counter->shows[AdKind::Interstitial] > before) shownAt.push_back(gameOver);
    if (house->IsShowing()) {
      Run(HouseAdProvider::kCloseAfterSeconds);
      ASSERT_TRUE(CloseButton().Click());
      Run(0.05);
    }
  }
  EXPECT_EQ(shownAt, (std::vector<int>{2, 4}));
  EXPECT_EQ(counter->loads[AdKind::Interstitial], 2);  // a preload waits until a game over shows it
}

TEST_F(AdsTest, AutoShowShowsTheInterstitialAsSoonAsItLoads) {
  ads->RequestInterstitial(true);
  EXPECT_TRUE(ads->interstitialAutoShow);
  Run(0.6);
  EXPECT_TRUE(house->IsShowing());
  // The flag is cleared once it has been acted on, so a later plain preload does not pop up by
  // itself.
  EXPECT_FALSE(ads->interstitialAutoShow);
  EXPECT_EQ(ads->interstitialState, AdsState::None);
}

TEST_F(AdsTest, TheLastRequesterOfAVideoIsPaidOnceWhenItRunsToTheEnd) {
  std::vector<bool> first, second;
  ads->RequestRewardBasedVideo(true, [&](bool r) { first.push_back(r); });
  Run(0.1);
  // The second request arrives during the load and replaces the first callback, which is why first
  // stays empty to the end.
  ads->RequestRewardBasedVideo(true, [&](bool r) { second.push_back(r); });  // a second tap
  Run(0.6);
  ASSERT_TRUE(house->IsShowing());
  EXPECT_EQ(house->ShowingKind(), AdKind::RewardedVideo);
  EXPECT_EQ(ads->rewardState, AdsState::None);
  EXPECT_EQ(ButtonText(), "SKIP");
  Run(HouseAdProvider::kVideoSeconds + 0.1);
  EXPECT_TRUE(house->VideoComplete());
  EXPECT_EQ(ButtonText(), "CLOSE");
  EXPECT_TRUE(CloseButton().Click());
  // The reward notice follows the closed one, so frames must run after the click before the
  // payment can be checked. A callback must not take the earlier false as final, since true may
  // still come.
  Run(0.5);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, (std::vector<bool>{false, true}));  // the load's false, then the reward
  EXPECT_EQ(AdEvents(), (Events{"v:loaded", "v:opened", "v:started", "v:closed", "v:rewarded"}));
}

TEST_F(AdsTest, AVideoClosedEarlyPaysNothing) {
  std::vector<bool> outcomes;
  ads->RequestRewardBasedVideo(true, [&](bool r) { outcomes.push_back(r); });
  // About 0.6 s cover the load and the other 2 s play part of the video, which is then skipped.
  Run(0.6 + 2.0);
  ASSERT_TRUE(house->IsShowing());
  EXPECT_TRUE(CloseButton().Click());  // skip
  // Running on for a full video length would expose a reward that came late. The one false in
  // outcomes is from the load; skipping adds no second call.
  Run(HouseAdProvider::kVideoSeconds);
  EXPECT_EQ(outcomes, (std::vector<bool>{false}));
  EXPECT_EQ(AdEvents(), (Events{"v:loaded", "v:opened", "v:started", "v:closed"}));
  EXPECT_EQ(events().back()["detail"].AsString(), "skipped");
}

TEST_F(AdsTest, AVideoWithoutAutoShowWaitsUntilAsked) {
  std::vector<bool> outcomes;
  ads->RequestRewardBasedVideo(false, [&](bool r) { outcomes.push_back(r); });
  Run(0.6);
  EXPECT_EQ(ads->rewardState, AdsState::Loaded);
  EXPECT_FALSE(house->IsShowing());
  // The single false belongs to the first request, whose load finished. This request finds the ad
  // loaded, shows it without a new load, and its callback has not been called yet.
  ads->RequestRewardBasedVideo(true, [&](bool r) { outcomes.push_back(r); });  // loaded: shown at once
  EXPECT_TRUE(house->IsShowing());
  EXPECT_EQ(counter->loads[AdKind::RewardedVideo], 1);
  EXPECT_EQ(outcomes, (std::vector<bool>{false}));
}

// The house provider still serves the unit it was built with, so only the request carries the
// unknown name. The Error state must not block the next request the way Loading and Loaded do,
// hence the second load.
TEST_F(AdsTest, AnUnknownUnitFailsAndTheNextRequestLoadsAgain) {
  ads->interstitialAndroid = "ca-app-pub-1234";
  ads->RequestInterstitial(true);
  Run(0.1);
  EXPECT_EQ(ads->interstitialState, AdsState::Error);
  EXPECT_EQ(events().back()["detail"].AsString(),
            "unknown ad unit 'ca-app-pub-1234' (house ads serve 'house-interstitial')");
  ads->interstitialAndroid = "house-interstitial";
  ads->RequestInterstitial(true);
  EXPECT_EQ(counter->loads[AdKind::Interstitial], 2);
  Run(0.6);
  EXPECT_TRUE(house->IsShowing());
}

TEST_F(AdsTest, TheCardSpeaksThePlayersLanguageAndPromotesCharactersBoardsAndTheChallengeInTurn) {
  Modules::indexLanguage = 7;  // Japanese
  std::vector<HousePromo> promos;
  // Each pass loads, shows and closes one card, and the promo moves on by one per card. The wait
  // before the click matters, because an early click is refused and the next pass would find the
  // old card open.
  for (int i = 0; i < 3; ++i) {
    ads->RequestInterstitial(true);
    Run(0.6);
    ASSERT_TRUE(house->IsShowing());
    promos.push_back(house->ShownCreative().promo);
    if (i == 0) {
      const auto* title = engine().FindPath("Ads/HouseAds/Card/Title")->GetComponent<ui::Text>();
      EXPECT_EQ(title->text(), AllLanguages::adsPromoHero[7]);
      const auto* body = engine().FindPath("Ads/HouseAds/Card/Body")->GetComponent<ui::Text>();
      EXPECT_EQ(body->text(), AllLanguages::heroInfoHero[0][7]);
    }
    Run(HouseAdProvider::kCloseAfterSeconds);
    EXPECT_TRUE(CloseButton().Click());
    Run(0.05);
  }
  EXPECT_EQ(promos, (std::vector<HousePromo>{HousePromo::Character, HousePromo::Hoverboard, HousePromo::Challenge}));
}

TEST_F(AdsTest, BannersAreNotServedAndSaySo) {
  ads->RequestBanner();
  Run(0.1);
  // Stops the test here if nothing was logged, because back() on an empty vector is undefined.
  ASSERT_FALSE(events().empty());
  EXPECT_EQ(events().back()["adEvent"].AsString(), "failed_to_load");
  EXPECT_NE(events().back()["detail"].AsString().find("no banners"), std::string::npos);
  ads->ShowBanner();
  EXPECT_FALSE(house->IsShowing());
}

TEST_F(AdsTest, AnAdRunsOnRealTimeWhileTheGameIsPaused) {
  // A time scale of 0 freezes scaled game time, while the provider must keep receiving the real
  // 0.05 s of each frame. On scaled time the ad would neither load nor become closable, leaving
  // the player stuck behind it.
  engine().time().timeScale = 0.0f;
  ads->RequestInterstitial(true);
  Run(0.6);
  EXPECT_TRUE(house->IsShowing());
  Run(HouseAdProvider::kCloseAfterSeconds);
  EXPECT_TRUE(house->CanClose());
}

// The setting "adsProvider" chooses who serves the ads.
class AdsSettingTest : public test::ProfileFixture {};

TEST_F(AdsSettingTest, ProviderNoneFailsEveryLoad) {
  // The setting is written before Restart and the controller is added after it, because the
  // controller picks its provider as it is created.
  settingsText = "adsProvider = \"none\"\n";
  Restart();
  CaptureEvents();
  GameObject& object = engine().CreateObject("ADSController");
  auto& ads = object.AddComponent<ADSController>();
  ASSERT_NE(ads.provider(), nullptr);
  EXPECT_EQ(ads.provider()->Name(), "none");
  std::vector<bool> outcomes;
  ads.RequestInterstitial(true);
  ads.RequestRewardBasedVideo(true, [&](bool r) { outcomes.push_back(r); });
  // One frame is enough for both requests to fail. The video callback is told false, so a
  // requester is answered even when no ads are served.
  engine().Frame(0.05);
  EXPECT_EQ(ads.interstitialState, AdsState::Error);
  EXPECT_EQ(ads.rewardState, AdsState::Error);
  EXPECT_EQ(outcomes, (std::vector<bool>{false}));
  EXPECT_EQ(events().back()["detail"].AsString(), "ads are turned off");
  EXPECT_EQ(engine().FindPath("ADSController/HouseAds"), nullptr);  // no ad screen at all
}

// With no setting given the controller picks the house ads. An unknown provider name or a unit
// with a space in it throws while the settings are parsed, not later at the first load.
TEST_F(AdsSettingTest, HouseIsTheDefaultAndBadSettingsAreRefused) {
  GameObject& object = engine().CreateObject("ADSController");
  EXPECT_EQ(object.AddComponent<ADSController>().provider()->Name(), "house");
  EXPECT_THROW(Settings::Parse("adsProvider = \"admob\"\n", "settings.toml"), PlatformError);
  EXPECT_THROW(Settings::Parse("adUnitInterstitial = \"two words\"\n", "settings.toml"), PlatformError);
  const Settings units = Settings::Parse("adUnitInterstitial = \"mine\"\n", "settings.toml");
  EXPECT_EQ(units.GetString(setting::kAdUnitInterstitial), "mine");
}

}  // namespace
}  // namespace qm
