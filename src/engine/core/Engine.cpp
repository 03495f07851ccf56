#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"

namespace qm {

namespace {
Engine* gCurrent = nullptr;
}

double RoutineClock::scaledTime() { return gCurrent ? gCurrent->time().time : 0.0; }
double RoutineClock::realTime() { return gCurrent ? gCurrent->time().unscaledTime : 0.0; }
long long RoutineClock::frame() { return gCurrent ? gCurrent->time().frameCount : 0; }

bool RoutineWaitOver(const RoutineWait& w) {
  switch (w.kind) {
    case RoutineWait::Kind::None:
      return true;
    case RoutineWait::Kind::NextFrame:
      return RoutineClock::frame() > w.frame;
    case RoutineWait::Kind::ScaledTime:
      return RoutineClock::scaledTime() >= w.until - 1e-9;
    case RoutineWait::Kind::RealTime:
      return RoutineClock::realTime() >= w.until - 1e-9;
    case RoutineWait::Kind::Predicate:
      return !w.predicate || w.predicate();
  }
  return true;
}

Engine::Engine() {
  MakeCurrent();
  EventLog::SetClock([] { return gCurrent ? gCurrent->time().time : 0.0; },
                     [] { return gCurrent ? gCurrent->time().frameCount : 0LL; });
}

Engine::~Engine() {
  MakeCurrent();
  // Routines first: their frames may hold handles to objects.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  invocations_.clear();
  while (!roots_.empty()) DestroyNow(*roots_.back());
  systems_.clear();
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
  const double scaled = std::min<double>(realSeconds, time_.maximumDeltaTime) * time_.timeScale;

  for (auto& s : systems_) s->BeginFrame();
  RunStarts();

  accumulator_ += scaled;
  const double fixed = time_.fixedDeltaTime;
  int steps = 0;
  const double frameStart = time_.time;
  while (accumulator_ + 1e-9 >= fixed && fixed > 0) {
    if (steps >= maxStepsPerFrame) {
      // Drop the backlog rather than spiral, but move fixed time on with it: otherwise every later
      // step reads time from before this frame, and calls scheduled there fall due too soon.
      const double dropped = std::floor((accumulator_ + 1e-9) / fixed) * fixed;
      time_.fixedTime += dropped;
      accumulator_ = std::max(0.0, accumulator_ - dropped);
      break;
    }
    accumulator_ -= fixed;
    time_.fixedTime += fixed;
    time_.time = std::min(time_.fixedTime, frameStart + scaled);
    FixedStep();
    RunStarts();
    ++steps;
  }
  time_.time = frameStart + scaled;
  time_.deltaTime = static_cast<float>(scaled);

  ForEachLiveComponent([](Component& c) { c.Update(); });
  RunInvokes();
  RunRoutines();
  for (size_t i = 0; i < delayedDestroys_.size();) {
    if (time_.time + 1e-9 >= delayedDestroys_[i].due) {
      if (GameObject* g = delayedDestroys_[i].object.get()) Destroy(*g);
      delayedDestroys_.erase(delayedDestroys_.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  ForEachLiveComponent([](Component& c) { c.LateUpdate(); });
  for (auto& s : systems_) s->LateFrame();
  for (auto& s : systems_) s->Render();
  FinishDestroys();
  if (!pendingScene_.empty()) {
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    LoadSceneNow(name);
  }
  CompactComponents();
}

void Engine::FixedStep() {
  const float frameDelta = time_.deltaTime;
  time_.inFixedStep = true;
  time_.deltaTime = time_.fixedDeltaTime;
  ForEachLiveComponent([](Component& c) { c.FixedUpdate(); });
  for (auto& s : systems_) s->FixedStep();
  time_.inFixedStep = false;
  time_.deltaTime = frameDelta;
}

template <class Fn>
void Engine::ForEachLiveComponent(Fn&& fn) {
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->enabled_ && !c->destroyPending_ && !c->gameObject_->destroyPending_ &&
        c->gameObject_->activeInHierarchy())
      fn(*c);
  }
}

void Engine::RunStarts() {
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && !c->started_ && c->awoken_ && c->enabled_ && !c->destroyPending_ && c->gameObject_->activeInHierarchy()) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Engine::CompactComponents() {
  if (!componentsHaveHoles_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  componentsHaveHoles_ = false;
}

// ---------------------------------------------------------------- objects

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  ref.registryIndex_ = objects_.size();
  objects_.push_back(std::move(obj));
  roots_.push_back(&ref);
  if (parent) ref.transform().SetParent(&parent->transform(), false);
  if (logObjectEvents && EventLog::enabled())
    EventLog::Emit("object_created", {{"name", ref.name()}, {"id", ref.instanceId()}});
  return ref;
}

void Engine::RegisterComponent(Component& c) {
  components_.push_back(&c);
  if (buildDepth_ > 0) {
    pendingAwake_.emplace_back(&c);
  } else if (c.gameObject_->activeInHierarchy()) {
    AwakeComponent(c);
  }
}

void Engine::AwakeComponent(Component& c) {
  c.awoken_ = true;
  c.Awake();
  if (c.enabled_ && !c.enableCalled_ && !c.destroyPending_ && c.gameObject_->activeInHierarchy()) {
    c.enableCalled_ = true;
    c.OnEnable();
  }
}

void Engine::NotifyActivated(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    if (c.destroyPending_) continue;
    if (!c.awoken_) {
      if (buildDepth_ == 0) AwakeComponent(c);
    } else if (c.enabled_ && !c.enableCalled_) {
      c.enableCalled_ = true;
      c.OnEnable();
    }
  }
  for (auto& s : systems_) s->ObjectActivated(object);
}

void Engine::NotifyDeactivated(GameObject& object) {
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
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
  if (--buildDepth_ > 0) return;
  buildDepth_ = 0;
  std::vector<Ref<Component>> pending;
  pending.swap(pendingAwake_);
  for (auto& ref : pending) {
    Component* c = ref.get();
    if (c && !c->awoken_ && !c->destroyPending_ && c->gameObject_->activeInHierarchy()) AwakeComponent(*c);
  }
}

void Engine::Destroy(GameObject& object, float delay) {
  if (delay > 0) {
    delayedDestroys_.push_back({Ref<GameObject>(&object), time_.time + delay});
    return;
  }
  if (object.destroyPending_) return;
  // The whole subtree is doomed from now on; it is removed at the end of the frame.
  std::vector<GameObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i) {
    subtree[i]->destroyPending_ = true;
    for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
  }
  destroyQueue_.emplace_back(&object);
}

void Engine::DestroyComponent(Component& component) {
  if (component.destroyPending_) return;
  component.destroyPending_ = true;
  // Removed with the object's other pending work at the end of the frame.
  destroyQueue_.emplace_back(component.gameObject_);
}

void Engine::DestroyImmediate(GameObject& object) { DestroyNow(object); }

void Engine::DontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object;
  while (root->parentObject()) root = root->parentObject();
  root->survivesSceneLoad_ = true;
}

void Engine::FinishDestroys() {
  // Destroy callbacks may queue more; loop until quiet.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<GameObject>> queue;
    queue.swap(destroyQueue_);
    for (auto& ref : queue) {
      GameObject* g = ref.get();
      if (!g) continue;
      if (g->destroyPending_) {
        // A child queued with its parent is already gone; only the topmost doomed object is removed.
        GameObject* top = g;
        while (top->parentObject() && top->parentObject()->destroyPending_) top = top->parentObject();
        DestroyNow(*top);
        continue;
      }
      // Single components marked for removal.
      for (size_t i = 0; i < g->components_.size();) {
        Component& c = *g->components_[i];
        if (!c.destroyPending_) {
          ++i;
          continue;
        }
        if (c.enableCalled_) {
          c.enableCalled_ = false;
          c.OnDisable();
        }
        if (c.awoken_) c.OnDestroy();
        CancelInvokes(c, {}, true);
        StopRoutines(c);
        std::replace(components_.begin(), components_.end(), &c, static_cast<Component*>(nullptr));
        componentsHaveHoles_ = true;
        g->components_.erase(g->components_.begin() + static_cast<long>(i));
      }
    }
  }
}

void Engine::DestroyNow(GameObject& object) {
  // Collect the subtree, parents before children.
  std::vector<GameObject*> subtree{&object};
  for (size_t i = 0; i < subtree.size(); ++i)
    for (Transform* c : subtree[i]->transform().children()) subtree.push_back(&c->gameObject());
  for (GameObject* g : subtree) g->destroyPending_ = true;
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      if (c->awoken_) c->OnDestroy();
      CancelInvokes(*c, {}, true);
      StopRoutines(*c);
    }
    for (auto& s : systems_) s->ObjectDestroyed(*g);
  }
  if (logObjectEvents && EventLog::enabled())
    EventLog::Emit("object_destroyed", {{"name", object.name()}, {"id", object.instanceId()}});
  object.transform().DetachFromParent();
  // Delete children first so no transform points at a freed parent.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* g = *it;
    for (auto& c : g->components_) {
      std::replace(components_.begin(), components_.end(), c.get(), static_cast<Component*>(nullptr));
      componentsHaveHoles_ = true;
    }
    const size_t idx = g->registryIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[idx]);
    if (idx + 1 != objects_.size()) {
      objects_[idx] = std::move(objects_.back());
      objects_[idx]->registryIndex_ = idx;
    }
    objects_.pop_back();
    for (auto& c : owned->components_) c->EndLife();
    owned->EndLife();
    owned.reset();
  }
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
  templates_[std::move(name)] = std::move(builder);
}

bool Engine::HasTemplate(std::string_view name) const { return templates_.find(name) != templates_.end(); }

GameObject& Engine::Instantiate(std::string_view templateName, GameObject* parent) {
  auto it = templates_.find(templateName);
  if (it == templates_.end()) throw std::runtime_error("no template named '" + std::string(templateName) + "'");
  BuildScope scope(*this);
  return it->second(*this, parent);
}

namespace {
class CloneMap final : public RefRemapper {
 public:
  std::unordered_map<const GameObject*, GameObject*> objects;
  std::unordered_map<const Component*, Component*> components;
  GameObject* MapObject(const GameObject* o) const override {
    auto it = objects.find(o);
    return it == objects.end() ? nullptr : it->second;
  }
  Component* MapComponent(const Component* c) const override {
    auto it = components.find(c);
    return it == components.end() ? nullptr : it->second;
  }
};
}  // namespace

GameObject& Engine::Clone(GameObject& original, GameObject* parent) {
  BuildScope scope(*this);
  CloneMap map;
  std::vector<Component*> copies;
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
      if (c->destroyPending_) continue;
      std::unique_ptr<Component> cc = c->CloneComponent();
      if (!cc) {
        log::Warning("clone of '" + src.name() + "' skips a component that cannot be copied");
        continue;
      }
      Component& added = dst.AddComponentInstance(std::move(cc));
      map.components[c.get()] = &added;
      copies.push_back(&added);
    }
    for (Transform* child : src.transform().children()) copy(child->gameObject(), &dst);
    return dst;
  };
  GameObject& root = copy(original, nullptr);
  if (parent) root.transform().SetParent(&parent->transform(), false);
  for (Component* c : copies) c->RemapRefs(map);
  return root;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(std::string name, SceneBuilder builder) { scenes_[std::move(name)] = std::move(builder); }

bool Engine::HasScene(std::string_view name) const { return scenes_.find(name) != scenes_.end(); }

void Engine::LoadScene(std::string name) { pendingScene_ = std::move(name); }

void Engine::LoadSceneNow(std::string_view name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) throw std::runtime_error("no scene named '" + std::string(name) + "'");
  std::vector<GameObject*> doomed;
  for (GameObject* r : roots_)
    if (!r->survivesSceneLoad_) doomed.push_back(r);
  for (GameObject* g : doomed) DestroyNow(*g);
  activeScene_ = std::string(name);
  {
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

void Engine::InsertInvocation(Invocation inv) {
  auto pos = std::upper_bound(
      invocations_.begin(), invocations_.end(), inv,
      [](const Invocation& a, const Invocation& b) { return a.due < b.due || (a.due == b.due && a.seq < b.seq); });
  invocations_.insert(pos, std::move(inv));
}

void Engine::ScheduleInvoke(Component& owner, const DelayedCallTarget& target, double delay, double every) {
  if (delay < 0) delay = 0;
  InsertInvocation(Invocation{&owner, owner.lifeToken(), target, time_.time + delay, every, invokeSeq_++});
}

void Engine::CancelInvokes(const Component& owner, std::string_view name, bool allNames) {
  invocations_.erase(
      std::remove_if(invocations_.begin(), invocations_.end(),
                     [&](const Invocation& i) { return i.owner == &owner && (allNames || i.target.name == name); }),
      invocations_.end());
  if (firingOwner_ == &owner && (allNames || firingName_ == name)) firingCancelled_ = true;
}

bool Engine::HasInvoke(const Component& owner, std::string_view name, bool anyName) const {
  for (const Invocation& i : invocations_)
    if (i.owner == &owner && (anyName || i.target.name == name)) return true;
  return firingOwner_ == &owner && firingRepeats_ && !firingCancelled_ && (anyName || firingName_ == name);
}

void Engine::RunInvokes() {
  const unsigned long long limit = invokeSeq_;
  while (!invocations_.empty()) {
    Invocation& front = invocations_.front();
    if (front.due > time_.time + 1e-9 || front.seq >= limit) break;
    Invocation inv = std::move(front);
    invocations_.erase(invocations_.begin());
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
    if (inv.every >= 0 && !cancelled && !inv.life.expired()) {
      inv.due += std::max(inv.every, 1e-6);
      inv.seq = invokeSeq_++;
      InsertInvocation(std::move(inv));
    }
  }
}

// ---------------------------------------------------------------- routines

int Engine::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  const int id = nextRoutineId_++;
  routines_.push_back(RunningRoutine{id, &owner, owner.lifeToken(), routine.Release()});
  // Like the usual engines, a routine runs at once up to its first wait.
  RunningRoutine r = routines_.back();
  if (!ResumeRoutine(r)) {
    for (auto& e : routines_)
      if (e.id == id) e.handle = {};
    // Finished at once: it never counts as running.
    if (!routines_.empty() && routines_.back().id == id) routines_.pop_back();
  }
  return id;
}

// Resumes one routine; returns false when it has finished and its frame was destroyed.
bool Engine::ResumeRoutine(RunningRoutine& r) {
  const int previous = currentRoutine_;
  currentRoutine_ = r.id;
  r.handle.resume();
  currentRoutine_ = previous;
  // Stopped from inside itself?
  bool stillListed = false;
  for (auto& e : routines_)
    if (e.id == r.id && e.handle) stillListed = true;
  if (r.handle.done() || !stillListed) {
    if (r.handle.promise().error && !r.life.expired())
      ReportFailure("routine", r.handle.promise().name, *r.owner, r.handle.promise().error);
    r.handle.destroy();
    return false;
  }
  return true;
}

void Engine::StopRoutine(int id) {
  for (auto& r : routines_) {
    if (r.id != id || !r.handle) continue;
    Routine::Handle h = r.handle;
    r.handle = {};
    // A routine that stops itself is destroyed when it suspends.
    if (id != currentRoutine_) h.destroy();
  }
}

void Engine::StopRoutines(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner == &owner && r.handle) StopRoutine(r.id);
}

void Engine::RunRoutines() {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    if (!routines_[i].handle) continue;
    RunningRoutine r = routines_[i];
    if (r.life.expired()) {
      routines_[i].handle = {};
      r.handle.destroy();
      continue;
    }
    if (!RoutineWaitOver(r.handle.promise().wait)) continue;
    if (!ResumeRoutine(r)) {
      for (auto& e : routines_)
        if (e.id == r.id) e.handle = {};
    }
  }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RunningRoutine& r) { return !r.handle; }),
                  routines_.end());
}

}  // namespace qm
