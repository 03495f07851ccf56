// 2D stacks for HUD elements: pushed or falling boxes settle in free places; a freed place fills.
#include <gtest/gtest.h>

#include "engine/physics/Stack2D.h"

namespace qm {
namespace {

constexpr float kStep = 0.02f;
constexpr float kHeight = 60.0f;

// One column 100 units wide with a floor at y = 0 and gravity along it, as a HUD stack of panels
// 60 high.
class Column : public ::testing::Test {
 protected:
  Column() : stack(Stack2D::Settings{{0.0f, -2000.0f}}) {
    stack.AddWall({0, -10}, {200, 20});    // floor
    stack.AddWall({-60, 300}, {20, 600});  // sides
    stack.AddWall({60, 300}, {20, 600});
  }
  Stack2D::Body Panel(float y) { return stack.AddBox({0, y}, {100, kHeight}); }
  // Steps until every box rests (bounded), returning the seconds it took.
  float Settle(float limit = 5.0f) {
    float t = 0.0f;
    do {
      stack.Step(kStep);
      t += kStep;
    } while (!stack.Settled() && t < limit);
    return t;
  }
  Stack2D stack;
};

TEST_F(Column, PushedPanelsFallIntoTheFreePlacesAndStayThere) {
  // Placed at slots with gaps, each pushed down once as a new panel is.
  const Stack2D::Body a = Panel(150), b = Panel(270), c = Panel(390);
  for (auto p : {a, b, c}) stack.ApplyForce(p, {1, -7000});
  EXPECT_LT(Settle(), 5.0f) << "comes to rest";
  EXPECT_NEAR(stack.position(a).y, 30.0f, 0.75f) << "on the floor";
  EXPECT_NEAR(stack.position(b).y, 90.0f, 0.75f) << "on the first";
  EXPECT_NEAR(stack.position(c).y, 150.0f, 0.75f);
  EXPECT_NEAR(stack.position(a).x, 0.0f, 0.75f) << "the side walls keep the column";
  const Vec2 rest = stack.position(c);
  for (int i = 0; i < 100; ++i) stack.Step(kStep);
  EXPECT_NEAR(stack.position(c).y, rest.y, 0.01f) << "no creep once settled";
}

TEST_F(Column, WhenAPanelLeavesTheOnesAboveFallIntoItsPlace) {
  const Stack2D::Body a = Panel(30), b = Panel(90), c = Panel(150), d = Panel(210);
  Settle();
  ASSERT_TRUE(stack.Remove(b));
  EXPECT_FALSE(stack.Contains(b));
  EXPECT_FALSE(stack.Remove(b)) << "already gone";
  for (auto p : {c, d}) stack.ApplyForce(p, {1, -7000});
  EXPECT_LT(Settle(), 5.0f);
  EXPECT_NEAR(stack.position(a).y, 30.0f, 0.75f);
  EXPECT_NEAR(stack.position(c).y, 90.0f, 0.75f) << "took the freed place";
  EXPECT_NEAR(stack.position(d).y, 150.0f, 0.75f);
  EXPECT_EQ(stack.bodyCount(), 6u);
}

TEST(Stack2D, BadSettingsAndUnknownBodiesAreClearErrors) {
  EXPECT_THROW(Stack2D(Stack2D::Settings{{0, 0}, 0.0f}), std::invalid_argument);
  Stack2D stack;
  EXPECT_THROW(stack.AddBox({0, 0}, {0, 10}), std::invalid_argument);
  Stack2D::BoxSettings weightless;
  weightless.mass = 0.0f;
  EXPECT_THROW(stack.AddBox({0, 0}, {10, 10}, weightless), std::invalid_argument);
  EXPECT_THROW(stack.AddWall({0, 0}, {-1, 10}), std::invalid_argument);
  try {
    stack.position(Stack2D::Body{42});
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("42"), std::string::npos);
  }
  const Stack2D::Body box = stack.AddBox({5, 5}, {10, 10});
  stack.SetPosition(box, {50, 60});
  EXPECT_NEAR(stack.position(box).x, 50.0f, 1e-4f);
  stack.SetVelocity(box, {0, -100});
  EXPECT_NEAR(stack.velocity(box).y, -100.0f, 1e-3f);
  EXPECT_TRUE(stack.IsAwake(box));
}

}  // namespace
}  // namespace qm
