/*
 * Advances rigid bodies in fixed steps, finds which colliders touch, reports that to their
 * components, and answers ray and overlap queries. Each registered collider has a proxy that
 * caches its world shape; Sync refreshes the proxies whose transform or shape changed and re-sorts
 * the broadphase, so the public queries run it before they search. Simulate syncs, moves the
 * dynamic bodies one after another, detects pairs, compares them with the last step's pairs to
 * make events, resets the step's reference poses and delivers the events last. proxies_, chains_
 * and slotOf_ run parallel by proxy index, and an index can change when a collider is removed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace qm {

namespace {

constexpr int kMoveIterations = 4;  // slides along at most this many surfaces per move
// A second pass catches overlaps that the correction of the first one caused or could not clear.
constexpr int kDepenetrationPasses = 2;
constexpr int kCombinePasses = 3;
constexpr float kSleepDelay = 0.5f;  // seconds below the threshold before a body sleeps
// Squared length: MoveBody treats a motion shorter than 1e-7 as finished.
constexpr float kMinMove2 = 1e-14f;
constexpr int kAxisCheckInterval = 64;  // broadphase syncs between checks of the sort axis

// The smaller id goes into the high half, so (a, b) and (b, a) give one key: ids 7 and 3 both give
// 3 << 32 | 7. EmitEvents matches pairs from step to step by this key.
std::uint64_t PairKey(const Collider* a, const Collider* b) {
  auto ia = static_cast<std::uint32_t>(a->instanceId());
  auto ib = static_cast<std::uint32_t>(b->instanceId());
  if (ia > ib) std::swap(ia, ib);
  return (static_cast<std::uint64_t>(ia) << 32) | ib;
}

// The floor keeps a zero or negative mass from dividing by zero or giving a negative inverse; such
// a body counts as 1e-6.
float InverseMass(const Rigidbody& b) { return 1.0f / std::max(b.mass, 1e-6f); }

// Expects a unit vector: the 0.9 test picks a helper axis that is not nearly parallel to a,
// because the cross product would otherwise be close to zero and could not be normalized.
Vec3 AnyPerpendicular(const Vec3& a) {
  const Vec3 other = std::abs(a.x) < 0.9f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  return glm::normalize(glm::cross(a, other));
}

}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine) {}

// Colliders and bodies hold a raw pointer back to the world, so it is cleared here for those that
// outlive it. With world_ null they can also be added to another world.
PhysicsWorld::~PhysicsWorld() {
  for (Proxy& p : proxies_) {
    p.collider->world_ = nullptr;
    p.collider->proxy_ = -1;
  }
  for (BodySlot& b : bodies_) {
    b.body->world_ = nullptr;
    b.body->slot_ = -1;
  }
}

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
  if (PhysicsWorld* w = engine.GetSystem<PhysicsWorld>()) return *w;
  return engine.AddSystem(std::make_unique<PhysicsWorld>(engine));
}

void PhysicsWorld::FixedStep() { Simulate(engine_.time().fixedDeltaTime); }

// ---------------------------------------------------------------- shapes and registration

geom::Shape PhysicsWorld::WorldShape(const Collider& c) {
  // Anything that is not a sphere is cast to BoxCollider below, so a new collider kind needs its
  // own branch before that point.
  geom::Shape s;
  const Mat4& m = c.transform().localToWorldMatrix();
  const Vec3 cols[3] = {Vec3(m[0]), Vec3(m[1]), Vec3(m[2])};
  const Vec3 len(glm::length(cols[0]), glm::length(cols[1]), glm::length(cols[2]));
  s.box.center = Vec3(m * Vec4(c.center(), 1.0f));
  if (c.kind() == Collider::Kind::Sphere) {
    s.kind = geom::Shape::Kind::Sphere;
    // A sphere stays a sphere under uneven scale by taking the largest axis: radius 0.5 under
    // scale (1, 2, 1) becomes 1.0.
    s.radius = static_cast<const SphereCollider&>(c).radius() * std::max({len.x, len.y, len.z});
    s.box.half = Vec3(s.radius);
    return s;
  }
  s.kind = geom::Shape::Kind::Box;
  // Orthonormal axes even under a skewing parent scale.
  const Vec3 a0 = len.x > 1e-12f ? cols[0] / len.x : Vec3(1, 0, 0);
  Vec3 a1 = cols[1] - a0 * glm::dot(cols[1], a0);
  const float l1 = glm::length(a1);
  a1 = l1 > 1e-12f ? a1 / l1 : AnyPerpendicular(a0);
  s.box.axis[0] = a0;
  s.box.axis[1] = a1;
  // The cross product gives a right-handed frame even under a mirroring scale; a box is symmetric
  // about its centre, so the sign of an axis does not change its extent.
  s.box.axis[2] = glm::cross(a0, a1);
  s.box.half = static_cast<const BoxCollider&>(c).size() * 0.5f * len;
  return s;
}

// Tries the cheap path first: if the collider's own shape is unchanged and FollowChain finds a
// pure translation, the cached shape is only shifted. Otherwise the shape is rebuilt from the
// matrix and a new chain recorded. The collider's proxy_ must already be set, since it selects the
// chain.
void PhysicsWorld::UpdateShape(Proxy& p) {
  Chain& chain = chains_[static_cast<size_t>(p.collider->proxy_)];
  const bool shapeSame = p.collider->shapeVersion_ == p.shapeVersion;
  if (!shapeSame || !FollowChain(p, chain)) {
    p.shape = WorldShape(*p.collider);
    p.aabb = p.shape.Bounds();
    RecordChain(p, chain);
  }
  // Storing the versions seen here is what lets Sync skip this proxy until something changes
  // again.
  p.transformVersion = p.transform->version();
  p.shapeVersion = p.collider->shapeVersion_;
  p.trigger = p.collider->isTrigger();
}

// Snapshots the local pose of the transform and its ancestors together with the resulting centre
// and bounds, as the base that FollowChain measures from.
void PhysicsWorld::RecordChain(const Proxy& p, Chain& c) {
  c.center = p.shape.center();
  c.aabb = p.aabb;
  c.length = 0;
  for (const Transform* t = p.transform; t; t = t->parent()) {
    if (c.length == kChainDepth) {
      // A hierarchy deeper than kChainDepth is not recorded in part; length 0 makes FollowChain
      // refuse, so such a collider is rebuilt on every change.
      c.length = 0;
      return;
    }
    c.level[c.length++] = {t, t->localPosition(), t->localRotation(), t->localScale()};
  }
}

// Returns true only when at most one level has moved and no rotation, scale or parent differs from
// the record. The shift is added to the recorded centre, not to the last one, so rounding errors
// do not pile up over many steps. The record itself stays as it is.
bool PhysicsWorld::FollowChain(Proxy& p, Chain& c) {
  if (c.length == 0) return false;
  int moved = -1;
  const Transform* expected = p.transform;
  for (int i = 0; i < c.length; ++i) {
    const ChainLevel& level = c.level[i];
    const Transform* t = level.transform;
    if (t != expected) return false;  // re-parented
    if (t->localRotation() != level.rotation || t->localScale() != level.scale) return false;
    if (t->localPosition() != level.position) {
      if (moved >= 0) return false;  // two levels moved
      moved = i;
    }
    expected = t->parent();
  }
  if (expected) return false;  // a new root above the recorded one
  // The version changed but the pose is back at the recorded one, so the recorded centre and
  // bounds hold again.
  if (moved < 0) {
    p.shape.box.center = c.center;
    p.aabb = c.aabb;
    return true;
  }
  const ChainLevel& level = c.level[moved];
  const Vec3 local = level.transform->localPosition() - level.position;
  const Transform* parent = level.transform->parent();
  // With w = 0 the matrix applies the parent's rotation and scale but not its position, which
  // turns a local offset into a world offset: a local move of (1, 0, 0) under a parent scaled by 2
  // shifts the shape by (2, 0, 0).
  const Vec3 world = parent ? Vec3(parent->localToWorldMatrix() * Vec4(local, 0.0f)) : local;
  p.shape.box.center = c.center + world;
  p.aabb = c.aabb.Translated(world);
  return true;
}

// The nearest registered Rigidbody on the object itself or upward owns the collider; body stays -1
// when there is none. The parent is remembered so that Sync can notice re-parenting.
void PhysicsWorld::ResolveBody(Proxy& p) {
  p.attachParent = p.transform->parent();
  p.body = -1;
  for (Transform* t = p.transform; t; t = t->parent()) {
    Rigidbody* rb = t->gameObject().GetComponent<Rigidbody>();
    if (rb && rb->world_ == this && rb->slot_ >= 0) {
      p.body = rb->slot_;
      return;
    }
  }
}

void PhysicsWorld::Add(Collider& c) {
  if (c.world_) return;
  Proxy p;
  p.collider = &c;
  p.transform = &c.transform();
  p.object = &c.gameObject();
  // Indices are reused after removals but serials are not, so a serial gives queries a stable
  // order and lets Deliver tell a re-added collider from the one an event was made for.
  p.serial = nextSerial_++;
  c.world_ = this;
  c.proxy_ = static_cast<int>(proxies_.size());
  proxies_.push_back(p);
  // The chain must exist before UpdateShape, which looks it up by proxy index.
  chains_.emplace_back();
  Proxy& added = proxies_.back();
  UpdateShape(added);
  // The step's start pose equals the present pose, so a new collider has no motion behind it and
  // its swept box covers just where it stands.
  added.stepCenter = added.shape.center();
  added.stepAabb = added.swept = added.aabb;
  ResolveBody(added);
  slotOf_.push_back(static_cast<int>(sorted_.size()));
  sorted_.push_back({added.swept, c.proxy_});
  Touch(c.proxy_);
}

// Fills the gap with the last proxy, so every place that stores a proxy index has to be corrected:
// touched_, sorted_, slotOf_ and the moved collider's proxy_. bodyColliders_ is not corrected
// here; the next Sync rebuilds it.
void PhysicsWorld::Remove(Collider& c) {
  if (c.world_ != this || c.proxy_ < 0) return;
  const int index = c.proxy_;
  const int last = static_cast<int>(proxies_.size()) - 1;
  // Its pairs end here, quietly: a collider that leaves the world reports nothing more. A body
  // that rested on it must notice, so the bodies it touched wake up.
  for (const Pair& p : pairs_) {
    if (p.a != &c && p.b != &c) continue;
    if (Rigidbody* rb = BodyOf(p.a == &c ? *p.b : *p.a)) rb->WakeUp();
  }
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [&](const Pair& p) { return p.a == &c || p.b == &c; }),
               pairs_.end());
  // The removed index has to leave touched_ before the last proxy takes over its number. Removing
  // 2 out of 5 first drops 2 and then renames 4 to 2; in the other order the two could not be told
  // apart.
  ForgetTouched(index);
  if (index != last && proxies_[static_cast<size_t>(last)].touched)
    std::replace(touched_.begin(), touched_.end(), last, index);
  const size_t slot = static_cast<size_t>(slotOf_[static_cast<size_t>(index)]);
  sorted_.erase(sorted_.begin() + static_cast<long>(slot));
  // Erasing shifts all later entries down by one, so their slots are rewritten. This must come
  // before slotOf_ is read for the last proxy below.
  for (size_t i = slot; i < sorted_.size(); ++i) slotOf_[static_cast<size_t>(sorted_[i].proxy)] = static_cast<int>(i);
  if (index != last) {
    sorted_[static_cast<size_t>(slotOf_[static_cast<size_t>(last)])].proxy = index;
    slotOf_[static_cast<size_t>(index)] = slotOf_[static_cast<size_t>(last)];
    proxies_[static_cast<size_t>(index)] = proxies_[static_cast<size_t>(last)];
    chains_[static_cast<size_t>(index)] = chains_[static_cast<size_t>(last)];
    proxies_[static_cast<size_t>(index)].collider->proxy_ = index;
  }
  slotOf_.pop_back();
  proxies_.pop_back();
  chains_.pop_back();
  c.world_ = nullptr;
  c.proxy_ = -1;
}

void PhysicsWorld::Add(Rigidbody& b) {
  if (b.world_) return;
  BodySlot s;
  s.body = &b;
  s.transform = &b.transform();
  // Starting from the current version keeps StepBody from taking the pose at registration for a
  // move made by a script.
  s.writtenVersion = s.transform->version();
  s.live = true;
  b.world_ = this;
  b.slot_ = static_cast<int>(bodies_.size());
  b.previousPosition_ = s.transform->position();
  bodies_.push_back(s);
  // ResolveBody walks up from each collider again, so one that has a nearer registered body in
  // between keeps that one.
  for (Proxy& p : proxies_)
    if (p.transform->IsChildOf(*s.transform)) ResolveBody(p);
}

// Works in two passes. The first marks the body's colliders and renames the last slot to the freed
// one; the second looks for a new owner. The search must wait until b.slot_ is cleared and bodies_
// is compacted, or it would find this body again.
void PhysicsWorld::Remove(Rigidbody& b) {
  if (b.world_ != this || b.slot_ < 0) return;
  const int index = b.slot_;
  const int last = static_cast<int>(bodies_.size()) - 1;
  // Distinct from -1, so colliders that never had a body are not searched again.
  constexpr int kOrphan = -2;
  for (Proxy& p : proxies_) {
    if (p.body == index)
      p.body = kOrphan;
    else if (p.body == last)
      p.body = index;
  }
  if (index != last) {
    bodies_[static_cast<size_t>(index)] = bodies_[static_cast<size_t>(last)];
    bodies_[static_cast<size_t>(index)].body->slot_ = index;
  }
  bodies_.pop_back();
  b.world_ = nullptr;
  b.slot_ = -1;
  for (Proxy& p : proxies_)
    if (p.body == kOrphan) ResolveBody(p);
}

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
  if (c.world_ != this || c.proxy_ < 0) return nullptr;
  const int slot = proxies_[static_cast<size_t>(c.proxy_)].body;
  return slot >= 0 ? bodies_[static_cast<size_t>(slot)].body : nullptr;
}

// Needs a valid slot. live dates from the last Sync, so a body whose object is about to be
// destroyed counts as static for the whole step.
bool PhysicsWorld::IsDynamic(int slot) const {
  const BodySlot& b = bodies_[static_cast<size_t>(slot)];
  return b.live && !b.body->isKinematic;
}

// ---------------------------------------------------------------- sync and broadphase

void PhysicsWorld::SyncTransforms() { Sync(false); }

// The touched flag and membership in touched_ must agree: the result of find is erased without a
// check for end.
void PhysicsWorld::ForgetTouched(int proxy) {
  if (!proxies_[static_cast<size_t>(proxy)].touched) return;
  touched_.erase(std::find(touched_.begin(), touched_.end(), proxy));
}

// Registered means enabled on an active object: OnDisable takes a collider out. An object whose
// destruction is pending stays, as it stays in the scene, until the end of the frame; a body on
// one no longer moves.
void PhysicsWorld::Sync(bool forStep) {
  for (BodySlot& b : bodies_) b.live = !b.body->gameObject().destroyPending();
  for (size_t i = 0; i < proxies_.size(); ++i) {
    Proxy& p = proxies_[i];
    if (p.transform->version() == p.transformVersion && p.collider->shapeVersion_ == p.shapeVersion) continue;
    if (p.transform->parent() != p.attachParent) ResolveBody(p);  // re-parenting changes the version
    UpdateShape(p);
    // Covers both the pose at the end of the last step and the present one, so the broadphase also
    // finds a collider along the way it came.
    p.swept = p.aabb.Union(p.stepAabb);
    Publish(static_cast<int>(i));
    Touch(static_cast<int>(i));
  }
  // Motion is measured against stepCenter and not against the last sync, so a query between two
  // steps does not hide a move from the next step. Only the centre counts: turning in place does
  // not set moved.
  if (forStep)
    for (int i : touched_) {
      Proxy& p = proxies_[static_cast<size_t>(i)];
      p.moved = !p.fresh && p.shape.center() != p.stepCenter;
    }
  GroupBodyColliders();
  RefreshBroadphase();
}

// A counting sort that lays the proxy indices of each body side by side in bodyColliders_. Counts
// of 2, 0 and 3 give first = 0, 2, 2 and a total of 5. count is then reset and serves as the write
// position until it has grown back to its full value.
void PhysicsWorld::GroupBodyColliders() {
  for (BodySlot& b : bodies_) b.count = 0;
  for (const Proxy& p : proxies_)
    if (p.body >= 0) ++bodies_[static_cast<size_t>(p.body)].count;
  int next = 0;
  for (BodySlot& b : bodies_) {
    b.first = next;
    next += b.count;
    b.count = 0;
  }
  bodyColliders_.resize(static_cast<size_t>(next));
  for (size_t i = 0; i < proxies_.size(); ++i) {
    const Proxy& p = proxies_[i];
    if (p.body < 0) continue;
    BodySlot& b = bodies_[static_cast<size_t>(p.body)];
    bodyColliders_[static_cast<size_t>(b.first + b.count++)] = static_cast<int>(i);
  }
}

// A sweep-and-prune list: colliders sorted by the low end of their (swept) box along the axis on
// which the world is most spread out (the track's length). The order barely changes from one
// step to the next, so an insertion sort keeps it in linear time.
void PhysicsWorld::RefreshBroadphase() {
  // Also counts the syncs made by queries, not just steps. After a change of axis the list may be
  // far out of order; the sort below restores it in the same call, so axis_, sorted_ and
  // prefixMax_ agree again on return.
  if (++stepsSinceAxisCheck_ >= kAxisCheckInterval && !proxies_.empty()) {
    stepsSinceAxisCheck_ = 0;
    Vec3 lo(geom::kInfinity), hi(-geom::kInfinity);
    for (const Proxy& p : proxies_) {
      const Vec3 c = 0.5f * (p.aabb.min + p.aabb.max);
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    const Vec3 spread = hi - lo;
    axis_ = spread.x > spread.y ? (spread.x > spread.z ? 0 : 2) : (spread.y > spread.z ? 1 : 2);
  }
  const int axis = axis_;
  for (size_t i = 1; i < sorted_.size(); ++i) {
    if (sorted_[i - 1].swept.min[axis] <= sorted_[i].swept.min[axis]) continue;
    const SortEntry e = sorted_[i];
    size_t j = i;
    while (j > 0 && sorted_[j - 1].swept.min[axis] > e.swept.min[axis]) {
      sorted_[j] = sorted_[j - 1];
      // Each entry that moves has its slot corrected at once, because slotOf_ is the way back from
      // a proxy to its entry.
      slotOf_[static_cast<size_t>(sorted_[j].proxy)] = static_cast<int>(j);
      --j;
    }
    sorted_[j] = e;
    slotOf_[static_cast<size_t>(e.proxy)] = static_cast<int>(j);
  }
  // Rebuilt even when the order did not change, since the upper ends of the boxes may have.
  prefixMax_.resize(sorted_.size());
  float running = -geom::kInfinity;
  for (size_t i = 0; i < sorted_.size(); ++i) {
    running = std::max(running, sorted_[i].swept.max[axis]);
    prefixMax_[i] = running;
  }
}

template <class F>
void PhysicsWorld::Query(const geom::Aabb& box, F&& f) const {
  const float lo = box.min[axis_], hi = box.max[axis_];
  const int axis = axis_;
  const auto end = std::upper_bound(sorted_.begin(), sorted_.end(), hi,
                                    [axis](float v, const SortEntry& e) { return v < e.swept.min[axis]; });
  // Every entry before the first whose running maximum reaches lo ends below the query.
  const size_t first =
      static_cast<size_t>(std::lower_bound(prefixMax_.begin(), prefixMax_.end(), lo) - prefixMax_.begin());
  // For an empty or inverted box the start may lie beyond end, hence the test with < and not !=.
  for (auto it = sorted_.begin() + static_cast<long>(std::min(first, sorted_.size())); it < end; ++it) {
    if (it->swept.Overlaps(box)) f(it->proxy);
  }
}

// Solid colliders take part in every query; the setting matters for triggers alone, and the
// world's own flag decides when the caller leaves it open.
bool PhysicsWorld::Participates(const Proxy& p, QueryTriggers triggers) const {
  if (!p.trigger) return true;
  switch (triggers) {
    case QueryTriggers::Ignore:
      return false;
    case QueryTriggers::Collide:
      return true;
    case QueryTriggers::UseWorldSetting:
      break;
  }
  return queriesHitTriggers;
}

// ---------------------------------------------------------------- queries

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                           LayerMask mask, QueryTriggers triggers) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN is rejected along with a zero direction or a
  // negative distance.
  if (!(len > 1e-12f) || !(maxDistance >= 0.0f)) return false;
  const Vec3 dir = direction / len;
  Sync(false);
  Vec3 end;
  // With an infinite maxDistance, 0 * infinity would be NaN and spoil the box, so an axis the ray
  // does not move along keeps the origin's value.
  for (int k = 0; k < 3; ++k) end[k] = dir[k] == 0.0f ? origin[k] : origin[k] + dir[k] * maxDistance;
  const geom::Aabb box{glm::min(origin, end), glm::max(origin, end)};
  float best = maxDistance;
  int bestProxy = -1;
  Vec3 bestNormal(0.0f);
  Query(box, [&](int i) {
    const Proxy& p = proxies_[static_cast<size_t>(i)];
    if (!Participates(p, triggers) || !Layers::Contains(mask, p.object->layer())) return;
    float d;
    Vec3 n;
    // The best distance so far is passed as the limit, so each hit shortens the ray for the shapes
    // that follow.
    if (!geom::RayShape(p.shape, origin, dir, best, d, n)) return;
    // At equal distance the collider registered first wins, which keeps the result independent of
    // the broadphase order.
    if (bestProxy >= 0 && (d > best || (d == best && p.serial > proxies_[static_cast<size_t>(bestProxy)].serial)))
      return;
    best = d;
    bestProxy = i;
    bestNormal = n;
  });
  // On a miss hit is left as the caller passed it.
  if (bestProxy < 0) return false;
  const Proxy& p = proxies_[static_cast<size_t>(bestProxy)];
  hit.distance = best;
  hit.point = origin + dir * best;
  hit.normal = bestNormal;
  hit.collider = p.collider;
  hit.gameObject = p.object;
  hit.transform = p.transform;
  hit.rigidbody = p.body >= 0 ? bodies_[static_cast<size_t>(p.body)].body : nullptr;
  return true;
}

bool PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask mask,
                           QueryTriggers triggers) {
  RaycastHit ignored;
  return Raycast(origin, direction, ignored, maxDistance, mask, triggers);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vec3& center, float radius, LayerMask mask,
                                                   QueryTriggers triggers) {
  std::vector<Collider*> out;
  OverlapSphere(center, radius, out, mask, triggers);
  return out;
}

size_t PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, LayerMask mask,
                                   QueryTriggers triggers) {
  out.clear();
  // A negative or NaN radius finds nothing, and out has already been emptied.
  if (!(radius >= 0.0f)) return 0;
  Sync(false);
  Query(geom::Aabb{center - Vec3(radius), center + Vec3(radius)}, [&](int i) {
    const Proxy& p = proxies_[static_cast<size_t>(i)];
    if (!Participates(p, triggers) || !Layers::Contains(mask, p.object->layer())) return;
    if (geom::SphereOverlaps(p.shape, center, radius)) out.push_back(p.collider);
  });
  // The broadphase order depends on positions and on the current axis; sorting by serial gives
  // callers registration order instead.
  std::sort(out.begin(), out.end(), [&](const Collider* a, const Collider* b) {
    return proxies_[static_cast<size_t>(a->proxy_)].serial < proxies_[static_cast<size_t>(b->proxy_)].serial;
  });
  return out.size();
}

// Tests bounds and not exact shapes, so a turned box can be reported when only its bounds reach
// into the query.
size_t PhysicsWorld::OverlapBox(const geom::Aabb& box, std::vector<Collider*>& out, LayerMask mask,
                                QueryTriggers triggers) {
  out.clear();
  Sync(false);
  Query(box, [&](int i) {
    const Proxy& p = proxies_[static_cast<size_t>(i)];
    if (!Participates(p, triggers) || !Layers::Contains(mask, p.object->layer())) return;
    // Query compares swept boxes, which may still include the pose of the last step, so the
    // present bounds are tested again.
    if (p.aabb.Overlaps(box)) out.push_back(p.collider);
  });
  std::sort(out.begin(), out.end(), [&](const Collider* a, const Collider* b) {
    return proxies_[static_cast<size_t>(a->proxy_)].serial < proxies_[static_cast<size_t>(b->proxy_)].serial;
  });
  return out.size();
}

// ---------------------------------------------------------------- the step

void PhysicsWorld::Simulate(float dt) {
  if (!(dt > 0.0f)) return;
  stepDt_ = dt;
  Sync(true);
  // CollectPushes and MoveBody add to this list while the bodies move, and ConsiderPair reads it
  // afterwards.
  impacts_.clear();
  for (BodySlot& b : bodies_) {
    b.physicsDelta = Vec3(0.0f);
    if (b.live) b.body->previousPosition_ = b.transform->position();
  }
  for (size_t s = 0; s < bodies_.size(); ++s) {
    if (!IsDynamic(static_cast<int>(s))) continue;
    StepBody(static_cast<int>(s), dt);
    if (bodies_.size() > 1) RefreshBroadphase();  // later bodies see where this one went
  }
  for (int i : touched_) {
    Proxy& p = proxies_[static_cast<size_t>(i)];
    // A dynamic body sweeps only the path the step moved it along, so a jump made by a script does
    // not set off the triggers in between. Other colliders sweep their whole displacement since
    // the last step, and new ones none.
    if (p.body >= 0 && IsDynamic(p.body))
      p.sweepDelta = bodies_[static_cast<size_t>(p.body)].physicsDelta;
    else
      p.sweepDelta = p.fresh ? Vec3(0.0f) : p.shape.center() - p.stepCenter;
  }
  DetectPairs(dt);
  EmitEvents();
  // Has to come before delivery: whatever a callback moves is then measured against the finished
  // step and counts for the next one.
  EndStep();
  delivering_.swap(events_);
  for (const Event& e : delivering_) Deliver(e);
  delivering_.clear();
}

geom::Aabb PhysicsWorld::BodyBounds(const BodySlot& b) const {
  // An inverted infinite box overlaps nothing, so a body without colliders finds no neighbours and
  // MoveBody lets it pass freely.
  geom::Aabb box{Vec3(geom::kInfinity), Vec3(-geom::kInfinity)};
  for (int i = 0; i < b.count; ++i)
    box = box.Union(proxies_[static_cast<size_t>(bodyColliders_[static_cast<size_t>(b.first + i)])].aabb);
  return box;
}

// Lets a sleeping body notice that something beside it moved or has just appeared.
bool PhysicsWorld::NearbyMotion(const BodySlot& b) const {
  const int slot = b.body->slot_;
  bool found = false;
  Query(BodyBounds(b).Expanded(contactOffset), [&](int i) {
    const Proxy& p = proxies_[static_cast<size_t>(i)];
    if (p.body != slot && (p.moved || p.fresh)) found = true;
  });
  return found;
}

// Runs in a fixed order: pushes by moved colliders, correction of remaining overlaps, then the
// body's own motion. These change only the cached shapes and physicsDelta; the transform is
// written once near the end. Sleeping bodies go through the first two stages as well, so they can
// still be pushed.
void PhysicsWorld::StepBody(int slot, float dt) {
  BodySlot& b = bodies_[static_cast<size_t>(slot)];
  Rigidbody& rb = *b.body;
  Transform& tr = *b.transform;
  const Vec3 start = tr.position();
  if (tr.version() != b.writtenVersion) rb.WakeUp();  // moved by script since the last step
  if (rb.sleeping_ && NearbyMotion(b)) rb.WakeUp();

  requirements_.clear();
  CollectPushes(b, requirements_, dt);
  if (!requirements_.empty()) {
    rb.WakeUp();
    // A pusher stands where it ended up, possibly across the body: it must not block its own push.
    for (const Requirement& r : requirements_) ignored_.push_back(r.from);
    MoveBody(b, Combine(requirements_), false);
    ignored_.clear();
    // Removes only the speed directed against the push: with normal (1, 0, 0), a velocity of (-2,
    // 0, 3) becomes (0, 0, 3). The pusher's own speed is not passed on.
    for (const Requirement& r : requirements_) {
      const float vn = glm::dot(rb.velocity_, r.normal);
      if (vn < 0.0f) rb.velocity_ -= r.normal * vn;
    }
  }
  for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
    requirements_.clear();
    CollectPenetrations(b, requirements_);
    if (requirements_.empty()) break;
    MoveBody(b, Combine(requirements_), false);
    for (const Requirement& r : requirements_) {
      const float vn = glm::dot(rb.velocity_, r.normal);
      if (vn < 0.0f) rb.velocity_ -= r.normal * vn;
    }
  }

  bool rotated = false;
  Quat rotation = tr.rotation();
  if (!rb.sleeping_) {
    Vec3 v = rb.velocity_;
    // Velocity is updated before the move, so the new velocity carries the body in this same step.
    if (rb.useGravity) v += gravity * dt;
    v += rb.pendingAcceleration_ * dt;
    // Dividing by 1 + drag * dt keeps the factor between 0 and 1 for any drag, so strong drag
    // slows a body but cannot reverse it. Drag 1 at dt 0.02 gives about 0.98.
    v *= 1.0f / (1.0f + std::max(rb.drag, 0.0f) * dt);
    rb.velocity_ = v;
    MoveBody(b, v * dt, true);
    const Vec3 w = rb.angularVelocity_;
    if (glm::dot(w, w) > 0.0f) {
      // Adds the quaternion's rate of change, half of w times q, over dt. w stands on the left, so
      // it is in world space; the sum is no longer of unit length and has to be normalized.
      rotation = glm::normalize(rotation + (Quat(0.0f, w.x, w.y, w.z) * rotation) * (0.5f * dt));
      rb.angularVelocity_ = w * (1.0f / (1.0f + std::max(rb.angularDrag, 0.0f) * dt));
      rotated = true;
    }
  }
  rb.pendingAcceleration_ = Vec3(0.0f);

  // A body that did not move leaves its transform alone, so the version stays and the next Sync
  // can skip its colliders.
  if (b.physicsDelta != Vec3(0.0f)) tr.SetPosition(start + b.physicsDelta);
  if (rotated) tr.SetRotation(rotation);
  // Read after both writes, so that the next step does not mistake them for a move by a script and
  // wake the body.
  b.writtenVersion = tr.version();
  for (int i = 0; i < b.count; ++i) {
    Proxy& p = proxies_[static_cast<size_t>(bodyColliders_[static_cast<size_t>(b.first + i)])];
    // Until now the shapes were only shifted; this brings in the rotation and takes over the new
    // transform version.
    UpdateShape(p);
    p.swept = p.aabb.Union(p.stepAabb);
    Publish(bodyColliders_[static_cast<size_t>(b.first + i)]);
    Touch(bodyColliders_[static_cast<size_t>(b.first + i)]);
  }

  if (!rb.sleeping_) {
    // Mass is left out, so the threshold means the same for light and heavy bodies. The time must
    // be unbroken: at dt 0.02 a body sleeps after about 25 quiet steps, and one fast step starts
    // the count again.
    const float energy =
        0.5f * (glm::dot(rb.velocity_, rb.velocity_) + glm::dot(rb.angularVelocity_, rb.angularVelocity_));
    rb.stillTime_ = energy < rb.sleepThreshold ? rb.stillTime_ + dt : 0.0f;
    if (rb.stillTime_ >= kSleepDelay) rb.Sleep();
  }
}

// Solid colliders that moved since the last step and ran into the body: how far each pushes it.
void PhysicsWorld::CollectPushes(const BodySlot& b, std::vector<Requirement>& out, float dt) {
  const int slot = b.body->slot_;
  Query(BodyBounds(b).Expanded(contactOffset), [&](int o) {
    const Proxy& q = proxies_[static_cast<size_t>(o)];
    if (q.body == slot || q.trigger || !q.moved) return;
    if (q.body >= 0 && IsDynamic(q.body)) return;  // dynamic bodies meet through their own moves
    const Vec3 delta = q.shape.center() - q.stepCenter;
    for (int i = 0; i < b.count; ++i) {
      const Proxy& a = proxies_[static_cast<size_t>(bodyColliders_[static_cast<size_t>(b.first + i)])];
      if (a.trigger) continue;
      // Seen from q, the body comes toward it by -delta; its start is where it was relative to q.
      const geom::Sweep s = geom::SweepShapes(a.shape.Translated(delta), q.shape, -delta, penetrationSlop);
      // Shapes that overlapped before the motion are left to CollectPenetrations.
      if (!s.hit || s.startsInside) continue;
      // If the collider moved 1.0 along the normal and met the body at t = 0.4, the body must
      // yield 0.6 plus the slop.
      const float need = (1.0f - s.t) * glm::dot(delta, s.normal) + penetrationSlop;
      if (need <= 0.0f) continue;
      out.push_back({s.normal, need, o});
      impacts_.push_back({a.collider, q.collider, -delta / dt});
    }
  });
}

void PhysicsWorld::CollectPenetrations(const BodySlot& b, std::vector<Requirement>& out) {
  const int slot = b.body->slot_;
  const float invSelf = InverseMass(*b.body);
  Query(BodyBounds(b).Expanded(contactOffset), [&](int o) {
    const Proxy& q = proxies_[static_cast<size_t>(o)];
    if (q.body == slot || q.trigger) return;
    // Two dynamic bodies split the correction by inverse mass: with masses 1 and 3 the lighter one
    // takes 1 / (1 + 1/3) = 0.75 of the depth. Against anything else the body takes all of it.
    float share = 1.0f;
    if (q.body >= 0 && IsDynamic(q.body)) {
      const float invOther = InverseMass(*bodies_[static_cast<size_t>(q.body)].body);
      share = invSelf / (invSelf + invOther);
    }
    for (int i = 0; i < b.count; ++i) {
      const Proxy& a = proxies_[static_cast<size_t>(bodyColliders_[static_cast<size_t>(b.first + i)])];
      if (a.trigger) continue;
      const geom::Separation s = geom::Separate(a.shape, q.shape);
      // Overlaps up to the slop are tolerated, so resting contacts are not corrected at every
      // step.
      if (s.distance < -penetrationSlop) out.push_back({s.normal, -s.distance * share, o});
    }
  });
}

// The smallest displacement (approximately) that satisfies every push: each along its normal.
Vec3 PhysicsWorld::Combine(const std::vector<Requirement>& reqs) {
  Vec3 p(0.0f);
  for (int pass = 0; pass < kCombinePasses; ++pass) {
    for (const Requirement& r : reqs) {
      const float have = glm::dot(p, r.normal);
      if (have < r.distance) p += r.normal * (r.distance - have);
    }
  }
  return p;
}

// Shifts the cached shapes but neither the transform nor the broadphase entries. The body's own
// entries may lag meanwhile, because the searches made during its step skip its own colliders.
void PhysicsWorld::TranslateBody(BodySlot& b, const Vec3& d) {
  b.physicsDelta += d;
  for (int i = 0; i < b.count; ++i) {
    Proxy& p = proxies_[static_cast<size_t>(bodyColliders_[static_cast<size_t>(b.first + i)])];
    p.shape.box.center += d;
    p.aabb = p.aabb.Translated(d);
  }
}

// Moves the body by motion, stopping at the first solid collider in the way and sliding along it.
void PhysicsWorld::MoveBody(BodySlot& b, Vec3 motion, bool clipVelocity) {
  Rigidbody& rb = *b.body;
  const int slot = rb.slot_;
  for (int iter = 0; iter < kMoveIterations; ++iter) {
    if (glm::dot(motion, motion) < kMinMove2) return;
    geom::Aabb box = BodyBounds(b);
    box = box.Union(box.Translated(motion)).Expanded(contactOffset);
    candidates_.clear();
    Query(box, [&](int o) { candidates_.push_back(o); });
    bool found = false;
    float bestT = 1.0f;
    Vec3 bestNormal(0.0f);
    int bestSelf = -1, bestOther = -1;
    for (int o : candidates_) {
      const Proxy& q = proxies_[static_cast<size_t>(o)];
      if (q.body == slot || q.trigger) continue;
      if (std::find(ignored_.begin(), ignored_.end(), o) != ignored_.end()) continue;
      for (int i = 0; i < b.count; ++i) {
        const int self = bodyColliders_[static_cast<size_t>(b.first + i)];
        const Proxy& a = proxies_[static_cast<size_t>(self)];
        if (a.trigger) continue;
        // With zero skin, shapes that already overlap block only a motion that drives them deeper,
        // so a body can always be moved out of an overlap.
        const geom::Sweep s = geom::SweepShapes(a.shape, q.shape, motion, 0.0f);
        if (!s.hit || (found && s.t >= bestT)) continue;
        found = true;
        bestT = s.t;
        bestNormal = s.normal;
        bestSelf = self;
        bestOther = o;
      }
    }
    if (!found) {
      TranslateBody(b, motion);
      return;
    }
    TranslateBody(b, motion * bestT);
    Vec3 rest = motion * (1.0f - bestT);
    // Takes out the part that points into the surface. A motion of (1, -1, 0) that meets a floor
    // at t = 0.25 has (0.75, -0.75, 0) left and slides on by (0.75, 0, 0).
    const float into = glm::dot(rest, bestNormal);
    if (into < 0.0f) rest -= bestNormal * into;

    const Proxy& q = proxies_[static_cast<size_t>(bestOther)];
    Rigidbody* other = q.body >= 0 && IsDynamic(q.body) ? bodies_[static_cast<size_t>(q.body)].body : nullptr;
    const Vec3 vOther = other ? other->velocity_ : Vec3(0.0f);
    // Recorded before the velocity is clipped, so callbacks get the speed of the impact and not
    // what is left of it.
    impacts_.push_back({proxies_[static_cast<size_t>(bestSelf)].collider, q.collider, rb.velocity_ - vOther});
    if (clipVelocity) {
      const float vn = glm::dot(rb.velocity_ - vOther, bestNormal);
      if (vn < 0.0f) {
        if (other) {
          // Two dynamic bodies: a perfectly inelastic meeting along the normal.
          const float ia = InverseMass(rb), ib = InverseMass(*other);
          // Masses 1 and 3 closing at 4 give j = 4 / (1 + 1/3) = 3: this body gains 3 along the
          // normal, the other loses 1, and the closing speed becomes zero.
          const float j = -vn / (ia + ib);
          rb.velocity_ += bestNormal * (j * ia);
          other->velocity_ -= bestNormal * (j * ib);
          other->WakeUp();
        } else {
          rb.velocity_ -= bestNormal * vn;
        }
      }
    }
    motion = rest;
  }
}

// Colliders not on a dynamic body have no simulated velocity, so it is derived from how far they
// moved in this step.
Vec3 PhysicsWorld::VelocityOf(const Proxy& p, float dt) const {
  if (p.body >= 0 && IsDynamic(p.body)) return bodies_[static_cast<size_t>(p.body)].body->velocity_;
  return p.sweepDelta / dt;
}

// ---------------------------------------------------------------- pairs and callbacks

void PhysicsWorld::DetectPairs(float dt) {
  current_.clear();
  RefreshBroadphase();
  for (size_t s = 0; s < bodies_.size(); ++s) {
    const BodySlot& b = bodies_[s];
    if (!b.live) continue;
    for (int i = 0; i < b.count; ++i) {
      const int a = bodyColliders_[static_cast<size_t>(b.first + i)];
      Query(proxies_[static_cast<size_t>(a)].swept.Expanded(contactOffset),
            [&](int o) { ConsiderPair(static_cast<int>(s), a, o, dt); });
    }
  }
  std::sort(current_.begin(), current_.end(), [](const Pair& x, const Pair& y) { return x.key < y.key; });
}

void PhysicsWorld::ConsiderPair(int bodySlot, int a, int o, float dt) {
  const Proxy& pa = proxies_[static_cast<size_t>(a)];
  const Proxy& po = proxies_[static_cast<size_t>(o)];
  if (po.body == bodySlot) return;
  const bool trigger = pa.trigger || po.trigger;
  const bool selfDynamic = IsDynamic(bodySlot);
  const bool otherBody = po.body >= 0 && bodies_[static_cast<size_t>(po.body)].live;
  const bool otherDynamic = otherBody && IsDynamic(po.body);
  if (otherBody) {
    // Both sides are bodies: the pair is looked at from one of them only.
    if (trigger || selfDynamic == otherDynamic) {
      // The lower slot reports the pair: of bodies 1 and 4, both dynamic, it is kept when seen
      // from 1 and dropped when seen from 4. Without this it would enter the list twice.
      if (po.body < bodySlot) return;
    } else if (!selfDynamic) {
      // For a solid pair with one dynamic side, the dynamic body reports it.
      return;
    }
  }
  if (!trigger && !selfDynamic && !otherDynamic) return;  // kinematic and static solids do not touch

  Pair pair{PairKey(pa.collider, po.collider), pa.collider, po.collider, trigger, {}, Vec3(0.0f)};
  if (trigger) {
    // Both shapes are set back to the start of the step and swept by their relative motion, so a
    // fast body that crosses a whole trigger within one step is still noticed. Solid pairs are
    // judged by their end pose.
    const geom::Shape startA = pa.shape.Translated(-pa.sweepDelta);
    const geom::Shape startO = po.shape.Translated(-po.sweepDelta);
    if (!geom::OverlapsDuring(startA, startO, pa.sweepDelta - po.sweepDelta)) return;
  } else {
    const geom::Separation sep = geom::Separate(pa.shape, po.shape);
    if (sep.distance > contactOffset) return;
    pair.contact.point = sep.point;
    pair.contact.normal = sep.normal;
    pair.contact.separation = sep.distance;
  }
  pair.relativeVelocity = VelocityOf(pa, dt) - VelocityOf(po, dt);
  // The velocities at this point are already clipped by the contact, so a recorded impact replaces
  // them; with several for one pair the last one counts.
  for (const Impact& im : impacts_) {
    if (im.a == pa.collider && im.b == po.collider) pair.relativeVelocity = im.relativeVelocity;
  }
  current_.push_back(pair);
}

// Walks the old and the new pair list side by side, both in key order. A key found only in the old
// list is an exit, one found only in the new list is an enter.
void PhysicsWorld::EmitEvents() {
  events_.clear();
  auto event = [&](EventType type, const Pair& p) {
    // The lookup relies on both colliders being registered, which holds because Remove drops the
    // pairs of a collider that leaves.
    const Proxy& pa = proxies_[static_cast<size_t>(p.a->proxy_)];
    const Proxy& pb = proxies_[static_cast<size_t>(p.b->proxy_)];
    Event e{type, Ref<Collider>(p.a), Ref<Collider>(p.b), pa.serial, pb.serial, p.contact, p.relativeVelocity};
    events_.push_back(std::move(e));
  };
  auto exit = [&](const Pair& p) {
    event(p.trigger ? EventType::TriggerExit : EventType::CollisionExit, p);
    if (!p.trigger) {
      // Losing a solid contact (support going away) wakes a sleeping body.
      for (const Collider* c : {p.a, p.b})
        if (Rigidbody* rb = BodyOf(*c)) rb->WakeUp();
    }
  };
  // Exits first, then enters; each in pair order.
  size_t i = 0, j = 0;
  while (i < pairs_.size() || j < current_.size()) {
    if (j == current_.size() || (i < pairs_.size() && pairs_[i].key < current_[j].key)) {
      exit(pairs_[i++]);
    } else if (i == pairs_.size() || current_[j].key < pairs_[i].key) {
      ++j;
    } else {
      // The same two colliders changed between solid and trigger: the old kind ends here and the
      // second walk begins the new kind.
      if (pairs_[i].trigger != current_[j].trigger) exit(pairs_[i]);
      ++i;
      ++j;
    }
  }
  i = j = 0;
  while (j < current_.size()) {
    if (i < pairs_.size() && pairs_[i].key < current_[j].key) {
      ++i;
    } else if (i < pairs_.size() && pairs_[i].key == current_[j].key && pairs_[i].trigger == current_[j].trigger) {
      pairs_[i].contact = current_[j].contact;
      ++i;
      ++j;
    } else {
      const Pair& p = current_[j++];
      event(p.trigger ? EventType::TriggerEnter : EventType::CollisionEnter, p);
    }
  }
  // This step's pairs become the reference for the next; the old storage is reused for current_.
  pairs_.swap(current_);
}

// Makes the present pose the start of the next step. The swept box shrinks back to the current
// bounds and must be published, or the broadphase would go on using the longer one.
void PhysicsWorld::EndStep() {
  for (int i : touched_) {
    Proxy& p = proxies_[static_cast<size_t>(i)];
    p.stepCenter = p.shape.center();
    p.stepAabb = p.swept = p.aabb;
    Publish(i);
    p.sweepDelta = Vec3(0.0f);
    p.fresh = false;
    p.moved = false;
    p.touched = false;
  }
  touched_.clear();
}

// Tells both sides of the pair. A callback may destroy, disable or re-register anything, so the
// state is checked again before each call and the receivers are held through Ref.
void PhysicsWorld::Deliver(const Event& e) {
  auto stillThere = [&] {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    // The serial is compared too, because a collider that was removed and added again is
    // registered but is no longer the one this event is about.
    return a && b && a->world_ == this && b->world_ == this &&
           proxies_[static_cast<size_t>(a->proxy_)].serial == e.serialA &&
           proxies_[static_cast<size_t>(b->proxy_)].serial == e.serialB;
  };
  auto side = [&](bool aSide) {
    if (!stillThere()) return;
    Collider& self = aSide ? *e.a.get() : *e.b.get();
    Collider& other = aSide ? *e.b.get() : *e.a.get();
    Collision collision;
    collision.collider = &other;
    collision.gameObject = &other.gameObject();
    collision.transform = &other.transform();
    collision.rigidbody = other.attachedRigidbody();
    collision.thisCollider = &self;
    // Velocity and contact normal are stored as seen from a; for b both are reversed, so the
    // normal points toward whoever receives the call.
    collision.relativeVelocity = aSide ? e.relativeVelocity : -e.relativeVelocity;
    if (e.type == EventType::CollisionEnter) {
      ContactPoint cp = e.contact;
      if (!aSide) cp.normal = -cp.normal;
      cp.thisCollider = &self;
      cp.otherCollider = &other;
      collision.AddContact(cp);
    }
    Ref<Collider> otherRef(&other);
    // The collider's own object hears first, then the object of its body if that is another one.
    // The test against the first receiver prevents a double call.
    GameObject* receivers[2] = {&self.gameObject(), nullptr};
    if (Rigidbody* body = self.attachedRigidbody(); body && &body->gameObject() != receivers[0])
      receivers[1] = &body->gameObject();
    Ref<GameObject> refs[2] = {Ref<GameObject>(receivers[0]), Ref<GameObject>(receivers[1])};
    for (Ref<GameObject>& ref : refs) {
      // Goes by index and reads the list anew each time, since a callback may add components and
      // move the vector's storage.
      for (size_t i = 0;; ++i) {
        GameObject* g = ref.get();
        if (!g || !g->activeInHierarchy() || g->destroyPending() || !stillThere()) break;
        if (i >= g->components().size()) break;
        Component* c = g->components()[i].get();
        if (!c->awoken() || !c->isActiveAndEnabled()) continue;
        switch (e.type) {
          case EventType::CollisionEnter:
            c->OnCollisionEnter(collision);
            break;
          case EventType::CollisionExit:
            c->OnCollisionExit(collision);
            break;
          case EventType::TriggerEnter:
            c->OnTriggerEnter(*otherRef.get());
            break;
          case EventType::TriggerExit:
            c->OnTriggerExit(*otherRef.get());
            break;
        }
      }
    }
  };
  side(true);
  side(false);
}

}  // namespace qm
