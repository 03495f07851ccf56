#pragma once
// A small lane world for the runner tests: a real engine with its physics world, a long ground
// slab on "ZEP-Terrain" with its top at y = 0, and a runner built like the game's characters (a
// dynamic body on the root, a 1 x 2 x 1 collider on a child whose scale the roll halves, a ray
// point inside the collider, a clip player with one short clip per clip field). Every tuning field
// keeps its creation value unless a test sets it. The event log is captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RunGame.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Platform.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"

namespace qm::test {

inline anim::ClipPtr TestClip(const std::string& name, float length = 1.0f) {
  return anim::ClipBuilder(name, length).Key("Body", anim::Property::Position, 0.0f, Vec3(0.0f)).Build();
}

class RunnerWorld : public ::testing::Test {
 protected:
  RunnerWorld() {
    // Calling the board saves the board count: the preference store is a real one in a temp folder.
    PlatformOptions options;
    options.dataDir = data_.path();
    options.deviceId = "5c2e9a7b4d1f3e6a8c0b2d4f6a8c0e1f";
    options.systemLanguage = "English";
    options.now = "2026-03-14 09:26:53";
    options.headless = true;
    platform_ = Platform::Open(options);
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    Modules::gameGuide = "NO";
    EventLog::SetEnabled(true);
    EventLog::SetSink([this](const std::string& line) {
      if (auto j = Json::Parse(line); j && j->IsObject()) events.push_back(std::move(*j));
    });
    PhysicsWorld::Of(engine);
  }
  ~RunnerWorld() override {
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
    Modules::ResetToDefaults();
  }

  GameObject& Box(const std::string& name, Vec3 center, Vec3 size, int layer = Layers::kTerrain) {
    GameObject& o = engine.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(center);
    o.AddComponent<BoxCollider>(size);
    return o;
  }
  // A contact report with one point, as the physics gives it to the runner.
  static Collision ContactWith(GameObject& other, Vec3 point) {
    Collision c;
    c.gameObject = &other;
    c.transform = &other.transform();
    c.collider = other.GetComponent<Collider>();
    ContactPoint p;
    p.point = point;
    c.AddContact(p);
    return c;
  }
  GameObject& Ground() { return Box("Ground", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 400.0f}); }

  // Every clip field gets its own clip named after the field; lists get two variants.
  void GiveAllClips(HeroController& h, float length) {
    h.ForEachClipField([&](std::string_view n, HeroController::Clip& c) { c = TestClip(std::string(n), length); },
                       [&](std::string_view n, HeroController::ClipList& l) {
                         l = {TestClip(std::string(n) + "A", length), TestClip(std::string(n) + "B", length)};
                       });
  }

  // The runner, standing on the ground at the centre lane. clipLength 0: no clips at all.
  HeroController& MakeRunner(float clipLength = 1.0f) {
    Engine::BuildScope build(engine);
    GameObject& root = engine.CreateObject("Runner");
    root.SetLayer(Layers::kHero);
    GameObject& body = engine.CreateObject("Body", &root);
    GameObject& col = engine.CreateObject("Collider", &root);
    col.SetLayer(Layers::kHero);
    col.transform().SetLocalScale({1.0f, 2.0f, 1.0f});
    col.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    col.AddComponent<BoxCollider>(Vec3(1.0f));
    GameObject& ray = engine.CreateObject("PointCheckRay", &root);
    ray.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    (void)body;
    rigidbody = &root.AddComponent<Rigidbody>();
    player = &root.AddComponent<anim::ClipPlayer>();
    hero = &root.AddComponent<HeroController>();
    hero->aniHero = player;
    hero->myCollider = &col;
    hero->pointCheckRay = &ray;
    if (clipLength > 0.0f) GiveAllClips(*hero, clipLength);
    root.transform().SetPosition({0.0f, 0.0f, 0.0f});
    Modules::mainCharacter = &root;
    return *hero;
  }

  // Runs frames of dt seconds (each frame's Update sees deltaTime dt).
  void Run(int frames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) engine.Frame(dt);
  }
  void RunSeconds(double seconds, double dt = 1.0 / 60.0) { Run(static_cast<int>(seconds / dt + 0.5), dt); }
  // Runs until the predicate holds or the time is up; returns the seconds it took (-1: never).
  template <class P>
  double RunUntil(P pred, double maxSeconds, double dt = 1.0 / 60.0) {
    double t = 0.0;
    while (t < maxSeconds) {
      engine.Frame(dt);
      t += dt;
      if (pred()) return t;
    }
    return -1.0;
  }

  Vec3 Pos() const { return hero->transform().position(); }
  std::vector<const Json*> Events(const std::string& type) const {
    std::vector<const Json*> out;
    for (const Json& e : events)
      if (e["event"].AsString() == type) out.push_back(&e);
    return out;
  }
  void ClearEvents() { events.clear(); }
  // Ground under a runner that has started its run and settled on it, with the log emptied.
  void SetUpRun() {
    Ground();
    MakeRunner();
    Run(2);
    Modules::statusGame = StatusGame::play;
    hero->ReStart();
    RunSeconds(0.3);
    ClearEvents();
  }

  TempDir data_;
  std::unique_ptr<Platform> platform_;
  Engine engine;
  std::vector<Json> events;
  HeroController* hero = nullptr;
  Rigidbody* rigidbody = nullptr;
  anim::ClipPlayer* player = nullptr;
};

}  // namespace qm::test
