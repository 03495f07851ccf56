#pragma once
// World-space shapes and the exact tests the physics world is built on: signed separation with a
// contact point, linear sweeps (time of impact), overlap during a motion, rays and sphere overlaps.
// Boxes use the separating-axis test over the 15 axes of two oriented boxes; spheres use the
// closest point on the other shape (Ericson, Real-Time Collision Detection, ch. 4, 5).
#include <limits>

#include "engine/core/Math.h"

namespace qm::geom {

struct Aabb {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y && min.z <= o.max.z &&
           max.z >= o.min.z;
  }
  Aabb Expanded(float by) const { return {min - Vec3(by), max + Vec3(by)}; }
  Aabb Translated(const Vec3& d) const { return {min + d, max + d}; }
  Aabb Union(const Aabb& o) const { return {glm::min(min, o.min), glm::max(max, o.max)}; }
};

// An oriented box: centre, three orthonormal axes, half extents along them.
struct Obb {
  Vec3 center{0.0f};
  Vec3 axis[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  Vec3 half{0.5f};
};

struct Shape {
  enum class Kind { Box, Sphere };
  Kind kind = Kind::Box;
  Obb box;              // kind Box
  float radius = 0.0f;  // kind Sphere; its centre is box.center
  const Vec3& center() const { return box.center; }
  Aabb Bounds() const;
  Shape Translated(const Vec3& d) const {
    Shape s = *this;
    s.box.center += d;
    return s;
  }
};

// Signed distance between two shapes along their best separating direction: positive apart,
// negative overlapping. normal points from b toward a (the way a must move to get out), point
// lies midway between the two surfaces at the centre of the touching area.
struct Separation {
  float distance = 0.0f;
  Vec3 normal{0, 1, 0};
  Vec3 point{0.0f};
};
Separation Separate(const Shape& a, const Shape& b);

// a moves by motion (relative to b) over t in [0, 1]. A hit is the first t at which the shapes
// overlap by more than skin; startsInside when they already do at t = 0, in which case a hit is
// reported (at t = 0) only if the motion drives a deeper along the separation normal.
struct Sweep {
  bool hit = false;
  bool startsInside = false;
  float t = 1.0f;
  Vec3 normal{0, 1, 0};  // from b toward a at the moment of contact
};
Sweep SweepShapes(const Shape& a, const Shape& b, const Vec3& motion, float skin);

// True when a, moving by motion relative to b over t in [0, 1], overlaps b at some moment.
bool OverlapsDuring(const Shape& a, const Shape& b, const Vec3& motion);

// Ray against a shape; dir is unit length. A ray that starts inside the shape does not hit it.
bool RayShape(const Shape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance, Vec3& normal);

bool SphereOverlaps(const Shape& s, const Vec3& center, float radius);

// Closest point of an oriented box to p (p itself when inside).
Vec3 ClosestPointOnBox(const Obb& b, const Vec3& p);

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

}  // namespace qm::geom
