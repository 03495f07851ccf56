// The engine calls FixedUpdate, Update and LateUpdate only on components whose class overrides
// them. What must not change with that: every component that has a hook gets it, however it was
// made (added by type, cloned, handed over as an instance), in creation order among the others,
// and one whose object is being destroyed takes no part.
#include <gtest/gtest.h>

#include <memory>

#include "Fixture.h"

namespace qm::test {
namespace {

// Writes "tag.hook" into a journal.
struct Noter {
  Journal* journal = nullptr;
  std::string tag;
  void Note(const char* hook) const { journal->Add(tag + "." + hook); }
};
// Overrides only Update.
class Ticker : public ComponentOf<Ticker>, public Noter {
 public:
  void Update() override { Note("Update"); }
};
// Gets its LateUpdate from a base class that is not the component itself.
class LateBase : public Component, public Noter {
 public:
  void LateUpdate() override { Note("LateUpdate"); }
};
class LateDerived final : public LateBase {
 public:
  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<LateDerived>(*this); }
};
// Overrides none.
class Quiet : public ComponentOf<Quiet> {};

static_assert(Component::FrameHooksOf<Quiet>() == 0);
static_assert(Component::FrameHooksOf<Ticker>() == kHookUpdate);
static_assert(Component::FrameHooksOf<LateDerived>() == kHookLateUpdate);
static_assert(Component::FrameHooksOf<Recorder>() == kEveryFrameHook);

Ticker& AddTicker(GameObject& g, Journal& j, std::string tag) {
  Ticker& t = g.AddComponent<Ticker>();
  t.journal = &j;
  t.tag = std::move(tag);
  return t;
}

TEST(FrameHooks, EveryComponentWithAHookGetsItHoweverItWasMade) {
  Journal j;
  Engine engine;
  GameObject& a = engine.CreateObject("A");
  AddTicker(a, j, "added");
  a.AddComponent<Quiet>();
  auto late = std::make_unique<LateDerived>();
  late->journal = &j;
  late->tag = "instance";
  a.AddComponentInstance(std::move(late));
  engine.Clone(a).GetComponent<Ticker>()->tag = "clone";
  engine.Frame(0.01);  // no physics step
  EXPECT_EQ(j.entries,
            (std::vector<std::string>{"added.Update", "clone.Update", "instance.LateUpdate", "instance.LateUpdate"}))
      << "the clone's copy of the instance keeps its hook too";
  EXPECT_EQ(a.GetComponent<Quiet>()->frameHooks(), 0);
  EXPECT_EQ(a.GetComponent<LateDerived>()->frameHooks(), kEveryFrameHook)
      << "an instance of a type the engine was not told about gets every hook";
}

TEST(FrameHooks, UpdatesKeepCreationOrderThroughDestroysAndLaterComponents) {
  Journal j;
  Engine engine;
  std::vector<GameObject*> objects;
  for (const char* tag : {"a", "b", "c", "d"}) {
    GameObject& g = engine.CreateObject(tag);
    g.AddComponent<Quiet>();
    AddTicker(g, j, tag);
    objects.push_back(&g);
  }
  constexpr double kNoStep = 0.001;  // frames too short for a physics step
  engine.Frame(kNoStep);
  j.Clear();
  objects[0]->AddComponent<Recorder>(&j, "r");  // on the first object, but made after d's
  AddTicker(engine.CreateObject("e"), j, "e");
  engine.Destroy(*objects[1]);
  engine.Frame(kNoStep);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "a.Update", "c.Update", "d.Update",
                                                 "r.Update", "e.Update", "r.LateUpdate"}))
      << "b's destroy is pending: it takes no more part";
  j.Clear();
  engine.Frame(kNoStep);
  EXPECT_EQ(j.entries,
            (std::vector<std::string>{"a.Update", "c.Update", "d.Update", "r.Update", "e.Update", "r.LateUpdate"}));
}

}  // namespace
}  // namespace qm::test
