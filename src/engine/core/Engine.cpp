/*
 * Runs the game one frame at a time and owns the objects, components, delayed calls and routines
 * it steps. Frame fixes the order: starts, fixed steps, updates, delayed calls, routines, late
 * updates, rendering, then queued destruction and a requested scene load. Callbacks may change
 * almost any list being walked, so removal is split: entries are first marked or nulled, and swept
 * at a point where no walk is under way. Stored indices, per-component counters and life tokens
 * must stay in step with those lists. Creating, cloning and loading hold back Awake until a whole
 * tree is built.
 */
#include "engine/core/Engine.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace qm {

namespace {
// The constructor, the destructor and Frame each point this at their engine. While it is null the
// routine clock reads 0 and Current throws.
Engine* gCurrent = nullptr;
// The hook lists by the bit index of their FrameHook.
constexpr int kFixedUpdateList = 0, kUpdateList = 1, kLateUpdateList = 2;
// Registering and unlisting test frameHooks_ with 1 << list index, so a renumbered flag would put
// components in the wrong list. This stops the build instead.
static_assert(kHookFixedUpdate == 1 << kFixedUpdateList && kHookUpdate == 1 << kUpdateList &&
              kHookLateUpdate == 1 << kLateUpdateList);
}  // namespace

double RoutineClock::scaledTime() { return gCurrent ? gCurrent->time().time : 0.0; }
double RoutineClock::realTime() { return gCurrent ? gCurrent->time().unscaledTime : 0.0; }
long long RoutineClock::frame() { return gCurrent ? gCurrent->time().frameCount : 0; }

bool RoutineWaitOver(const RoutineWait& w) {
  switch (w.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::NextFrame:
      // Strictly greater, because routines are polled late in the frame: one that began waiting
      // during Update of frame 10 is tested again in frame 10 and must hold until 11.
      return RoutineClock::frame() > w.frame;
    case RoutineWait::Kind::ScaledTime:
      // The tolerance absorbs rounding in the summed frame times. Without it a wait whose end is
      // missed by a rounding error would last a whole extra frame.
      return RoutineClock::scaledTime() >= w.until - 1e-9;
    case RoutineWait::Kind::RealTime:
      return RoutineClock::realTime() >= w.until - 1e-9;
    case RoutineWait::Kind::Predicate:
      // An empty predicate counts as met, since calling an empty std::function throws.
      return !w.predicate || w.predicate();
  }
  return true;
}

// Only the presence of the variable counts, so setting it to 0 also turns the clone check on.
Engine::Engine() : checkClones(std::getenv("QM_CHECK_CLONES") != nullptr) {
  MakeCurrent();
  // The clocks go through gCurrent rather than capture this, so the log can still ask for the time
  // after this engine is gone and follows whichever engine is current.
  EventLog::SetClock([] { return gCurrent ? gCurrent->time().time : 0.0; },
                     [] { return gCurrent ? gCurrent->time().frameCount : 0LL; });
}

Engine::~Engine() {
  // The callbacks run below may ask for the current engine or the clock, and must get this one.
  MakeCurrent();
  // Routines first: their frames may hold handles to objects.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  // The frames were destroyed without EndRoutine, so the owners' running counts are stale. That
  // does no harm, as the code that reads them then walks an empty list.
  routines_.clear();
  invocations_.clear();
  // Last root first; callbacks may make new ones.
  while (!roots_.empty()) DestroyTrees(std::vector<GameObject*>(roots_.rbegin(), roots_.rend()));
  // Systems go after the objects because DestroyTrees reports each destroyed object to them.
  systems_.clear();
  // Another engine may have become current in the meantime; its pointer is left alone.
  if (gCurrent == this) gCurrent = nullptr;
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}
Engine* Engine::CurrentOrNull() { return gCurrent; }
void Engine::MakeCurrent() { gCurrent = this; }

// ---------------------------------------------------------------- frame

void Engine::Frame(double realSeconds) {
  MakeCurrent();
  if (realSeconds < 0) realSeconds = 0;
  ++time_.frameCount;
  time_.unscaledDeltaTime = static_cast<float>(realSeconds);
  time_.unscaledTime += realSeconds;
  // The cap applies before the time scale and leaves unscaled time alone: a 2 s hitch with a
  // maximum of 0.1 and a scale of 0.5 advances game time by 0.05 but unscaledTime by 2.
  const double scaled = std::min<double>(realSeconds, time_.maximumDeltaTime) * time_.timeScale;

  for (auto& s : systems_) s->BeginFrame();
  // Runs before the fixed steps, so components waiting from earlier frames have had Start before
  // their first FixedUpdate.
  RunStarts();

  // The remainder carries over between frames. With a step of 0.02, a frame of 0.05 runs two steps
  // and leaves 0.01; the next frame of 0.05 makes that 0.06 and runs three.
  accumulator_ += scaled;
  const double fixed = time_.fixedDeltaTime;
  int steps = 0;
  const double frameStart = time_.time;
  // The tolerance keeps rounding from pushing a step that is exactly due into the next frame. A
  // step size of zero or less would never drain the accumulator, so it runs no steps.
  while (accumulator_ + 1e-9 >= fixed && fixed > 0) {
    if (steps >= maxStepsPerFrame) {
      // Drop the backlog rather than spiral, but move fixed time on with it: otherwise every later
      // step reads time from before this frame, and calls scheduled there fall due too soon.
      const double dropped = std::floor((accumulator_ + 1e-9) / fixed) * fixed;
      // Only whole steps are dropped: a backlog of 0.07 with a step of 0.02 drops 0.06 and keeps
      // 0.01 for the next frame.
      time_.fixedTime += dropped;
      accumulator_ = std::max(0.0, accumulator_ - dropped);
      break;
    }
    accumulator_ -= fixed;
    time_.fixedTime += fixed;
    // During a step, time follows fixed time, so delays begun in FixedUpdate count from that step.
    // It is capped at the time this frame will end on, so time does not run backwards after the
    // loop.
    time_.time = std::min(time_.fixedTime, frameStart + scaled);
    FixedStep();
    // Components created or enabled by the step start now and can take part in the next step of
    // the same frame.
    RunStarts();
    ++steps;
  }
  time_.time = frameStart + scaled;
  // Set only after the fixed steps, so a Start run from this frame's earlier RunStarts calls still
  // reads the previous frame's deltaTime.
  time_.deltaTime = static_cast<float>(scaled);

  ForEachLiveComponent(kUpdateList, [](Component& c) { c.Update(); });
  RunInvokes();
  RunRoutines();
  // Objects that fall due here are only marked and queued. LateUpdate then skips them, and they
  // are freed in FinishDestroys.
  RunDelayedDestroys();
  ForEachLiveComponent(kLateUpdateList, [](Component& c) { c.LateUpdate(); });
  for (auto& s : systems_) s->LateFrame();
  for (auto& s : systems_) s->Render();
  // Comes after Render, so an object passed to Destroy during the frame stays in memory for the
  // hooks and systems that still refer to it.
  FinishDestroys();
  if (!pendingScene_.empty()) {
    // The request is taken out before loading. A LoadScene made by the new scene's own callbacks
    // is then kept for the next frame, and a load that throws is not retried.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
  }
  // Indices may shift only here, after the frame's hook walks have ended.
  CompactComponents();
}

// Compacts the list in place: entries not yet due slide down over handled ones in their old order.
// A due entry whose object has already gone is simply dropped.
void Engine::RunDelayedDestroys() {
  size_t kept = 0;
  for (size_t i = 0; i < delayedDestroys_.size(); ++i) {
    DelayedDestroy& d = delayedDestroys_[i];
    if (time_.time + 1e-9 < d.due) {
      if (kept != i) delayedDestroys_[kept] = std::move(d);
      ++kept;
    } else if (GameObject* g = d.object.get()) {
      Destroy(*g);
    }
  }
  delayedDestroys_.resize(kept);
}

// Code that reads deltaTime gets the step length during a fixed step; the frame's own value is put
// back afterwards.
void Engine::FixedStep() {
  const float frameDelta = time_.deltaTime;
  time_.inFixedStep = true;
  time_.deltaTime = time_.fixedDeltaTime;
  ForEachLiveComponent(kFixedUpdateList, [](Component& c) { c.FixedUpdate(); });
  for (auto& s : systems_) s->FixedStep();
  time_.inFixedStep = false;
  time_.deltaTime = frameDelta;
}

template <class Fn>
void Engine::ForEachLiveComponent(int hook, Fn&& fn) {
  // By index, and only as far as the list reached when the walk began: a hook may add components,
  // which take part from the next walk on.
  std::vector<Component*>& items = hookLists_[hook].items;
  const size_t count = items.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = items[i];
    // Tested when the component's turn comes, so one that an earlier hook in this same walk
    // disabled, destroyed or hid is skipped. A null entry is one unlisted since the last
    // compaction.
    if (c && c->started_ && c->enabled_ && !c->destroyPending_ && !c->gameObject_->destroyPending_ &&
        c->gameObject_->activeInHierarchy())
      fn(*c);
  }
}

// Components wait here from their OnEnable until their Start, so a frame does not walk the whole
// component list to find the few that have not started.
void Engine::QueueStart(Component& c) {
  // The flag keeps a component that is switched off and on again before its Start from being
  // queued twice.
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  startQueue_.emplace_back(&c);
}

void Engine::RunStarts() {
  // A Start may enable or create components; they start in this same call.
  while (!startQueue_.empty()) {
    // The swap leaves startQueue_ free to collect what the Start calls below add, and the outer
    // loop picks that up as the next batch.
    startBatch_.swap(startQueue_);
    // Creation order, as the component list has it.
    std::sort(startBatch_.begin(), startBatch_.end(), [](const Ref<Component>& a, const Ref<Component>& b) {
      const Component* ca = a.get();
      const Component* cb = b.get();
      // Dead handles sort behind live ones, which keeps the ordering consistent for std::sort; the
      // loop below skips them.
      return ca && (!cb || ca->registryIndex_ < cb->registryIndex_);
    });
    for (Ref<Component>& ref : startBatch_) {
      Component* c = ref.get();
      if (!c) continue;
      // Cleared before the checks, so a component passed over now can be queued again by its next
      // OnEnable.
      c->startQueued_ = false;
      // One that was switched off again waits for its next OnEnable.
      if (c->started_ || !c->awoken_ || !c->enabled_ || c->destroyPending_ || !c->gameObject_->activeInHierarchy())
        continue;
      // Set before the call, so a Start that turns its own component off and on does not queue it
      // again.
      c->started_ = true;
      c->Start();
    }
    startBatch_.clear();
  }
}

// Closes the null gaps without changing the order, then rewrites the stored indices that
// UnlistComponent relies on. The order matters because RunStarts sorts by registryIndex_ to get
// creation order.
void Engine::CompactComponents() {
  for (int hook = 0; hook < kFrameHookCount; ++hook) {
    HookList& list = hookLists_[hook];
    if (!list.holes) continue;
    list.items.erase(std::remove(list.items.begin(), list.items.end(), nullptr), list.items.end());
    for (size_t i = 0; i < list.items.size(); ++i) list.items[i]->hookIndex_[hook] = i;
    list.holes = false;
  }
  if (!componentsHaveHoles_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->registryIndex_ = i;
  componentsHaveHoles_ = false;
}

// Nulls the slots instead of erasing them: erasing would shift entries under a running walk and
// make the other components' stored indices wrong.
void Engine::UnlistComponent(Component& c) {
  components_[c.registryIndex_] = nullptr;
  componentsHaveHoles_ = true;
  for (int hook = 0; hook < kFrameHookCount; ++hook) {
    if (!(c.frameHooks_ & (1u << hook))) continue;
    hookLists_[hook].items[c.hookIndex_[hook]] = nullptr;
    hookLists_[hook].holes = true;
  }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  // DeleteObject uses this index to find the owning pointer without a search.
  ref.registryIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  roots_.push_back(&ref);
  if (parent) ref.transform().SetParent(&parent->transform(), false);
  if (logObjectEvents && EventLog::enabled())
    EventLog::Emit("object_created", {{"name", ref.name()}, {"id", ref.instanceId()}});
  return ref;
}

void Engine::RegisterComponent(Component& c) {
  c.registryIndex_ = components_.size();
  components_.push_back(&c);
  for (int hook = 0; hook < kFrameHookCount; ++hook) {
    // A component with bits 0 and 2 set goes into the fixed-update and late-update lists and keeps
    // a separate index for each.
    if (!(c.frameHooks_ & (1u << hook))) continue;
    c.hookIndex_[hook] = hookLists_[hook].items.size();
    hookLists_[hook].items.push_back(&c);
  }
  // During a build Awake waits for EndBuild, so it sees the finished tree. On an inactive object
  // it waits until NotifyActivated.
  if (buildDepth_ > 0) {
    pendingAwake_.emplace_back(&c);
  } else if (c.gameObject_->activeInHierarchy()) {
    AwakeComponent(c);
  }
}

void Engine::AwakeComponent(Component& c) {
  // Set before the call, so an Awake that toggles its own object does not get Awake a second time
  // through NotifyActivated.
  c.awoken_ = true;
  c.Awake();
  // Everything is tested again because Awake may have disabled, destroyed or hidden the component,
  // or caused OnEnable to be called already.
  if (c.enabled_ && !c.enableCalled_ && !c.destroyPending_ && c.gameObject_->activeInHierarchy()) {
    c.enableCalled_ = true;
    QueueStart(c);
    c.OnEnable();
  }
}

void Engine::NotifyActivated(GameObject& object) {
  // Walked by index because a callback may add components and reallocate the list. The components
  // are held by pointer, so c stays valid when that happens.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyPending_) continue;
    if (!c.awoken_) {
      // During a build the component is already in pendingAwake_, and EndBuild wakes it.
      if (buildDepth_ == 0) AwakeComponent(c);
    } else if (c.enabled_ && !c.enableCalled_) {
      c.enableCalled_ = true;
      QueueStart(c);
      c.OnEnable();
    }
  }
  for (auto& s : systems_) s->ObjectActivated(object);
}

void Engine::NotifyDeactivated(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    // enableCalled_ pairs the callbacks: OnDisable goes only to a component whose OnEnable was
    // called. Routines are stopped either way, while delayed calls stay scheduled.
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      c.OnDisable();
    }
    StopRoutines(c);
  }
  for (auto& s : systems_) s->ObjectDeactivated(object);
}

void Engine::BeginBuild() { ++buildDepth_; }

void Engine::EndBuild() {
  // Builds nest, as when a scene builder instantiates templates; only the outermost end wakes the
  // components.
  if (--buildDepth_ > 0) return;
  buildDepth_ = 0;
  std::vector<Ref<Component>> pending;
  // Swapped out first, because an Awake may run a build of its own that fills and drains
  // pendingAwake_.
  pending.swap(pendingAwake_);
  for (auto& ref : pending) {
    Component* c = ref.get();
    // An earlier Awake in this loop may have destroyed, hidden or already woken a later component,
    // so each is tested at its turn.
    if (c && !c->awoken_ && !c->destroyPending_ && c->gameObject_->activeInHierarchy()) AwakeComponent(*c);
  }
}

void Engine::Destroy(GameObject& object, float delay) {
  // The delay runs in scaled time, and until it is over the object stays fully alive.
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(&object), time_.time + delay});
    return;
  }
  if (object.destroyPending_) return;
  // The whole subtree is doomed from now on; it is removed at the end of the frame.
  std::vector<GameObject*> subtree{&object};
  // The list doubles as the work queue: children are appended behind their parents until no more
  // turn up. Only the top object is queued for removal.
  for (size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->destroyPending_ = true;
    for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
  }
  destroyQueue_.emplace_back(&object);
}

void Engine::DestroyComponent(Component& component) {
  if (component.destroyPending_) return;
  // From here the component gets no more frame hooks or delayed calls, but it stays in its
  // object's list until RemovePendingComponents.
  component.destroyPending_ = true;
  ++component.gameObject_->componentsVersion_;
  // Removed with the object's other pending work at the end of the frame.
  destroyQueue_.emplace_back(component.gameObject_);
}

// The object and its subtree are freed before this returns, so the caller must not use references
// into them afterwards.
void Engine::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void Engine::DontDestroyOnLoad(GameObject& object) {
  // LoadSceneNow looks at the flag on roots only, so marking a child alone would not keep it.
  GameObject* root = &object;
  while (root->parentObject()) root = root->parentObject();
  root->survivesSceneLoad_ = true;
}

void Engine::FinishDestroys() {
  // Destroy callbacks may queue more; loop until quiet.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<GameObject>> queue;
    // Taken as a batch, so that objects queued by callbacks go to a fresh queue and are handled on
    // the next pass.
    queue.swap(destroyQueue_);
    std::vector<GameObject*> tops;
    std::unordered_set<const GameObject*> listed;
    for (auto& ref : queue) {
      GameObject* g = ref.get();
      if (!g) continue;
      if (g->destroyPending_) {
        // A child queued with its parent goes with it; only the topmost doomed object is listed.
        GameObject* top = g;
        while (top->parentObject() && top->parentObject()->destroyPending_) top = top->parentObject();
        if (listed.insert(top).second) tops.push_back(top);
        continue;
      }
      // An object that is not doomed itself was queued by DestroyComponent, so only its marked
      // components go.
      RemovePendingComponents(*g);
    }
    if (!tops.empty()) DestroyTrees(tops);
  }
}

void Engine::RemovePendingComponents(GameObject& g) {
  for (size_t i = 0; i < g.components_.size();) {
    Component& c = *g.components_[i];
    if (!c.destroyPending_) {
      ++i;
      continue;
    }
    if (c.enableCalled_) {
      c.enableCalled_ = false;
      c.OnDisable();
    }
    // The clean-up below comes after the callbacks, so it also removes delayed calls and routines
    // they started on the component.
    if (c.awoken_) c.OnDestroy();
    CancelInvokes(c, {}, true);
    StopRoutines(c);
    UnlistComponent(c);
    // The erase moves the next component into slot i, so i is not advanced.
    g.components_.erase(g.components_.begin() + static_cast<long>(i));
    ++g.componentsVersion_;
  }
}

void Engine::DestroyNow(GameObject& object) { DestroyTrees({&object}); }

// Every step is one pass over the doomed objects (and the child lists they leave), so destroying
// many objects at once costs what destroying them one by one would, not its square.
void Engine::DestroyTrees(const std::vector<GameObject*>& candidates) {
  // Needed because a candidate lying under another would be collected twice, once on its own and
  // once through its parent, and then deleted twice.
  const std::vector<GameObject*> tops = OutermostOf(candidates);
  // Parents before children.
  std::vector<GameObject*> doomed(tops.begin(), tops.end());
  for (size_t i = 0; i < doomed.size(); ++i)
    for (Transform* c : doomed[i]->transform().children()) doomed.push_back(&c->gameObject());
  // The whole set is marked before the first callback, so a callback calling Destroy on one of
  // these objects returns at once instead of queueing it.
  for (GameObject* g : doomed) g->destroyPending_ = true;
  // Each OnDisable runs before the first OnDestroy, and nothing is freed until both passes are
  // over, so callbacks can still reach other objects that are going.
  for (GameObject* g : doomed) {
    for (auto& c : g->components_) {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  for (GameObject* g : doomed) {
    for (auto& c : g->components_) {
      if (c->awoken_) c->OnDestroy();
      CancelInvokes(*c, {}, true);
      StopRoutines(*c);
    }
    for (auto& s : systems_) s->ObjectDestroyed(*g);
  }
  if (logObjectEvents && EventLog::enabled())
    for (GameObject* top : tops) EventLog::Emit("object_destroyed", {{"name", top->name()}, {"id", top->instanceId()}});
  DetachAll(tops);
  // Children first, so no transform points at a freed parent.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) DeleteObject(**it);
}

// Drops the objects that lie under another of them (a child moved under a doomed parent after it
// was destroyed is queued on its own, but goes with the parent).
std::vector<GameObject*> Engine::OutermostOf(const std::vector<GameObject*>& objects) {
  if (objects.size() == 1) return objects;
  const std::unordered_set<const GameObject*> all(objects.begin(), objects.end());
  std::vector<GameObject*> outermost;
  for (GameObject* g : objects) {
    bool under = false;
    // Climbs the ancestors until one is in the set. Given A, its grandchild B and an unrelated C,
    // B is dropped and A and C are returned in their given order.
    for (const GameObject* p = g->parentObject(); p && !under; p = p->parentObject()) under = all.count(p) != 0;
    if (!under) outermost.push_back(g);
  }
  return outermost;
}

void Engine::DetachAll(const std::vector<GameObject*>& tops) {
  if (tops.size() == 1) {
    tops.front()->transform().DetachFromParent();
    return;
  }
  // With several objects the links are cut in bulk: each distinct parent's child list is filtered
  // once, so a hundred siblings cost one pass rather than a hundred.
  const std::unordered_set<const Transform*> leaving = [&] {
    std::unordered_set<const Transform*> set;
    for (GameObject* g : tops) set.insert(&g->transform());
    return set;
  }();
  const auto leaves = [&](const Transform* t) { return leaving.count(t) != 0; };
  std::unordered_set<Transform*> parents;
  bool fromRoots = false;
  for (GameObject* g : tops) {
    if (Transform* p = g->transform().parent_)
      parents.insert(p);
    else
      fromRoots = true;
    g->transform().parent_ = nullptr;
  }
  for (Transform* p : parents) std::erase_if(p->children_, leaves);
  if (fromRoots) std::erase_if(roots_, [&](const GameObject* g) { return leaves(&g->transform()); });
}

void Engine::DeleteObject(GameObject& g) {
  for (auto& c : g.components_) UnlistComponent(*c);
  const size_t idx = g.registryIndex_;
  std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
  // The last object fills the gap, so with five objects, deleting index 1 moves the one at 4 into
  // its place. The order of objects_ therefore means nothing.
  if (idx + 1 != objects_.size()) {
    objects_[idx] = std::move(objects_.back());
    objects_[idx]->registryIndex_ = idx;
  }
  objects_.pop_back();
  // `owned` keeps the memory until this function returns, so the lives of the components and then
  // the object are ended while they still exist.
  for (auto& c : owned->components_) c->EndLife();
  owned->EndLife();
}

namespace {
// Depth first like GameObject::FindDescendant, but a hidden object and everything under it is
// passed over, so a shown namesake further on is still found.
GameObject* FindShown(GameObject& object, std::string_view name) {
  if (!object.activeInHierarchy()) return nullptr;
  if (object.name() == name) return &object;
  for (Transform* child : object.transform().children())
    if (GameObject* found = FindShown(child->gameObject(), name)) return found;
  return nullptr;
}
}  // namespace

GameObject* Engine::Find(std::string_view name) const {
  for (GameObject* r : roots_)
    if (GameObject* found = FindShown(*r, name)) return found;
  return nullptr;
}

GameObject* Engine::FindPath(std::string_view path) const {
  const size_t slash = path.find('/');
  // For "Hud/Bar/Fill" this is "Hud", and each root of that name is asked for "Bar/Fill" until one
  // has it. Hidden roots count here, unlike in Find.
  const std::string_view first = path.substr(0, slash);
  for (GameObject* r : roots_) {
    if (r->name() != first) continue;
    if (slash == std::string_view::npos) return r;
    if (GameObject* g = r->FindPath(path.substr(slash + 1))) return g;
  }
  return nullptr;
}

// ---------------------------------------------------------------- templates and clones

void Engine::RegisterTemplate(std::string name, TemplateBuilder builder) {
  // Registering a name again replaces its builder.
  templates_[std::move(name)] = std::move(builder);
}

bool Engine::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject& Engine::Instantiate(std::string_view templateName, GameObject* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) throw std::runtime_error("no template named '" + std::string(templateName) + "'");
  // Holds back Awake until the builder has returned, so components wake with what it set on them.
  BuildScope scope(*this);
  return it->second(*this, parent);
}

class Engine::CloneMap final : public RefRemapper {
 public:
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* MapObject(const GameObject* o) const override {
    auto it = objects.find(o);
    // Null means the target is not part of the cloned tree, which lets RemapRefs tell inner
    // handles from outer ones.
    return it == objects.end() ? nullptr : it->second;
  }
  Component* MapComponent(const Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? nullptr : it->second;
  }
};

GameObject& Engine::Clone(GameObject& original, GameObject* parent) {
  // Awake must not run before the handles are remapped, or the copies would wake while still
  // pointing at the original's objects.
  BuildScope scope(*this);
  CloneMap map;
  struct Copy {
    Component* component;
    std::unique_ptr<HandleAudit> audit;  // handles its copy and its remapping made, when checked
  };
  std::vector<Copy> copies;
  std::function<GameObject&(GameObject&, GameObject*)> copy = [&](GameObject& src,
                                                                  GameObject* dstParent) -> GameObject& {
    GameObject& dst = CreateObject(src.name(), dstParent);
    dst.SetLayer(src.layer());
    dst.SetTag(src.tag());
    dst.transform().SetLocalPosition(src.transform().localPosition());
    dst.transform().SetLocalRotation(src.transform().localRotation());
    dst.transform().SetLocalScale(src.transform().localScale());
    dst.SetActive(src.activeSelf());
    map.objects[&src] = &dst;
    for (auto& c : src.components_) {
      // A doomed component is not copied and so has no entry in the map.
      if (c->destroyPending_) continue;
      auto audit = checkClones ? std::make_unique<HandleAudit>() : nullptr;
      std::unique_ptr<Component> cc;
      {
        std::optional<HandleAudit::Scope> counting;
        // Counting covers only the component's own copying here, and its own remapping below, so a
        // leftover handle is reported against the right component.
        if (audit) counting.emplace(*audit);
        cc = c->CloneComponent();
      }
      if (!cc) {
        log::Warning("clone of '" + src.name() + "' skips a component that cannot be copied");
        continue;
      }
      Component& added = dst.AddComponentInstance(std::move(cc));
      map.components[c.get()] = &added;
      copies.push_back({&added, std::move(audit)});
    }
    for (Transform* child : src.transform().children()) copy(child->gameObject(), &dst);
    return dst;
  };
  // Copied as a root and attached afterwards. If the parent lies inside the original, attaching
  // first would make the copy one of the children still to be copied, without end.
  GameObject& root = copy(original, nullptr);
  if (parent) root.transform().SetParent(&parent->transform(), false);
  // A second pass, because a component may refer to an object that was copied after it; the map is
  // complete only now.
  for (Copy& c : copies) {
    std::optional<HandleAudit::Scope> counting;
    if (c.audit) counting.emplace(*c.audit);
    c.component->RemapRefs(map);
  }
  if (checkClones) CheckClone(original, map, copies);
  return root;
}

namespace {
std::string TypeName(const Component& c) {
  const char* mangled = typeid(c).name();
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
  // fails the raw name is used.
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  return status == 0 && readable ? readable.get() : mangled;
}
}  // namespace

template <class Copies>
void Engine::CheckClone(const GameObject& original, const CloneMap& map, const Copies& copies) {
  // Handles are matched by life token, so the report can name the object or component each one
  // still points at.
  std::unordered_map<const LifeToken*, std::string> originals;
  for (const auto& [o, copy] : map.objects) originals[o->lifeToken().get()] = "'" + o->Path() + "'";
  for (const auto& [c, copy] : map.components)
    originals[c->lifeToken().get()] = TypeName(*c) + " of '" + c->gameObject().Path() + "'";
  std::string report;
  for (const auto& copy : copies) {
    for (const auto& [token, count] : copy.audit->net()) {
      auto it = originals.find(token);
      // A handle to something outside the cloned tree is allowed. One into the original that
      // RemapRefs replaced nets out at 0: one made by the copy, one released.
      if (it == originals.end() || count <= 0) continue;
      report += "\n  " + TypeName(*copy.component) + " of '" + copy.component->gameObject().Path() +
                "' still points at " + it->second + " of the original";
    }
  }
  if (report.empty()) return;
  const std::string message =
      "clone of '" + original.Path() + "' keeps handles into the original (RemapRefs):" + report;
  log::Error(message);
  throw std::logic_error(message);
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

// Only notes the request; Frame loads it at its end. A later request in the same frame replaces
// this one, and an unknown name throws only then.
void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::LoadSceneNow(std::string_view name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) throw std::runtime_error("no scene named '" + std::string(name) + "'");
  // Collected first because destroying changes roots_. An unknown scene has thrown by now, so the
  // old one is still intact in that case.
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!r->survivesSceneLoad_) doomed.push_back(r);
  if (!doomed.empty()) DestroyTrees(doomed);
  activeScene_ = std::string(name);
  {
    // The block ends the build before the event and the callback below, so the scene's components
    // are awake when listeners hear of it.
    BuildScope scope(*this);
    it->second(*this);
  }
  EventLog::Emit("scene_loaded", {{"scene", activeScene_}});
  if (onSceneLoaded) onSceneLoaded(activeScene_);
}

// ---------------------------------------------------------------- failures

// A delayed call or a routine that throws is logged and dropped; the frame and the game go on.
void Engine::ReportFailure(std::string_view kind, std::string_view name, const Component& owner,
                           const std::exception_ptr& error) {
  std::string what = "unknown exception";
  try {
    // Rethrowing is the way to read a stored exception. One not derived from std::exception keeps
    // the default text.
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    what = e.what();
  } catch (...) {
  }
  const std::string object = owner.gameObject().Path();
  log::Error(std::string(kind) + " '" + std::string(name) + "' on '" + object + "' failed: " + what);
  if (EventLog::enabled())
    EventLog::Emit("call_failed",
                   {{"kind", std::string(kind)}, {"name", std::string(name)}, {"object", object}, {"error", what}});
}

// ---------------------------------------------------------------- delayed calls

namespace {
// Heap order: the earliest due on top, equal due times in scheduling order.
struct LaterDue {
  template <class I>
  bool operator()(const I& a, const I& b) const {
    // The standard heap keeps its greatest element on top, so "greater" here means later. For two
    // calls due at 2.0 with seq 5 and 7, the one with 5 runs first.
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
  }
};
}  // namespace

void Engine::InsertInvocation(Invocation inv) {
  // pendingCalls_ mirrors the owner's entries in the heap, so the cancel and query functions can
  // return without searching when it is 0.
  ++inv.owner->pendingCalls_;
  invocations_.push_back(std::move(inv));
  std::push_heap(invocations_.begin(), invocations_.end(), LaterDue{});
}

void Engine::ScheduleInvoke(Component& owner, const DelayedCallTarget& target, double delay, double every) {
  if (delay < 0) delay = 0;
  // A negative `every` marks a call that runs once. The life token lets RunInvokes notice a freed
  // owner without touching the pointer.
  InsertInvocation(Invocation{&owner, owner.lifeToken(), target, time_.time + delay, every, invokeSeq_++});
}

void Engine::CancelInvokes(const Component& owner, std::string_view name, bool allNames) {
  // The call now running has already left the heap, so cancelling it means flagging it; RunInvokes
  // then does not schedule it again.
  if (firingOwner_ == &owner && (allNames || firingName_ == name)) firingCancelled_ = true;
  if (owner.pendingCalls_ == 0) return;
  const auto doomed = [&](const Invocation& i) { return i.owner == &owner && (allNames || i.target.name == name); };
  const auto kept = std::remove_if(invocations_.begin(), invocations_.end(), doomed);
  const_cast<Component&>(owner).pendingCalls_ -= static_cast<int>(invocations_.end() - kept);
  invocations_.erase(kept, invocations_.end());
  // Removing entries from the middle breaks the heap order, so it is rebuilt.
  std::make_heap(invocations_.begin(), invocations_.end(), LaterDue{});
}

bool Engine::HasInvoke(const Component& owner, std::string_view name, bool anyName) const {
  // A repeating call counts as scheduled while it runs, though it is off the heap; a one-time call
  // no longer does.
  if (firingOwner_ == &owner && firingRepeats_ && !firingCancelled_ && (anyName || firingName_ == name)) return true;
  if (owner.pendingCalls_ == 0) return false;
  if (anyName) return true;
  for (const Invocation& i : invocations_)
    if (i.owner == &owner && i.target.name == name) return true;
  return false;
}

Engine::Invocation Engine::PopInvocation() {
  std::pop_heap(invocations_.begin(), invocations_.end(), LaterDue{});
  Invocation inv = std::move(invocations_.back());
  invocations_.pop_back();
  // The owner pointer may be used only while its life token holds.
  if (!inv.life.expired()) --inv.owner->pendingCalls_;
  return inv;
}

void Engine::RunInvokes() {
  // Calls scheduled from now on get numbers at or above this limit and wait for a later frame.
  // Otherwise a call that reschedules itself with no delay would keep this loop going for ever.
  const unsigned long long limit = invokeSeq_;
  while (!invocations_.empty()) {
    const Invocation& top = invocations_.front();
    if (top.due > time_.time + 1e-9 || top.seq >= limit) break;
    Invocation inv = PopInvocation();
    if (inv.life.expired() || inv.owner->destroyPending_) continue;
    firingOwner_ = inv.owner;
    firingName_ = inv.target.name;
    firingRepeats_ = inv.every >= 0;
    firingCancelled_ = false;
    if (EventLog::enabled())
      EventLog::Emit("invoke", {{"name", std::string(inv.target.name)}, {"object", inv.owner->gameObject().name()}});
    try {
      inv.target.run(*inv.owner, inv.target.token);
    } catch (...) {
      // Like a routine that throws, a failing repeating call ends.
      firingCancelled_ = true;
      ReportFailure("delayed call", inv.target.name, *inv.owner, std::current_exception());
    }
    const bool cancelled = firingCancelled_;
    firingOwner_ = nullptr;
    // The call may have freed its owner or cancelled itself, and neither may go back on the heap.
    if (inv.every >= 0 && !cancelled && !inv.life.expired()) {
      // Counted from the due time, not from now, so lateness does not add up: due at 1.0 every 0.5
      // and run at 1.2, it is next due at 1.5. The minimum makes an interval of 0 still move
      // forward.
      inv.due += std::max(inv.every, 1e-6);
      inv.seq = invokeSeq_++;
      InsertInvocation(std::move(inv));
    }
  }
}

// ---------------------------------------------------------------- routines
// routines_ is in id order (ids only grow and ended entries are swept at the end of RunRoutines),
// so an id is found by binary search and an index stays valid until the sweep.

int Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  const int id = nextRoutineId_++;
  // Release hands the frame over to this list, whose code must now destroy it.
  routines_.push_back(RunningRoutine{id, &owner, owner.lifeToken(), routine.Release()});
  ++owner.runningRoutines_;
  // Like the usual engines, a routine runs at once up to its first wait.
  const size_t index = routines_.size() - 1;
  ResumeRoutine(index);
  // Finished at once: it never counts as running.
  if (!routines_[index].handle && index + 1 == routines_.size()) routines_.pop_back();
  // A finished routine that started others is no longer last in the list; its empty entry stays
  // for the sweep. The id is returned even then, and stopping it does nothing.
  return id;
}

Engine::RunningRoutine* Engine::FindRoutine(int id) {
  auto it = std::lower_bound(routines_.begin(), routines_.end(), id,
                             [](const RunningRoutine& r, int wanted) { return r.id < wanted; });
  return it != routines_.end() && it->id == id ? &*it : nullptr;
}

// Takes the routine off the list; its frame is destroyed now, or by ResumeRoutine when the
// routine stopped itself and is still running.
void Engine::EndRoutine(RunningRoutine& r) {
  if (!r.handle) return;
  // Emptied before the frame is destroyed, so anything the frame's destructors trigger already
  // finds the routine ended.
  Routine::Handle h = std::exchange(r.handle, {});
  if (!r.life.expired()) --r.owner->runningRoutines_;
  if (r.id != currentRoutine_) h.destroy();
}

void Engine::ResumeRoutine(size_t index) {
  Routine::Handle h = routines_[index].handle;
  const int id = routines_[index].id;
  // Saved because a running routine may start another, which nests this call.
  const int previous = currentRoutine_;
  currentRoutine_ = id;
  h.resume();
  // Must come before EndRoutine below, which would otherwise take the finished frame for one still
  // running and not destroy it.
  currentRoutine_ = previous;
  // The list may have grown meanwhile; the index still holds this routine.
  RunningRoutine& r = routines_[index];
  const bool stoppedItself = !r.handle;
  if (!stoppedItself && !h.done()) return;
  // An exception inside the routine was stored in its promise, not thrown by resume. It is
  // reported first because both it and the name live in the frame destroyed next.
  if (h.promise().error && !r.life.expired()) ReportFailure("routine", h.promise().name, *r.owner, h.promise().error);
  if (stoppedItself)
    h.destroy();  // EndRoutine left the running frame to us
  else
    EndRoutine(r);
}

void Engine::StopRoutine(int id) {
  if (RunningRoutine* r = FindRoutine(id)) EndRoutine(*r);
}

void Engine::StopRoutines(const Component& owner) {
  if (owner.runningRoutines_ == 0) return;
  // Entries are emptied but not erased, so this may be called while RunRoutines is walking the
  // list.
  for (RunningRoutine& r : routines_)
    if (r.owner == &owner && r.handle) EndRoutine(r);
}

void Engine::RunRoutines() {
  // Routines started during this pass have already run to their first wait and are polled from the
  // next frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RunningRoutine& r = routines_[i];
    if (!r.handle) continue;
    if (r.life.expired()) {
      EndRoutine(r);
      continue;
    }
    if (RoutineWaitOver(r.handle.promise().wait)) ResumeRoutine(i);
  }
  // The sweep keeps the remaining entries in id order, which FindRoutine's binary search needs.
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
                  routines_.end());
}

}  // namespace qm
