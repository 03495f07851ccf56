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

// A burst of sparks: gold for coins, white for the rest, small and short.
GameObject& Sparkle(Engine& engine, GameObject& pool, const std::string& name, Color colour, AudioClipRef sound) {
  GameObject& o = engine.CreateObject(name, &pool);
  o.AddComponent<PlayParticle>().audioPlay = std::move(sound);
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
    trail.listParCoins.emplace_back(&Sparkle(engine, poolOthers, "CoinShine", gold, nullptr));
    trail.listParEatCoins.emplace_back(&Sparkle(engine, poolOthers, "EatCoin", gold, sounds.Find(kCoinClipName)));
    trail.listParEatItems.emplace_back(&Sparkle(engine, poolOthers, "EatItem", white, sounds.Find("EatItem")));
  }
}

}  // namespace qm::content
