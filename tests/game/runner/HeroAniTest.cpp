// The runner's clip choice: which clip, how fast, once or looping, and the return to running.
#include <gtest/gtest.h>

#include <set>

#include "RunnerFixture.h"
#include "engine/anim/Animator.h"
#include "game/runner/CallAniRandom.h"

namespace qm::test {
namespace {

// Two fields of the runner recur in these tests. typeAniRun is the mode, which decides the run
// clip to return to, and mesAniRunNow is the kind of clip last started. An action changes the
// second and may leave the first alone.
class HeroAni : public RunnerWorld {
 protected:
  // Clips here are clipLength seconds long. Tests that wait for a clip to end pass a short length,
  // so that the end falls within a few tenths of a second.
  void SetUpRun(float clipLength = 1.0f) {
    Ground();
    MakeRunner(clipLength);
    Run(2);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    // The runner gets time to settle into the run before a test acts. The events of that phase are
    // then dropped, so the tests count only what they cause themselves.
    RunSeconds(0.3);
    ClearEvents();
  }
  // If nothing plays, the lookup yields null. The test is then marked as failed and gets a blank
  // state, so the checks that follow can go on without reading through a null pointer.
  const anim::ClipPlayer::State& Playing() const {
    const anim::ClipPlayer::State* s = player->GetState(player->playingClip());
    EXPECT_NE(s, nullptr) << "a clip plays";
    static anim::ClipPlayer::State none;
    return s ? *s : none;
  }
  void Reset() {
    // The list of roots is copied first, because destroying an object changes the list that the
    // loop would otherwise be walking.
    for (GameObject* r : std::vector<GameObject*>(engine.roots())) engine.DestroyImmediate(*r);
    Modules::ResetToDefaults();
    // This must follow ResetToDefaults, which could otherwise overwrite it. The next case then
    // starts outside the guide, whose steps restrict actions such as calling the board.
    Modules::gameGuide = "NO";
    ClearEvents();
  }
};

// The expected speeds are the base of 3.0 times the action's factor: 0.75 for a side step gives
// 2.25, 1.75 for a jump gives 5.25, 2 for a sneakers jump gives 6.0, and a roll keeps 3.0. On the
// board a sneakers jump keeps the plain jump's 5.25 and plays once.
TEST_F(HeroAni, ActionsPlayTheirClipAtTheActionSpeedOnceOrLooping) {
  using T = TypeAniRun;
  struct Case {
    const char* name;
    T mode;
    bool power;
    void (*act)(HeroController&);
    // Some clips come in variants with a letter at the end, so only the start of the name is
    // fixed. A prefix can also fit a longer name, as aniJumpMagnet fits aniJumpMagnetPower, and
    // the check of the kind tells those apart.
    const char* clipPrefix;
    T type;
    float speed;  // with numSpeedAni 3.0
    bool loop;
  } cases[] = {
      {"side step", T::runNormal, false, [](HeroController& h) { h.MoveLeft(true); }, "aniLeftNormal",
       T::moveNormalLeft, 2.25f, false},
      {"side step on the board", T::runSkis, false, [](HeroController& h) { h.MoveRight(true); }, "aniRightSkis",
       T::moveSkisRight, 2.25f, false},
      {"plain jump", T::runNormal, false, [](HeroController& h) { h.MoveUp(true); }, "aniJumpNormal", T::jumpNormal,
       5.25f, false},
      {"magnet jump", T::runMagnet, false, [](HeroController& h) { h.MoveUp(true); }, "aniJumpMagnet", T::jumpMagnet,
       5.25f, false},
      {"sneakers jump", T::runNormal, true, [](HeroController& h) { h.MoveUp(true); }, "aniJumpPower", T::jumpPower,
       6.0f, true},
      {"sneakers magnet jump", T::runMagnet, true, [](HeroController& h) { h.MoveUp(true); }, "aniJumpMagnetPower",
       T::jumpMagnetPower, 6.0f, true},
      {"sneakers board jump", T::runSkisMagnet, true, [](HeroController& h) { h.MoveUp(true); },
       "aniJumpSkisMagnetPower", T::jumpSkisMagnetPower, 5.25f, false},
      {"roll", T::runNormal, false, [](HeroController& h) { h.MoveDown(true); }, "aniDownNormal", T::downNormal, 3.0f,
       false},
      {"board roll", T::runSkis, false, [](HeroController& h) { h.MoveDown(true); }, "aniDownSkis", T::downSkis, 3.0f,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The world is built anew for each row and torn down by Reset at the end of the loop, so a
    // jump or roll from one row cannot block the action of the next.
    SetUpRun();
    hero->typeAniRun = c.mode;
    Modules::usePower = c.power;
    c.act(*hero);
    EXPECT_EQ(player->playingClip().rfind(c.clipPrefix, 0), 0u) << player->playingClip();
    EXPECT_EQ(hero->mesAniRunNow, c.type);
    EXPECT_FLOAT_EQ(Playing().speed, c.speed);
    EXPECT_EQ(Playing().wrapMode, c.loop ? anim::WrapMode::Loop : anim::WrapMode::Once);
    // An action clip starts from its beginning, unlike the menu clips, which CallAniMenu leaves at
    // the time they had.
    EXPECT_EQ(Playing().time, 0.0f);
    const auto clips = Events("clip");
    ASSERT_FALSE(clips.empty());
    EXPECT_EQ((*clips.back())["type"].AsString(), TypeAniRunName(c.type));
    EXPECT_EQ((*clips.back())["loop"].AsBool(), c.loop);
    EXPECT_NEAR((*clips.back())["speed"].AsNumber(), c.speed, 1e-5);
    Reset();
  }
}

// The third row, for example, gives 3.0 * 1.0 + 0.5 = 3.5 and keeps it, because a cap of -1 means
// no cap. The first gives 3.0 and is cut to 1.75.
TEST_F(HeroAni, PlayingSpeedIsBaseTimesFactorPlusAddCappedUnlessMinusOne) {
  MakeRunner();
  struct Case {
    float speedMore, speedAdd, maxSpeed, speed;
  } cases[] = {
      {1.0f, 0.0f, 1.75f, 1.75f},   // a run clip at the default cap
      {1.0f, -2.0f, 1.75f, 1.0f},   // under the cap
      {1.0f, 0.5f, -1.0f, 3.5f},    // no cap
      {-1.0f, 0.0f, -1.0f, -3.0f},  // no cap even below zero
      {1.0f, 0.0f, 1.0f, 1.0f},     // the idle menu clip: min(3.0, 1.0)
  };
  for (const Case& c : cases) {
    hero->CallAniNew(hero->aniIdleMenu, TypeAniRun::idleMenu, true, c.speedMore, c.speedAdd, c.maxSpeed);
    EXPECT_FLOAT_EQ(player->GetState("aniIdleMenu")->speed, c.speed) << c.speedMore << " " << c.speedAdd;
  }
}

TEST_F(HeroAni, TheRunClipOfTheRunStartTakesTheAddedSpeedAndTheCap) {
  MakeRunner();
  Modules::statusGame = StatusGame::play;
  // No frame runs in this test. During play a frame works out moreSpeedAni anew from the game
  // speed, which would replace the values set here.
  Modules::moreSpeedAni = -1.5f;
  Modules::maxSpeedAni = 1.75f;
  hero->ReStart();
  EXPECT_EQ(player->playingClip(), "aniRunNormal");
  EXPECT_FLOAT_EQ(Playing().speed, 1.5f);
  EXPECT_EQ(Playing().wrapMode, anim::WrapMode::Loop);
  // The base of 3.0 plus 0.25 would be 3.25, so the cap of 1.75 decides. The earlier value gave
  // 3.0 - 1.5 = 1.5, which is under the cap and stays as it is.
  Modules::moreSpeedAni = 0.25f;
  hero->ReStart();
  EXPECT_FLOAT_EQ(Playing().speed, 1.75f);
}

// The added speed is the base times the growth of the ground speed over the start: at 1.17 against
// 0.78 the ratio is 1.5, so 0.75 * 0.5 = 0.375 is added. A ratio below 1 adds 0 and does not slow
// the clip.
TEST_F(HeroAni, TheRunClipKeepsPaceWithTheGameSpeedWithoutRestarting) {
  SetUpRun();
  hero->numSpeedAni = 0.75f;
  hero->ReStart();
  Run(1);
  ASSERT_EQ(player->playingClip(), "aniRunNormal");
  struct Case {
    float speedGame, speedAddMoreUse, more;
  } cases[] = {
      {kStartSpeedGame, 1.0f, 0.0f},            // the start: the clip as cut
      {1.17f, 1.0f, 0.375f},                    // half as fast again: half as much again
      {1.56f, 1.0f, 0.75f},                     // twice the start
      {kStartSpeedGame, 2.0f, 0.75f},           // the jetpack's faster ground counts too
      {kStartSpeedGame * 0.5f, 1.0f, 0.0f},     // a slowed run keeps the start pace
      {kStartSpeedGame * 4.0f, 1.0f, 1.0f},     // capped at maxSpeedAni
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speedGame * c.speedAddMoreUse);
    Modules::speedGame = c.speedGame;
    Modules::speedAddMoreUse = c.speedAddMoreUse;
    const float timeBefore = Playing().time;
    Run(1);
    // Above twice the start speed the added value itself is left unchecked. There only the speed
    // of the clip, which the cap limits, has to be right.
    if (c.speedGame * c.speedAddMoreUse <= 2.0f * kStartSpeedGame) {
      EXPECT_NEAR(Modules::moreSpeedAni, c.more, 1e-5f);
    }
    EXPECT_NEAR(Playing().speed, std::min(0.75f + Modules::moreSpeedAni, Modules::maxSpeedAni), 1e-5f);
    EXPECT_EQ(player->playingClip(), "aniRunNormal");
    EXPECT_NE(Playing().time, 0.0f);
    // A changed time that is not 0 shows that only the speed of the playing clip was altered.
    // Starting the clip again at each change of speed would make the runner's legs jump.
    EXPECT_NE(Playing().time, timeBefore) << "the clip goes on from where it was";
  }
  EXPECT_FLOAT_EQ(Playing().speed, Modules::maxSpeedAni);
  // Action clips keep their own speed; the next run clip starts at the pace of the moment.
  Modules::speedGame = 1.17f;
  Modules::speedAddMoreUse = 1.0f;
  hero->MoveLeft(true);
  Run(1);
  // The first 0.75 is the base and the second is the side step's factor, which gives 0.5625. The
  // 0.375 that the run clip would add at this game speed is not in it.
  EXPECT_FLOAT_EQ(Playing().speed, 0.75f * 0.75f);
  ASSERT_GT(RunUntil([&] { return player->playingClip() == "aniRunNormal"; }, 3.0), 0.0);
  EXPECT_NEAR(Playing().speed, 0.75f + 0.375f, 1e-4f);
  // Off the run the value is left alone (the menu and the bonus road's fly-past set their own).
  Modules::statusGame = StatusGame::bonusEffect;
  // During play this speed would raise the added value far above 0.375. That it stays put shows
  // that the frame update leaves it alone in this status.
  Modules::speedGame = 10.0f;
  Run(1);
  EXPECT_NEAR(Modules::moreSpeedAni, 0.375f, 1e-5f);
}

// The kind changes only together with a clip that really starts. If it were set first,
// mesAniRunNow would name a jump that nothing plays, and the checks that depend on the kind would
// go wrong.
TEST_F(HeroAni, AnAbsentClipOrPlayerPlaysNothingAndKeepsTheKind) {
  MakeRunner();
  hero->mesAniRunNow = TypeAniRun::runMagnet;
  hero->CallAniNew(nullptr, TypeAniRun::jumpNormal, false, 1.0f, 0.0f, -1.0f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
  hero->aniHero.reset();
  hero->CallAniNew(hero->aniRunNormal, TypeAniRun::runNormal, true, 1.0f, 0.0f, -1.0f);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
  EXPECT_EQ(hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true), 0.0f);
}

TEST_F(HeroAni, AMenuClipReturnsItsLengthAtItsSpeedWithoutRewindingOrChangingTheKind) {
  MakeRunner(2.0f);
  hero->mesAniRunNow = TypeAniRun::runSkis;
  // The time is set before the clip is played, so a rewind inside CallAniMenu would show up as 0
  // in the check below.
  player->GetState("aniOhNoMenu")->time = 0.7f;
  // The clip is 2.0 long and plays at half speed, so the returned time is 2.0 / 0.5 = 4.0.
  EXPECT_FLOAT_EQ(hero->CallAniMenu(hero->aniOhNoMenu, 0.5f, false), 4.0f);
  EXPECT_EQ(player->playingClip(), "aniOhNoMenu");
  EXPECT_FLOAT_EQ(Playing().time, 0.7f);
  EXPECT_FLOAT_EQ(Playing().speed, 0.5f);
  EXPECT_EQ(Playing().wrapMode, anim::WrapMode::Once);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runSkis);
  hero->CallAniMenu(hero->aniActionMenu, 1.0f, true);
  EXPECT_EQ(Playing().wrapMode, anim::WrapMode::Loop);
}

TEST_F(HeroAni, ASwipeInTheTrampolineModeMovesWithoutASideClip) {
  SetUpRun();
  // Mode and kind are both set, as they would be during a trampoline flight. The lane change must
  // still start while the flight clip stays in place.
  hero->typeAniRun = TypeAniRun::runJumper;
  hero->mesAniRunNow = TypeAniRun::runJumper;
  hero->MoveLeft(true);
  EXPECT_EQ(Events("move_started").size(), 1u);
  EXPECT_TRUE(Events("clip").empty());
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runJumper);
}

TEST_F(HeroAni, NoSideClipInTheAirOrWhileFalling) {
  SetUpRun();
  hero->MoveUp(true);
  // The jump logs a clip event of its own. It is dropped here so that the empty list below speaks
  // for the side move alone.
  ClearEvents();
  hero->MoveLeft(true);
  EXPECT_EQ(Events("move_started").size(), 1u);
  EXPECT_TRUE(Events("clip").empty());
  EXPECT_TRUE(IsJumpAni(hero->mesAniRunNow));
}

TEST_F(HeroAni, AnEndedJumpClipWaitsForTheLandingToReturnToRunning) {
  SetUpRun(0.5f);  // the jump clip ends after 0.5 / 5.25 s, long before the landing
  hero->MoveUp(true);
  const TypeAniRun jump = hero->mesAniRunNow;
  ASSERT_TRUE(IsJumpAni(jump));
  RunSeconds(0.5);
  EXPECT_FALSE(player->IsPlaying());
  // The end of the clip does not end the jump. The kind stays a jump kind until the land event,
  // and only then do the run kind and its clip come back.
  EXPECT_EQ(hero->mesAniRunNow, jump);
  EXPECT_FALSE(hero->doneJumpHero);
  ASSERT_GT(RunUntil([&] { return !Events("land").empty(); }, 10.0), 0.0);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
  EXPECT_EQ(player->playingClip(), "aniRunNormal");
}

TEST_F(HeroAni, AnEndedSideStepReturnsToTheRunClipOfTheMode) {
  // A clip of 0.3 s at the side step's speed of 2.25 lasts about 0.13 s, so it has ended within
  // the 0.2 s that run below.
  SetUpRun(0.3f);
  hero->typeAniRun = TypeAniRun::runMagnet;
  hero->MoveRight(true);
  EXPECT_EQ(player->playingClip(), "aniRightMagnet");
  RunSeconds(0.2);
  EXPECT_EQ(player->playingClip(), "aniRunMagnet");
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runMagnet);
  EXPECT_EQ(hero->statusHero, StatusHero::run);
}

// The end of the call clip does two things: it lifts the slow-down and the fall status whatever
// the mode, and it starts a run clip only if the mode is one of the two board modes.
TEST_F(HeroAni, TheBoardCallClipEndingOutsideABoardModeStartsNoRunClip) {
  struct Case {
    TypeAniRun mode;
    const char* after;  // the clip playing once the call clip has ended; "" none
  } cases[] = {{TypeAniRun::runNormal, ""},
               {TypeAniRun::runSkis, "aniRunSkis"},
               {TypeAniRun::runSkisMagnet, "aniRunSkisMagnet"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(TypeAniRunName(c.mode));
    SetUpRun(0.3f);
    hero->typeAniRun = c.mode;
    hero->PlayAction(TypeAniRun::callSkis, 1.0f);
    // Both values are set after the call clip has started, so the checks below show that it is the
    // end of the clip that restores them.
    Modules::speedAddMoreUse = 0.25f;
    hero->statusHero = StatusHero::fall;
    ClearEvents();
    RunSeconds(0.2);
    EXPECT_EQ(player->playingClip(), c.after);
    EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f) << "the slow-down ends";
    EXPECT_EQ(hero->statusHero, StatusHero::run);
    Reset();
  }
}

// The tests work on the number of the kind, so the order of the enum matters: a kind inserted in
// the middle shifts the ranges. Kinds 20 to 26 allow a jump but no return to running, while 12 to
// 19 allow neither.
TEST_F(HeroAni, TheClipTestsFollowTheKindRanges) {
  MakeRunner();
  for (int i = 0; i < kTypeAniRunCount; ++i) {
    const auto k = static_cast<TypeAniRun>(i);
    hero->mesAniRunNow = k;
    SCOPED_TRACE(TypeAniRunName(k));
    EXPECT_EQ(hero->CheckAniRunBasic(), i >= 2 && i <= 10);
    EXPECT_EQ(hero->CheckAniAllowReturnRun(), !(i >= 12 && i <= 26));
    EXPECT_EQ(hero->CheckAniAllowJump(), !(i >= 12 && i <= 19));
  }
  hero->mesAniRunNow = TypeAniRun::runNormal;
  struct Flight {
    bool* flag;
  } flights[] = {{&Modules::useRocket}, {&Modules::useJumper}, {&Modules::useCable}};
  // One flag is set at a time and cleared again, so each of the three flights is shown to block
  // the jump, the roll and the board by itself.
  for (const Flight& f : flights) {
    *f.flag = true;
    EXPECT_FALSE(hero->CheckAniAllowJump());
    EXPECT_FALSE(hero->CheckAniAllowDown());
    EXPECT_FALSE(hero->CheckAniAllowSkis());
    *f.flag = false;
  }
  EXPECT_TRUE(hero->CheckAniAllowDown());
  EXPECT_TRUE(hero->CheckAniAllowSkis());
  // Riding the board rules out calling another one but leaves the jump open.
  Modules::useSkis = true;
  EXPECT_FALSE(hero->CheckAniAllowSkis());
  EXPECT_TRUE(hero->CheckAniAllowJump());
}

// The rows where the magnet is taken or ended run with useMagnet false, so the new mode follows
// from the old one alone. The jetpack, the head start, the balloon and the end of a flight go by
// the flag: a head start from runNormal gives runCableMagnet when it is set.
TEST_F(HeroAni, RunModeChangesFollowTheirTable) {
  using T = TypeAniRun;
  struct Case {
    const char* op;
    void (*fn)(HeroController&);
    T from, to;
    const char* clip;  // the clip started, "" none
    bool magnet = false;
  } cases[] = {
      {"magnet taken", [](HeroController& h) { h.SetAniAddMagnet(); }, T::runNormal, T::runMagnet, ""},
      {"magnet taken", [](HeroController& h) { h.SetAniAddMagnet(); }, T::runSkis, T::runSkisMagnet, ""},
      {"magnet taken", [](HeroController& h) { h.SetAniAddMagnet(); }, T::runRocket, T::runRocketMagnet, ""},
      {"magnet taken", [](HeroController& h) { h.SetAniAddMagnet(); }, T::runCable, T::runCableMagnet, ""},
      {"magnet taken", [](HeroController& h) { h.SetAniAddMagnet(); }, T::runJumper, T::runJumper, ""},
      {"magnet ended", [](HeroController& h) { h.SetAniRemoveMagnet(); }, T::runMagnet, T::runNormal, ""},
      {"magnet ended", [](HeroController& h) { h.SetAniRemoveMagnet(); }, T::runSkisMagnet, T::runSkis, ""},
      {"magnet ended", [](HeroController& h) { h.SetAniRemoveMagnet(); }, T::runRocketMagnet, T::runRocket, ""},
      {"magnet ended", [](HeroController& h) { h.SetAniRemoveMagnet(); }, T::runCableMagnet, T::runCable, ""},
      {"magnet ended", [](HeroController& h) { h.SetAniRemoveMagnet(); }, T::runSkis, T::runSkis, ""},
      {"jetpack", [](HeroController& h) { h.SetAniAddRocket(); }, T::runSkis, T::runRocket, "aniRunRocket"},
      {"jetpack, magnet", [](HeroController& h) { h.SetAniAddRocket(); }, T::runMagnet, T::runRocketMagnet,
       "aniRunRocketMagnet", true},
      {"head start", [](HeroController& h) { h.SetAniAddCable(); }, T::runNormal, T::runCable, "aniRunCable"},
      {"head start, magnet", [](HeroController& h) { h.SetAniAddCable(); }, T::runNormal, T::runCableMagnet,
       "aniRunCableMagnet", true},
      {"trampoline", [](HeroController& h) { h.SetAniAddJumper(); }, T::runMagnet, T::runJumper, "aniRunJumper"},
      {"bonus road", [](HeroController& h) { h.SetAniAddBonus(); }, T::runSkis, T::runNormal, "aniRunBonus"},
      {"balloon", [](HeroController& h) { h.SetAniAddBalloon(); }, T::runRocket, T::runNormal, "aniMoveUp"},
      {"balloon, magnet", [](HeroController& h) { h.SetAniAddBalloon(); }, T::runRocket, T::runMagnet, "aniMoveUp",
       true},
      {"after a flight", [](HeroController& h) { h.SetAniAfterFall(); }, T::runCable, T::runNormal, ""},
      {"after a flight, magnet", [](HeroController& h) { h.SetAniAfterFall(); }, T::runCable, T::runMagnet, "", true},
      {"board lost", [](HeroController& h) { h.SetAniRemoveSkis(); }, T::runSkis, T::runNormal, "aniRunNormal"},
      {"board lost", [](HeroController& h) { h.SetAniRemoveSkis(); }, T::runSkisMagnet, T::runMagnet, "aniRunMagnet"},
      {"board lost", [](HeroController& h) { h.SetAniRemoveSkis(); }, T::runRocket, T::runRocket, ""},
      {"board called", [](HeroController& h) { h.SetAniCallSkis(); }, T::runNormal, T::runSkis, "aniCallSkis"},
      {"board called", [](HeroController& h) { h.SetAniCallSkis(); }, T::runMagnet, T::runSkisMagnet, "aniCallSkis"},
      {"board called", [](HeroController& h) { h.SetAniCallSkis(); }, T::runCable, T::runCable, "aniCallSkis"},
  };
  MakeRunner();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " from " + std::string(TypeAniRunName(c.from)));
    // The player is stopped before each row, so an empty clip name means that the operation
    // started nothing, not that an older clip was still playing.
    player->Stop();
    Modules::useMagnet = c.magnet;
    hero->typeAniRun = c.from;
    c.fn(*hero);
    EXPECT_EQ(hero->typeAniRun, c.to);
    EXPECT_EQ(player->playingClip(), c.clip);
  }
}

// Without the call clip there is no clip end to lift the slow-down, so SetAniCallSkis has to set
// speedAddMoreUse back to 1 itself. The speed of 3.0 is the plain base, above the default cap of
// 1.75, so no cap applies to this start.
TEST_F(HeroAni, TheBoardCallWithoutItsClipPlaysTheBoardRunClipOnce) {
  MakeRunner();
  hero->aniCallSkis = nullptr;
  hero->typeAniRun = TypeAniRun::runNormal;
  Modules::speedAddMoreUse = 0.5f;
  hero->SetAniCallSkis();
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
  EXPECT_EQ(player->playingClip(), "aniRunSkis");
  EXPECT_EQ(Playing().wrapMode, anim::WrapMode::Once);
  EXPECT_FLOAT_EQ(Playing().speed, 3.0f);
  EXPECT_FLOAT_EQ(Modules::speedAddMoreUse, 1.0f);
}

TEST_F(HeroAni, FallClipsExistOnlyOnFootAndOnTheBoard) {
  using T = TypeAniRun;
  struct Case {
    T mode;
    const char* clip;
  } cases[] = {{T::runNormal, "aniFallNormal"},
               {T::runMagnet, "aniFallMagnet"},
               {T::runSkis, "aniFallSkis"},
               {T::runSkisMagnet, "aniFallSkisMagnet"},
               {T::runRocket, ""},
               {T::runJumper, ""}};
  MakeRunner();
  for (const Case& c : cases) {
    player->Stop();
    // The status is put back to run for each row. It must become fall even in the modes that have
    // no fall clip.
    hero->statusHero = StatusHero::run;
    hero->typeAniRun = c.mode;
    hero->SetAniFalling();
    EXPECT_EQ(player->playingClip(), c.clip) << TypeAniRunName(c.mode);
    EXPECT_EQ(hero->statusHero, StatusHero::fall);
  }
}

// The mode at the moment of the call picks the clip, and only then is the mode worked out anew.
// The other order would lose the flight: with useSkis set, these rows all end in runSkis.
TEST_F(HeroAni, TheFlightEndClipFollowsTheFlightAndTheModeIsRecomputed) {
  using T = TypeAniRun;
  struct Case {
    T mode;
    const char* clip;
  } cases[] = {{T::runRocketMagnet, "aniFallRocket"},
               {T::runJumper, "aniFallJumper"},
               {T::runCable, "aniFallCable"},
               {T::runNormal, ""}};
  MakeRunner();
  Modules::useSkis = true;
  for (const Case& c : cases) {
    player->Stop();
    hero->typeAniRun = c.mode;
    hero->SetAniRemoveJumperRocketCable();
    EXPECT_EQ(player->playingClip(), c.clip) << TypeAniRunName(c.mode);
    EXPECT_EQ(hero->typeAniRun, T::runSkis);
  }
}

TEST_F(HeroAni, ClipListsPickEveryVariant) {
  MakeRunner();
  std::set<std::string> seen;
  // The pick is random. If both variants are equally likely, 64 draws miss one of them about once
  // in 2 to the power of 63 runs.
  for (int i = 0; i < 64; ++i) seen.insert(hero->ClipOf(TypeAniRun::downMagnet)->name);
  EXPECT_EQ(seen, (std::set<std::string>{"aniDownMagnetA", "aniDownMagnetB"}));
  hero->aniJumpNormal.clear();
  // An empty list must give null, which CallAniNew takes as nothing to play.
  EXPECT_EQ(hero->ClipOf(TypeAniRun::jumpNormal), nullptr);
}

TEST_F(HeroAni, EveryKindNamesItsOwnClipField) {
  MakeRunner();
  std::set<const anim::AnimationClip*> clips;
  // The loop leaves out 0, which is the kind none. It has no clip and is checked after the loop.
  for (int i = 1; i < kTypeAniRunCount; ++i) {
    const auto k = static_cast<TypeAniRun>(i);
    HeroController::Clip c = hero->ClipOf(k);
    ASSERT_NE(c, nullptr) << TypeAniRunName(k);
    clips.insert(c.get());
  }
  EXPECT_EQ(hero->ClipOf(TypeAniRun::none), nullptr);
  // The set holds clip addresses, so two kinds that return the same clip count once and bring the
  // size down.
  EXPECT_GE(clips.size(), 60u) << "no two kinds share a field";
}

// The ends of the clips drive this sequence. The lift-off clip ends and starts the looping flight
// clip, which does not end by itself, so the test starts the descent. The end of that clip sets
// the status back to play and the kind to runNormal.
TEST_F(HeroAni, TheBalloonSequenceMovesFromLiftOffToFlightAndBackToPlay) {
  SetUpRun(0.2f);
  Modules::statusGame = StatusGame::flyScene;
  hero->SetAniAddBalloon();
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonUp);
  RunSeconds(0.2);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::balloonDriver);
  EXPECT_EQ(Playing().wrapMode, anim::WrapMode::Loop);
  EXPECT_LE(Playing().speed, Modules::maxSpeedAni);
  hero->PlayAction(TypeAniRun::balloonDown, 1.0f);
  RunSeconds(0.2);
  EXPECT_EQ(Modules::statusGame, StatusGame::play);
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::runNormal);
}

// The two refused calls come first and must leave the only board unspent. The allowed call then
// takes it, which brings totalSkis from 1 to 0.
TEST_F(HeroAni, TheDoubleTapCallsTheBoardOnceAndOnlyWhenAllowed) {
  SetUpRun();
  Modules::totalSkis = 1;
  Modules::statusGame = StatusGame::menu;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis);
  Modules::statusGame = StatusGame::play;
  Modules::useRocket = true;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis);
  Modules::useRocket = false;
  hero->UseSkis();
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(Modules::totalSkis, 0);
  EXPECT_EQ(hero->typeAniRun, TypeAniRun::runSkis);
  // The mode is the board's at once, while the kind is still the call clip. The run clip of the
  // board follows when that clip ends.
  EXPECT_EQ(hero->mesAniRunNow, TypeAniRun::callSkis);
  hero->UseSkis();
  EXPECT_EQ(Events("hoverboard").size(), 1u) << "a second call while riding does nothing";
}

TEST_F(HeroAni, DuringTheGuideTheBoardComesOnlyAtItsStep) {
  SetUpRun();
  // Boards are in stock from the start, so the first refusal can only come from the guide standing
  // at step 2.
  Modules::totalSkis = 3;
  Modules::gameGuide = "YES";
  Modules::stepGuide = 2;
  hero->UseSkis();
  EXPECT_FALSE(Modules::useSkis);
  Modules::stepGuide = 4;
  // With no head start left the guide has nothing more to show. The call at step 4 moves the step
  // to 5, ends the guide and leaves its removal scheduled.
  Modules::totalHeadStart = 0;
  hero->UseSkis();
  EXPECT_TRUE(Modules::useSkis);
  EXPECT_EQ(Modules::stepGuide, 5);
  EXPECT_EQ(Modules::gameGuide, "NO") << "no head start to show: the guide ends";
  EXPECT_TRUE(hero->IsInvoking(HeroController::kRemoveGuide));
}

TEST(CallAniRandom, FiresItsTriggerAtRandomDelaysWhileTheMainPageIsShown) {
  Engine engine;
  engine.MakeCurrent();
  Modules::ResetToDefaults();
  GameObject& page = engine.CreateObject("ContainMainGame");
  // The component looks at this pointer to tell whether the main page is shown. It points at an
  // object of the local engine, so the reset at the end of the test clears it before the engine
  // goes away.
  Modules::containMainGame = &page;
  GameObject& parent = engine.CreateObject("Decor", &page);
  GameObject& deco = engine.CreateObject("Bird", &parent);
  auto& animator = deco.AddComponent<anim::Animator>();
  auto ctl = std::make_shared<anim::AnimatorController>();
  // The controller has a single state and no transitions, so nothing in it uses up the trigger. It
  // stays set until the test clears it.
  ctl->AddState("Idle").duration = 100.0f;
  animator.SetController(ctl);
  auto& random = deco.AddComponent<CallAniRandom>();
  random.myAnimator = &animator;
  // A delay lies between 1 and 2 seconds. In 5 s that allows five calls at the shortest delay and
  // two full ones at the longest, which gives the bounds checked below.
  random.timeRandom = {1.0f, 2.0f};
  engine.Frame(0.01);
  EXPECT_TRUE(random.IsInvoking(CallAniRandom::kPlayAnimation));
  int fired = 0;
  for (int i = 0; i < 500; ++i) {  // 5 s: between 2 and 5 calls
    engine.Frame(0.01);
    if (animator.IsTriggerSet("TriPlay")) {
      ++fired;
      // The trigger is cleared as soon as it has been counted, otherwise one call would be counted
      // again on each later frame.
      animator.ResetTrigger("TriPlay");
    }
  }
  EXPECT_GE(fired, 2);
  EXPECT_LE(fired, 5);
  page.SetActive(false);
  // Three seconds exceed the longest delay, so at least one call falls due while the page is
  // hidden. It must leave the trigger alone but still schedule the next call, or the animation
  // would never resume once the page is shown again.
  for (int i = 0; i < 300; ++i) engine.Frame(0.01);
  EXPECT_FALSE(animator.IsTriggerSet("TriPlay")) << "the page is hidden";
  EXPECT_TRUE(random.IsInvoking(CallAniRandom::kPlayAnimation)) << "it keeps rescheduling";
  Modules::ResetToDefaults();
}

}  // namespace
}  // namespace qm::test
