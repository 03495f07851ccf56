#pragma once
// Small scenes for the physics tests: a real Engine with its physics world, boxes made in code, a
// runner-like body (a dynamic body on a root object with a box collider on a child, 1 x 2 x 1 by
// the child's scale, feet at the root), a track parent that moves toward -z every frame, and a
// recorder that keeps every contact and trigger callback it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace qm::test {

struct ContactEvent {
  enum class Kind { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };
  Kind kind;
  std::string receiver;  // object whose component got the call
  std::string other;     // object of the other collider
  long long step;        // physics step of the call
  bool inFixedStep;
  int contacts = 0;
  Vec3 point{0.0f}, normal{0.0f};
  Vec3 localPoint{0.0f};  // last contact point in the receiving collider's local space
  Vec3 relativeVelocity{0.0f};
};

struct EventLog {
  std::vector<ContactEvent> events;
  std::vector<std::string> order;  // "enter:<other>" and "Update" entries interleaved
  long long step = 0;
  int Count(ContactEvent::Kind kind, const std::string& receiver, const std::string& other) const {
    int n = 0;
    for (const auto& e : events) n += e.kind == kind && e.receiver == receiver && e.other == other;
    return n;
  }
  const ContactEvent* First(ContactEvent::Kind kind, const std::string& receiver, const std::string& other) const {
    for (const auto& e : events)
      if (e.kind == kind && e.receiver == receiver && e.other == other) return &e;
    return nullptr;
  }
};

class ContactRecorder : public ComponentOf<ContactRecorder> {
 public:
  ContactRecorder() = default;
  explicit ContactRecorder(EventLog* log) : log_(log) {}
  std::function<void(const Collision&)> onEnter;
  std::function<void(Collider&)> onTrigger;
  bool noteUpdates = false;

  void OnCollisionEnter(const Collision& c) override {
    Note(ContactEvent::Kind::CollisionEnter, c);
    if (onEnter) onEnter(c);
  }
  void OnCollisionExit(const Collision& c) override { Note(ContactEvent::Kind::CollisionExit, c); }
  void OnTriggerEnter(Collider& other) override {
    NoteTrigger(ContactEvent::Kind::TriggerEnter, other);
    if (onTrigger) onTrigger(other);
  }
  void OnTriggerExit(Collider& other) override { NoteTrigger(ContactEvent::Kind::TriggerExit, other); }
  void Update() override {
    if (noteUpdates) log_->order.push_back("Update");
  }

 private:
  void Note(ContactEvent::Kind kind, const Collision& c) {
    ContactEvent e{kind, gameObject().name(), c.gameObject->name(), log_->step, engine().time().inFixedStep};
    e.contacts = c.contactCount();
    e.relativeVelocity = c.relativeVelocity;
    if (c.contactCount() > 0) {
      const ContactPoint& p = c.GetContact(c.contactCount() - 1);
      e.point = p.point;
      e.normal = p.normal;
      e.localPoint = c.thisCollider->transform().InverseTransformPoint(p.point);
    }
    log_->events.push_back(e);
    if (kind == ContactEvent::Kind::CollisionEnter) log_->order.push_back("enter:" + e.other);
  }
  void NoteTrigger(ContactEvent::Kind kind, Collider& other) {
    log_->events.push_back(
        ContactEvent{kind, gameObject().name(), other.gameObject().name(), log_->step, engine().time().inFixedStep});
    if (kind == ContactEvent::Kind::TriggerEnter) log_->order.push_back("enter:" + other.gameObject().name());
  }
  EventLog* log_ = nullptr;
};

// Moves its object toward -z by speed units per second, once per frame (as the track does).
class TrackMover : public ComponentOf<TrackMover> {
 public:
  explicit TrackMover(float speed = 0.0f) : speed(speed) {}
  float speed;
  void Update() override {
    transform().SetLocalPosition(transform().localPosition() - Vec3(0, 0, speed * engine().time().deltaTime));
  }
};

// Runs a function after every physics step (added after the world, so it sees its result).
class StepProbe : public EngineSystem {
 public:
  std::function<void()> fn;
  EventLog* log = nullptr;
  void FixedStep() override {
    if (log) ++log->step;
    if (fn) fn();
  }
};

class PhysicsScene : public ::testing::Test {
 protected:
  PhysicsScene() : world(PhysicsWorld::Of(engine)) {
    probe = &engine.AddSystem(std::make_unique<StepProbe>());
    probe->log = &log;
  }

  GameObject& Box(const std::string& name, const Vec3& center, const Vec3& size, GameObject* parent = nullptr,
                  int layer = 0) {
    GameObject& g = engine.CreateObject(name, parent);
    g.SetLayer(layer);
    g.transform().SetLocalPosition(center);
    g.AddComponent<BoxCollider>(size);
    return g;
  }
  GameObject& Trigger(const std::string& name, const Vec3& center, float radius, GameObject* parent = nullptr) {
    GameObject& g = engine.CreateObject(name, parent);
    g.transform().SetLocalPosition(center);
    g.AddComponent<SphereCollider>(radius).SetTrigger(true);
    return g;
  }
  // A 1 x 2 x 1 runner standing with its feet at feet; the collider sits on a child scaled (1, 2, 1).
  GameObject& Runner(const Vec3& feet = Vec3(0.0f)) {
    GameObject& r = engine.CreateObject("Runner");
    r.transform().SetPosition(feet);
    body = &r.AddComponent<Rigidbody>();
    GameObject& c = engine.CreateObject("RunnerCollider", &r);
    c.transform().SetLocalPosition({0, 1, 0});
    c.transform().SetLocalScale({1, 2, 1});
    runnerCollider = &c.AddComponent<BoxCollider>(Vec3(1.0f));
    r.AddComponent<ContactRecorder>(&log);
    runner = &r;
    return r;
  }
  GameObject& Track(float speed) {
    GameObject& t = engine.CreateObject("Track");
    t.AddComponent<TrackMover>(speed);
    track = &t;
    return t;
  }
  void Run(double seconds, double frame = 1.0 / 60.0) {
    const int frames = static_cast<int>(seconds / frame + 0.5);
    for (int i = 0; i < frames; ++i) engine.Frame(frame);
  }

  Engine engine;
  PhysicsWorld& world;
  StepProbe* probe = nullptr;
  EventLog log;
  GameObject* runner = nullptr;
  GameObject* track = nullptr;
  Rigidbody* body = nullptr;
  BoxCollider* runnerCollider = nullptr;
};

using K = ContactEvent::Kind;

}  // namespace qm::test
