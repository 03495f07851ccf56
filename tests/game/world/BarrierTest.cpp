/*
 * Drives a BarrierController through placement and then through single frames. Placement decides
 * between showing the obstacle, hiding it and bringing on an alternative; later frames move it,
 * hide it behind the runner or sound its horn. The tests write the game's phase and flags into the
 * shared Modules state, position the obstacle, call CallStart by hand and read back active flags,
 * positions and counters. That order matters, because CallStart decides from the state and
 * position it finds. One last test covers BarrierInformation.
 */
#include "TrackFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EventLog.h"

namespace qm::test {
namespace {

// One obstacle on a bare segment at the origin, with an alternative and lights.
class Barrier : public TrackFixture {
 protected:
  GameObject* segment = nullptr;
  GameObject* obstacle = nullptr;
  BarrierController* barrier = nullptr;
  GameObject* alternative = nullptr;
  GameObject* lights = nullptr;
  GameObject* runner = nullptr;

  void SetUp() override {
    TrackFixture::SetUp();
    segment = &engine.CreateObject("Segment");
    obstacle = &engine.CreateObject("Train", segment);
    barrier = &obstacle->AddComponent<BarrierController>();
    obstacle->AddComponent<BarrierInformation>();
    // Half of this length lies before the centre, so the near end is at z - 10; the distances in
    // the tests below build on that.
    barrier->lengthBarrier = 20.0f;
    alternative = &engine.CreateObject("Coins", segment);
    // The coins are switched off one by one as well as through their parent, so a test can tell
    // whether the children were activated too.
    for (int i = 0; i < 3; ++i) engine.CreateObject("Coin" + std::to_string(i), alternative).SetActive(false);
    alternative->SetActive(false);
    lights = &engine.CreateObject("Lights", obstacle);
    barrier->listLights = lights;
    barrier->audioHorn = std::make_shared<AudioClip>("TrainHorn", 1, 22050, std::vector<int16_t>(2205, 1000));
    GameObject& sounds = engine.CreateObject("Sounds");
    Modules::audioSource = {&sounds.AddComponent<AudioSource>()};
    runner = &engine.CreateObject("Runner");
    Modules::mainCharacter = runner;
    Modules::statusGame = StatusGame::play;
  }

  // Switches the obstacle back on, since an earlier CallStart may have hidden it, and moves it.
  // The controller's own state stays as it was: without a CallStart afterwards, the same placement
  // simply goes on at another distance.
  void PlaceAt(float z) {
    obstacle->SetActive(true);
    obstacle->transform().SetLocalPosition({0.0f, 0.0f, z});
  }
  float Z() const { return obstacle->transform().position().z; }
};

TEST_F(Barrier, NearEndTestInFrontOfAStartingRunner) {
  struct Case {
    StatusGame phase;
    bool useBonus;
    float nearEnd;
    bool shown;
  };
  // In play even an obstacle behind the runner is shown, while over and stop hide one 80 units
  // away. The bonusEffect rows differ only in useBonus, which lifts the distance rule.
  const Case cases[] = {
      {StatusGame::menu, false, 30.0f, false},  // exactly at rangeTakeOff
      {StatusGame::menu, false, 30.01f, true},      {StatusGame::start, false, 10.0f, false},
      {StatusGame::flyScene, false, 31.0f, true},   {StatusGame::bonusEffect, false, 10.0f, false},
      {StatusGame::bonusEffect, true, 10.0f, true},  // on the bonus road
      {StatusGame::play, false, -5.0f, true},       {StatusGame::over, false, 80.0f, false},
      {StatusGame::stop, false, 80.0f, false},
  };
  for (const Case& c : cases) {
    Modules::statusGame = c.phase;
    Modules::useBonus = c.useBonus;
    // Turns the near end into a centre position: 30 becomes z = 40 with a length of 20.
    PlaceAt(c.nearEnd + 10.0f);
    barrier->CallStart();
    EXPECT_EQ(obstacle->activeSelf(), c.shown) << StatusGameName(c.phase) << " at " << c.nearEnd;
    EXPECT_EQ(barrier->startNow, c.shown);
    // The controller is reused for the next row, so its state is cleared first.
    barrier->ResetBarrier();
  }
}

TEST_F(Barrier, GuidedRunHidesEveryObstacle) {
  Modules::gameGuide = "YES";
  PlaceAt(80.0f);
  barrier->CallStart();
  EXPECT_FALSE(obstacle->activeSelf());
  EXPECT_FALSE(barrier->startNow);
}

TEST_F(Barrier, FlightHidesShortObstaclesOnly) {
  for (bool cable : {false, true}) {
    Modules::useRocket = !cable;
    Modules::useCable = cable;
    // 3.0 is the longest length still hidden in flight; 3.5 lies just above the limit.
    for (float length : {3.0f, 3.5f}) {
      barrier->lengthBarrier = length;
      PlaceAt(80.0f);
      barrier->CallStart();
      EXPECT_EQ(obstacle->activeSelf(), length > 3.0f) << length << (cable ? " cable" : " jetpack");
    }
  }
}

TEST_F(Barrier, ChanceZeroAlwaysShowsTheAlternativeAndHundredTheObstacle) {
  // The choice is a percentage draw, so many rounds are needed to catch a wrong result at either
  // end that turns up only now and then.
  for (int round = 0; round < 50; ++round) {
    barrier->percentShow = 0;
    barrier->objectOther = alternative;
    alternative->SetActive(false);
    PlaceAt(80.0f);
    barrier->CallStart();
    EXPECT_FALSE(obstacle->activeSelf());
    EXPECT_TRUE(alternative->activeSelf());
    for (size_t i = 0; i < alternative->childCount(); ++i) EXPECT_TRUE(alternative->GetChild(i)->activeSelf());

    barrier->percentShow = 100;
    alternative->SetActive(false);
    PlaceAt(80.0f);
    barrier->CallStart();
    EXPECT_TRUE(obstacle->activeSelf());
    EXPECT_TRUE(barrier->startNow);
    EXPECT_FALSE(alternative->activeSelf());
  }
  // Without an alternative the obstacle is just hidden.
  barrier->percentShow = 0;
  barrier->objectOther = nullptr;
  PlaceAt(80.0f);
  barrier->CallStart();
  EXPECT_FALSE(obstacle->activeSelf());
}

TEST_F(Barrier, AlternativeObstacleDecidesForItself) {
  GameObject& other = engine.CreateObject("Block", segment);
  auto& second = other.AddComponent<BarrierController>();
  // With length 1 the near end is half a unit before the centre: 9.5 at z = 10, too close in the
  // menu, and 59.5 at z = 60, far enough.
  second.lengthBarrier = 1.0f;
  other.SetActive(false);
  barrier->percentShow = 0;
  barrier->objectOther = &other;
  Modules::statusGame = StatusGame::menu;
  other.transform().SetLocalPosition({0, 0, 10});  // too close to the starting runner
  PlaceAt(80.0f);
  barrier->CallStart();
  EXPECT_FALSE(other.activeSelf());
  other.transform().SetLocalPosition({0, 0, 60});
  // The first CallStart hid the obstacle, so it has to be placed again before it can hand over a
  // second time.
  PlaceAt(80.0f);
  barrier->CallStart();
  EXPECT_TRUE(other.activeSelf());
  EXPECT_TRUE(second.startNow);
}

TEST_F(Barrier, OncomingVehicleMovesOnlyInsideItsRange) {
  // Times speedGame 10 this gives -5, the change in z per step expected below.
  barrier->speedMove = -0.5f;
  Modules::speedGame = 10.0f;
  // Near end at 110: outside rangeRunObj (100).
  PlaceAt(120.0f);
  barrier->CallStart();
  engine.Frame(0.02);
  EXPECT_FLOAT_EQ(Z(), 120.0f);
  // Near end at 100: it moves 5 units each physics step.
  PlaceAt(110.0f);
  // No new CallStart: the range is tested again on each frame, so a waiting vehicle sets off once
  // it is near enough.
  engine.Frame(0.02);
  EXPECT_FLOAT_EQ(Z(), 105.0f);
  engine.Frame(0.02);
  EXPECT_FLOAT_EQ(Z(), 100.0f);
  // Outside play it stands.
  Modules::statusGame = StatusGame::over;
  engine.Frame(0.02);
  EXPECT_FLOAT_EQ(Z(), 100.0f);
}

TEST_F(Barrier, HidesOnceFarEnoughBehind) {
  barrier->farMoreHide = 2.0f;
  PlaceAt(-21.0f);  // near end -31: not yet past -20 - 10 - 2
  barrier->CallStart();
  engine.Frame(0.02);
  EXPECT_TRUE(obstacle->activeSelf());
  // The near end is now at -32.5, past the limit of -32, so the next frame hides the obstacle.
  PlaceAt(-22.5f);
  engine.Frame(0.02);
  EXPECT_FALSE(obstacle->activeSelf());
}

TEST_F(Barrier, HornIsCheckedOncePerPlacement) {
  barrier->percentPlay = 100;
  // The runner is off to the side when the obstacle reaches distancePlay.
  runner->transform().SetPosition({5.0f, 0.0f, 0.0f});
  PlaceAt(71.0f);
  barrier->CallStart();
  EXPECT_FALSE(lights->activeSelf()) << "lights go off with each placement";
  engine.Frame(0.02);
  EXPECT_FALSE(barrier->statusPlay);
  PlaceAt(70.0f);
  engine.Frame(0.02);
  // statusPlay records that the check was made, not that the horn sounded; hornsPlayed is still 0.
  EXPECT_TRUE(barrier->statusPlay);
  EXPECT_EQ(barrier->hornsPlayed, 0);
  // Back in its lane and closer: still no second check in this placement.
  runner->transform().SetPosition({0.0f, 0.0f, 0.0f});
  PlaceAt(40.0f);
  engine.Frame(0.02);
  EXPECT_EQ(barrier->hornsPlayed, 0);
  EXPECT_FALSE(lights->activeSelf());
  // A new placement checks again: now the runner is in front of it.
  PlaceAt(70.0f);
  // CallStart opens a new check; moving the obstacle alone did not.
  barrier->CallStart();
  engine.Frame(0.02);
  EXPECT_EQ(barrier->hornsPlayed, 1);
  EXPECT_TRUE(lights->activeSelf());
  // Never with a zero chance.
  barrier->percentPlay = 0;
  PlaceAt(70.0f);
  barrier->CallStart();
  engine.Frame(0.02);
  EXPECT_TRUE(barrier->statusPlay);
  // hornsPlayed adds up over placements, so 1 is still the count from the previous one.
  EXPECT_EQ(barrier->hornsPlayed, 1);
}

TEST_F(Barrier, AnObstacleWithoutAHornShowsItsLightsButSoundsAndLogsNothing) {
  barrier->audioHorn = nullptr;
  std::vector<std::string> lines;
  EventLog::SetEnabled(true);
  EventLog::SetSink([&](const std::string& line) { lines.push_back(line); });
  PlaceAt(70.0f);
  barrier->CallStart();
  engine.Frame(0.02);
  // The sink holds a reference to the local list, so it is detached before that list goes out of
  // scope.
  EventLog::SetSink(nullptr);
  EventLog::SetEnabled(false);
  EXPECT_TRUE(lights->activeSelf());
  EXPECT_EQ(barrier->hornsPlayed, 0);
  for (const std::string& line : lines) EXPECT_EQ(line.find("barrier_horn"), std::string::npos) << line;
}

TEST_F(Barrier, TheHornPlaysThroughTheSharedOneShotSources) {
  PlaceAt(70.0f);
  barrier->CallStart();
  engine.Frame(0.02);
  EXPECT_EQ(barrier->hornsPlayed, 1);
  // The clip holds 2205 samples at 22050 per second, 0.1 s, so it is still playing after one 0.02
  // s frame.
  EXPECT_TRUE(Modules::audioSource[0]->isPlaying());
}

TEST_F(Barrier, HornNeedsTheRunnerStrictlyWithinReach) {
  struct Case {
    Vec3 runnerAt;
    bool sounds;
  };
  // The sideways limit is 5 and the height limit 7, both exclusive and measured in either
  // direction; reaching one of them is enough to keep the horn silent.
  const Case cases[] = {
      {{4.99f, 6.99f, 0}, true}, {{5.0f, 0, 0}, false}, {{0, 7.0f, 0}, false}, {{-4.0f, -6.0f, 0}, true}};
  int expected = 0;
  for (const Case& c : cases) {
    runner->transform().SetPosition(c.runnerAt);
    PlaceAt(70.0f);
    barrier->CallStart();
    engine.Frame(0.02);
    // Adds 1 for a row that sounds and 0 otherwise, giving 1, 1, 1, 2 as the running total.
    expected += c.sounds;
    EXPECT_EQ(barrier->hornsPlayed, expected) << c.runnerAt.x << "," << c.runnerAt.y;
  }
}

TEST_F(Barrier, InformationDefaultsItsParentToItself) {
  GameObject& o = engine.CreateObject("Wall");
  auto& info = o.AddComponent<BarrierInformation>();
  engine.Frame(0.02);
  EXPECT_EQ(info.parentBarrier.get(), &o);
  GameObject& parent = engine.CreateObject("Group");
  GameObject& child = engine.CreateObject("Part", &parent);
  auto& partInfo = child.AddComponent<BarrierInformation>();
  // Set before the component's first frame, so the default must leave an assigned parent alone.
  partInfo.parentBarrier = &parent;
  engine.Frame(0.02);
  EXPECT_EQ(partInfo.parentBarrier.get(), &parent);
}

}  // namespace
}  // namespace qm::test
