// The world's ambience: the bend's random walk, the balloon ride's fog, traffic lights, the sky,
// the screen-shaped angle, the blob shadow, one-shot effects and the effects level.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/WorldBendController.h"
#include "game/core/Modules.h"
#include "game/world/Ambience.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/CurvedController.h"
#include "game/world/DestroyParticle.h"
#include "game/world/ShadowFixed.h"

namespace qm::test {
namespace {

// Gives each test its own engine with Modules at its defaults, and steps time in fixed frames of
// 0.02 s, so 50 steps are one second.
class Ambience : public ::testing::Test {
 protected:
  Ambience() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
  }
  // The body runs while the engine member still exists. Modules is static, so a status or level
  // set by one test would otherwise reach the next.
  ~Ambience() override { Modules::ResetToDefaults(); }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.02);
  }
  // A reference to the renderer's own settings, so tests read what the components wrote in the
  // last frame.
  RenderSettings& Settings() { return Renderer::Of(engine).settings(); }
  // The bend ranges contain 0 but both bias ranges lie above it, so a bias of 0 shows that no move
  // has happened yet.
  CurvedController& Bend() {
    GameObject& o = engine.CreateObject("CurvedWorld");
    o.AddComponent<WorldBendController>();
    auto& c = o.AddComponent<CurvedController>();
    c.minXBend = -1.0f, c.maxXBend = 1.0f, c.minYBend = -0.5f, c.maxYBend = 0.2f;
    c.minXBias = 10.0f, c.maxXBias = 40.0f, c.minYBias = 5.0f, c.maxYBias = 30.0f;
    return c;
  }
  Engine engine;
};

// Each value moves at its own drawn rate until it meets a bound; there its running flag drops, and
// the next step only draws a new rate. The test follows this cycle closely for the X bend and
// checks just the limits for the other three values.
TEST_F(Ambience, TheBendWalksWithinItsBoundsAtSpeedScaledRatesAndRestsOneStepAtEachBound) {
  Modules::statusGame = StatusGame::play;
  Modules::speedGame = 10.0f;
  CurvedController& c = Bend();
  const WorldBend& b = Settings().bend;
  // The first of the two steps only draws the rates, so a second is needed for the first move.
  Steps(2);  // the values start at 0, outside the bias bounds: the first move clamps them in
  int bounces = 0;
  float last = b.bendX;
  bool wasRunning = c.mesRunXBend;
  for (int step = 0; step < 5000; ++step) {
    Steps(1);
    EXPECT_GE(b.bendX, c.minXBend);
    EXPECT_LE(b.bendX, c.maxXBend);
    EXPECT_GE(b.bendY, c.minYBend);
    EXPECT_LE(b.bendY, c.maxYBend);
    EXPECT_GE(b.biasX, c.minXBias);
    EXPECT_LE(b.biasX, c.maxXBias);
    EXPECT_GE(b.biasY, c.minYBias);
    EXPECT_LE(b.biasY, c.maxYBias);
    // At speed 10 a rate may reach 0.1 in either direction; the small addition allows for float
    // rounding.
    for (float rate : {c.valueXBend, c.valueYBend, c.valueXBias, c.valueYBias}) EXPECT_LE(std::abs(rate), 0.1f + 1e-6f);
    // A step that draws a new rate leaves the value where it is.
    if (!wasRunning && c.mesRunXBend) {
      EXPECT_EQ(b.bendX, last);
    }
    // The flag drops in the very step that reaches a bound, and the value is clamped onto it, so
    // comparing floats for equality works here.
    if (wasRunning && !c.mesRunXBend) {
      EXPECT_TRUE(b.bendX == c.minXBend || b.bendX == c.maxXBend);
      ++bounces;
    }
    wasRunning = c.mesRunXBend;
    last = b.bendX;
  }
  // Guards against an empty pass: a bend that never reached a bound would satisfy the range checks
  // above.
  EXPECT_GE(bounces, 3) << "at speed 10 the bend crosses its range many times in 100 s";
}

// Holding still is not the same as being switched off: bending stays enabled, but the flag never
// rises and the value stays at 0.
TEST_F(Ambience, TheBendHoldsOutsideAPlay) {
  Modules::statusGame = StatusGame::menu;
  CurvedController& c = Bend();
  Steps(50);
  EXPECT_EQ(Settings().bend.bendX, 0.0f);
  EXPECT_FALSE(c.mesRunXBend);
  EXPECT_TRUE(Settings().bend.enabled);
}

TEST_F(Ambience, WithWorldBendingOffTheWorldStaysStraight) {
  Modules::curvedWorld = 0;
  // Set to play so that the stillness can come only from the curvedWorld setting, not from the
  // status.
  Modules::statusGame = StatusGame::play;
  CurvedController& c = Bend();
  Steps(50);
  EXPECT_FALSE(c.gameObject().activeSelf());
  EXPECT_FALSE(Settings().bend.enabled);
  EXPECT_EQ(Settings().bend.bendX, 0.0f);
  // A single move would have lifted this to at least 5, the lower bound of its range.
  EXPECT_EQ(Settings().bend.biasY, 0.0f);
}

TEST_F(Ambience, HeightFogFollowsTheRunnerOnlyDuringTheRideAndComesBack) {
  GameObject& runner = engine.CreateObject("Runner");
  Modules::mainCharacter = &runner;
  GameObject& cam = engine.CreateObject("Main Camera");
  auto& fog = cam.AddComponent<ChangeHeightFog>();
  MaterialPtr city = Material::Lit({1, 1, 1, 1}, "City");
  fog.matBGFakeCity = city;
  fog.colorOrigin = {0.9f, 0.8f, 0.7f, 1.0f};
  struct Case {
    float height, start, end, alpha;
  };
  // The values fit a fade over 50 m of height. At 25 m half is left: start 70 * 0.5 = 35, end 130
  // * 0.5 = 65, alpha 0.5. From 50 m up the start and alpha stay at 0, while the end stops at 30,
  // so it never meets the start.
  const Case cases[] = {{0, 70, 130, 1}, {25, 35, 65, 0.5f}, {50, 0, 30, 0}, {100, 0, 30, 0}};
  Modules::statusGame = StatusGame::flyScene;
  for (const Case& k : cases) {
    runner.transform().SetPosition({0, k.height, 0});
    Steps(1);
    EXPECT_FLOAT_EQ(Settings().fogStartDistance, k.start) << k.height;
    EXPECT_FLOAT_EQ(Settings().fogEndDistance, k.end) << k.height;
    EXPECT_FLOAT_EQ(city->color.a, k.alpha) << k.height;
    // The material was made white, so 0.9 shows that the colour comes from colorOrigin and only
    // alpha follows the height.
    EXPECT_FLOAT_EQ(city->color.r, 0.9f);
  }
  // Outside the ride it leaves the fog alone; ResetValue puts the normal fog and city back.
  Modules::statusGame = StatusGame::play;
  // During the ride 10 m would give a start of 56; the 0 left by the last case has to stay.
  runner.transform().SetPosition({0, 10, 0});
  Steps(1);
  EXPECT_FLOAT_EQ(Settings().fogStartDistance, 0.0f);
  fog.ResetValue();
  EXPECT_FLOAT_EQ(Settings().fogStartDistance, 70.0f);
  EXPECT_FLOAT_EQ(Settings().fogEndDistance, 130.0f);
  EXPECT_EQ(city->color, fog.colorOrigin);
  // Fading leaves the city see-through, so the reset has to restore the blend mode as well as the
  // colour.
  EXPECT_EQ(city->blend, BlendMode::Opaque);
}

TEST_F(Ambience, TrafficLightsCycleGreenYellowRedAndTwoColoursWithoutYellow) {
  auto light = [&](bool yellow) -> std::pair<MeshRenderer*, ChangeLightFence*> {
    GameObject& o = engine.CreateObject("Light");
    auto& mesh = o.AddComponent<MeshRenderer>();
    auto& fence = o.AddComponent<ChangeLightFence>();
    fence.lightRed = Material::Unlit({1, 0, 0, 1}, "Red");
    fence.lightGreen = Material::Unlit({0, 1, 0, 1}, "Green");
    // Without this the pointer stays null, which makes the light skip the yellow step.
    if (yellow) fence.lightYellow = Material::Unlit({1, 1, 0, 1}, "Yellow");
    return {&mesh, &fence};
  };
  auto [withYellow, fence3] = light(true);
  auto [twoColour, fence2] = light(false);
  std::vector<std::string> three, two;
  double lastChange = 0.0, time = 0.0;
  for (int i = 0; i < 3500; ++i) {  // 70 s
    Steps(1);
    time += 0.02;
    const std::string now3 = withYellow->material ? withYellow->material->name : "";
    if (three.empty() || three.back() != now3) {
      // The very first entry has no earlier change to measure from. From Green on, each wait must
      // last 5 to 10 s, with 0.03 s of slack for the 0.02 s frames.
      if (!three.empty() && !now3.empty()) {
        EXPECT_GE(time - lastChange, 5.0 - 0.03);
        EXPECT_LE(time - lastChange, 10.0 + 0.03);
      }
      three.push_back(now3);
      lastChange = time;
    }
    const std::string now2 = twoColour->material ? twoColour->material->name : "";
    if (two.empty() || two.back() != now2) two.push_back(now2);
  }
  ASSERT_GE(three.size(), 5u);
  EXPECT_EQ(three[0], "");  // the scene's own look until the first change
  const std::vector<std::string> cycle{"Green", "Yellow", "Red"};
  // Entry 0 is the unlit start, so the cycle is shifted by one: entries 1, 2 and 3 are Green,
  // Yellow and Red, and entry 4 is Green again.
  for (size_t i = 1; i < three.size(); ++i) EXPECT_EQ(three[i], cycle[(i - 1) % 3]) << i;
  ASSERT_GE(two.size(), 4u);
  for (size_t i = 1; i < two.size(); ++i) EXPECT_EQ(two[i], i % 2 == 1 ? "Green" : "Red") << i;
}

TEST_F(Ambience, TheSkyTurnsWithTheGameTimeExceptAtTheLowestEffects) {
  MaterialPtr sky = MakeSkyMaterial();
  Settings().skybox = sky;
  GameObject& cam = engine.CreateObject("Main Camera");
  cam.AddComponent<RotateSkyBox>().speed = 2.0f;
  Steps(50);
  // The angle is speed times game time, about 2 after this one second, and not a sum built up
  // frame by frame.
  EXPECT_NEAR(sky->GetFloat("_Rotation"), 2.0f * engine.time().time, 1e-3);
  Modules::reducedEffect = 2;
  const float stopped = sky->GetFloat("_Rotation");
  Steps(50);
  EXPECT_EQ(sky->GetFloat("_Rotation"), stopped);
}

TEST_F(Ambience, TheAspectAngleIsClampedBetweenPortraitAndLandscape) {
  GameObject& o = engine.CreateObject("Flow");
  auto& r = o.AddComponent<RotateParticleSpeed>();
  struct Case {
    Vec2 screen;
    float angle;
  };
  // 480x800 has a ratio of 0.6, a little wider than 1080x1920, and still gets the portrait angle;
  // 3000x1000 goes no further than 1920x1080. A height of 0 gives the landscape angle instead of
  // an invalid number.
  for (const Case& k : {Case{{1080, 1920}, -135.0f}, Case{{1920, 1080}, -110.0f}, Case{{3000, 1000}, -110.0f},
                        Case{{480, 800}, -135.0f}, Case{{100, 0}, -110.0f}})
    EXPECT_FLOAT_EQ(r.AngleFor(k.screen), k.angle) << k.screen.x << "x" << k.screen.y;
}

TEST_F(Ambience, TheShadowLiesOnWhatIsBelowAndHidesOverNothingAndBehindTheBonusCover) {
  // ShadowFixed makes its shadow from a template found by name, so this has to be registered
  // before the first step.
  engine.RegisterTemplate(
      "Shadow", [](Engine& e, GameObject* parent) -> GameObject& { return e.CreateObject("Shadow", parent); });
  GameObject& page = engine.CreateObject("ContainMainGame");
  Modules::containMainGame = &page;
  GameObject& floor = engine.CreateObject("Floor");
  floor.SetLayer(Layers::kTerrain);
  // A box 1 high centred at -0.5 has its top at 0, so the 0.1 expected below is the shadow's
  // distance above the ground.
  floor.transform().SetPosition({0, -0.5f, 0});
  floor.AddComponent<BoxCollider>(Vec3(10, 1, 10));
  GameObject& runner = engine.CreateObject("Runner");
  runner.transform().SetPosition({0, 2, 0});
  auto& shadow = runner.AddComponent<ShadowFixed>();
  shadow.fakeShadow = "Shadow";
  // The mask must include the layer the floor was put on, or the ray passes through it.
  shadow.colliderAllow = Layers::Mask({"ZEP-Terrain"});
  Steps(1);
  GameObject* made = shadow.shadowShow.get();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->transform().parent(), &page.transform());
  EXPECT_NEAR(made->transform().position().y, 0.1f, 1e-4f);
  runner.transform().SetPosition({20, 2, 0});  // nothing below
  Steps(1);
  EXPECT_FALSE(made->activeSelf());
  runner.transform().SetPosition({1, 30, 1});  // 30 m up: still within reach
  Steps(1);
  EXPECT_TRUE(made->activeSelf());
  EXPECT_EQ(shadow.shadowShow.get(), made) << "made once, then moved";
  runner.transform().SetPosition({1, 60, 1});  // beyond the 50 m ray
  Steps(1);
  EXPECT_FALSE(made->activeSelf());
  // Back within reach of the floor, so only the bonus status can hide the shadow in the next step.
  runner.transform().SetPosition({1, 2, 1});
  Modules::statusGame = StatusGame::bonusEffect;
  Steps(1);
  EXPECT_FALSE(made->activeSelf());
  Modules::statusGame = StatusGame::play;
  Steps(1);
  EXPECT_TRUE(made->activeSelf());
  // The shadow hangs under the main page, not under the runner, so destroying the runner does not
  // remove it by itself; ShadowFixed has to see to it.
  engine.Destroy(runner);
  Steps(2);
  EXPECT_FALSE(page.transform().children().size() > 0) << "the shadow goes with its owner";
}

TEST_F(Ambience, EffectsLevelLowersEveryParticleSystemsOutput) {
  GameObject& cam = engine.CreateObject("Main Camera");
  cam.AddComponent<EffectLevel>();
  GameObject& sparks = engine.CreateObject("Sparks");
  auto& ps = sparks.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.rateOverTime = 200.0f;
  // With 5 s to live, and the particle limit far away, nothing is lost in the one second measured,
  // so the count equals what was emitted.
  ps.startLifetime = {5.0f, 5.0f};
  ps.maxParticles = 100000;
  auto countAfterOneSecond = [&](int level) {
    Modules::reducedEffect = level;
    Steps(1);  // the level reaches the renderer
    // Particles from the level before would still be alive, so the system is emptied and started
    // again.
    ps.Stop();
    ps.Clear();
    ps.Play();
    Steps(50);
    return static_cast<int>(ps.particleCount());
  };
  // About all, half and a fifth of the 200 particles a second are emitted at levels 0, 1 and 2.
  // The declarations run from left to right, so the levels are measured one after another.
  const int high = countAfterOneSecond(0), medium = countAfterOneSecond(1), low = countAfterOneSecond(2);
  EXPECT_NEAR(high, 200, 8);
  EXPECT_NEAR(medium, 100, 25);
  EXPECT_NEAR(low, 40, 20);
  EXPECT_LT(low, medium);
}

TEST_F(Ambience, AOneShotEffectGoesAfterItsParticlesAndANegativeTimeKeepsIt) {
  GameObject& puff = engine.CreateObject("Puff");
  auto& ps = puff.AddComponent<ParticleSystem>();
  ps.duration = 0.5f;
  ps.startLifetime = {0.2f, 0.3f};
  puff.AddComponent<DestroyParticle>().timeMore = 0.2f;
  // A Ref turns false once its object is destroyed, so it can still be asked afterwards, when a
  // plain reference would dangle.
  const Ref<GameObject> gone(&puff);
  Steps(40);  // 0.8 s: not yet (0.5 + 0.3 + 0.2 = 1.0 s)
  EXPECT_TRUE(gone);
  // Brings the total to 55 steps, 1.1 s, just past the 1.0 s at which the effect goes.
  Steps(15);
  EXPECT_FALSE(gone);
  GameObject& kept = engine.CreateObject("Kept");
  kept.AddComponent<DestroyParticle>().timeMore = -1.0f;
  const Ref<GameObject> stays(&kept);
  // Four seconds, with no particle system on the object: the negative time alone keeps it.
  Steps(200);
  EXPECT_TRUE(stays);
}

TEST_F(Ambience, SelfHidingObjects) {
  GameObject& badge = engine.CreateObject("Badge");
  auto& image = badge.AddComponent<ui::Image>();
  badge.AddComponent<AutoDisableMe>().imageCheck = &image;
  Steps(3);
  EXPECT_TRUE(badge.activeSelf());
  // The badge hides itself once its image has a texture; until then it stayed visible through
  // three frames.
  image.sprite.texture = 7;
  Steps(1);
  EXPECT_FALSE(badge.activeSelf());
  GameObject& panel = engine.CreateObject("Panel");
  panel.AddComponent<DisableMe>();
  Steps(1);
  // The message reaches DisableMe by its name and acts at once, without waiting for a frame.
  panel.SendMessage("DisableObjects");
  EXPECT_FALSE(panel.activeSelf());
}

}  // namespace
}  // namespace qm::test
