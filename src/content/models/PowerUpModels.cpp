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

// A looping emitter of soft spots, in the object's own space unless it leaves a trail.
// (Particles leave along the emitter's local +y; down: turned half round about x.)
ParticleSystem& Emitter(Engine& engine, GameObject& parent, const char* name, Vec3 at, bool down = false) {
  GameObject& o = engine.CreateObject(name, &parent);
  o.transform().SetLocalPosition(at);
  if (down) o.transform().SetLocalEulerAngles({180, 0, 0});
  auto& ps = o.AddComponent<ParticleSystem>();
  ps.loop = true;
  ps.playOnAwake = true;
  return ps;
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
  auto& pull = magnet.AddComponent<MagnetController>();
  pull.typeMagnet = TypeMagnet::magnet;
  pull.radiusMagnet = kMagnetReach;
  pull.speedMove = kPullStep;
  pull.radiusEnd = kCatchRadius;
  ParticleSystem& field = Emitter(engine, magnet, "Field", {0, 0.2f, 0});
  field.worldSpace = false;
  field.rateOverTime = 24.0f;
  field.startLifetime = {0.35f, 0.6f};
  field.startSpeed = {0.2f, 0.5f};
  field.startSize = {0.08f, 0.18f};
  field.startColor = {0.45f, 0.75f, 1.0f, 0.8f};
  field.coneAngle = 180.0f;
  field.shapeRadius = 0.12f;
  field.sizeOverLifetime[1] = 2.2f;
  field.colorOverLifetime[1] = {0.45f, 0.75f, 1.0f, 0.0f};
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
    ParticleSystem& flame = Emitter(engine, rocket, "Flame", {x, -0.28f, -0.12f}, true);
    flame.rateOverTime = 60.0f;
    flame.startLifetime = {0.15f, 0.3f};
    flame.startSpeed = {2.5f, 4.0f};
    flame.startSize = {0.12f, 0.2f};
    flame.startColor = {1.0f, 0.75f, 0.25f, 1.0f};
    flame.coneAngle = 12.0f;
    flame.colorOverLifetime[1] = {1.0f, 0.25f, 0.05f, 0.0f};
    flame.sizeOverLifetime[1] = 0.3f;
    flame.gravity = {0.0f, 0.0f, -20.0f};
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
    ParticleSystem& thrust = Emitter(engine, bike, "Thruster", {0, -0.16f, z}, true);
    thrust.rateOverTime = 40.0f;
    thrust.startLifetime = {0.15f, 0.25f};
    thrust.startSpeed = {2.0f, 3.0f};
    thrust.startSize = {0.14f, 0.22f};
    thrust.startColor = {0.4f, 0.85f, 1.0f, 1.0f};
    thrust.coneAngle = 15.0f;
    thrust.colorOverLifetime[1] = {0.2f, 0.4f, 1.0f, 0.0f};
  }
  return bike;
}

}  // namespace

void AddPowerUpModels(Engine& engine, GameObject& parent) {
  GameObject& holder = engine.CreateObject("PowerUpModels", &parent);
  GameObject& left = Shoe(engine, holder, item::kShoeLeft, -1.0f);
  // The sneakers take the coins the runner leaps over in its lane.
  auto& leap = left.AddComponent<MagnetController>();
  leap.typeMagnet = TypeMagnet::sneaker;
  leap.radiusMagnet = kSneakerReach;
  leap.speedMove = kPullStep;
  leap.radiusEnd = kCatchRadius;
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
  auto& shimmer = glow.AddComponent<ParticleSystem>();
  shimmer.loop = true;
  shimmer.rateOverTime = 30.0f;
  shimmer.startLifetime = {0.5f, 0.9f};
  shimmer.startSpeed = {0.4f, 1.2f};
  shimmer.startSize = {0.12f, 0.25f};
  shimmer.startColor = {1.0f, 0.8f, 0.2f, 0.9f};
  shimmer.coneAngle = 70.0f;
  shimmer.shapeRadius = 0.5f;
  shimmer.worldSpace = false;
  shimmer.colorOverLifetime[1] = {1.0f, 0.5f, 0.9f, 0.0f};
  glow.SetActive(false);
  // The spring of a trampoline: a ring of sparks thrown out at the runner's feet.
  GameObject& spring = engine.CreateObject("JumperSpring", &runner);
  auto& burst = spring.AddComponent<ParticleSystem>();
  burst.loop = false;
  burst.playOnAwake = false;
  burst.duration = 0.4f;
  burst.rateOverTime = 0.0f;
  burst.bursts = {{0.0f, 40}};
  burst.startLifetime = {0.3f, 0.6f};
  burst.startSpeed = {4.0f, 7.0f};
  burst.startSize = {0.15f, 0.3f};
  burst.startColor = {0.55f, 1.0f, 0.6f, 1.0f};
  burst.coneAngle = 85.0f;
  burst.colorOverLifetime[1] = {1.0f, 1.0f, 1.0f, 0.0f};
  spring.SetActive(false);
  if (hero) {
    hero->effectXPoint = &glow;
    hero->effectJumper = &spring;
  }
  // Streaks that rush past the camera while the track speeds by under a flight.
  GameObject& lines = engine.CreateObject("SpeedLines", &camera);
  lines.transform().SetLocalPosition({0, 0, 16});
  lines.transform().SetLocalEulerAngles({-90, 0, 0});
  auto& streaks = lines.AddComponent<ParticleSystem>();
  streaks.loop = true;
  streaks.playOnAwake = false;
  streaks.rateOverTime = 50.0f;
  streaks.startLifetime = {0.3f, 0.5f};
  streaks.startSpeed = {30.0f, 45.0f};
  streaks.startSize = {0.05f, 0.12f};
  streaks.startColor = {1.0f, 1.0f, 1.0f, 0.55f};
  streaks.coneAngle = 35.0f;
  streaks.shapeRadius = 6.0f;
  streaks.worldSpace = false;
  streaks.colorOverLifetime[1] = {1.0f, 1.0f, 1.0f, 0.0f};
  Modules::parSpeedFly = &lines;
}

}  // namespace qm::content
