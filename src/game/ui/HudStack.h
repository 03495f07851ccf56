#pragma once
// A column stack of HUD elements that fall into free places (the power-up timers, the in-run
// consumable buttons): the container carries a HudStack, each element a HudStackBody. Elements
// are boxes in a 2D physics world (Stack2D) in the container's own units; a push or the stack's
// gravity moves them down until they rest on the floor or on the element below, and walls keep
// each column straight. The stack steps with the physics steps, so a paused game freezes it.
//
//   container: HudStack {gravity, floorY, walls}
//   element:   HudStackBody {size}; body.AddForce({1, -7000}) pushes it down
//
// An element placed through its Transform (a copy of a template put "at (x, y)") enters the stack
// where it stands at its first step; an element moved by script later is taken where it is put.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Stack2D.h"

namespace qm {

class HudStackBody;

class HudStack : public ComponentOf<HudStack> {
 public:
  struct Wall {
    Vec2 center;
    Vec2 size;
  };
  Vec2 gravity{0.0f, -1500.0f};  // container units per s^2
  float floorY = 0.0f;           // the top of the floor
  std::vector<Wall> walls;       // side walls of the columns
  Stack2D::BoxSettings box{};    // every element's mass, damping and friction

  HudStack() = default;
  HudStack(const HudStack& other);

  void FixedUpdate() override;

  // The world of this stack, made on first use.
  Stack2D& stack();
  // Elements call these as they enter and leave.
  Stack2D::Body Join(HudStackBody& element, Vec2 center, Vec2 size);
  void Leave(Stack2D::Body body);

 private:
  std::unique_ptr<Stack2D> stack_;
  std::vector<Ref<HudStackBody>> members_;
};

class HudStackBody : public ComponentOf<HudStackBody> {
 public:
  Vec2 size{100.0f, 60.0f};  // the box in the stack, container units

  HudStackBody() = default;
  HudStackBody(const HudStackBody& other) : ComponentOf(other), size(other.size) {}

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // A force over the next step (container-unit mass * units / s^2); kept until the element has
  // entered the stack.
  void AddForce(Vec2 force);
  bool inStack() const { return static_cast<bool>(body_); }
  Stack2D::Body body() const { return body_; }
  // Moves the element's Transform to where its box is (HudStack, after each step).
  void Follow(Vec2 center);
  // Takes a position written to the Transform by script into the stack.
  void SyncFromTransform();

 private:
  HudStack* Stack() const;
  void Enter();
  void Exit();

  Stack2D::Body body_{};
  Ref<HudStack> joined_;
  Vec2 pendingForce_{0.0f, 0.0f};
  Vec2 written_{0.0f, 0.0f};
  bool started_ = false;
};

}  // namespace qm
