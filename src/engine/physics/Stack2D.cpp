/*
 * Wraps a Box2D world behind integer handles and UI units. Lengths, velocities, forces and gravity
 * are divided by unitsPerMeter on the way in, and positions and velocities are multiplied by it on
 * the way out. Each added body is recorded in bodies_, which the handle lookups, Remove and
 * Settled search from the front. Nothing moves by simulation until Step runs.
 */
#include "engine/physics/Stack2D.h"

#include <box2d/box2d.h>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace qm {

namespace {

void CheckSize(Vec2 size, const char* what) {
  // The negated comparison also rejects NaN.
  if (!(size.x > 0.0f) || !(size.y > 0.0f))
    throw std::invalid_argument(std::string(what) + " size must be positive, got " + std::to_string(size.x) + " x " +
                                std::to_string(size.y));
}

// Box2D keeps a skin (b2_polygonRadius) around a polygon and lets resting shapes sink into each
// other by b2_linearSlop: the polygon is drawn in by the skin and let out by half the slop, so
// that boxes at rest stand exactly at their nominal sizes.
b2PolygonShape BoxShape(Vec2 halfMeters) {
  b2PolygonShape shape;
  constexpr float kInset = b2_polygonRadius - 0.5f * b2_linearSlop;
  // With Box2D's usual slop of 0.005 and radius of 0.01, the inset is 0.0075, so a half width of
  // 0.6 m becomes 0.5925. Below a half width of 0.01 m the quarter takes over, which keeps thin
  // boxes from reaching zero or negative extents.
  const float hx = std::max(halfMeters.x - kInset, 0.25f * halfMeters.x);
  const float hy = std::max(halfMeters.y - kInset, 0.25f * halfMeters.y);
  shape.SetAsBox(hx, hy);
  return shape;
}

}  // namespace

Stack2D::Stack2D() : Stack2D(Settings{}) {}

Stack2D::Stack2D(const Settings& settings) : settings_(settings) {
  // Checked before the world is built, because gravity is divided by it.
  if (!(settings.unitsPerMeter > 0.0f))
    throw std::invalid_argument("Stack2D unitsPerMeter must be positive, got " +
                                std::to_string(settings.unitsPerMeter));
  if (settings.velocityIterations < 1 || settings.positionIterations < 1)
    throw std::invalid_argument("Stack2D iterations must be at least 1");
  world_ = std::make_unique<b2World>(
      b2Vec2(settings.gravity.x / settings.unitsPerMeter, settings.gravity.y / settings.unitsPerMeter));
}

Stack2D::~Stack2D() = default;

Stack2D::Body Stack2D::Track(b2Body* b) {
  // Ids count up from 1 and are not handed out again after Remove (short of 32-bit wraparound), so
  // an old handle does not name a newer body.
  const Body handle{nextId_++};
  bodies_.push_back({handle.id, b});
  return handle;
}

// Arguments are checked before CreateBody, so a rejected box leaves nothing behind in the world.
Stack2D::Body Stack2D::AddBox(Vec2 center, Vec2 size, const BoxSettings& s) {
  CheckSize(size, "box");
  if (!(s.mass > 0.0f)) throw std::invalid_argument("box mass must be positive, got " + std::to_string(s.mass));
  const float upm = settings_.unitsPerMeter;
  b2BodyDef def;
  def.type = b2_dynamicBody;
  def.position.Set(center.x / upm, center.y / upm);
  def.fixedRotation = s.fixedRotation;
  def.linearDamping = std::max(s.linearDamping, 0.0f);
  def.gravityScale = s.gravityScale;
  b2Body* body = world_->CreateBody(&def);
  const b2PolygonShape shape = BoxShape(size * (0.5f / upm));
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.density = 1.0f;
  fixture.friction = std::max(s.friction, 0.0f);
  fixture.restitution = std::clamp(s.restitution, 0.0f, 1.0f);
  // CreateFixture clones the shape, so the local one may go out of scope. It also computes mass
  // from the density, which is why the given mass must be set afterwards.
  body->CreateFixture(&fixture);
  // The mass is given, not derived from the area.
  b2MassData mass;
  body->GetMassData(&mass);
  mass.mass = s.mass;
  mass.center.SetZero();
  // Rectangle inertia m(w² + h²)/12, with the sides converted to metres: mass 1 and 60 x 60 units
  // at 50 per metre give 7200 / 30000 = 0.24.
  mass.I = s.fixedRotation ? 0.0f : s.mass * (size.x * size.x + size.y * size.y) / (12.0f * upm * upm);
  body->SetMassData(&mass);
  return Track(body);
}

Stack2D::Body Stack2D::AddWall(Vec2 center, Vec2 size) {
  CheckSize(size, "wall");
  const float upm = settings_.unitsPerMeter;
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position.Set(center.x / upm, center.y / upm);
  b2Body* body = world_->CreateBody(&def);
  const b2PolygonShape shape = BoxShape(size * (0.5f / upm));
  b2FixtureDef fixture;
  fixture.shape = &shape;
  fixture.friction = 0.0f;
  body->CreateFixture(&fixture);
  return Track(body);
}

bool Stack2D::Remove(Body body) {
  auto it = std::find_if(bodies_.begin(), bodies_.end(), [&](const Entry& e) { return e.id == body.id; });
  if (it == bodies_.end()) return false;
  // Destroyed before the erase, which would invalidate the iterator holding the pointer.
  world_->DestroyBody(it->body);
  bodies_.erase(it);
  // Boxes resting on it must notice that their support is gone.
  for (const Entry& e : bodies_) e.body->SetAwake(true);
  return true;
}

bool Stack2D::Contains(Body body) const { return Find(body) != nullptr; }

b2Body* Stack2D::Find(Body body) const {
  for (const Entry& e : bodies_)
    if (e.id == body.id) return e.body;
  return nullptr;
}

b2Body* Stack2D::Require(Body body) const {
  b2Body* b = Find(body);
  if (!b) throw std::invalid_argument("stack body " + std::to_string(body.id) + " is not in this stack");
  return b;
}

// Box2D sums forces until a step clears them, so a lasting push must be applied again before each
// Step. The final true wakes a sleeping body.
void Stack2D::ApplyForce(Body body, Vec2 force) {
  const float upm = settings_.unitsPerMeter;
  Require(body)->ApplyForceToCenter(b2Vec2(force.x / upm, force.y / upm), true);
}

// An impulse of 100 on mass 2 at 50 units per metre becomes 2, adding 1 m/s, or 50 units per
// second.
void Stack2D::ApplyImpulse(Body body, Vec2 impulse) {
  const float upm = settings_.unitsPerMeter;
  b2Body* b = Require(body);
  b->ApplyLinearImpulseToCenter(b2Vec2(impulse.x / upm, impulse.y / upm), true);
}

// Jumps straight to the new place, keeping angle and velocity. SetTransform does not wake the
// body, hence the explicit call.
void Stack2D::SetPosition(Body body, Vec2 center) {
  const float upm = settings_.unitsPerMeter;
  b2Body* b = Require(body);
  b->SetTransform(b2Vec2(center.x / upm, center.y / upm), b->GetAngle());
  b->SetAwake(true);
}

Vec2 Stack2D::position(Body body) const {
  const b2Vec2 p = Require(body)->GetPosition();
  return Vec2(p.x, p.y) * settings_.unitsPerMeter;
}

// Box2D wakes the body only for a nonzero velocity and ignores the call for walls.
void Stack2D::SetVelocity(Body body, Vec2 velocity) {
  const float upm = settings_.unitsPerMeter;
  Require(body)->SetLinearVelocity(b2Vec2(velocity.x / upm, velocity.y / upm));
}

Vec2 Stack2D::velocity(Body body) const {
  const b2Vec2 v = Require(body)->GetLinearVelocity();
  return Vec2(v.x, v.y) * settings_.unitsPerMeter;
}

bool Stack2D::IsAwake(Body body) const { return Require(body)->IsAwake(); }

void Stack2D::Step(float dt) {
  // A zero, negative or NaN dt leaves the world untouched, including forces waiting for the next
  // step.
  if (!(dt > 0.0f)) return;
  world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
}

// Walls are skipped and an empty stack counts as settled. A box that has just stopped still counts
// as moving until Box2D puts it to sleep.
bool Stack2D::Settled() const {
  for (const Entry& e : bodies_)
    if (e.body->GetType() == b2_dynamicBody && e.body->IsAwake()) return false;
  return true;
}

size_t Stack2D::bodyCount() const { return bodies_.size(); }

}  // namespace qm
