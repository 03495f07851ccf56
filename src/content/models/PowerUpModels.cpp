#include "content/models/PowerUpModels.h"

#include <string>

#include "content/characters/Characters.h"
#include "content/models/Figure.h"
#include "content/models/MeshKit.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/ItemAddHero.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/MagnetController.h"

namespace qm::content {

namespace {

constexpr Color kShoeGreen{0.25f, 0.85f, 0.35f, 1};
constexpr Color kSole{0.97f, 0.97f, 0.95f, 1};
constexpr Color kWing{1.0f, 0.85f, 0.25f, 1};
constexpr Color kMagnetRed{0.9f, 0.12f, 0.12f, 1};
constexpr Color kSteel{0.82f, 0.85f, 0.9f, 1};
constexpr Color kTank{0.3f, 0.48f, 0.95f, 1};
constexpr Color kDark{0.18f, 0.2f, 0.26f, 1};
constexpr Color kDeck{1.0f, 0.45f, 0.2f, 1};

// A model template: hidden, placed on each character by the records of its name.
GameObject& ModelTemplate(Engine& engine, GameObject& parent, std::string_view item) {
  GameObject& o = engine.CreateObject("Item" + std::string(item), &parent);
  o.AddComponent<ItemAddHero>().setupItem = CharacterItemSetups(item);
  return o;
}

template <class Draw>
void AddMesh(GameObject& o, Draw&& draw) {
  MeshBuilder b;
  draw(b);
  o.AddComponent<MeshRenderer>(b.Build(), ModelMaterial());
}

// How an effect's soft spots look and move: rate per second, lifetime, speed and size ranges, the
// colour at birth and the colour it fades to, the cone about local +y, the emitter's radius.
struct SpotLook {
  float rate;
  Vec2 lifetime, speed, size;
  Color colour, fadeTo;
  float cone;
  float radius = 0.0f;
  float endSize = 1.0f;
  bool local = false;  // the spots move with the emitter instead of staying behind
};

ParticleSystem& ApplyLook(ParticleSystem& ps, const SpotLook& look) {
  ps.rateOverTime = look.rate;
  ps.startLifetime = look.lifetime;
  ps.startSpeed = look.speed;
  ps.startSize = look.size;
  ps.startColor = look.colour;
  ps.colorOverLifetime[1] = look.fadeTo;
  ps.coneAngle = look.cone;
  ps.shapeRadius = look.radius;
  ps.sizeOverLifetime[1] = look.endSize;
  ps.worldSpace = !look.local;
  return ps;
}

// A looping emitter (down: turned half round about x, so the spots leave downward).
ParticleSystem& Emitter(Engine& engine, GameObject& parent, const char* name, Vec3 at, const SpotLook& look,
                        bool down = false) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  if (down) o.transform().SetLocalEulerAngles({180, 0, 0});
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.playOnAwake = true;
  return ApplyLook(ps, look);
}

// The magnet's field, the jetpack's flames, the hoverbike's thrusters, the multiplier's glow, the
// trampoline's burst and the flight's speed lines.
constexpr SpotLook kField{
    24,    {0.35f, 0.6f}, {0.2f, 0.5f}, {0.08f, 0.18f}, {0.45f, 0.75f, 1, 0.8f}, {0.45f, 0.75f, 1, 0}, 180,
    0.12f, 2.2f,          true};
constexpr SpotLook kFlame{60, {0.15f, 0.3f}, {2.5f, 4}, {0.12f, 0.2f}, {1, 0.75f, 0.25f, 1}, {1, 0.25f, 0.05f, 0}, 12,
                          0,  0.3f};
constexpr SpotLook kThrust{40, {0.15f, 0.25f}, {2, 3}, {0.14f, 0.22f}, {0.4f, 0.85f, 1, 1}, {0.2f, 0.4f, 1, 0}, 15};
constexpr SpotLook kGlow{
    30, {0.5f, 0.9f}, {0.4f, 1.2f}, {0.12f, 0.25f}, {1, 0.8f, 0.2f, 0.9f}, {1, 0.5f, 0.9f, 0}, 70, 0.5f, 1, true};
constexpr SpotLook kSpring{0, {0.3f, 0.6f}, {4, 7}, {0.15f, 0.3f}, {0.55f, 1, 0.6f, 1}, {1, 1, 1, 0}, 85};
constexpr SpotLook kStreaks{50, {0.3f, 0.5f}, {30, 45}, {0.05f, 0.12f}, {1, 1, 1, 0.55f}, {1, 1, 1, 0}, 35, 6, 1, true};

void AddPull(GameObject& model, TypeMagnet kind, float reach) {
  auto& pull = model.AddComponent<MagnetController>();
  pull.typeMagnet = kind;
  pull.radiusMagnet = reach;
  pull.speedMove = kPullStep;
  pull.radiusEnd = kCatchRadius;
}

GameObject& Shoe(Engine& engine, GameObject& parent, std::string_view item, float side) {
  GameObject& shoe = ModelTemplate(engine, parent, item);
  AddMesh(shoe, [&](MeshBuilder& b) {
    // A shell just larger than the character's own foot, which it hides.
    b.SetColor(kShoeGreen);
    AddBevelledBox(b, {0, -0.02f, 0.05f}, {0.135f, 0.11f, 0.29f}, 0.035f);
    b.SetColor(kSole);
    AddBox(b, {0, -0.066f, 0.05f}, {0.145f, 0.035f, 0.3f});
    b.SetColor(kWing);
    AddPrism(b, {side * 0.075f, -0.01f, -0.06f}, 0.035f, 0.005f, 0.09f, 3);
  });
  return shoe;
}

GameObject& Magnet(Engine& engine, GameObject& parent) {
  GameObject& magnet = ModelTemplate(engine, parent, item::kMagnet);
  AddMesh(magnet, [](MeshBuilder& b) {
    b.SetColor(kMagnetRed);
    AddBox(b, {0, 0.0f, 0}, {0.2f, 0.05f, 0.06f});
    for (float x : {-0.075f, 0.075f}) {
      b.SetColor(kMagnetRed);
      AddBox(b, {x, 0.085f, 0}, {0.05f, 0.14f, 0.06f});
      b.SetColor(kSteel);
      AddBox(b, {x, 0.18f, 0}, {0.052f, 0.05f, 0.062f});
    }
  });
  // It pulls every coin in reach to itself while it is in the runner's hand.
  AddPull(magnet, TypeMagnet::magnet, kMagnetReach);
  Emitter(engine, magnet, "Field", {0, 0.2f, 0}, kField);
  return magnet;
}

GameObject& Jetpack(Engine& engine, GameObject& parent) {
  GameObject& rocket = ModelTemplate(engine, parent, item::kRocket);
  AddMesh(rocket, [](MeshBuilder& b) {
    b.SetColor(kDark);
    AddBox(b, {0, 0.0f, -0.04f}, {0.22f, 0.3f, 0.05f});
    for (float x : {-0.08f, 0.08f}) {
      b.SetColor(kTank);
      AddCylinder(b, {x, -0.2f, -0.12f}, 0.065f, 0.36f, 10);
      AddCone(b, {x, 0.16f, -0.12f}, 0.065f, 0.07f, 10);
      b.SetColor(kSteel);
      AddPrism(b, {x, -0.26f, -0.12f}, 0.06f, 0.04f, 0.06f, 10);
    }
  });
  // Flames out of both nozzles, streaming down and back as the runner flies on.
  for (float x : {-0.08f, 0.08f}) {
    Emitter(engine, rocket, "Flame", {x, -0.28f, -0.12f}, kFlame, true).gravity = {0.0f, 0.0f, -20.0f};
  }
  return rocket;
}

GameObject& Hoverbike(Engine& engine, GameObject& parent) {
  GameObject& bike = ModelTemplate(engine, parent, item::kCable);
  AddMesh(bike, [](MeshBuilder& b) {
    b.SetColor(kDeck);
    AddBevelledBox(b, {0, -0.05f, 0.1f}, {0.42f, 0.08f, 1.0f}, 0.03f);
    b.SetColor(kDark);
    AddCylinder(b, {0, -0.01f, 0.52f}, 0.025f, 0.9f, 8);
    AddBox(b, {0, 0.9f, 0.52f}, {0.5f, 0.04f, 0.04f});
    b.SetColor(kSteel);
    for (float z : {-0.25f, 0.45f}) AddCylinder(b, {0, -0.14f, z}, 0.09f, 0.06f, 12);
  });
  for (float z : {-0.25f, 0.45f}) {
    Emitter(engine, bike, "Thruster", {0, -0.16f, z}, kThrust, true);
  }
  return bike;
}

}  // namespace

void AddPowerUpModels(Engine& engine, GameObject& parent) {
  GameObject& holder = engine.CreateObject("PowerUpModels", &parent);
  GameObject& left = Shoe(engine, holder, item::kShoeLeft, -1.0f);
  // The sneakers take the coins the runner leaps over in its lane.
  AddPull(left, TypeMagnet::sneaker, kSneakerReach);
  Modules::itemShoeLeft = &left;
  Modules::itemShoeRight = &Shoe(engine, holder, item::kShoeRight, 1.0f);
  Modules::itemMagnet = &Magnet(engine, holder);
  Modules::itemRocket = &Jetpack(engine, holder);
  Modules::itemCable = &Hoverbike(engine, holder);
  for (Transform* child : holder.transform().children()) child->gameObject().SetActive(false);
}

void AddPowerUpEffects(Engine& engine, GameObject& runner, GameObject& camera) {
  auto* hero = runner.GetComponent<HeroController>();
  // A golden shimmer that rises around the runner while the multiplier lasts.
  GameObject& glow = engine.CreateObject("XPointGlow", &runner);
  glow.transform().SetLocalPosition({0, 0.9f, 0});
  auto& shimmer = ApplyLook(glow.AddComponent<ParticleSystem>(), kGlow);
  shimmer.loop = true;
  glow.SetActive(false);
  // The spring of a trampoline: a ring of sparks thrown out at the runner's feet.
  GameObject& spring = engine.CreateObject("JumperSpring", &runner);
  auto& burst = ApplyLook(spring.AddComponent<ParticleSystem>(), kSpring);
  burst.loop = false;
  burst.playOnAwake = false;
  burst.duration = 0.4f;
  burst.bursts = {{0.0f, 40}};
  spring.SetActive(false);
  if (hero) {
    hero->effectXPoint = &glow;
    hero->effectJumper = &spring;
  }
  // Streaks that rush past the camera while the track speeds by under a flight.
  GameObject& lines = engine.CreateObject("SpeedLines", &camera);
  lines.transform().SetLocalPosition({0, 0, 16});
  lines.transform().SetLocalEulerAngles({-90, 0, 0});
  auto& streaks = ApplyLook(lines.AddComponent<ParticleSystem>(), kStreaks);
  streaks.loop = true;
  streaks.playOnAwake = false;
  Modules::parSpeedFly = &lines;
}

}  // namespace qm::content
