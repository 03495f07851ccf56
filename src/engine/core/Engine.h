#pragma once
// The engine instance: owns every GameObject, runs the frame, the delayed calls, the routines,
// the scenes and the templates. One Engine is current at a time (the game's static state reaches
// it through Engine::Current()); tests create their own.
//
// Frame order (Frame): starts of new components; physics steps (FixedUpdate of every component,
// then each system's FixedStep, which simulates and runs contact callbacks); Update; due delayed
// calls and routines; LateUpdate; each system's LateFrame and Render; deferred destroys; a
// pending scene load.
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace qm {

// A subsystem driven by the frame (physics, input, audio, rendering, web requests).
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void BeginFrame() {}  // before anything else in a frame (input, web polling)
  virtual void FixedStep() {}   // after every component's FixedUpdate in a physics step
  virtual void LateFrame() {}   // after LateUpdate
  virtual void Render() {}      // last thing of a frame
  virtual void ObjectActivated(GameObject&) {}
  virtual void ObjectDeactivated(GameObject&) {}
  virtual void ObjectDestroyed(GameObject&) {}
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();
  void MakeCurrent();

  // Time and randomness.
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  int maxStepsPerFrame = 8;

  // Runs one frame that lasted realSeconds of real time.
  void Frame(double realSeconds);

  // Objects.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Destroy happens at the end of the frame; with a delay, that many seconds of scaled time later.
  void Destroy(GameObject& object, float delay = 0.0f);
  void DestroyComponent(Component& component);
  // Immediately, for teardown and tests; never from inside a callback of the object itself.
  void DestroyImmediate(GameObject& object);
  void DontDestroyOnLoad(GameObject& object);
  const std::vector<GameObject*>& roots() const { return roots_; }
  size_t objectCount() const { return objects_.size(); }
  // First root-level or nested object with the name, depth first over the roots.
  GameObject* Find(std::string_view name) const;
  // Path from a root: "MainGame/UI/ButtonPlay".
  GameObject* FindPath(std::string_view path) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (GameObject* r : roots_)
      if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }

  // Construction scope: objects built inside it wake up (Awake, OnEnable) together when it ends,
  // so builders can set every field before the components see them.
  void BeginBuild();
  void EndBuild();
  class BuildScope {
   public:
    explicit BuildScope(Engine& e) : e_(e) { e_.BeginBuild(); }
    ~BuildScope() { e_.EndBuild(); }

   private:
    Engine& e_;
  };

  // Templates.
  using TemplateBuilder = std::function<GameObject&(Engine&, GameObject* parent)>;
  void RegisterTemplate(std::string name, TemplateBuilder builder);
  bool HasTemplate(std::string_view name) const;
  GameObject& Instantiate(std::string_view templateName, GameObject* parent = nullptr);
  // Deep copy of an existing hierarchy; handles inside the copy point at the copies.
  GameObject& Clone(GameObject& original, GameObject* parent = nullptr);

  // Scenes.
  using SceneBuilder = std::function<void(Engine&)>;
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  // Replaces the scene at the end of this frame; objects kept by DontDestroyOnLoad survive.
  void LoadScene(std::string name);
  // Replaces the scene now (start-up and tests).
  void LoadSceneNow(std::string_view name);
  const std::string& activeScene() const { return activeScene_; }
  std::function<void(const std::string&)> onSceneLoaded;

  // Systems.
  template <class S>
  S& AddSystem(std::unique_ptr<S> system) {
    S& ref = *system;
    systems_.push_back(std::move(system));
    return ref;
  }
  template <class S>
  S* GetSystem() const {
    for (const auto& s : systems_)
      if (auto* t = dynamic_cast<S*>(s.get())) return t;
    return nullptr;
  }

  // Delayed calls and routines (Component forwards here).
  void ScheduleInvoke(Component& owner, const DelayedCallTarget& target, double delay, double every);
  void CancelInvokes(const Component& owner, std::string_view name, bool allNames);
  bool HasInvoke(const Component& owner, std::string_view name, bool anyName) const;
  int StartRoutine(Component& owner, Routine routine);
  void StopRoutine(int id);
  void StopRoutines(const Component& owner);
  size_t runningRoutines() const { return routines_.size(); }

  // Called by GameObject when objects are activated and deactivated.
  void NotifyActivated(GameObject& object);
  void NotifyDeactivated(GameObject& object);
  void RegisterComponent(Component& c);
  // Called when a component's OnEnable runs: it starts before its first frame.
  void QueueStart(Component& c);

  // Logs object creation and destruction events (costly; off unless a test asks).
  bool logObjectEvents = false;
  // After every Clone, checks that no copied component still holds a handle into the original
  // (a field its RemapRefs forgot) and throws std::logic_error naming it. On when the environment
  // sets QM_CHECK_CLONES (the test suite does).
  bool checkClones = false;

 private:
  friend class Transform;
  friend class GameObject;
  struct Invocation {
    Component* owner;
    std::weak_ptr<LifeToken> life;
    DelayedCallTarget target;
    double due;
    double every;  // < 0: once
    unsigned long long seq;
  };
  struct RunningRoutine {
    int id;
    Component* owner;
    std::weak_ptr<LifeToken> life;
    Routine::Handle handle;
  };
  struct DelayedDestroy {
    Ref<GameObject> object;
    double due;
  };

  class CloneMap;
  template <class Copies>
  void CheckClone(const GameObject& original, const CloneMap& map, const Copies& copies);
  void RunStarts();
  void FixedStep();
  // Calls fn on every component of the hook's list that takes part now, in creation order.
  template <class Fn>
  void ForEachLiveComponent(int hook, Fn&& fn);
  void RunInvokes();
  void RunDelayedDestroys();
  void RunRoutines();
  void ResumeRoutine(size_t index);
  RunningRoutine* FindRoutine(int id);
  void EndRoutine(RunningRoutine& r);
  Invocation PopInvocation();
  void FinishDestroys();
  void DestroyNow(GameObject& object);
  void DestroyTrees(const std::vector<GameObject*>& candidates);
  static std::vector<GameObject*> OutermostOf(const std::vector<GameObject*>& objects);
  void DetachAll(const std::vector<GameObject*>& tops);
  void DeleteObject(GameObject& object);
  void RemovePendingComponents(GameObject& object);
  void CompactComponents();
  void UnlistComponent(Component& c);
  void AwakeTree(GameObject& root);
  void AwakeComponent(Component& c);
  void InsertInvocation(Invocation inv);
  void ReportFailure(std::string_view kind, std::string_view name, const Component& owner,
                     const std::exception_ptr& error);

  Time time_;
  Random random_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // in creation order; null once destroyed
  bool componentsHaveHoles_ = false;
  // Per FrameHook (by bit index), the components that have it: in creation order, null once destroyed.
  struct HookList {
    std::vector<Component*> items;
    bool holes = false;
  };
  HookList hookLists_[kFrameHookCount];
  std::vector<Ref<Component>> startQueue_;  // enabled, not yet started
  std::vector<Ref<Component>> startBatch_;  // the part of it RunStarts is working through
  std::vector<Invocation> invocations_;     // a heap, earliest (due, seq) first
  unsigned long long invokeSeq_ = 0;
  std::vector<RunningRoutine> routines_;
  int nextRoutineId_ = 1;
  std::vector<Ref<GameObject>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::map<std::string, TemplateBuilder, std::less<>> templates_;
  std::map<std::string, SceneBuilder, std::less<>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  int buildDepth_ = 0;
  std::vector<Ref<Component>> pendingAwake_;
  // The delayed call running right now, so a repeating call can cancel itself.
  const Component* firingOwner_ = nullptr;
  std::string_view firingName_;
  bool firingRepeats_ = false;
  bool firingCancelled_ = false;
  int currentRoutine_ = 0;
  double accumulator_ = 0.0;
};

}  // namespace qm
