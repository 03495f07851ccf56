/*
 * Computes separation, sweeps, overlap tests and ray hits for oriented boxes and spheres. Separate
 * picks a routine by the two kinds; its normal points from b toward a, and a negative distance
 * means overlap. Sweeps of two boxes solve entry and exit times on the same axes that Separate
 * uses, while pairs with a sphere search numerically over a distance function. Box axes must be
 * perpendicular unit vectors, because dot products with them are used directly as local
 * coordinates. Nothing is kept between calls.
 */
#include "engine/physics/Geometry.h"

#include <algorithm>
#include <cmath>

namespace qm::geom {

namespace {

// Cross products shorter than this come from (nearly) parallel edges and give no usable axis.
constexpr float kParallelAxis2 = 1e-6f;
// An edge-edge axis replaces the best face axis only when it separates clearly better, so that
// boxes lying face to face report a face normal (the case of every box in a lane world).
constexpr float kEdgePreference = 0.005f;
// Clipped contact points deeper than the deepest by more than this are not part of the patch.
constexpr float kPatchDepthBand = 0.02f;

// Half the length of the box's shadow on the axis. For half sizes (1, 2, 3) and the box's own
// second axis the result is 2. The axis must have unit length.
float ProjectedRadius(const Obb& b, const Vec3& axis) {
  return b.half.x * std::abs(glm::dot(b.axis[0], axis)) + b.half.y * std::abs(glm::dot(b.axis[1], axis)) +
         b.half.z * std::abs(glm::dot(b.axis[2], axis));
}

// The separating-axis candidates of two boxes: 6 face normals first, then the edge cross products.
struct AxisSet {
  Vec3 axis[15];
  bool face[15];
  int count = 0;
};

// The order is a contract with SeparateBoxes: 0 to 2 are a's faces, 3 to 5 are b's, and edge pairs
// start at 6.
AxisSet BoxAxes(const Obb& a, const Obb& b) {
  AxisSet s;
  for (const Vec3& ax : a.axis) {
    s.axis[s.count] = ax;
    s.face[s.count++] = true;
  }
  for (const Vec3& bx : b.axis) {
    s.axis[s.count] = bx;
    s.face[s.count++] = true;
  }
  for (const Vec3& ax : a.axis) {
    for (const Vec3& bx : b.axis) {
      const Vec3 c = glm::cross(ax, bx);
      const float len2 = glm::dot(c, c);
      // A skipped pair leaves no gap, so the number of a later edge axis depends on how many pairs
      // were skipped before it.
      if (len2 <= kParallelAxis2) continue;
      s.axis[s.count] = c / std::sqrt(len2);
      s.face[s.count++] = false;
    }
  }
  return s;
}

// Closest points of segments p1q1 and p2q2 (Ericson 5.1.9).
void ClosestSegmentPoints(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2, Vec3& c1, Vec3& c2) {
  const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  // Both segments are shorter than a usable length and count as points. The cases below handle
  // just one of them being a point, which avoids dividing by a near-zero length.
  if (a <= 1e-12f && e <= 1e-12f) {
    c1 = p1;
    c2 = p2;
    return;
  }
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      // The denominator vanishes for parallel segments. Many points are then equally close, so the
      // start of the first segment is used.
      s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      // This is the best t for the chosen s. If it falls outside the second segment, t is fixed at
      // that end and s is worked out again for it.
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  c1 = p1 + d1 * s;
  c2 = p2 + d2 * t;
}

// Centre of the touching patch when a face of ref (normal faceNormal, axis index f) meets inc:
// the incident face of inc is clipped to the reference face's rectangle (Sutherland-Hodgman), and
// the result is the centre of the clipped area, halfway between the two surfaces.
Vec3 FacePatchCentre(const Obb& ref, int f, const Vec3& faceNormal, const Obb& inc) {
  const Vec3 faceCentre = ref.center + faceNormal * ref.half[f];
  const int iu = (f + 1) % 3, iv = (f + 2) % 3;
  const Vec3 u = ref.axis[iu], v = ref.axis[iv];
  const float hu = ref.half[iu], hv = ref.half[iv];

  // The incident face belongs to the axis of inc most nearly parallel to the normal, on the side
  // that looks back at ref. With faceNormal up and that axis also up, the sign is -1 and the
  // bottom face is taken.
  int k = 0;
  float best = -1.0f;
  for (int i = 0; i < 3; ++i) {
    const float d = std::abs(glm::dot(inc.axis[i], faceNormal));
    if (d > best) {
      best = d;
      k = i;
    }
  }
  const float sign = glm::dot(inc.axis[k], faceNormal) > 0.0f ? -1.0f : 1.0f;
  const Vec3 incCentre = inc.center + inc.axis[k] * (sign * inc.half[k]);
  const int k1 = (k + 1) % 3, k2 = (k + 2) % 3;
  const Vec3 e1 = inc.axis[k1] * inc.half[k1], e2 = inc.axis[k2] * inc.half[k2];

  // The corners run around the face, since clipping works on neighbouring pairs. Each of the four
  // planes can add at most one corner to a convex polygon, so eight places are enough.
  Vec3 bufA[8] = {incCentre + e1 + e2, incCentre - e1 + e2, incCentre - e1 - e2, incCentre + e1 - e2};
  Vec3 bufB[8];
  Vec3* in = bufA;
  Vec3* out = bufB;
  int n = 4;
  const Vec3 planes[4] = {u, -u, v, -v};
  const float limits[4] = {hu, hu, hv, hv};
  for (int p = 0; p < 4 && n > 0; ++p) {
    int m = 0;
    for (int i = 0; i < n; ++i) {
      const Vec3& a = in[i];
      const Vec3& b = in[(i + 1) % n];
      const float da = glm::dot(a - faceCentre, planes[p]) - limits[p];
      const float db = glm::dot(b - faceCentre, planes[p]) - limits[p];
      if (da <= 0.0f && m < 8) out[m++] = a;
      // Strict on both sides, so a corner lying exactly on the plane is kept once by the line
      // above and not added again as a crossing.
      if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
        // The fraction is where the edge meets the plane: da = -1 and db = 3 give -1 / -4 = 0.25
        // of the way from a to b.
        if (m < 8) out[m++] = a + (b - a) * (da / (da - db));
      }
    }
    std::swap(in, out);
    n = m;
  }
  if (n == 0) {
    // Numerically empty: the incident centre pushed onto the reference rectangle.
    const Vec3 rel = inc.center - faceCentre;
    return faceCentre + u * std::clamp(glm::dot(rel, u), -hu, hu) + v * std::clamp(glm::dot(rel, v), -hv, hv);
  }
  // Heights are measured along the normal from the reference face, so the smallest one is the
  // deepest corner.
  float minDepth = kInfinity;
  for (int i = 0; i < n; ++i) minDepth = std::min(minDepth, glm::dot(in[i] - faceCentre, faceNormal));
  float umin = kInfinity, umax = -kInfinity, vmin = kInfinity, vmax = -kInfinity, depthSum = 0.0f;
  int used = 0;
  for (int i = 0; i < n; ++i) {
    const Vec3 rel = in[i] - faceCentre;
    const float depth = glm::dot(rel, faceNormal);
    // For a tilted box this keeps just the edge or corner that touches. Heights -0.05, -0.05, 0.1
    // and 0.1 give a limit of -0.03, so two corners remain. The deepest corner passes its own
    // test, which keeps used above zero.
    if (depth > minDepth + kPatchDepthBand) continue;
    const float pu = glm::dot(rel, u), pv = glm::dot(rel, v);
    umin = std::min(umin, pu);
    umax = std::max(umax, pu);
    vmin = std::min(vmin, pv);
    vmax = std::max(vmax, pv);
    depthSum += depth;
    ++used;
  }
  return faceCentre + u * (0.5f * (umin + umax)) + v * (0.5f * (vmin + vmax)) +
         faceNormal * (0.5f * depthSum / static_cast<float>(used));
}

Separation SeparateBoxes(const Obb& a, const Obb& b) {
  const Vec3 t = a.center - b.center;
  const AxisSet axes = BoxAxes(a, b);
  float bestFace = -kInfinity, bestEdge = -kInfinity;
  int faceIndex = 0, edgeIndex = -1;
  for (int i = 0; i < axes.count; ++i) {
    const Vec3& l = axes.axis[i];
    // Gap along this axis, negative when the shadows overlap: centres 1.5 apart with radii of 1
    // each give -0.5. The largest gap over the axes is the distance reported, so for overlapping
    // boxes it is the shallowest way out.
    const float s = std::abs(glm::dot(t, l)) - (ProjectedRadius(a, l) + ProjectedRadius(b, l));
    if (axes.face[i]) {
      if (s > bestFace) {
        bestFace = s;
        faceIndex = i;
      }
    } else if (s > bestEdge) {
      bestEdge = s;
      edgeIndex = i;
    }
  }
  // With a best face of -0.100 an edge must exceed -0.095, so an edge at -0.097 loses and the face
  // normal stands.
  const bool useEdge = edgeIndex >= 0 && bestEdge > bestFace + kEdgePreference;
  const int index = useEdge ? edgeIndex : faceIndex;
  Separation out;
  out.distance = useEdge ? bestEdge : bestFace;
  const Vec3& l = axes.axis[index];
  // An axis has no preferred direction, so it is flipped where needed to point from b toward a.
  out.normal = glm::dot(t, l) < 0.0f ? -l : l;
  const Vec3 n = out.normal;

  if (!useEdge) {
    if (index < 3)
      out.point = FacePatchCentre(a, index, -n, b);  // a's face toward b
    else
      out.point = FacePatchCentre(b, index - 3, n, a);  // b's face toward a
    return out;
  }
  // Edge against edge: the pair of edges that meet along n, closest points, midpoint.
  int ia = 0, ib = 0;
  {
    // Counts the pairs again to learn which two edges made the chosen axis. The loop order and the
    // parallel test must match BoxAxes exactly, or the wrong edges are picked.
    int e = 0;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const Vec3 c = glm::cross(a.axis[i], b.axis[j]);
        if (glm::dot(c, c) <= kParallelAxis2) continue;
        if (6 + e == index) {
          ia = i;
          ib = j;
        }
        ++e;
      }
  }
  // Moves from each centre to the middle of the edge nearest the other box: against n for a, along
  // n for b. The edge's own axis is skipped, so the segment can extend half a length both ways
  // from there.
  Vec3 pa = a.center, pb = b.center;
  for (int k = 0; k < 3; ++k) {
    if (k != ia) pa += a.axis[k] * (a.half[k] * (glm::dot(a.axis[k], n) > 0.0f ? -1.0f : 1.0f));
    if (k != ib) pb += b.axis[k] * (b.half[k] * (glm::dot(b.axis[k], n) > 0.0f ? 1.0f : -1.0f));
  }
  Vec3 c1, c2;
  ClosestSegmentPoints(pa - a.axis[ia] * a.half[ia], pa + a.axis[ia] * a.half[ia], pb - b.axis[ib] * b.half[ib],
                       pb + b.axis[ib] * b.half[ib], c1, c2);
  out.point = 0.5f * (c1 + c2);
  return out;
}

// Sphere a against box b.
Separation SeparateSphereBox(const Vec3& c, float r, const Obb& b) {
  Vec3 local;
  for (int k = 0; k < 3; ++k) local[k] = glm::dot(c - b.center, b.axis[k]);
  Vec3 q = glm::clamp(local, -b.half, b.half);
  Separation out;
  // Clamping changed nothing, so the centre is in the box or on its surface. On the surface the
  // offset would be zero and could not be normalised, which is why this case goes through the face
  // branch.
  if (q == local) {
    // Centre inside: leave through the nearest face.
    int k = 0;
    float least = kInfinity;
    for (int i = 0; i < 3; ++i) {
      const float d = b.half[i] - std::abs(local[i]);
      if (d < least) {
        least = d;
        k = i;
      }
    }
    const float s = local[k] < 0.0f ? -1.0f : 1.0f;
    out.normal = b.axis[k] * s;
    // The centre must first reach the face and then clear it by a radius: 0.2 below the face with
    // r = 0.5 gives -0.7.
    out.distance = -(least + r);
    q[k] = s * b.half[k];
  } else {
    const Vec3 diff = local - q;
    const float len = glm::length(diff);
    const Vec3 dl = diff / len;
    out.normal = b.axis[0] * dl.x + b.axis[1] * dl.y + b.axis[2] * dl.z;
    out.distance = len - r;
  }
  const Vec3 onBox = b.center + b.axis[0] * q.x + b.axis[1] * q.y + b.axis[2] * q.z;
  const Vec3 onSphere = c - out.normal * r;
  out.point = 0.5f * (onBox + onSphere);
  return out;
}

Separation SeparateSpheres(const Vec3& ca, float ra, const Vec3& cb, float rb) {
  Separation out;
  const Vec3 d = ca - cb;
  const float len = glm::length(d);
  // Coinciding centres give no direction, so up is used to avoid dividing by zero.
  out.normal = len > 1e-9f ? d / len : Vec3(0, 1, 0);
  out.distance = len - ra - rb;
  // Midway between the surfaces. With both radii 1 and centres 1.5 apart, the distance is -0.5 and
  // the point lies 0.75 from cb.
  out.point = cb + out.normal * (rb + 0.5f * out.distance);
  return out;
}

float BoxPointDistance(const Obb& b, const Vec3& p) {
  float d2 = 0.0f;
  for (int k = 0; k < 3; ++k) {
    const float x = glm::dot(p - b.center, b.axis[k]);
    const float excess = std::abs(x) - b.half[k];
    // Axes on which the point is within the box add nothing, so a point inside has distance 0 and
    // not a negative depth.
    if (excess > 0.0f) d2 += excess * excess;
  }
  return std::sqrt(d2);
}

// Distance between shapes when at least one is a sphere (a convex function of a linear motion).
float SphereDistance(const Shape& a, const Shape& b) {
  if (a.kind == Shape::Kind::Sphere && b.kind == Shape::Kind::Sphere)
    return glm::length(a.center() - b.center()) - a.radius - b.radius;
  if (a.kind == Shape::Kind::Sphere) return BoxPointDistance(b.box, a.center()) - a.radius;
  return BoxPointDistance(a.box, b.center()) - b.radius;
}

// Smallest value of the convex f(t) = SphereDistance(a moved by motion * t, b) on [0, 1].
template <class F>
void MinimiseConvex(F&& f, float& tMin, float& fMin) {
  // Golden-section search. This ratio lets one of the two probes serve again in the next round, so
  // each round costs one new evaluation. Forty rounds shrink the interval to about 4e-9 of its
  // length.
  constexpr float kGolden = 0.6180339887f;
  float lo = 0.0f, hi = 1.0f;
  float x1 = hi - kGolden * (hi - lo), x2 = lo + kGolden * (hi - lo);
  float f1 = f(x1), f2 = f(x2);
  for (int i = 0; i < 40; ++i) {
    if (f1 < f2) {
      hi = x2;
      x2 = x1;
      f2 = f1;
      x1 = hi - kGolden * (hi - lo);
      f1 = f(x1);
    } else {
      lo = x1;
      x1 = x2;
      f1 = f2;
      x2 = lo + kGolden * (hi - lo);
      f2 = f(x2);
    }
  }
  tMin = 0.5f * (lo + hi);
  fMin = f(tMin);
  // The search closes in on the ends without sampling them, so a minimum exactly at 0 or 1 is
  // checked separately.
  const float f0 = f(0.0f), fEnd = f(1.0f);
  if (f0 < fMin) {
    tMin = 0.0f;
    fMin = f0;
  }
  if (fEnd < fMin) {
    tMin = 1.0f;
    fMin = fEnd;
  }
}

// Entry and exit times of the overlap of two boxes under linear motion of a (skin: overlap must
// exceed it). Returns false when they never overlap.
bool BoxInterval(const Obb& a, const Obb& b, const Vec3& motion, float skin, float& enter, float& exit,
                 Vec3& enterNormal) {
  const Vec3 t = a.center - b.center;
  const AxisSet axes = BoxAxes(a, b);
  // The interval covers all time, and callers compare it with 0 to 1 themselves. If overlapping
  // boxes have no motion along any axis, both ends stay infinite and enterNormal is not written.
  enter = -kInfinity;
  exit = kInfinity;
  for (int i = 0; i < axes.count; ++i) {
    const Vec3& l = axes.axis[i];
    const float p = glm::dot(t, l);
    const float v = glm::dot(motion, l);
    const float r = ProjectedRadius(a, l) + ProjectedRadius(b, l) - skin;
    // Without motion along this axis its gap is constant: either it separates the boxes for good
    // or it sets no limit.
    if (std::abs(v) < 1e-12f) {
      if (std::abs(p) >= r) return false;
      continue;
    }
    // Times at which the centre offset reaches -r and r. For p = -5, v = 4 and r = 2 they are 0.75
    // and 1.75; at 0.75 the offset is -2, so the normal is -l.
    float t1 = (-r - p) / v, t2 = (r - p) / v;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > enter) {
      enter = t1;
      enterNormal = (p + v * t1) < 0.0f ? -l : l;
    }
    exit = std::min(exit, t2);
    // Boxes overlap only while they do so on all axes at once, from the latest entry to the
    // earliest exit.
    if (enter >= exit) return false;
  }
  return true;
}

}  // namespace

Aabb Shape::Bounds() const {
  if (kind == Kind::Sphere) return {box.center - Vec3(radius), box.center + Vec3(radius)};
  Vec3 e;
  // Adds up how far each box axis reaches along world axis j. A box with half sizes 1 turned 45
  // degrees about z reaches about 1.414 in x and y.
  for (int j = 0; j < 3; ++j)
    e[j] = std::abs(box.axis[0][j]) * box.half.x + std::abs(box.axis[1][j]) * box.half.y +
           std::abs(box.axis[2][j]) * box.half.z;
  return {box.center - e, box.center + e};
}

Separation Separate(const Shape& a, const Shape& b) {
  using K = Shape::Kind;
  if (a.kind == K::Box && b.kind == K::Box) return SeparateBoxes(a.box, b.box);
  if (a.kind == K::Sphere && b.kind == K::Sphere) return SeparateSpheres(a.center(), a.radius, b.center(), b.radius);
  if (a.kind == K::Sphere) return SeparateSphereBox(a.center(), a.radius, b.box);
  Separation s = SeparateSphereBox(b.center(), b.radius, a.box);
  // The arguments were swapped for the call, so the normal is turned back to point from b toward
  // a.
  s.normal = -s.normal;
  return s;
}

Sweep SweepShapes(const Shape& a, const Shape& b, const Vec3& motion, float skin) {
  Sweep out;
  // A start in overlap counts as a hit only if the motion goes deeper. Moving out, sliding along
  // the surface or standing still gives no hit, so overlapping shapes can part.
  auto startInside = [&] {
    out.startsInside = true;
    out.normal = Separate(a, b).normal;
    out.hit = glm::dot(motion, out.normal) < 0.0f;
    out.t = 0.0f;
    return out;
  };
  if (a.kind == Shape::Kind::Box && b.kind == Shape::Kind::Box) {
    float enter, exit;
    Vec3 normal;
    if (!BoxInterval(a.box, b.box, motion, skin, enter, exit, normal)) return out;
    if (enter > 1.0f || exit < 0.0f) return out;
    if (enter <= 0.0f) return startInside();
    out.hit = true;
    out.t = enter;
    out.normal = normal;
    return out;
  }
  // Adding the skin makes f negative only when the overlap exceeds it, the same rule BoxInterval
  // applies to boxes.
  auto f = [&](float t) { return SphereDistance(a.Translated(motion * t), b) + skin; };
  if (f(0.0f) < 0.0f) return startInside();
  float tMin, fMin;
  MinimiseConvex(f, tMin, fMin);
  if (fMin >= 0.0f) return out;
  // f is not negative at 0 and is negative at tMin, and being convex it crosses zero once between
  // them. Each halving keeps lo on the clear side and hi on the overlapping side.
  float lo = 0.0f, hi = tMin;
  for (int i = 0; i < 40; ++i) {
    const float mid = 0.5f * (lo + hi);
    (f(mid) < 0.0f ? hi : lo) = mid;
  }
  out.hit = true;
  // Returning lo stops the shape just before the crossing, while hi, just past it, is used for the
  // normal.
  out.t = lo;
  out.normal = Separate(a.Translated(motion * hi), b).normal;
  return out;
}

bool OverlapsDuring(const Shape& a, const Shape& b, const Vec3& motion) {
  if (a.kind == Shape::Kind::Box && b.kind == Shape::Kind::Box) {
    float enter, exit;
    Vec3 normal;
    if (!BoxInterval(a.box, b.box, motion, 0.0f, enter, exit, normal)) return false;
    // Strict comparisons: boxes that only touch at the very start or end of the motion do not
    // count.
    return enter < 1.0f && exit > 0.0f;
  }
  auto f = [&](float t) { return SphereDistance(a.Translated(motion * t), b); };
  if (glm::dot(motion, motion) < 1e-18f) return f(0.0f) < 0.0f;
  float tMin, fMin;
  MinimiseConvex(f, tMin, fMin);
  return fMin < 0.0f;
}

// dir must have unit length, as the sphere equation leaves out its squared length and t is
// reported as a distance. The two outputs are written only on a hit.
bool RayShape(const Shape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance, Vec3& normal) {
  if (s.kind == Shape::Kind::Sphere) {
    const Vec3 m = origin - s.center();
    const float b = glm::dot(m, dir);
    const float c = glm::dot(m, m) - s.radius * s.radius;
    if (c < 0.0f) return false;  // starts inside
    if (b > 0.0f) return false;
    const float disc = b * b - c;
    if (disc < 0.0f) return false;
    // The smaller root is the near side. From 5 in front of the centre of a unit sphere, b = -5
    // and c = 24, so t = 5 - 1 = 4. The max absorbs rounding when the origin lies on the surface.
    const float t = std::max(0.0f, -b - std::sqrt(disc));
    if (t > maxDistance) return false;
    distance = t;
    normal = glm::normalize(origin + dir * t - s.center());
    return true;
  }
  const Obb& b = s.box;
  Vec3 o, d;
  bool inside = true;
  for (int k = 0; k < 3; ++k) {
    o[k] = glm::dot(origin - b.center, b.axis[k]);
    d[k] = glm::dot(dir, b.axis[k]);
    // An origin exactly on a face is not inside, so a ray going in from there can hit at distance
    // 0.
    if (std::abs(o[k]) >= b.half[k]) inside = false;
  }
  if (inside) return false;
  float tMin = 0.0f, tMax = maxDistance;
  int enterAxis = -1;
  float enterSign = 1.0f;
  for (int k = 0; k < 3; ++k) {
    if (std::abs(d[k]) < 1e-12f) {
      if (std::abs(o[k]) > b.half[k]) return false;
      continue;
    }
    float t1 = (-b.half[k] - o[k]) / d[k], t2 = (b.half[k] - o[k]) / d[k];
    float sign = -1.0f;  // t1 is the crossing of the negative face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1.0f;
    }
    // The first entry may equal tMin, which admits a ray starting on a face. Later ones must be
    // strictly greater, so on a tie the earlier axis supplies the normal.
    if (enterAxis < 0 ? t1 >= tMin : t1 > tMin) {
      tMin = std::max(t1, 0.0f);
      enterAxis = k;
      enterSign = sign;
    }
    tMax = std::min(tMax, t2);
    if (tMin > tMax) return false;
  }
  // No face is entered at or after the origin, as when the ray starts on a face and points away.
  if (enterAxis < 0) return false;
  distance = tMin;
  normal = b.axis[enterAxis] * enterSign;
  return true;
}

bool SphereOverlaps(const Shape& s, const Vec3& center, float radius) {
  if (s.kind == Shape::Kind::Sphere) {
    const float r = s.radius + radius;
    const Vec3 d = s.center() - center;
    // Comparing squares saves a root. Touching counts as overlap here, unlike in OverlapsDuring.
    return glm::dot(d, d) <= r * r;
  }
  const Vec3 d = ClosestPointOnBox(s.box, center) - center;
  return glm::dot(d, d) <= radius * radius;
}

Vec3 ClosestPointOnBox(const Obb& b, const Vec3& p) {
  Vec3 q = b.center;
  for (int k = 0; k < 3; ++k) {
    // Clamps each local coordinate: for half sizes of 1, a point at local (3, 0.5, -2) goes to (1,
    // 0.5, -1). A point inside the box comes back as itself, apart from rounding.
    const float x = std::clamp(glm::dot(p - b.center, b.axis[k]), -b.half[k], b.half[k]);
    q += b.axis[k] * x;
  }
  return q;
}

}  // namespace qm::geom
