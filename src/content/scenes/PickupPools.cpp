/*
 * Fills the shared effects object with ready-made pickups and particle effects and lists them in
 * its HighItemsController, so they exist before a run needs them. The air trail gets its coins and
 * one of each power-up in kAirItems, built hidden. The sparkles come in three lists: a silent gold
 * one, a gold one with the coin sound and a white one with the item sound. The lists point at
 * children of the pool object, so the pool must outlive their use.
 */
#include "content/scenes/PickupPools.h"

#include <string>

#include "content/audio/SoundBank.h"
#include "content/models/track/TrackModels.h"
#include "engine/physics/Collider.h"
#include "engine/render/ParticleSystem.h"
#include "game/world/HighItemsController.h"
#include "game/world/ItemInformation.h"
#include "game/world/PlayParticle.h"

namespace qm::content {

namespace {

constexpr float kAirPickupRadius = 0.9f;
// What the jetpack and hoverbike trails may offer beside their coins.
constexpr TypeItems kAirItems[] = {TypeItems::magnet, TypeItems::xpoint,  TypeItems::sneaker,
                                   TypeItems::key,    TypeItems::jetpack, TypeItems::hoverbike};

// Kind, model and the height flag are set before the object is hidden; whoever takes it from the
// pool has to place and show it.
GameObject& AirPickup(Engine& engine, GameObject& pool, const std::string& name, TypeItems kind) {
  GameObject& o = engine.CreateObject(name, &pool);
  GameObject& model = engine.CreateObject("Model", &o);
  if (kind == TypeItems::coin)
    models::AddCoin(model);
  else
    models::AddPickup(model, kind);
  o.AddComponent<SphereCollider>(kAirPickupRadius).SetTrigger(true);
  auto& info = o.AddComponent<ItemInformation>();
  info.typeItem = kind;
  info.heightItem = true;
  info.meshShow = &model;
  o.SetActive(false);
  return o;
}

// A few large glints that rise slowly and fade, over the sparks.
void AddGlints(Engine& engine, GameObject& sparkle, Color colour) {
  auto& ps = engine.CreateObject("Glints", &sparkle).AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.loop = false;
  ps.duration = 0.3f;
  // With no steady rate, the burst at time 0 is the whole emission: five glints a play.
  ps.rateOverTime = 0.0f;
  ps.bursts = {{0.0f, 5}};
  ps.startLifetime = {0.35f, 0.55f};
  ps.startSpeed = {0.6f, 1.6f};
  ps.startSize = {0.35f, 0.6f};
  // Halfway from the colour to white: gold (1, 0.85, 0.3) becomes (1, 0.925, 0.65).
  const Color pale{0.5f + 0.5f * colour.r, 0.5f + 0.5f * colour.g, 0.5f + 0.5f * colour.b, 1.0f};
  ps.startColor = pale;
  ps.coneAngle = 60.0f;
  ps.gravity = {0.0f, 1.5f, 0.0f};  // they float up
  ps.colorOverLifetime[1] = {pale.r, pale.g, pale.b, 0.0f};
  ps.sizeOverLifetime[1] = 1.4f;
}

// A burst of sparks with a few glints over them: gold for coins, white for the rest, short.
GameObject& Sparkle(Engine& engine, GameObject& pool, const std::string& name, Color colour, AudioClipRef sound) {
  GameObject& o = engine.CreateObject(name, &pool);
  // PlayParticle sits on the root, while both particle systems are children that do not play on
  // awake, so the effect stays still until something starts them.
  o.AddComponent<PlayParticle>().audioPlay = std::move(sound);
  AddGlints(engine, o, colour);
  GameObject& sparks = engine.CreateObject("Sparks", &o);
  auto& ps = sparks.AddComponent<ParticleSystem>();
  ps.playOnAwake = false;
  ps.loop = false;
  ps.duration = 0.3f;
  ps.rateOverTime = 0.0f;
  ps.bursts = {{0.0f, 14}};
  ps.startLifetime = {0.25f, 0.45f};
  ps.startSpeed = {2.0f, 4.5f};
  ps.startSize = {0.12f, 0.25f};
  ps.startColor = colour;
  ps.coneAngle = 180.0f;
  // The end colour keeps the hue and drops alpha to 0, so sparks fade without darkening.
  ps.colorOverLifetime[1] = {colour.r, colour.g, colour.b, 0.0f};
  ps.sizeOverLifetime[1] = 0.3f;
  return o;
}

}  // namespace

void AddPickupPools(Engine& engine, GameObject& poolOthers) {
  auto& trail = poolOthers.AddComponent<HighItemsController>();
  for (int i = 0; i < kAirCoins; ++i)
    trail.listCoins.emplace_back(&AirPickup(engine, poolOthers, "AirCoin" + std::to_string(i), TypeItems::coin));
  for (TypeItems kind : kAirItems) trail.listItems.emplace_back(&AirPickup(engine, poolOthers, "AirItem", kind));
  const SoundBank& sounds = SoundBank::Shared();
  const Color gold{1.0f, 0.85f, 0.3f, 1.0f};
  const Color white{0.9f, 0.95f, 1.0f, 1.0f};
  for (int i = 0; i < kSparklesPerPool; ++i) {
    // The null clip keeps this one silent.
    trail.listParCoins.emplace_back(&Sparkle(engine, poolOthers, "CoinShine", gold, nullptr));
    trail.listParEatCoins.emplace_back(&Sparkle(engine, poolOthers, "EatCoin", gold, sounds.Find(kCoinClipName)));
    trail.listParEatItems.emplace_back(&Sparkle(engine, poolOthers, "EatItem", white, sounds.Find("EatItem")));
  }
}

}  // namespace qm::content
