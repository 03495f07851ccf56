#pragma once
// 2D bodies in the plane of a UI panel, for HUD elements that stack up and fall into free places:
// boxes that a push or gravity moves until they rest on the floor or on the box below, walls that
// keep a column straight. Positions and sizes are in UI units (the panel's own coordinates),
// centres of boxes; bodies are named by handles. Built on Box2D, which works in metres:
// unitsPerMeter maps the UI scale onto the sizes Box2D is tuned for.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

class b2World;
class b2Body;

namespace qm {

class Stack2D {
 public:
  struct Settings {
    Vec2 gravity{0.0f, 0.0f};     // UI units per s^2
    float unitsPerMeter = 50.0f;  // a 60-unit panel is 1.2 m to Box2D
    int velocityIterations = 8;
    int positionIterations = 3;
  };
  struct BoxSettings {
    float mass = 1.0f;
    float linearDamping = 0.0f;
    float friction = 0.0f;     // against walls and other boxes
    float restitution = 0.0f;  // 0: boxes land without bouncing
    float gravityScale = 1.0f;
    bool fixedRotation = true;  // HUD elements stay upright
  };
  // A body of this stack; 0 is no body.
  struct Body {
    std::uint32_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(Body, Body) = default;
  };

  Stack2D();
  // Invalid settings (unitsPerMeter <= 0, iterations < 1) are an error (std::invalid_argument).
  explicit Stack2D(const Settings& settings);
  ~Stack2D();
  Stack2D(const Stack2D&) = delete;
  Stack2D& operator=(const Stack2D&) = delete;

  // Sizes must be positive; mass too (std::invalid_argument otherwise).
  Body AddBox(Vec2 center, Vec2 size, const BoxSettings& settings);
  Body AddBox(Vec2 center, Vec2 size) { return AddBox(center, size, BoxSettings{}); }
  Body AddWall(Vec2 center, Vec2 size);
  // False when the body is not (or no longer) in this stack.
  bool Remove(Body body);
  bool Contains(Body body) const;

  // A handle that is not in this stack is an error (std::invalid_argument) for these.
  void ApplyForce(Body body, Vec2 force);      // UI-unit mass * units / s^2, over the next step
  void ApplyImpulse(Body body, Vec2 impulse);  // at once
  void SetPosition(Body body, Vec2 center);
  Vec2 position(Body body) const;
  void SetVelocity(Body body, Vec2 velocity);
  Vec2 velocity(Body body) const;
  bool IsAwake(Body body) const;

  void Step(float dt);
  // No dynamic box is moving (all have come to rest and fallen asleep).
  bool Settled() const;
  size_t bodyCount() const;

 private:
  b2Body* Find(Body body) const;
  b2Body* Require(Body body) const;
  Body Track(b2Body* b);

  Settings settings_;
  std::unique_ptr<b2World> world_;
  struct Entry {
    std::uint32_t id;
    b2Body* body;
  };
  std::vector<Entry> bodies_;
  std::uint32_t nextId_ = 1;
};

}  // namespace qm
