// The life of a run in the global state: reset, paid revives, game over and the coin sound, with
// a real preference file and a runner on the small lane world.
#include <gtest/gtest.h>

#include "../runner/RunnerFixture.h"
#include "engine/audio/AudioSource.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/world/BarrierInformation.h"

namespace qm::test {
namespace {

class Lifecycle : public RunnerWorld {
 protected:
  int SavedInt(std::string_view key) { return std::stoi(SaveLoadData::LoadData(key)); }
};

TEST_F(Lifecycle, RevivePricesDoubleInARunAndStartAgainAfterTheReset) {
  SetUpRun();
  // The four revives cost 1 + 2 + 4 + 8 = 15 keys, which leaves 5 of the 20. The next price, 16,
  // is quoted but not paid.
  Modules::totalKey = 20;
  for (int price : {1, 2, 4, 8}) {
    SCOPED_TRACE(price);
    // Each successful revive puts the state back to play, so the next round has to declare the run
    // over again.
    Modules::statusGame = StatusGame::over;
    const int before = Modules::totalKey;
    ASSERT_TRUE(Modules::HandleReborn());
    EXPECT_EQ(before - Modules::totalKey, price);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    EXPECT_EQ(Modules::distanceEnemy, 2);
    EXPECT_EQ(SavedInt(profile_key::kSaveKey), Modules::totalKey);
  }
  EXPECT_EQ(Modules::totalKey, 5);
  EXPECT_EQ(Modules::RevivePrice(), 16);
  Modules::ResetGame();
  EXPECT_EQ(Modules::RevivePrice(), 1);
  const auto revives = Events("revive");
  ASSERT_EQ(revives.size(), 4u);
  // Index 3 is the fourth revive, logged with the price that was paid (8) and not with the next
  // one (16).
  EXPECT_EQ((*revives[3])["price"].AsNumber(), 8.0);
}

TEST_F(Lifecycle, AReviveTheKeysDoNotCoverChangesNothing) {
  SetUpRun();
  Modules::totalKey = 1;
  Modules::timeSaveMe = 1;  // the next revive costs 2
  Modules::statusGame = StatusGame::over;
  EXPECT_FALSE(Modules::HandleReborn());
  // A refusal must leave the keys, the revive counter and the state as they were. If the counter
  // moved, the next offer would cost 4 instead of 2.
  EXPECT_EQ(Modules::totalKey, 1);
  EXPECT_EQ(Modules::timeSaveMe, 1);
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
}

TEST_F(Lifecycle, AReviveClearsTheWayAroundTheRunnerButKeepsWhatMustStay) {
  SetUpRun();
  // Three barriers tell the rules apart: one close ahead, one at the same distance but marked
  // neverDestroy, and one on the runner's lane but 150 units away.
  GameObject& near = Box("Near", {0, 1.5f, 10}, {3, 3, 2}, Layers::kBarrier);
  near.AddComponent<BarrierInformation>();
  GameObject& kept = Box("Kept", {5, 1.5f, 10}, {3, 3, 2}, Layers::kBarrier);
  kept.AddComponent<BarrierInformation>().neverDestroy = true;
  GameObject& far = Box("Far", {0, 1.5f, 150}, {3, 3, 2}, Layers::kBarrier);
  far.AddComponent<BarrierInformation>();
  Modules::statusGame = StatusGame::over;
  ASSERT_TRUE(Modules::HandleReborn());
  // The cleared barrier is switched off, so its own active flag is what tells it from the two that
  // stay.
  EXPECT_FALSE(near.activeSelf());
  EXPECT_TRUE(kept.activeSelf());
  EXPECT_TRUE(far.activeSelf()) << "beyond rangeReborn x speedGame";
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

// One row of the game-over table: the score and boxes the run ends with, then whether the best
// score changes and which screen name the event must carry.
struct OverCase {
  const char* name;
  float score;
  int mysteryBoxes;
  bool newBest;
  const char* next;
};

// The rows also fix the precedence of the next screen. A new best wins over waiting boxes, boxes
// win over the leaderboard, and equalling the best of 100 does not count as a new best.
TEST_F(Lifecycle, GameOverBanksTheCoinsAndKeepsOnlyAStrictlyBetterScore) {
  const OverCase cases[] = {
      {"below the best", 99.0f, 0, false, "leaderboard"},
      {"exactly the best", 100.0f, 0, false, "leaderboard"},
      {"exactly the best with a box", 100.0f, 1, false, "openBox"},
      {"a new best with a box", 250.0f, 2, true, "highScore"},
  };
  SetUpRun();
  for (const OverCase& c : cases) {
    SCOPED_TRACE(c.name);
    // HandleGameOver changes the totals, so each row starts again from the same best score and
    // coins: 40 banked plus 7 from the run gives 47.
    Modules::totalScore = 100.0f;
    Modules::totalCoin = 40;
    Modules::coinPlayer = 7;
    Modules::scorePlayer = c.score;
    Modules::totalMysteryBox = c.mysteryBoxes;
    // The event count below must cover this row's game over only.
    ClearEvents();
    Modules::HandleGameOver();
    EXPECT_EQ(Modules::totalCoin, 47);
    EXPECT_EQ(SavedInt(profile_key::kSaveCoin), 47);
    EXPECT_EQ(Modules::totalScore, c.newBest ? c.score : 100.0f);
    ASSERT_EQ(Events("game_over").size(), 1u);
    const Json& e = *Events("game_over")[0];
    EXPECT_EQ(e["newBest"].AsBool(), c.newBest);
    EXPECT_EQ(e["coins"].AsNumber(), 7.0);
    EXPECT_EQ(e["next"].AsString(), c.next);
  }
}

TEST_F(Lifecycle, ARevivedRunBanksItsCoinsOnceAtItsFinalGameOver) {
  SetUpRun();
  Modules::totalCoin = 0;
  Modules::totalKey = 10;
  Modules::coinPlayer = 5;
  // The first crash starts a pending offer that would end in a game over if nobody revived.
  hero->ColliderWithBarrier(TypeFalling::front);
  ASSERT_TRUE(Modules::HandleReborn());
  EXPECT_EQ(Modules::totalCoin, 0) << "a revive banks nothing";
  Modules::coinPlayer += 3;
  RunSeconds(1.5);  // the first crash's offer was cancelled by the revive's restart
  // 1.5 seconds is longer than the 1.2 that are enough for the second crash below, so an empty
  // list means the first game over was cancelled and not merely late.
  EXPECT_TRUE(Events("game_over").empty());
  hero->ColliderWithBarrier(TypeFalling::back);
  RunSeconds(1.2);
  ASSERT_EQ(Events("game_over").size(), 1u);
  // 5 coins from before the revive plus 3 after it. Banking at the revive as well would have given
  // 5 + 8 = 13.
  EXPECT_EQ(Modules::totalCoin, 8);
  EXPECT_EQ(SavedInt(profile_key::kSaveCoin), 8);
}

TEST_F(Lifecycle, EverySecondGameOverAsksForAnInterstitial) {
  SetUpRun();
  std::vector<bool> due;
  for (int i = 0; i < 4; ++i) {
    // Cleared per round so that each entry in the list answers for its own game over. The count
    // that decides between them carries on across the calls.
    ClearEvents();
    Modules::HandleGameOver();
    due.push_back(!Events("interstitial_due").empty());
  }
  EXPECT_EQ(due, (std::vector<bool>{false, true, false, true}));
}

TEST_F(Lifecycle, TheResetClearsTheRunAndHidesItsOverlays) {
  SetUpRun();
  GameObject& crack = engine.CreateObject("Crack");
  Modules::panelCrackGlass = &crack;
  GameObject& timers = engine.CreateObject("Timers");
  engine.CreateObject("Timer", &timers);
  Modules::containMesItems = &timers;
  // Each field set from here on gets a value other than the one expected after the reset, so a
  // field that ResetGame skipped would show up.
  Modules::coinPlayer = 9;
  Modules::scorePlayer = 300.0f;
  Modules::useMagnet = Modules::useSkis = true;
  Modules::allowUseHoverbike = false;
  Modules::timeSaveMe = 3;
  Modules::distanceEnemy = 0;
  Modules::pitchCoin = 0.8f;
  Modules::ResetGame();
  // The overlays are checked after one frame has passed, not directly on return from ResetGame.
  Run(1);
  EXPECT_EQ(Modules::statusGame, StatusGame::menu);
  EXPECT_EQ(Modules::coinPlayer, 0);
  EXPECT_EQ(Modules::scorePlayer, 0.0f);
  EXPECT_FALSE(Modules::useMagnet || Modules::useSkis);
  EXPECT_TRUE(Modules::allowUseHoverbike);
  EXPECT_EQ(Modules::timeSaveMe, 0);
  EXPECT_EQ(Modules::distanceEnemy, 1);
  EXPECT_EQ(Modules::pitchCoin, 0.95f);
  EXPECT_FALSE(crack.activeSelf());
  EXPECT_TRUE(timers.transform().children().empty());
}

TEST_F(Lifecycle, LeavingThePlayAreaEndsTheRunAtOnceWithoutAnOffer) {
  SetUpRun();
  Modules::coinPlayer = 4;
  Modules::totalCoin = 0;
  // A sideways position of 11 lies outside the play area. One frame is enough to end the run,
  // whereas a crash first leaves time for a revive offer.
  hero->transform().SetPosition({11.0f, 1.0f, 0.0f});
  Run(1);
  ASSERT_EQ(Events("game_over").size(), 1u);
  EXPECT_TRUE(Events("save_me").empty());
  EXPECT_EQ(Modules::totalCoin, 4);
}

// ---- the coin sound

class CoinSound : public RunnerWorld {
 protected:
  // Sets up a pool of four sources and a clip of 2205 samples at 22050 Hz, about 0.1 seconds long.
  // The ten frames move the clock on by 0.5 seconds, so the first coin does not count as following
  // closely on a sound at time 0.
  CoinSound() {
    GameObject& sounds = engine.CreateObject("Sounds");
    for (int i = 0; i < 4; ++i) Modules::audioSource.emplace_back(&sounds.AddComponent<AudioSource>());
    coin = std::make_shared<AudioClip>("EatCoin", 1, 22050, std::vector<int16_t>(2205, 1000));
    Run(10, 0.05);  // the clock is well past its start
  }
  std::vector<double> Pitches() const {
    std::vector<double> out;
    // Rounding to hundredths removes the float error that builds up over the pitch steps, which
    // lets the tests compare the lists exactly.
    for (const Json* e : Events("coin_sound")) out.push_back(std::round((*e)["pitch"].AsNumber() * 100.0) / 100.0);
    return out;
  }
  AudioClipRef coin;
};

// A coin that comes 0.06 seconds after the last sound is swallowed, while one 0.12 seconds after
// it plays. So coins 1, 3, 5, 7 and 9 are heard, each 0.04 higher than the one before.
TEST_F(CoinSound, TenCoinsSixHundredthsApartPlayFiveClimbingSounds) {
  for (int i = 0; i < 10; ++i) {
    Modules::PlayAudioClipFree(coin, true);
    Run(1, 0.06);
  }
  EXPECT_EQ(Pitches(), (std::vector<double>{0.75, 0.79, 0.83, 0.87, 0.91}));
}

TEST_F(CoinSound, AStreakClimbsToItsCapAndAPauseStartsItAgain) {
  for (int i = 0; i < 8; ++i) {
    Modules::PlayAudioClipFree(coin, true);
    Run(1, 0.2);
  }
  Run(1, 0.5);
  Modules::PlayAudioClipFree(coin, true);
  EXPECT_EQ(Pitches(), (std::vector<double>{0.75, 0.79, 0.83, 0.87, 0.91, 0.95, 0.95, 0.95, 0.75}));
}

TEST_F(CoinSound, WithSoundEffectsOffNothingPlaysAndThePitchStaysPut) {
  Modules::volumeAction = 0;
  Modules::PlayAudioClipFree(coin, true);
  Modules::PlayAudioClipFree(coin, false);
  EXPECT_TRUE(Pitches().empty());
  // The pitch and the time of the last sound keep their initial values, so muted coins cannot
  // shape a streak that begins once effects are on again.
  EXPECT_EQ(Modules::pitchCoin, 0.95f);
  EXPECT_EQ(Modules::oldTime, 0.0f);
  for (const Ref<AudioSource>& s : Modules::audioSource) EXPECT_FALSE(s->isPlaying());
}

// No time passes between the two calls, so source 0 is still busy with the coin and the second
// sound has to take source 1. Its pitch must be 1, unaffected by the coin streak.
TEST_F(CoinSound, OtherSoundsPlayAtNormalPitchOnAFreeSource) {
  Modules::PlayAudioClipFree(coin, true);
  Modules::PlayAudioClipFree(coin, false);
  EXPECT_TRUE(Modules::audioSource[0]->isPlaying());
  EXPECT_TRUE(Modules::audioSource[1]->isPlaying());
  EXPECT_EQ(Modules::audioSource[1]->pitch(), 1.0f);
  EXPECT_FALSE(Modules::audioSource[2]->isPlaying());
}

}  // namespace
}  // namespace qm::test
