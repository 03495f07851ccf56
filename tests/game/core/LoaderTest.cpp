// The start scene's loader, the loading caption, the transition panel and the track pool switch.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CheckActiveMain.h"
#include "game/core/LoadController.h"
#include "game/core/Modules.h"
#include "game/core/PoolBuilder.h"
#include "game/core/RunEffectPanel.h"
#include "game/core/TextLoading.h"

namespace qm {
namespace {

// A pool builder that completes a fixed share per physics step once started.
class StepPool : public ComponentOf<StepPool>, public PoolBuilder {
 public:
  // Divides the count in GetPercent, so it must not be zero. A test can raise it after the build
  // to slow the pool down.
  int total = 10;
  int built = 0;
  bool started = false;
  void CallStart() override { started = true; }
  float GetPercent() const override { return static_cast<float>(built) / static_cast<float>(total); }
  // With the default total, each step adds a tenth: after 3 steps GetPercent gives 0.3. It stops
  // at total, so the share does not pass 1.
  void FixedUpdate() override {
    if (started && built < total) ++built;
  }
};

// Registers two small scenes and resets the static Modules state before and after each test, so
// that pools and language do not carry over to the next one.
class Loader : public ::testing::Test {
 protected:
  Loader() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    engine.RegisterScene("Start", [](Engine&) {});
    // The object made here proves later that the main scene was really built.
    engine.RegisterScene("MainGame", [](Engine& e) { e.CreateObject("MainRoot"); });
  }
  ~Loader() override { Modules::ResetToDefaults(); }

  // Runs frames of 1/50 s until `seconds` of game time have passed.
  void Run(double seconds) {
    // The small margin absorbs rounding in the summed frame times, which could otherwise cost one
    // extra frame. The end is counted from the current time, so successive calls add up.
    const double until = engine.time().time + seconds - 1e-9;
    while (engine.time().time < until) engine.Frame(0.02);
  }

  // Builds the pools, bar, panel and loader and wires them together. Without a builder the pool
  // object has no StepPool and the member builder stays null, so such tests must not use it.
  LoadController& MakeLoader(bool withBuilder) {
    // Open until the function returns, so the loader's fields are all set within the scope.
    Engine::BuildScope scope(engine);
    pool = &engine.CreateObject("PoolTerrains");
    if (withBuilder) builder = &pool->AddComponent<StepPool>();
    others = &engine.CreateObject("PoolOthers");
    GameObject& barObject = engine.CreateObject("Progress");
    bar = &barObject.AddComponent<ui::Image>();
    bar->SetFillAmount(0.0f);
    panel = &engine.CreateObject("EffectPanel");
    panel->AddComponent<RunEffectPanel>().startOpen = false;
    // Hidden at first, so that an active panel shows the loader has reached its last stage.
    panel->SetActive(false);
    GameObject& o = engine.CreateObject("LoadController");
    auto& c = o.AddComponent<LoadController>();
    c.poolTerrains = pool;
    c.poolOthers = others;
    c.imgProgress = bar;
    c.colorStart = Color(1, 0, 0, 1);
    c.colorEnd = Color(0, 1, 0, 1);
    c.effectPanel = panel;
    return c;
  }

  Engine engine;
  GameObject* pool = nullptr;
  GameObject* others = nullptr;
  StepPool* builder = nullptr;
  ui::Image* bar = nullptr;
  GameObject* panel = nullptr;
};

TEST_F(Loader, BarFollowsThePoolAndTheMainSceneFollowsTheFullBar) {
  engine.LoadSceneNow("Start");
  LoadController& loader = MakeLoader(true);
  Run(0.5);
  EXPECT_EQ(Modules::poolTerrains, pool);
  EXPECT_EQ(Modules::poolOthers, others);
  EXPECT_FALSE(builder->started);  // the builder starts one second in
  // Now 1.02 s in all, just past the one-second delay.
  Run(0.52);
  EXPECT_TRUE(builder->started);
  // At 1.08 s only some of the ten steps are done, which lets the bar be seen part way.
  Run(0.06);
  EXPECT_GT(loader.progress(), 0.0f);
  EXPECT_LT(loader.progress(), 1.0f);
  EXPECT_FLOAT_EQ(bar->fillAmount(), loader.progress());
  const Color mid = bar->color;
  // The colour moves from red to green with the progress: at 0.3 it is (0.7, 0.3, 0).
  EXPECT_NEAR(mid.r, 1.0f - loader.progress(), 1e-5);
  EXPECT_NEAR(mid.g, loader.progress(), 1e-5);
  EXPECT_FALSE(panel->activeSelf());

  Run(0.3);  // the pool is complete
  EXPECT_FLOAT_EQ(bar->fillAmount(), 1.0f);
  EXPECT_EQ(bar->color, Color(0, 1, 0, 1));
  EXPECT_TRUE(panel->activeSelf());
  // A full bar shows the panel but does not switch the scene at once; the change comes within the
  // next 1.25 s.
  EXPECT_EQ(engine.activeScene(), "Start");
  Run(1.25);
  EXPECT_EQ(engine.activeScene(), "MainGame");
  // The pools survive the change of scene; the loader does not.
  EXPECT_TRUE(Modules::poolTerrains);
  EXPECT_TRUE(Modules::poolOthers);
  EXPECT_EQ(engine.FindObjectOfType<LoadController>(true), nullptr);
  EXPECT_NE(engine.Find("MainRoot"), nullptr);
}

TEST_F(Loader, APoolWithNothingToBuildIsComplete) {
  engine.LoadSceneNow("Start");
  LoadController& loader = MakeLoader(false);
  // The one-second delay applies here too; after it, a pool object without a builder counts as
  // fully built.
  Run(1.1);
  EXPECT_FLOAT_EQ(loader.progress(), 1.0f);
  EXPECT_TRUE(panel->activeSelf());
  Run(1.3);
  EXPECT_EQ(engine.activeScene(), "MainGame");
}

TEST_F(Loader, AStuckPoolKeepsTheStartScene) {
  engine.LoadSceneNow("Start");
  MakeLoader(true);
  // Set before the first frame. Ten seconds of steps then leave the share far below 1, so neither
  // the panel nor the main scene may come.
  builder->total = 1000000;
  Run(10.0);
  EXPECT_EQ(engine.activeScene(), "Start");
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(Loader, LoadingTextCyclesItsDots) {
  GameObject& o = engine.CreateObject("TextLoading");
  auto& text = o.AddComponent<ui::Text>();
  text.SetText("Loading");
  auto& loading = o.AddComponent<TextLoading>();
  loading.textLoading = &text;
  Modules::indexLanguage = 2;  // French
  loading.CallStart();
  // The caption comes from the language index and not from the text already in the element, which
  // keeps "Loading" until the first step.
  EXPECT_EQ(loading.originText, "Chargement");
  Run(0.2);
  EXPECT_EQ(text.text(), "Loading");  // the first step is at 0.25 s
  // Dots go 1, 2, 3, 0 and round again. The samples are taken at 0.3 s, 1.3 s and so on, shortly
  // after each step.
  const char* expected[] = {"Chargement.", "Chargement..", "Chargement...", "Chargement", "Chargement."};
  Run(0.1);
  for (const char* e : expected) {
    EXPECT_EQ(text.text(), e);
    Run(1.0);
  }
  // Started again: back to no dots, first step after 0.25 s.
  loading.CallStart();
  EXPECT_EQ(loading.numDots, 0);
  Run(0.3);
  EXPECT_EQ(text.text(), "Chargement.");
  // Hidden: the animation stops.
  o.SetActive(false);
  Run(3.0);
  EXPECT_EQ(text.text(), "Chargement.");
}

TEST_F(Loader, TransitionPanelOpensAndRemovesItselfOrCloses) {
  auto controller = std::make_shared<anim::AnimatorController>();
  controller->AddState("Idle").duration = 0;
  controller->AddState("Open").duration = 0.5f;
  controller->AddState("Close").duration = 0.5f;
  // The transitions start from any state, so a trigger alone moves the animator, whatever it is
  // playing.
  controller->AddAnyStateTransition("Open", "TriOpen");
  controller->AddAnyStateTransition("Close", "TriClose");
  GameObject* opening;
  GameObject* closing;
  {
    Engine::BuildScope scope(engine);
    opening = &engine.CreateObject("Opening");
    opening->AddComponent<anim::Animator>().SetController(controller);
    opening->AddComponent<RunEffectPanel>();
    closing = &engine.CreateObject("Closing");
    closing->AddComponent<anim::Animator>().SetController(controller);
    closing->AddComponent<RunEffectPanel>().startOpen = false;
  }
  // Tracks the panel that removes itself; the plain pointer must not be used after that.
  Ref<GameObject> openingRef(opening);
  Run(0.1);
  EXPECT_TRUE(opening->GetComponent<anim::Animator>()->IsInState("Open"));
  // With startOpen off nothing is triggered at the start, and the panel waits for CallClose.
  EXPECT_TRUE(closing->GetComponent<anim::Animator>()->IsInState("Idle"));
  closing->GetComponent<RunEffectPanel>()->CallClose();
  Run(0.1);
  EXPECT_TRUE(closing->GetComponent<anim::Animator>()->IsInState("Close"));
  // Total time is 1.05 s here and 1.15 s after the next run, which puts the removal at 1.1 s
  // between the two checks.
  Run(0.85);
  EXPECT_TRUE(openingRef);
  Run(0.1);
  EXPECT_FALSE(openingRef);  // removed 1.1 s after it started
  EXPECT_NE(engine.Find("Closing"), nullptr);
}

TEST_F(Loader, MainPageContainerShowsTheTrackPoolOnlyWhileShown) {
  GameObject& poolObject = engine.CreateObject("PoolTerrains");
  Modules::poolTerrains = &poolObject;
  poolObject.SetActive(false);
  GameObject& container = engine.CreateObject("ContainMainGame");
  // Hidden before the component is added, so the SetActive(true) below is the first time it is
  // shown.
  container.SetActive(false);
  container.AddComponent<CheckActiveMain>();
  container.SetActive(true);
  EXPECT_TRUE(poolObject.activeSelf());
  container.SetActive(false);
  EXPECT_FALSE(poolObject.activeSelf());
  // Only the reference is cleared; the pool object lives on, so the last check can still see that
  // it was not switched on.
  Modules::poolTerrains.reset();
  container.SetActive(true);  // no pool: nothing to do
  EXPECT_FALSE(poolObject.activeSelf());
}

}  // namespace
}  // namespace qm
