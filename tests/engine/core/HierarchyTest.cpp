/*
 * Checks how objects relate to each other: transforms under a parent, lookup by name, path and
 * type, messages by name, cloning, and scene changes. Apart from the Euler round trip, each test
 * builds its own small tree in a fresh Engine, so no state passes between them. Receiver, Linker
 * and Forgetful are helper components: one takes messages, the other two hold handles that a clone
 * has to redirect. The scene test drives whole frames, since a queued load takes effect only when
 * a frame ends; the rest act on the tree directly.
 */
#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "Fixture.h"
#include "engine/core/Log.h"

namespace qm::test {
namespace {

// Componentwise comparison with an absolute tolerance, since rotations leave small float errors
// that exact equality would reject.
bool Near(const Vec3& a, const Vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

TEST(Transform, WorldFollowsParentMoveRotationAndScale) {
  Engine engine;
  GameObject& track = engine.CreateObject("Track");
  GameObject& box = engine.CreateObject("Box", &track);
  box.transform().SetLocalPosition({1, 0, 10});
  track.transform().SetLocalPosition({0, 0, -5});
  EXPECT_TRUE(Near(box.transform().position(), {1, 0, 5}));
  // The box sits at local (1, 0, 10). The turn makes that (10, 0, -1), and the track's own -5 in z
  // gives (10, 0, -6).
  track.transform().SetLocalEulerAngles({0, 90, 0});
  // Yaw of +90 degrees turns +z toward +x.
  EXPECT_TRUE(Near(box.transform().position(), {10, 0, -6}));
  // Scale applies before rotation and move: (2, 0, 20) turns to (20, 0, -2), then -5 in z gives
  // -7. The track's own position is not scaled.
  track.transform().SetLocalScale({2, 2, 2});
  EXPECT_TRUE(Near(box.transform().position(), {20, 0, -7}));
  EXPECT_TRUE(Near(box.transform().InverseTransformPoint(box.transform().position()), {0, 0, 0}));
}

TEST(Transform, EulerAnglesRoundTrip) {
  const Vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {80, 190, 300}};
  for (const Vec3& e : cases) {
    const Vec3 back = EulerFromQuat(QuatFromEuler(e));
    // Compares the rotations by their effect on a vector, which holds for whichever equivalent
    // angles come back.
    EXPECT_TRUE(Near(QuatFromEuler(back) * Vec3(1, 2, 3), QuatFromEuler(e) * Vec3(1, 2, 3), 1e-3f))
        << e.x << "," << e.y << "," << e.z;
    // Stricter: the angles themselves must return in the same form, so 350 may not come back as
    // -10.
    EXPECT_TRUE(Near(back, e, 1e-2f)) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Transform, ReparentKeepsWorldOrLocalOnRequest) {
  Engine engine;
  GameObject& a = engine.CreateObject("A");
  GameObject& b = engine.CreateObject("B");
  a.transform().SetLocalPosition({5, 0, 0});
  b.transform().SetLocalPosition({1, 1, 1});
  // With true the world position is kept, so the local one is recomputed: (1, 1, 1) minus the
  // parent's (5, 0, 0) is (-4, 1, 1).
  b.transform().SetParent(&a.transform(), true);
  EXPECT_TRUE(Near(b.transform().position(), {1, 1, 1}));
  EXPECT_TRUE(Near(b.transform().localPosition(), {-4, 1, 1}));
  // With false the local values stay and now count from the world, so the object jumps to (-4, 1,
  // 1). Having no parent makes it a root again, beside A.
  b.transform().SetParent(nullptr, false);
  EXPECT_TRUE(Near(b.transform().position(), {-4, 1, 1}));
  EXPECT_EQ(engine.roots().size(), 2u);
  a.transform().SetParent(&a.transform());  // a cycle is refused
  EXPECT_EQ(a.transform().parent(), nullptr);
}

TEST(Lookup, ChildDescendantPathAndComponents) {
  Journal j;
  Engine engine;
  GameObject& root = engine.CreateObject("Root");
  GameObject& ui = engine.CreateObject("UI", &root);
  GameObject& first = engine.CreateObject("Item", &ui);
  GameObject& deep = engine.CreateObject("Deep", &first);
  GameObject& second = engine.CreateObject("Item", &root);
  deep.AddComponent<Recorder>(&j, "deep");
  // Both objects named "Item" lie below Root, but the one under UI is a grandchild and does not
  // count here.
  EXPECT_EQ(root.FindChild("Item"), &second) << "direct children only";
  // UI was made before the second Item, so its whole subtree is searched before that direct child.
  EXPECT_EQ(root.FindDescendant("Item"), &first) << "depth first";
  EXPECT_EQ(root.FindDescendant("Deep"), &deep);
  EXPECT_EQ(engine.FindPath("Root/UI/Item/Deep"), &deep);
  EXPECT_EQ(engine.FindPath("Root/UI/Nope"), nullptr);
  EXPECT_EQ(deep.Path(), "Root/UI/Item/Deep");
  EXPECT_NE(root.GetComponentInChildren<Recorder>(), nullptr);
  // Hiding UI hides Deep with it, though Deep's own flag stays on. The child lookup skips it
  // unless the argument asks for inactive ones too.
  ui.SetActive(false);
  EXPECT_EQ(root.GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(root.GetComponentInChildren<Recorder>(true), nullptr);
  // The upward search starts at the object itself and here finds the recorder even though UI is
  // hidden.
  EXPECT_EQ(deep.GetComponentInParent<Recorder>(), deep.GetComponent<Recorder>());
  EXPECT_EQ(engine.Find("Deep"), nullptr) << "Find sees shown objects only";
}

TEST(Hierarchy, FindPassesOverHiddenNamesakesToAShownOne) {
  Engine engine;
  GameObject& first = engine.CreateObject("First");
  GameObject& hiddenChild = engine.CreateObject("Panel", &first);
  GameObject& hiddenParent = engine.CreateObject("Hidden", &first);
  engine.CreateObject("Panel", &hiddenParent);
  GameObject& shownChild = engine.CreateObject("Panel", &first);
  GameObject& hiddenRoot = engine.CreateObject("Panel");
  GameObject& shownRoot = engine.CreateObject("Panel");
  // Both are hidden after the tree is complete, which leaves one shown Panel under First and two
  // among the roots.
  hiddenChild.SetActive(false);
  hiddenParent.SetActive(false);
  EXPECT_EQ(engine.Find("Panel"), &shownChild) << "a hidden sibling and a child of a hidden parent come first";
  shownChild.SetActive(false);
  hiddenRoot.SetActive(false);
  EXPECT_EQ(engine.Find("Panel"), &shownRoot) << "and in a later root";
  shownRoot.SetActive(false);
  EXPECT_EQ(engine.Find("Panel"), nullptr);
}

struct Receiver : ComponentOf<Receiver> {
  int hits = 0;
  std::string last;
  void Awake() override {
    // Registered in Awake, which a shown object runs as soon as the component is added, so a
    // message can be sent right after. A clone wakes too and registers handlers bound to itself.
    RegisterMessage("Hit", &Receiver::Hit);
    RegisterMessage("Say", &Receiver::Say);
  }
  void Hit() { ++hits; }
  void Say(std::string s) { last = std::move(s); }
};

TEST(Messages, SendMessageReachesRegisteredHandlersByName) {
  Engine engine;
  GameObject& g = engine.CreateObject("G");
  auto& r = g.AddComponent<Receiver>();
  EXPECT_TRUE(g.SendMessage("Hit"));
  EXPECT_TRUE(g.SendMessage("Say", std::string("hello")));
  EXPECT_FALSE(g.SendMessage("Nobody"));
  EXPECT_EQ(r.hits, 1);
  EXPECT_EQ(r.last, "hello");
}

TEST(Messages, AnArgumentOfTheWrongTypeIsAnErrorAndTheHandlerDoesNotRun) {
  struct Case {
    MessageArg arg;
    const char* sent;
  };
  // None of these converts to a string: a missing argument is refused just like a number or a
  // bool.
  const Case cases[] = {
      {MessageArg{}, "nothing"}, {MessageArg{3}, "int"}, {MessageArg{1.5f}, "float"}, {MessageArg{true}, "bool"}};
  Engine engine;
  GameObject& parent = engine.CreateObject("Menu");
  GameObject& g = engine.CreateObject("G", &parent);
  auto& r = g.AddComponent<Receiver>();
  for (const Case& c : cases) {
    // A new capture for each case, so the expected count of 1 is not fed by errors from earlier
    // cases.
    log::Capture log;
    // True means that a handler of that name exists, not that it ran; the unchanged text below
    // shows that it did not.
    EXPECT_TRUE(g.SendMessage("Say", c.arg)) << "the message has a receiver";
    EXPECT_EQ(r.last, "") << c.sent;
    EXPECT_EQ(log.Count({"error", "'Say'", "'Menu/G'", std::string("sent ") + c.sent, "takes string"}), 1u)
        << testing::PrintToString(log.lines());
  }
  // Starts empty, so the final check speaks for this one message only.
  log::Capture log;
  EXPECT_TRUE(g.SendMessage("Hit", MessageArg{7}));
  EXPECT_EQ(r.hits, 1) << "a handler without a parameter ignores the argument";
  EXPECT_TRUE(log.lines().empty());
}

struct Linker : ComponentOf<Linker> {
  Ref<GameObject> target;
  Ref<Receiver> receiver;
  Ref<GameObject> outside;
  // Clone calls this on the copy. Handles into the cloned tree are switched to their counterparts,
  // others are left as they are, so it is right to pass every handle here without asking where it
  // points.
  void RemapRefs(RefRemapper& map) override {
    map(target);
    map(receiver);
    map(outside);
  }
};

TEST(Clone, CopiesHierarchyAndRemapsInternalHandles) {
  Engine engine;
  GameObject& outsider = engine.CreateObject("Outsider");
  GameObject& row = engine.CreateObject("Row");
  GameObject& label = engine.CreateObject("Label", &row);
  label.transform().SetLocalPosition({3, 0, 0});
  auto& receiver = label.AddComponent<Receiver>();
  auto& link = row.AddComponent<Linker>();
  link.target = &label;
  link.receiver = &receiver;
  link.outside = &outsider;
  // Hidden before the clone, to show that an object's own active flag is copied as well.
  engine.CreateObject("Hidden", &row).SetActive(false);

  GameObject& copy = engine.Clone(row);
  auto* copyLink = copy.GetComponent<Linker>();
  ASSERT_NE(copyLink, nullptr);
  GameObject* copyLabel = copy.FindChild("Label");
  ASSERT_NE(copyLabel, nullptr);
  EXPECT_NE(copyLabel, &label);
  // Still pointing at the original label would mean that the copy's row acts on the wrong object.
  EXPECT_EQ(copyLink->target.get(), copyLabel);
  EXPECT_EQ(copyLink->receiver.get(), copyLabel->GetComponent<Receiver>());
  EXPECT_EQ(copyLink->outside.get(), &outsider) << "handles outside the copy stay";
  EXPECT_TRUE(Near(copyLabel->transform().localPosition(), {3, 0, 0}));
  EXPECT_FALSE(copy.FindChild("Hidden")->activeSelf());
  // The cloned receiver's handlers act on the copy, not on the original.
  copyLabel->SendMessage("Hit");
  EXPECT_EQ(copyLabel->GetComponent<Receiver>()->hits, 1);
  EXPECT_EQ(receiver.hits, 0);
}

// Copies a handle and a list of handles but forgets to remap the list.
struct Forgetful : ComponentOf<Forgetful> {
  Ref<GameObject> target;
  std::vector<Ref<Receiver>> receivers;
  // The list is left out on purpose: after a clone its entries still point at the original's
  // receivers.
  void RemapRefs(RefRemapper& map) override { map(target); }
};

TEST(Clone, TheCheckNamesAHandleIntoTheOriginalThatRemapRefsForgot) {
  Engine engine;
  // Has to be on before Clone, which then looks for handles left pointing into the original.
  engine.checkClones = true;
  GameObject& row = engine.CreateObject("Row");
  GameObject& label = engine.CreateObject("Label", &row);
  auto& forgetful = row.AddComponent<Forgetful>();
  forgetful.target = &label;
  // The receiver belongs to the cloned tree, so this is the handle that the check must find.
  forgetful.receivers.push_back(&label.AddComponent<Receiver>());
  log::Capture log;
  try {
    engine.Clone(row);
    FAIL() << "the forgotten list went unnoticed";
  } catch (const std::logic_error& e) {
    const std::string what = e.what();
    // The message names both ends: the component that holds the handle, then the component it
    // points at with its full path.
    EXPECT_NE(what.find("Forgetful of 'Row'"), std::string::npos) << what;
    EXPECT_NE(what.find("Receiver of 'Row/Label'"), std::string::npos) << what;
  }
  EXPECT_EQ(log.Count({"error", "keeps handles into the original"}), 1u);

  // The list is still not remapped, but with no entries there is nothing left to report.
  forgetful.receivers.clear();
  EXPECT_NO_THROW(engine.Clone(row)) << "remapped handles and none at all pass";
  Linker& link = row.AddComponent<Linker>();
  link.target = &label;
  link.outside = &engine.CreateObject("Outsider");
  EXPECT_NO_THROW(engine.Clone(row)) << "a handle to an object outside the copy may stay";
}

TEST(Scenes, LoadReplacesTheSceneAtTheEndOfTheFrameAndKeepsSurvivors) {
  Journal j;
  Engine engine;
  // The builder runs at load time, not here, and refers to the journal by reference.
  engine.RegisterScene("One", [&](Engine& e) {
    e.CreateObject("Doomed").AddComponent<Recorder>(&j, "doomed");
    GameObject& pool = e.CreateObject("Pool");
    pool.AddComponent<Recorder>(&j, "pool");
    // Marks the pool to outlive the scene that made it.
    e.DontDestroyOnLoad(pool);
  });
  engine.RegisterScene("Two", [&](Engine& e) { e.CreateObject("Fresh").AddComponent<Recorder>(&j, "fresh"); });
  // Takes effect at once, unlike LoadScene below, which only queues the change.
  engine.LoadSceneNow("One");
  engine.Frame(0.02);
  engine.LoadScene("Two");
  EXPECT_EQ(engine.activeScene(), "One");
  EXPECT_NE(engine.Find("Doomed"), nullptr) << "the load waits for the end of the frame";
  // From here the journal covers just the frame that ends with the switch.
  j.Clear();
  engine.Frame(0.02);
  EXPECT_EQ(engine.activeScene(), "Two");
  EXPECT_EQ(engine.Find("Doomed"), nullptr);
  EXPECT_NE(engine.Find("Pool"), nullptr);
  EXPECT_NE(engine.Find("Fresh"), nullptr);
  EXPECT_EQ(Count(j, "doomed.OnDestroy"), 1);
  EXPECT_EQ(Count(j, "pool.OnDestroy"), 0);
  // The new scene's objects wake within that same frame.
  EXPECT_EQ(Count(j, "fresh.Awake"), 1);
  EXPECT_THROW(engine.LoadSceneNow("Nope"), std::runtime_error);
}

}  // namespace
}  // namespace qm::test
