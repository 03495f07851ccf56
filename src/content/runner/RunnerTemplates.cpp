#include "content/runner/RunnerTemplates.h"

#include "content/characters/CharacterRig.h"
#include "content/characters/Characters.h"
#include "content/models/BlobShadow.h"
#include "content/models/Figure.h"
#include "content/runner/Hoverboards.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/BodySquash.h"
#include "game/runner/CheckUseSkis.h"
#include "game/world/ShadowFixed.h"

namespace qm::content {
namespace {

constexpr std::string_view kRunnerShadowTemplate = "RunnerShadow";
constexpr float kRunnerShadowRadius = 0.7f;

// The size of the character's figure against the adult one item models are drawn for.
float ItemScale(std::string_view codeBody) {
  for (const SetupItemBody& setup : CharacterItemSetups(item::kSkis))
    if (setup.codeBody == codeBody) return setup.localScale.x;
  return 1.0f;
}

}  // namespace

void ApplyRunnerTuning(HeroController& h) {
  // The characters' clips are cut for this base clip speed (content/characters/CharacterClips.h).
  h.numSpeedAni = tempo::kBase;
  h.numSpeedAct = 2.0f;
  // Lanes 5 m apart (the track's lane spacing), crossed in 5 / (2 x 14) = 0.18 s.
  h.moveLeftRight = 5.0f;
  h.speedMoveLeftRight = 14.0f;
  h.speedMoveBack = 10.0f;
  // A plain jump: up 3.2 m at 2 x 7.5 m/s (slowing as it climbs), a 0.2 s hang, then the downward
  // kick of 7 x speedGame x 2 and gravity: about 0.75 s in the air, over a 1.2 m barrier with room
  // to spare and under the 5.5 m train roofs, which need a ramp. Sneakers reach the roofs.
  h.jumpNormalHeight = 3.2f;
  h.speedJumpNormal = 7.5f;
  h.jumpPowerHeight = 7.0f;
  h.speedJumpPower = 9.0f;
  h.timeFallNormal = 0.2f;
  h.timeFallPower = 0.3f;
  // Flights climb to their absolute heights in about two seconds.
  h.jumpRocketHeight = 20.0f;
  h.speedJumpRocket = 5.0f;
  h.jumpJumperHeight = 20.0f;
  h.speedJumpJumper = 6.0f;
  h.timeFallJumper = 2.0f;
  h.jumpCableHeight = 20.0f;
  h.speedJumpCable = 5.0f;
  h.jumpBonusHeight = 10.0f;
  h.speedJumpBonus = 5.0f;
  // The balloon climbs to 100 m at 2 x 10 m/s (5 s), floats 4 s while the world below changes, and
  // drops (about 4.5 s of fall).
  h.balloonHeight = 100.0f;
  h.speedBalloonFly = 10.0f;
  h.timeFlying = 4.0f;
}

GameObject& BuildRunner(Engine& engine, int index, GameObject* parent) {
  Engine::BuildScope scope(engine);
  GameObject& root = BuildCharacter(engine, index, parent);
  GameObject& col = engine.CreateObject("Collider", &root);
  col.transform().SetLocalScale({0.9f, 2.0f, 0.9f});
  col.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  col.AddComponent<BoxCollider>(Vec3(1.0f));
  GameObject& ray = engine.CreateObject("PointCheckRay", &root);
  ray.transform().SetLocalPosition({0.0f, 0.5f, 0.0f});
  GameObject& show = engine.CreateObject("PointShowHero", &root);
  show.transform().SetLocalPosition({0.0f, 0.0f, -4.0f});
  root.SetLayerRecursively(Layers::kHero);

  auto& body = root.AddComponent<Rigidbody>();
  body.mass = 1.0f;
  body.interpolation = Interpolation::Interpolate;
  auto& hero = root.AddComponent<HeroController>();
  hero.aniHero = root.GetComponent<anim::ClipPlayer>();
  hero.myCollider = &col;
  hero.pointCheckRay = &ray;
  hero.pointShowHero = &show;
  auto& shadow = root.AddComponent<ShadowFixed>();
  shadow.fakeShadow = std::string(kRunnerShadowTemplate);
  shadow.pointRaycast = &ray;
  shadow.colliderAllow = Layers::Mask({"ZEP-Terrain", "ZEP-Barrier"});
  root.AddComponent<BodySquash>().body = root.FindPath(bonepath::kHips);
  auto& carry = root.AddComponent<CheckUseSkis>();
  carry.boneControllSkis = FindBone(root, bone::kBoard);
  if (GameObject* back = FindBone(root, bone::kBack))
    carry.meshShowSkis = &AddCarriedBoard(*back, ItemScale(CharacterProfiles()[static_cast<size_t>(index)].codeBody));
  AssignCharacterProfile(hero, CharacterProfiles()[static_cast<size_t>(index)]);
  AssignCharacterClips(hero, CharacterClipsOf(index));
  ApplyRunnerTuning(hero);
  return root;
}

std::string RunnerTemplateName(std::string_view idHero) { return "Hero/" + std::string(idHero); }

void RegisterRunnerTemplates(Engine& engine) {
  engine.RegisterTemplate(std::string(kRunnerShadowTemplate), [](Engine& e, GameObject* parent) -> GameObject& {
    return BuildBlobShadow(e, kRunnerShadowRadius, parent);
  });
  for (int i = 0; i < kCharacterCount; ++i)
    engine.RegisterTemplate(RunnerTemplateName(CharacterProfiles()[static_cast<size_t>(i)].idHero),
                            [i](Engine& e, GameObject* parent) -> GameObject& { return BuildRunner(e, i, parent); });
}

}  // namespace qm::content
