// The runner's timed power-ups and flights: taking them (with their models, timers and effects)
// and ending them, when their timer panels close or their flights reach the apex.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/HeroController.h"
#include "game/runner/HeroTuning.h"
#include "game/ui/PanelShowUseItem.h"

namespace qm {

using namespace hero;

namespace {

// Modules::listIconItem entries.
constexpr size_t kIconSneakers = 1;
constexpr size_t kIconMagnet = 2;
constexpr size_t kIconJetpack = 3;
constexpr size_t kIconMultiplier = 4;
constexpr size_t kIconHeadStart = 5;

constexpr float kJetpackFlySpeed = 1.0f;
// Factor of speedAddUseRocket, so a trampoline flight adds three quarters of the jetpack's speed.
constexpr float kTrampolineFlySpeed = 0.75f;
constexpr float kMultiplierShowDelay = 0.3f;  // how long the "+N" shows before the new multiplier
constexpr int kChaserBack = 2;

// An index past the end of the list gives an empty sprite instead of reading outside it.
SpriteRef Icon(size_t index) {
  const auto& icons = Modules::listIconItem;
  return index < icons.size() ? icons[index] : SpriteRef{};
}

// Takes a model off by the same name AttachModel gave it, so the two strings must match. Nothing
// happens when there is no main character.
void RemoveModel(std::string_view name) {
  if (GameObject* runner = Modules::mainCharacter.get()) Modules::RemoveModelUseItem(*runner, name);
}

ParticleSystem* SpeedLines() {
  GameObject* holder = Modules::parSpeedFly.get();
  return holder ? holder->GetComponentInChildren<ParticleSystem>(true) : nullptr;
}

// The "+N" over the HUD's multiplier; the multiplier itself shows the new value after it.
void ShowAddedMultiplier(int added) {
  Modules::ShowPanelEffectAddPoint(added, Vec3(0.0f), Modules::containEffectAddPoint.get(), kMultiplierShowDelay);
}

// Showing goes through PlayParticles, while hiding just switches the object off. A missing effect
// object is ignored.
void ShowEffect(const Ref<GameObject>& effect, bool shown) {
  GameObject* o = effect.get();
  if (!o) return;
  if (shown)
    Modules::PlayParticles(o);
  else
    o->SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- taking a power-up

void HeroController::AttachModel(const Ref<GameObject>& model, std::string_view name) {
  if (GameObject* m = model.get()) Modules::SetModelUseItem(gameObject(), codeBody, *m, name, true);
}

// The flag is tested before it is set: a second pair taken while the first still works attaches no
// further shoes and only goes through StartTimer again.
void HeroController::TakeSneakers() {
  if (!Modules::usePower) {
    AttachModel(Modules::itemShoeLeft, "ShoeLeft");
    AttachModel(Modules::itemShoeRight, "ShoeRight");
  }
  Modules::usePower = true;
  StartTimer(TypeItems::sneaker, kIconSneakers);
}

void HeroController::TakeMagnet() {
  if (!Modules::useMagnet) AttachModel(Modules::itemMagnet, "Magnet");
  Modules::useMagnet = true;
  StartTimer(TypeItems::magnet, kIconMagnet);
  SetAniAddMagnet();
  ResetDown(false, false);
}

// Doubles the multiplier and keeps the added part in numberXpoint, so the end can take off exactly
// that much. From 5 it stores 5 and goes to 10; a score booster used meanwhile makes 11, and the
// end leaves 6. Taking another while active must not double again, hence the test.
void HeroController::TakeMultiplier() {
  if (!Modules::useXPoint) {
    Modules::numberXpoint = Modules::xPointPlayer;
    Modules::xPointPlayer = Modules::xPointPlayer + Modules::numberXpoint;
    ShowAddedMultiplier(Modules::numberXpoint);
    Invoke(kUpdateXPoint, kMultiplierShowDelay);
  }
  Modules::useXPoint = true;
  ShowEffect(effectXPoint, true);
  StartTimer(TypeItems::xpoint, kIconMultiplier);
}

// Adds one point with no flag and no timer. The point is not part of numberXpoint, so it outlasts
// RemoveXPointItem.
void HeroController::UseScoreBooster() {
  Modules::xPointPlayer = Modules::xPointPlayer + 1;
  ShowAddedMultiplier(1);
  Invoke(kUpdateXPoint, kMultiplierShowDelay);
}

void HeroController::TakeJetpack(float pointXItems) {
  // The model is attached only if no jetpack is in use, so this test has to come before useRocket
  // is set.
  if (!Modules::useRocket) AttachModel(Modules::itemRocket, "Rocket");
  SetLaneFollowItem(pointXItems);
  Modules::distanceEnemy = kChaserBack;
  Modules::useRocket = true;
  StartTimer(TypeItems::jetpack, kIconJetpack);
  CreateEffectItemFly(kJetpackFlySpeed);
  SetAniAddRocket();
  JumpHero();
}

// This flight has no timer panel and no model. It is ended through EndFlightAtFall, and its length
// is logged from timeFallJumper.
void HeroController::TakeTrampoline(float pointXItems) {
  SetLaneFollowItem(pointXItems);
  Modules::distanceEnemy = kChaserBack;
  Modules::useJumper = true;
  // The other flights end first, so that their end leaves this flight's speed and catch alone.
  SetAniAddJumper();
  CreateEffectItemFly(kTrampolineFlySpeed);
  ShowEffect(effectJumper, true);
  JumpHero();
  LogPowerUpStart(TypeItems::trampoline, timeFallJumper);
}

void HeroController::TakeHoverbike(float pointXItems) {
  if (!Modules::useCable) AttachModel(Modules::itemCable, "Cable");
  SetLaneFollowItem(pointXItems);
  Modules::distanceEnemy = kChaserBack;
  Modules::useCable = true;
  // The hoverbike's timer shows the head start icon.
  StartTimer(TypeItems::hoverbike, kIconHeadStart);
  CreateEffectItemFly(kJetpackFlySpeed);
  SetAniAddCable();
  JumpHero();
}

// Opens the timer panel for a power-up and logs its start. The log's timer field is false when no
// panel could be made.
void HeroController::StartTimer(TypeItems kind, size_t icon) {
  PanelShowUseItem* timer = Modules::SetPanelShowItem(kind, Icon(icon));
  // The panel draws its duration when it starts; until then the range is what the log can say.
  const Vec2 range = Modules::GetTimeItemUse(kind);
  LogEvent("powerup_start",
           {{"kind", TypeItemsName(kind)}, {"duration", Json::Array{range.x, range.y}}, {"timer", timer != nullptr}});
}

// For power-ups without a panel: the duration is one known number rather than a range.
void HeroController::LogPowerUpStart(TypeItems kind, float seconds) const {
  LogEvent("powerup_start", {{"kind", TypeItemsName(kind)}, {"duration", seconds}, {"timer", false}});
}

// ---------------------------------------------------------------- flights

void HeroController::SetLaneFollowItem(float pointItems) {
  const int r = RoundToEven(pointItems);
  const int lane = r < -1 ? -1 : r > 1 ? 1 : 0;
  // Old and new lane are set together, so the runner does not appear to be halfway through a lane
  // change.
  numberLaneOld = numberLaneNew = lane;
  SetPosition({moveLeftRight * static_cast<float>(lane), transform().position().y, 0.0f});
  // Taken after the move, so the stored previous point is the new place and the jump across does
  // not show as movement.
  oldPointBefore = transform().position();
}

// Sets the extra speed, starts the speed lines and doubles the collider's width for a flight. The
// width is computed from originScaleX, not from the current scale, so starting one flight during
// another still gives twice the width and not four times.
void HeroController::CreateEffectItemFly(float speedMore) {
  Modules::speedAddMoreUse = Modules::speedAddUseRocket * speedMore;
  if (GameObject* holder = Modules::parSpeedFly.get()) holder->SetActive(true);
  if (ParticleSystem* lines = SpeedLines()) lines->Play();
  SetColliderWidth(2.0f * originScaleX);
}

// Undoes CreateEffectItemFly: the speed factor returns to 1, the lines stop and the collider gets
// its original width. The three flight endings share it.
void HeroController::RemoveEffectItemFly() {
  Modules::speedAddMoreUse = 1.0f;
  if (ParticleSystem* lines = SpeedLines()) lines->Stop();
  SetColliderWidth(originScaleX);
}

// Only the x scale changes; height and depth keep whatever they currently are.
void HeroController::SetColliderWidth(float scaleX) {
  if (GameObject* col = myCollider.get()) {
    const Vec3 s = col->transform().localScale();
    col->transform().SetLocalScale({scaleX, s.y, s.z});
  }
}

// Looks at the open timer panels instead of the use flags. A trampoline flight opens no panel, so
// it does not make this true by itself.
bool HeroController::FlightTimerRunning() const {
  GameObject* container = Modules::containMesItems.get();
  if (!container) return false;
  for (Transform* child : container->transform().children())
    if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>())
      if (panel->codeItemNow == TypeItems::jetpack || panel->codeItemNow == TypeItems::hoverbike) return true;
  return false;
}

// Ends at most one flight per call, the trampoline first, then the jetpack, then the hoverbike.
// Returns false when the runner was in none of them, which tells the caller the fall is an
// ordinary one.
bool HeroController::EndFlightAtFall() {
  if (Modules::useJumper)
    RemoveJumperItem(true);
  else if (Modules::useRocket)
    RemoveRocketItem(true);
  else if (Modules::useCable)
    RemoveCableItem(true);
  else
    return false;
  return true;
}

// ---------------------------------------------------------------- ending power-ups

void HeroController::UpdateXPoint() {
  if (GameObject* text = Modules::textXPointPlay.get())
    if (auto* t = text->GetComponent<ui::Text>()) t->SetText("x" + std::to_string(Modules::xPointPlayer));
}

// Closes the timer panels of one kind and passes endPowerUp on to them. Other kinds' panels are
// left alone.
void HeroController::RemoveProgress(TypeItems codeItem, bool endPowerUp) {
  GameObject* container = Modules::containMesItems.get();
  if (!container) return;
  for (Transform* child : container->transform().children())
    if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>(); panel && panel->codeItemNow == codeItem)
      panel->RemovePanel(endPowerUp);
}

void HeroController::RemovePowerItem() {
  Modules::usePower = false;
  RemoveModel("ShoeLeft");
  RemoveModel("ShoeRight");
  LogPowerUpEnd(TypeItems::sneaker);
}

// With setAni false only the state, the model and the log change, and the runner's current clip is
// left as it is.
void HeroController::RemoveMagnetItem(bool setAni) {
  Modules::useMagnet = false;
  RemoveModel("Magnet");
  if (setAni) {
    SetAniRemoveMagnet();
    ResetDown(false, false);
  }
  LogPowerUpEnd(TypeItems::magnet);
}

void HeroController::RemoveXPointItem() {
  // Without this test a second call would subtract numberXpoint twice and leave the multiplier too
  // low.
  if (!Modules::useXPoint) return;
  Modules::xPointPlayer = Modules::xPointPlayer - Modules::numberXpoint;
  UpdateXPoint();
  Modules::useXPoint = false;
  ShowEffect(effectXPoint, false);
  LogPowerUpEnd(TypeItems::xpoint);
}

// There is no model to remove here, since TakeTrampoline attaches none.
void HeroController::RemoveJumperItem(bool setAni) {
  Modules::useJumper = false;
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
  LogPowerUpEnd(TypeItems::trampoline);
}

void HeroController::RemoveRocketItem(bool setAni) {
  // The flag is cleared before the clip change, so code that runs from it already sees the jetpack
  // as off.
  Modules::useRocket = false;
  RemoveModel("Rocket");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
  LogPowerUpEnd(TypeItems::jetpack);
}

void HeroController::RemoveCableItem(bool setAni) {
  // Same order as for the jetpack: flag, model, clip, then the shared flight effects.
  Modules::useCable = false;
  RemoveModel("Cable");
  if (setAni) SetAniRemoveJumperRocketCable();
  RemoveEffectItemFly();
  LogPowerUpEnd(TypeItems::hoverbike);
}

// Strips the models and the multiplier bonus in one go, without clips or end events. The use flags
// are not cleared here. As useXPoint decides whether numberXpoint is subtracted, it must be
// cleared before another call, or the bonus is taken off twice.
void HeroController::ResetItemUse() {
  if (GameObject* runner = Modules::mainCharacter.get())
    for (const char* name : {"Skis", "ShoeLeft", "ShoeRight", "Magnet", "Rocket", "Parasol", "Cable"})
      Modules::RemoveModelUseItem(*runner, name);
  // The board references are dropped because the "Skis" model has just been removed.
  skisNow.reset();
  skisHide.reset();
  ShowEffect(effectXPoint, false);
  if (Modules::useXPoint) {
    Modules::xPointPlayer = Modules::xPointPlayer - Modules::numberXpoint;
    UpdateXPoint();
  }
}

void HeroController::LogPowerUpEnd(TypeItems kind) const { LogEvent("powerup_end", {{"kind", TypeItemsName(kind)}}); }

// Builds the list of active power-ups from the use flags. An entry starts as just its kind and is
// replaced by the timer panel's own dump if an open panel has that kind, so a power-up without a
// panel still appears.
Json HeroController::DumpPowerUps() const {
  Json active = Json::MakeArray();
  const std::pair<const char*, bool> flags[] = {{"hoverboard", Modules::useSkis},   {"sneaker", Modules::usePower},
                                                {"magnet", Modules::useMagnet},     {"jetpack", Modules::useRocket},
                                                {"trampoline", Modules::useJumper}, {"xpoint", Modules::useXPoint},
                                                {"hoverbike", Modules::useCable},   {"bonus", Modules::useBonus}};
  for (const auto& [name, on] : flags) {
    if (!on) continue;
    Json entry = Json({{"kind", name}});
    if (GameObject* container = Modules::containMesItems.get())
      for (Transform* child : container->transform().children())
        if (auto* panel = child->gameObject().GetComponent<PanelShowUseItem>();
            panel && TypeItemsName(panel->codeItemNow) == name)
          entry = panel->Dump();
    active.Push(std::move(entry));
  }
  return active;
}

}  // namespace qm
