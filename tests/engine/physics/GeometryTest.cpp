// The exact tests under the world: separation with contact points, sweeps, rays.
#include <gtest/gtest.h>

#include "engine/physics/Geometry.h"

namespace qm::geom {
namespace {

// size holds full edge lengths, halved below, so a box of size 2 at the origin has its faces at
// +-1.
Shape Box(const Vec3& c, const Vec3& size, float yawDegrees = 0.0f) {
  Shape s;
  s.kind = Shape::Kind::Box;
  s.box.center = c;
  const Quat q = glm::angleAxis(glm::radians(yawDegrees), Vec3(0, 1, 0));
  for (int i = 0; i < 3; ++i) {
    Vec3 e(0.0f);
    e[i] = 1.0f;
    s.box.axis[i] = q * e;
  }
  s.box.half = size * 0.5f;
  return s;
}

// A sphere keeps its centre in box.center; the axes and half extents stay at their defaults.
Shape Ball(const Vec3& c, float r) {
  Shape s;
  s.kind = Shape::Kind::Sphere;
  s.box.center = c;
  s.radius = r;
  return s;
}

struct SeparationCase {
  const char* name;
  Shape a, b;
  // Negative for penetration: in SphereInsideBox the centre lies 0.2 below the top face and the
  // radius adds 0.5, giving -0.7.
  float distance;
  Vec3 normal;  // from b toward a
  // Halfway between the surfaces along the normal: in SideBySideApart a ends at x = -1.5 and b
  // starts at -1, giving -1.25.
  Vec3 point;
};

class Separations : public ::testing::TestWithParam<SeparationCase> {};

TEST_P(Separations, DistanceNormalAndContactPoint) {
  const SeparationCase& c = GetParam();
  const Separation s = Separate(c.a, c.b);
  EXPECT_NEAR(s.distance, c.distance, 1e-4f);
  EXPECT_NEAR(glm::length(s.normal - c.normal), 0.0f, 1e-4f) << s.normal.x << " " << s.normal.y << " " << s.normal.z;
  EXPECT_NEAR(glm::length(s.point - c.point), 0.0f, 1e-3f) << s.point.x << " " << s.point.y << " " << s.point.z;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, Separations,
    ::testing::Values(
        // A small box resting on a big one: the patch is the small box's foot, its centre below it.
        SeparationCase{
            "BoxOnBox", Box({1, 1, 0}, {1, 2, 1}), Box({0, -0.5f, 0}, {10, 1, 10}), 0.0f, {0, 1, 0}, {1, 0, 0}},
        // Overlapping on a corner: the patch is the overlap of the two faces.
        SeparationCase{"PartialOverlap",
                       Box({0, 0.9f, 0}, {2, 2, 2}),
                       Box({1.5f, -1, 1.5f}, {2, 2, 2}),
                       -0.1f,
                       {0, 1, 0},
                       {0.75f, -0.05f, 0.75f}},
        SeparationCase{
            "SideBySideApart", Box({-2, 0, 0}, {1, 1, 1}), Box({0, 0, 0}, {2, 4, 2}), 0.5f, {-1, 0, 0}, {-1.25f, 0, 0}},
        SeparationCase{"TurnedBoxCorner",
                       Box({0, 0, 2.0f}, {1, 1, 1}),
                       Box({0, 0, 0}, {2, 1, 2}, 45.0f),
                       1.5f - std::sqrt(2.0f),
                       {0, 0, 1},
                       {0, 0, 0.5f * (1.5f + std::sqrt(2.0f))}},
        SeparationCase{
            "SphereOnBoxFace", Ball({0, 1.4f, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), -0.1f, {0, 1, 0}, {0, 0.95f, 0}},
        SeparationCase{
            "SphereInsideBox", Ball({0, 0.8f, 0}, 0.5f), Box({0, 0, 0}, {4, 2, 4}), -0.7f, {0, 1, 0}, {0, 0.65f, 0}},
        SeparationCase{
            "BoxAgainstSphere", Box({0, 0, 0}, {2, 2, 2}), Ball({0, 0, 1.4f}, 0.5f), -0.1f, {0, 0, -1}, {0, 0, 0.95f}},
        SeparationCase{"Spheres", Ball({3, 0, 0}, 1.0f), Ball({0, 0, 0}, 1.0f), 1.0f, {1, 0, 0}, {1.5f, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Sweeps, AMovingBoxStopsAtTheFirstTouchWithTheFacesNormal) {
  const Shape mover = Box({0, 0, 0}, {1, 1, 1});
  const Shape wall = Box({5, 0, 0}, {1, 4, 4});
  // t is the fraction of the motion done at first touch: the faces at x = 0.5 and 4.5 are 4 apart
  // and the motion is 8.
  const Sweep s = SweepShapes(mover, wall, {8, 0, 0}, 0.0f);
  ASSERT_TRUE(s.hit);
  EXPECT_FALSE(s.startsInside);
  EXPECT_NEAR(s.t, 4.0f / 8.0f, 1e-5f);
  EXPECT_NEAR(s.normal.x, -1.0f, 1e-5f);
  EXPECT_FALSE(SweepShapes(mover, wall, {3.9f, 0, 0}, 0.0f).hit) << "stops short";
  // After half the motion the mover has risen 3, so its underside is at 2.5, above the wall's top
  // at 2.
  EXPECT_FALSE(SweepShapes(mover, wall, {8, 6, 0}, 0.0f).hit) << "rises above it before reaching it";
  // The end position lies far past the wall, so testing only there would miss it; the touch comes
  // after 4.9 of the 100 units.
  EXPECT_TRUE(SweepShapes(Box({0, 0, 0}, {1, 1, 0.1f}), Box({5, 0, 0}, {0.1f, 4, 4}), {100, 0, 0}, 0.0f).hit)
      << "thin against thin at a great speed";
}

TEST(Sweeps, RestingContactsBlockOnlyMotionIntoThem) {
  const Shape standing = Box({0, 1, 0}, {1, 2, 1});
  const Shape floor = Box({0, -0.5f, 0}, {4, 1, 4});
  const Sweep down = SweepShapes(standing, floor, {0, -0.1f, 0}, 0.0f);
  EXPECT_TRUE(down.hit);
  EXPECT_NEAR(down.t, 0.0f, 1e-6f);
  EXPECT_FALSE(SweepShapes(standing, floor, {0, 0.1f, 0}, 0.0f).hit) << "leaving is free";
  EXPECT_FALSE(SweepShapes(standing, floor, {1, 0, 1}, 0.0f).hit) << "sliding along is free";
  // The box moved to z = 1.9 already spans 1.4 to 2.4, so it stands over the seam, and this
  // floor's end face at z = 2 must not count as a wall.
  const Shape nextFloor = Box({0, -0.5f, 4.5f}, {4, 1, 5});  // meets the first at z = 2
  EXPECT_FALSE(SweepShapes(standing.Translated({0, 0, 1.9f}), nextFloor, {0, 0, 1}, 0.0f).hit)
      << "crossing onto a floor of the same height catches on nothing";
}

TEST(Sweeps, ASkinIgnoresShallowOverlapsButNotDeepOnes) {
  const Shape a = Box({0, 0.996f, 0}, {1, 2, 1});  // 0.004 into the floor
  const Shape floor = Box({0, -0.5f, 0}, {4, 1, 4});
  EXPECT_FALSE(SweepShapes(a, floor, {0, 0, 1}, 0.005f).hit);
  // The hit comes when the overlap grows from 0.004 to the skin's 0.005, which takes 0.001 of the
  // 0.5 downward: t = 0.002.
  const Sweep s = SweepShapes(a, floor, {0, -0.5f, 0}, 0.005f);
  ASSERT_TRUE(s.hit);
  EXPECT_NEAR(s.t, 0.002f, 1e-4f);
}

TEST(Sweeps, SpheresSweepAgainstBoxesAndSpheres) {
  const Sweep s = SweepShapes(Ball({0, 5, 0}, 0.5f), Box({0, 0, 0}, {2, 2, 2}), {0, -10, 0}, 0.0f);
  ASSERT_TRUE(s.hit);
  EXPECT_NEAR(s.t, 3.5f / 10.0f, 1e-4f);
  EXPECT_NEAR(s.normal.y, 1.0f, 1e-3f);
  // The sphere reaches down to y = 0.4 and the box up to 0.5, so they meet though the centres are
  // 0.9 apart in height.
  const Sweep corner = SweepShapes(Box({-5, 0, 0}, {1, 1, 1}), Ball({0, 0.9f, 0}, 0.5f), {10, 0, 0}, 0.0f);
  ASSERT_TRUE(corner.hit) << "a box edge meets the sphere";
  // The centres pass 2.1 apart in height, just over the radii's sum of 2.
  EXPECT_FALSE(SweepShapes(Ball({0, 0, 0}, 1), Ball({5, 2.1f, 0}, 1), {10, 0, 0}, 0.0f).hit);
  EXPECT_TRUE(OverlapsDuring(Ball({0, 0, 0}, 0.2f), Box({5, 0, 0}, {0.5f, 1, 1}), {10, 0, 0}));
  EXPECT_FALSE(OverlapsDuring(Ball({0, 0, 0}, 0.2f), Box({5, 0, 0}, {0.5f, 1, 1}), {4, 0, 0}));
}

TEST(Rays, HitsFromOutsideOnlyWithTheEntryFace) {
  const Shape box = Box({0, 0, 0}, {2, 2, 2}, 45.0f);
  float d;
  Vec3 n;
  ASSERT_TRUE(RayShape(box, {0, 0, -5}, {0, 0, 1}, 100.0f, d, n));
  EXPECT_NEAR(d, 5.0f - std::sqrt(2.0f), 1e-4f) << "the turned box's corner faces the ray";
  // Two faces meet at that corner, so only the sign of z is certain, not which face's normal comes
  // back.
  EXPECT_LT(n.z, 0.0f);
  EXPECT_FALSE(RayShape(box, {0, 0, 0}, {0, 0, 1}, 100.0f, d, n)) << "from inside";
  EXPECT_FALSE(RayShape(box, {0, 0, -5}, {0, 0, -1}, 100.0f, d, n)) << "pointing away";
  EXPECT_FALSE(RayShape(box, {0, 3, -5}, {0, 0, 1}, 100.0f, d, n)) << "passing above";
  EXPECT_TRUE(RayShape(Box({0, -0.5f, 0}, {2, 1, 2}), {0, 0, 0}, {0, -1, 0}, 1.0f, d, n)) << "from the surface";
  EXPECT_NEAR(d, 0.0f, 1e-6f);
  ASSERT_TRUE(RayShape(Ball({0, 0, 10}, 1.0f), {0, 0, 0}, {0, 0, 1}, 100.0f, d, n));
  EXPECT_NEAR(d, 9.0f, 1e-5f);
  EXPECT_FALSE(RayShape(Ball({0, 0, 10}, 1.0f), {0, 0, 10}, {0, 0, 1}, 100.0f, d, n));
  // The face is at x = 1, so a centre at x = 2 is exactly one radius away.
  EXPECT_TRUE(SphereOverlaps(Box({0, 0, 0}, {2, 2, 2}), {2, 0, 0}, 1.0f)) << "touching counts";
  EXPECT_FALSE(SphereOverlaps(Box({0, 0, 0}, {2, 2, 2}), {2.01f, 0, 0}, 1.0f));
}

}  // namespace
}  // namespace qm::geom
