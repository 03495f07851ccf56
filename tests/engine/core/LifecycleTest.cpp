/*
 * Pins down when the engine calls lifecycle hooks and when objects really go away. Each test
 * builds its own Engine, adds Recorder or a small local component, moves time on with
 * Frame(seconds) and compares the journal. Awake, OnEnable and OnDisable answer at once to adding,
 * showing and hiding, while Start, the updates and removal wait for Frame. The journal is
 * therefore cleared between the two where a test wants only one of them. A physics step is 0.02 s,
 * so Frame(0.02) runs one step at normal time scale.
 */
#include <gtest/gtest.h>

#include "Fixture.h"

namespace qm::test {
namespace {

TEST(Lifecycle, FirstFrameRunsStartThenStepsThenUpdateThenLateUpdate) {
  Journal j;
  Engine engine;
  GameObject& g = engine.CreateObject("A");
  g.AddComponent<Recorder>(&j, "a");
  // Waking does not wait for a frame: adding the component to a shown object is enough.
  EXPECT_EQ(j.entries, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  j.Clear();
  engine.Frame(0.02);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
}

TEST(Lifecycle, PhysicsStepsFollowScaledTime) {
  Journal j;
  Engine engine;
  engine.CreateObject("A").AddComponent<Recorder>(&j, "a");
  for (int i = 0; i < 60; ++i) engine.Frame(1.0 / 60.0);  // one second
  // One second holds 1 / 0.02 = 50 steps. The 60 frames are shorter than a step, so some frames
  // run none.
  EXPECT_EQ(Count(j, "a.FixedUpdate"), 50);
  EXPECT_EQ(Count(j, "a.Update"), 60);
  j.Clear();
  engine.time().timeScale = 0.0f;
  for (int i = 0; i < 30; ++i) engine.Frame(1.0 / 60.0);
  EXPECT_EQ(Count(j, "a.FixedUpdate"), 0) << "time scale 0 halts physics steps";
  EXPECT_EQ(Count(j, "a.Update"), 30) << "per-frame work goes on";
  // Unscaled time gains another 30 / 60 s and reaches 1.5, while scaled time stays at 1.0.
  EXPECT_NEAR(engine.time().unscaledTime, 1.5, 1e-9);
  EXPECT_NEAR(engine.time().time, 1.0, 1e-9);
}

TEST(Lifecycle, ASlowFrameRunsAtMostTheStepCapAndDropsTheRest) {
  Journal j;
  Engine engine;
  engine.CreateObject("A").AddComponent<Recorder>(&j, "a");
  // 0.3 / 0.02 gives fifteen, more than the cap allows in one frame.
  engine.Frame(0.3);  // fifteen steps due
  EXPECT_EQ(Count(j, "a.FixedUpdate"), engine.maxStepsPerFrame);
  EXPECT_NEAR(engine.time().time, 0.3, 1e-9);
  // The dropped steps count as passed. If fixed time stayed behind, the next frame would owe them
  // and slow down again.
  EXPECT_NEAR(engine.time().fixedTime, 0.3, 1e-6) << "fixed time moves on with the dropped steps";
  j.Clear();
  engine.Frame(0.02);
  EXPECT_EQ(Count(j, "a.FixedUpdate"), 1) << "the backlog is not caught up later";
  EXPECT_NEAR(engine.time().fixedTime, 0.32, 1e-6);
}

// Schedules a call from its first physics step after the slow frame and notes when it ran.
struct StepScheduler : ComponentOf<StepScheduler> {
  // Set by the test once the slow frame is over, so that steps of that frame schedule nothing.
  bool armed = false;
  double stepTime = -1;
  // -1 stands for "not fired", as game time never goes below zero here.
  double firedAt = -1;
  void FixedUpdate() override {
    if (!armed) return;
    // Disarmed first, so that later steps do not schedule further calls.
    armed = false;
    stepTime = engine().time().time;
    Invoke(kFire, 0.1f);
  }
  void Fire() { firedAt = engine().time().time; }
  QM_DELAYED_CALL(StepScheduler, Fire);
};

TEST(Lifecycle, ACallScheduledInAStepAfterDroppedStepsIsNotDueInTheSameFrame) {
  Engine engine;
  auto& s = engine.CreateObject("S").AddComponent<StepScheduler>();
  engine.Frame(0.3);
  s.armed = true;
  engine.Frame(0.02);
  // 0.3 from the slow frame plus this 0.02. A step that saw an older time would make the call due
  // too early.
  EXPECT_NEAR(s.stepTime, 0.32, 1e-6) << "time inside the step is this frame's";
  EXPECT_LT(s.firedAt, 0) << "a 0.1 s call must not fire in the frame that scheduled it";
  // Five frames of 0.02 s bring the time from 0.32 to 0.42, exactly 0.1 s after the step.
  for (int i = 0; i < 5; ++i) engine.Frame(0.02);
  EXPECT_NEAR(s.firedAt, 0.42, 1e-6);
}

TEST(Lifecycle, InactiveObjectsWakeWhenShownAndChildrenFollowParents) {
  Journal j;
  Engine engine;
  GameObject& parent = engine.CreateObject("P");
  GameObject& child = engine.CreateObject("C", &parent);
  // Hidden before the component is added, so Awake is held back too, not only the updates.
  parent.SetActive(false);
  child.AddComponent<Recorder>(&j, "c");
  engine.Frame(0.02);
  EXPECT_TRUE(j.entries.empty()) << "nothing runs under a hidden parent";
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own flag is untouched; it is inactive only through its parent.
  EXPECT_TRUE(child.activeSelf());
  parent.SetActive(true);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
  j.Clear();
  parent.SetActive(false);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"c.OnDisable"}));
  j.Clear();
  // A second showing enables again but does not wake again.
  parent.SetActive(true);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"c.OnEnable"})) << "Awake runs once";
}

TEST(Lifecycle, BuildScopeWakesAfterTheBuilderSetFields) {
  Journal j;
  Engine engine;
  struct Configured : ComponentOf<Configured> {
    int value = 0;
    // -1 would mean that Awake never ran, 0 that it ran before the builder set the value.
    int seenAtAwake = -1;
    void Awake() override { seenAtAwake = value; }
  };
  engine.RegisterTemplate("thing", [](Engine& e, GameObject* parent) -> GameObject& {
    GameObject& g = e.CreateObject("Thing", parent);
    // The component is added before its field is set. Instantiate holds Awake back until the
    // builder has returned, otherwise it would see 0.
    g.AddComponent<Configured>().value = 7;
    return g;
  });
  GameObject& t = engine.Instantiate("thing");
  EXPECT_EQ(t.GetComponent<Configured>()->seenAtAwake, 7);
  EXPECT_THROW(engine.Instantiate("missing"), std::runtime_error);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndHandlesEmpty) {
  Journal j;
  Engine engine;
  GameObject& g = engine.CreateObject("A");
  GameObject& child = engine.CreateObject("B", &g);
  auto& rec = child.AddComponent<Recorder>(&j, "b");
  Ref<GameObject> handle(&g);
  Ref<Recorder> compHandle(&rec);
  // Lets the recorder start first, so that missing updates later come from the destroy and not
  // from a pending Start.
  engine.Frame(0.02);
  j.Clear();
  engine.Destroy(g);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  EXPECT_TRUE(g.destroyPending());
  engine.Frame(0.02);
  EXPECT_FALSE(handle);
  // The child's component goes with the parent object, and the handle to it empties as well.
  EXPECT_FALSE(compHandle);
  EXPECT_EQ(Count(j, "b.Update"), 0) << "a doomed object takes no part in the rest of the frame";
  EXPECT_EQ(Count(j, "b.OnDisable"), 1);
  EXPECT_EQ(Count(j, "b.OnDestroy"), 1);
  EXPECT_EQ(engine.objectCount(), 0u);
}

TEST(Lifecycle, DestroyWithDelayUsesScaledTime) {
  Engine engine;
  Ref<GameObject> h(&engine.CreateObject("A"));
  engine.Destroy(*h, 0.5f);
  // 20 frames make 0.40 s, short of the 0.5 s delay; the six below bring it to 0.52 s.
  for (int i = 0; i < 20; ++i) engine.Frame(0.02);
  EXPECT_TRUE(h);
  for (int i = 0; i < 6; ++i) engine.Frame(0.02);
  EXPECT_FALSE(h);
}

TEST(Lifecycle, DisabledComponentSkipsUpdatesButKeepsItsObject) {
  Journal j;
  Engine engine;
  auto& rec = engine.CreateObject("A").AddComponent<Recorder>(&j, "a");
  engine.Frame(0.02);
  rec.SetEnabled(false);
  // Cleared after switching off, which has itself noted an OnDisable.
  j.Clear();
  engine.Frame(0.02);
  EXPECT_TRUE(j.entries.empty());
  rec.SetEnabled(true);
  // Only OnEnable: Start already ran in the first frame and the updates wait for the next one.
  EXPECT_EQ(j.entries, (std::vector<std::string>{"a.OnEnable"}));
}

TEST(Lifecycle, ComponentDestroyRemovesOnlyThatComponent) {
  Journal j;
  Engine engine;
  GameObject& g = engine.CreateObject("A");
  auto& a = g.AddComponent<Recorder>(&j, "a");
  g.AddComponent<Recorder>(&j, "b");
  engine.Frame(0.02);
  engine.DestroyComponent(a);
  engine.Frame(0.02);
  EXPECT_EQ(g.components().size(), 1u);
  EXPECT_EQ(Count(j, "a.OnDestroy"), 1);
  // One update in each of the two frames, so losing its neighbour cost b nothing.
  EXPECT_EQ(Count(j, "b.Update"), 2);
}

TEST(Lifecycle, AComponentSwitchedOffBeforeItsFirstFrameStartsWhenSwitchedOnAgain) {
  Journal j;
  Engine engine;
  GameObject& g = engine.CreateObject("A");
  auto& rec = g.AddComponent<Recorder>(&j, "a");
  // Start has not run yet and is still owed when the component is switched on again.
  rec.SetEnabled(false);
  engine.Frame(0.02);
  EXPECT_EQ(Count(j, "a.Start"), 0);
  g.SetActive(false);
  // Enabled, but its object is hidden. Both must be on before Start can run.
  rec.SetEnabled(true);
  engine.Frame(0.02);
  EXPECT_EQ(Count(j, "a.Start"), 0) << "hidden: still waiting";
  g.SetActive(true);
  engine.Frame(0.02);
  EXPECT_EQ(Count(j, "a.Start"), 1);
  g.SetActive(false);
  g.SetActive(true);
  engine.Frame(0.02);
  EXPECT_EQ(Count(j, "a.Start"), 1) << "Start runs once";
}

// Adds a component to a new object in its own Start.
struct Spawner : ComponentOf<Spawner> {
  Journal* journal = nullptr;
  // Runs while the engine is working through its starts, so the new recorder joins a pass already
  // under way.
  void Start() override { engine().CreateObject("Spawned").AddComponent<Recorder>(journal, "spawned"); }
};

TEST(Lifecycle, StartsRunInCreationOrderAndOnesMadeInAStartRunInTheSameFrame) {
  Journal j;
  Engine engine;
  GameObject& late = engine.CreateObject("Late");
  late.SetActive(false);
  auto& first = late.AddComponent<Recorder>(&j, "first");
  engine.CreateObject("Second").AddComponent<Recorder>(&j, "second");
  late.SetActive(true);  // enabled after the second, created before it
  // Setting the journal after AddComponent is early enough, as the spawner reads it in Start.
  engine.CreateObject("S").AddComponent<Spawner>().journal = &j;
  j.Clear();
  engine.Frame(0.02);
  // The frame also notes steps and updates, so only the Start entries are picked out, in the order
  // they came.
  const std::vector<std::string> starts = [&] {
    std::vector<std::string> out;
    for (const auto& e : j.entries)
      if (e.ends_with(".Start")) out.push_back(e);
    return out;
  }();
  EXPECT_EQ(starts, (std::vector<std::string>{"first.Start", "second.Start", "spawned.Start"}));
  EXPECT_TRUE(first.started());
}

TEST(Lifecycle, DestroyingManySiblingsAtOnceKeepsTheOthersInOrder) {
  Journal j;
  Engine engine;
  GameObject& parent = engine.CreateObject("P");
  std::vector<GameObject*> children;
  for (int i = 0; i < 6; ++i) children.push_back(&engine.CreateObject("C" + std::to_string(i), &parent));
  GameObject& rootA = engine.CreateObject("RootA");
  engine.CreateObject("RootB");
  children[1]->AddComponent<Recorder>(&j, "c1");
  // The first and fourth index leave gaps in the middle of the list, so closing them must not swap
  // in a child from the end.
  engine.Destroy(*children[1]);
  engine.Destroy(*children[4]);
  engine.Destroy(*children[1]);  // twice is once
  engine.Destroy(rootA);
  engine.Frame(0.02);
  std::vector<std::string> left;
  for (Transform* t : parent.transform().children()) left.push_back(t->gameObject().name());
  EXPECT_EQ(left, (std::vector<std::string>{"C0", "C2", "C3", "C5"}));
  std::vector<std::string> roots;
  for (GameObject* r : engine.roots()) roots.push_back(r->name());
  EXPECT_EQ(roots, (std::vector<std::string>{"P", "RootB"}));
  EXPECT_EQ(Count(j, "c1.OnDestroy"), 1);
  // Nine objects were made (P, six children, two roots) and three are gone: C1, C4 and RootA.
  EXPECT_EQ(engine.objectCount(), 6u);
}

TEST(Lifecycle, AnObjectMovedUnderADoomedParentAndDestroyedItselfGoesOnce) {
  Journal j;
  Engine engine;
  GameObject& doomed = engine.CreateObject("Doomed");
  GameObject& mover = engine.CreateObject("Mover");
  GameObject& leaf = engine.CreateObject("Leaf", &mover);
  leaf.AddComponent<Recorder>(&j, "leaf");
  // Destroyed before the mover joins it, so the mover is not marked along with it.
  engine.Destroy(doomed);
  mover.transform().SetParent(&doomed.transform(), false);  // not doomed itself
  // The leaf is now due twice, on its own and as part of the doomed tree, yet OnDestroy may run
  // only once.
  engine.Destroy(leaf);
  engine.Frame(0.02);
  EXPECT_EQ(Count(j, "leaf.OnDestroy"), 1);
  EXPECT_EQ(engine.objectCount(), 0u) << "the mover went with its new parent";
}

}  // namespace
}  // namespace qm::test
