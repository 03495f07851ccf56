/*
 * Runs a small physics world for HUD elements and keeps it in step with their Transforms. Elements
 * join through Enter and leave through Exit, while HudStack holds the world and the member list.
 * Each physics step reads scripted moves in, advances the world, then writes the box positions
 * back.
 */
#include "game/ui/HudStack.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace qm {

namespace {
constexpr float kFloorThickness = 100.0f;
constexpr float kFloorWidth = 100000.0f;
}  // namespace

// A copy (a cloned HUD) builds its own world when it is first stepped; its elements join it.
HudStack::HudStack(const HudStack& other)
    : ComponentOf(other), gravity(other.gravity), floorY(other.floorY), walls(other.walls), box(other.box) {}

// gravity, floorY and walls are read only while the world is being built, so they must be set
// before the first use. The floor's centre lies half its thickness below its top: floorY 0 puts it
// at -50.
Stack2D& HudStack::stack() {
  if (!stack_) {
    Stack2D::Settings settings;
    settings.gravity = gravity;
    stack_ = std::make_unique<Stack2D>(settings);
    stack_->AddWall({0.0f, floorY - kFloorThickness / 2.0f}, {kFloorWidth, kFloorThickness});
    for (const Wall& wall : walls) stack_->AddWall(wall.center, wall.size);
  }
  return *stack_;
}

Stack2D::Body HudStack::Join(HudStackBody& element, Vec2 center, Vec2 size) {
  members_.emplace_back(&element);
  return stack().AddBox(center, size, box);
}

void HudStack::Leave(Stack2D::Body body) {
  if (stack_) stack_->Remove(body);
  // Exit clears the element's body before calling here, so inStack() is already false for it and
  // this sweep drops it together with destroyed members.
  std::erase_if(members_, [](const Ref<HudStackBody>& m) { return !m || !m->inStack(); });
}

void HudStack::FixedUpdate() {
  if (!stack_ || members_.empty()) return;
  // Scripted moves go in before the step; otherwise Follow would overwrite them with the simulated
  // position.
  for (const Ref<HudStackBody>& m : members_)
    if (HudStackBody* element = m.get()) element->SyncFromTransform();
  stack_->Step(static_cast<float>(engine().time().fixedDeltaTime));
  for (const Ref<HudStackBody>& m : members_)
    if (HudStackBody* element = m.get(); element && element->inStack())
      element->Follow(stack_->position(element->body()));
}

// ---------------------------------------------------------------- elements

HudStack* HudStackBody::Stack() const {
  Transform* parent = transform().parent();
  return parent ? parent->gameObject().GetComponent<HudStack>() : nullptr;
}

void HudStackBody::Start() {
  started_ = true;
  Enter();
}

void HudStackBody::OnEnable() {
  // Before its first step the element may still be placed by its creator; Start enters it.
  if (started_) Enter();
}

void HudStackBody::OnDisable() { Exit(); }
void HudStackBody::OnDestroy() { Exit(); }

void HudStackBody::Enter() {
  // Start and OnEnable both lead here, and this test keeps an element to one box.
  if (body_) return;
  HudStack* stack = Stack();
  if (!stack) return;
  const Vec3 p = transform().localPosition();
  written_ = {p.x, p.y};
  joined_ = stack;
  body_ = stack->Join(*this, written_, size);
  if (pendingForce_.x != 0.0f || pendingForce_.y != 0.0f) {
    stack->stack().ApplyForce(body_, pendingForce_);
    pendingForce_ = {0.0f, 0.0f};
  }
}

void HudStackBody::Exit() {
  if (!body_) return;
  const Stack2D::Body body = body_;
  // Clearing the body first also makes a second Exit do nothing, as when OnDestroy follows
  // OnDisable.
  body_ = {};
  if (HudStack* stack = joined_.get()) stack->Leave(body);
  joined_.reset();
}

void HudStackBody::AddForce(Vec2 force) {
  HudStack* stack = joined_.get();
  if (body_ && stack) {
    stack->stack().ApplyForce(body_, force);
    return;
  }
  // Early pushes add up: two of {0, -7000} enter the world as one force of {0, -14000}.
  pendingForce_ = pendingForce_ + force;
}

void HudStackBody::Follow(Vec2 center) {
  const Vec3 p = transform().localPosition();
  written_ = center;
  transform().SetLocalPosition({center.x, center.y, p.z});
}

void HudStackBody::SyncFromTransform() {
  HudStack* stack = joined_.get();
  if (!body_ || !stack) return;
  const Vec3 p = transform().localPosition();
  // written_ holds the last position shared with the world, so any difference means that something
  // other than Follow moved the element. An exact comparison works because Follow stores the same
  // values that it writes.
  if (p.x == written_.x && p.y == written_.y) return;
  written_ = {p.x, p.y};
  stack->stack().SetPosition(body_, written_);
  // Without this the element would carry the speed of its old fall into its new place.
  stack->stack().SetVelocity(body_, {0.0f, 0.0f});
}

}  // namespace qm
