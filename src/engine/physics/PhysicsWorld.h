#pragma once
// The 3D physics world of an engine: colliders and bodies register themselves, each physics step
// (after every component's FixedUpdate) moves the bodies, resolves contacts and then calls the
// contact and trigger hooks of the components involved. Queries (ray casts, overlap spheres) see
// the colliders where their transforms stand at the moment of the query.
//
// A step, for each dynamic body:
//   1. colliders that moved since the last step (the track moving toward the runner, a kinematic
//      body moved by script) are swept from their old to their new place; one that runs into the
//      body pushes it along, the push itself blocked by every other solid collider;
//   2. overlaps deeper than penetrationSlop are pushed out (the body was put into something);
//   3. gravity, forces and drag change the velocity and the body moves by it, swept against the
//      solid colliders and sliding along what it meets (no tunnelling at any speed).
// Then every collider of a body is checked against its neighbours: solid pairs within
// contactOffset touch, trigger pairs overlap (at any moment of the step, so a fast pass counts).
// Pairs that start or stop touching produce the callbacks, exits first, in a fixed order.
#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Rigidbody.h"

namespace qm {

class PhysicsWorld final : public EngineSystem {
 public:
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The engine's world; added to the engine on first use.
  static PhysicsWorld& Of(Engine& engine);

  // Settings of the scene.
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers = true;  // what QueryTriggers::UseWorldSetting means
  float contactOffset = 0.01f;     // solid surfaces this close count as touching
  float penetrationSlop = 0.005f;  // overlaps this shallow are left alone

  void FixedStep() override;
  // One step of dt seconds; FixedStep runs it with the engine's fixedDeltaTime.
  void Simulate(float dt);
  // Brings every collider to where its transform stands now (queries do this themselves).
  void SyncTransforms();

  static constexpr float kNoLimit = std::numeric_limits<float>::infinity();
  // Nearest collider hit by the ray; colliders the ray starts inside are not hit. A zero
  // direction hits nothing.
  bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kNoLimit,
               LayerMask mask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseWorldSetting);
  bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kNoLimit, LayerMask mask = kAllLayers,
               QueryTriggers triggers = QueryTriggers::UseWorldSetting);
  // Every collider that touches or overlaps the sphere, in the order the colliders joined the world.
  std::vector<Collider*> OverlapSphere(const Vec3& center, float radius, LayerMask mask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::UseWorldSetting);
  // The same into out (cleared first); returns the count. Allocates only while out grows.
  size_t OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                       QueryTriggers triggers = QueryTriggers::UseWorldSetting);

  // Every collider whose bounding box (as its transform stands now) overlaps the box, in the order
  // the colliders joined the world, into out (cleared first); returns the count. Allocates only
  // while out grows.
  size_t OverlapBox(const geom::Aabb& box, std::vector<Collider*>& out, LayerMask mask = kAllLayers,
                    QueryTriggers triggers = QueryTriggers::UseWorldSetting);

  size_t colliderCount() const { return proxies_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  // Pairs touching or overlapping after the last step.
  size_t pairCount() const { return pairs_.size(); }

  // The collider's shape in world space as its transform stands now.
  static geom::Shape WorldShape(const Collider& c);

  // Registration (Collider and Rigidbody call these from OnEnable / OnDisable).
  void Add(Collider& c);
  void Remove(Collider& c);
  void Add(Rigidbody& b);
  void Remove(Rigidbody& b);
  Rigidbody* BodyOf(const Collider& c) const;

 private:
  struct Proxy {
    Collider* collider = nullptr;
    Transform* transform = nullptr;
    GameObject* object = nullptr;
    Transform* attachParent = nullptr;  // parent when the body was looked up
    int body = -1;                      // slot in bodies_, -1 when static
    unsigned transformVersion = 0;
    unsigned shapeVersion = 0;
    std::uint32_t serial = 0;          // registration number: order of queries, event checks
    geom::Shape shape;                 // now
    Vec3 stepCenter{0.0f};             // shape centre at the end of the last step
    geom::Aabb aabb, stepAabb, swept;  // swept covers both
    Vec3 sweepDelta{0.0f};             // motion of this step that counts as continuous
    bool trigger = false;
    bool fresh = true;  // joined since the last step: no motion to sweep
    bool moved = false;
    bool touched = false;  // changed since the last step (listed in touched_)
  };
  // The transforms from a collider up to its root as they stood when its shape was last computed
  // in full. While only one of them has since moved, and only moved (not turned or scaled), the
  // shape is that one's motion away from the shape computed then: no matrices needed. This is the
  // common case by far, the track moving under every collider on it.
  static constexpr int kChainDepth = 4;
  struct ChainLevel {
    const Transform* transform;
    Vec3 position;
    Quat rotation;
    Vec3 scale;
  };
  struct Chain {
    ChainLevel level[kChainDepth];
    int length = 0;  // 0: the chain is deeper than kChainDepth, always computed in full
    Vec3 center;     // of the shape then; its axes and size stay as they were
    geom::Aabb aabb;
  };
  struct BodySlot {
    Rigidbody* body = nullptr;
    Transform* transform = nullptr;
    unsigned writtenVersion = 0;  // transform version after the world last placed the body
    int first = 0, count = 0;     // its colliders in bodyColliders_
    Vec3 physicsDelta{0.0f};
    bool live = false;
  };
  // The broadphase keeps its own copy of each swept box, so that sorting and searching touch
  // one compact array.
  struct SortEntry {
    geom::Aabb swept;
    int proxy;
  };
  struct Requirement {
    Vec3 normal;
    float distance;
    int from;  // proxy that asks for it
  };
  struct Pair {
    std::uint64_t key;
    Collider* a;  // the side that was checked from a body
    Collider* b;
    bool trigger;
    ContactPoint contact;   // for a, normal from b toward a (solid pairs)
    Vec3 relativeVelocity;  // of a relative to b
  };
  enum class EventType { CollisionExit, TriggerExit, CollisionEnter, TriggerEnter };
  struct Event {
    EventType type;
    Ref<Collider> a, b;
    std::uint32_t serialA, serialB;
    ContactPoint contact;   // for a, normal from b toward a
    Vec3 relativeVelocity;  // of a relative to b
  };
  struct Impact {
    const Collider* a;
    const Collider* b;
    Vec3 relativeVelocity;
  };

  void Sync(bool forStep);
  void UpdateShape(Proxy& p);
  bool FollowChain(Proxy& p, Chain& c);
  void RecordChain(const Proxy& p, Chain& c);
  void ResolveBody(Proxy& p);
  void GroupBodyColliders();
  void RefreshBroadphase();
  void Publish(int proxy) {
    const Proxy& p = proxies_[static_cast<size_t>(proxy)];
    SortEntry& e = sorted_[static_cast<size_t>(slotOf_[static_cast<size_t>(proxy)])];
    e.swept = p.swept;
  }
  void Touch(int proxy) {
    Proxy& p = proxies_[static_cast<size_t>(proxy)];
    if (p.touched) return;
    p.touched = true;
    touched_.push_back(proxy);
  }
  template <class F>
  void Query(const geom::Aabb& box, F&& f) const;
  bool Participates(const Proxy& p, QueryTriggers triggers) const;
  void ForgetTouched(int proxy);

  void StepBody(int slot, float dt);
  bool NearbyMotion(const BodySlot& b) const;
  void CollectPushes(const BodySlot& b, std::vector<Requirement>& out, float dt);
  void CollectPenetrations(const BodySlot& b, std::vector<Requirement>& out);
  static Vec3 Combine(const std::vector<Requirement>& reqs);
  void MoveBody(BodySlot& b, Vec3 motion, bool clipVelocity);
  void TranslateBody(BodySlot& b, const Vec3& d);
  geom::Aabb BodyBounds(const BodySlot& b) const;
  bool IsDynamic(int slot) const;
  Vec3 VelocityOf(const Proxy& p, float dt) const;

  void DetectPairs(float dt);
  void ConsiderPair(int bodySlot, int a, int o, float dt);
  void EmitEvents();
  void EndStep();
  void Deliver(const Event& e);

  Engine& engine_;
  std::vector<Proxy> proxies_;
  std::vector<Chain> chains_;  // one per proxy, same index
  std::vector<BodySlot> bodies_;
  std::vector<int> bodyColliders_;
  std::vector<SortEntry> sorted_;
  std::vector<int> slotOf_;  // proxy -> its entry in sorted_
  // Proxies whose shape changed since the last step; only they need step bookkeeping, so a step
  // over a still world costs little more than reading each transform's version.
  std::vector<int> touched_;
  std::vector<float> prefixMax_;
  int axis_ = 2;
  int stepsSinceAxisCheck_ = 0;
  std::uint32_t nextSerial_ = 1;
  float stepDt_ = 0.02f;

  std::vector<Pair> pairs_;    // sorted by key
  std::vector<Pair> current_;  // being built
  std::vector<Event> events_;
  std::vector<Impact> impacts_;
  // Scratch, kept to avoid allocation in the step.
  std::vector<int> candidates_;
  std::vector<int> ignored_;  // colliders a move may pass out of (the ones pushing)
  std::vector<Requirement> requirements_;
  std::vector<Event> delivering_;
};

}  // namespace qm
