/*
 * Holds the general helpers of the global state: resetting the fields, building server addresses,
 * converting numbers, times and settings, and handling models attached to a character. The model
 * helpers share no list of what is attached; they find a model again by its object name.
 * RemoveModelUseItem and HideModelUseItem therefore need the same nameItem that SetModelUseItem
 * was given.
 */
#include "game/core/Modules.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/platform/Settings.h"
#include "game/core/ItemAddHero.h"
#include "game/core/SwipeDistanceOwner.h"

namespace qm {

void Modules::ResetToDefaults() {
// The field list that declares the fields in the header is expanded again here as assignments, so
// a field added to the list is reset without a change in this method. Constants expand to nothing
// because they cannot be assigned.
#define QM_FIELD(type, name, ...) name = type{__VA_ARGS__};
#define QM_CONST(type, name, ...)
#define QM_REF(type, name) name = type{};
#include "game/core/ModulesFieldList.inc"
#undef QM_FIELD
#undef QM_CONST
#undef QM_REF
}

namespace {
// No base address (no score server was started or named) leaves the address empty, so a request
// to it fails with a clear error instead of going to a path without a host.
std::string Endpoint(std::string base, std::string_view path) {
  if (base.empty()) return {};
  while (!base.empty() && base.back() == '/') base.pop_back();
  // The paths passed in begin with a slash, hence the trimming above.
  return base + std::string(path);
}
}  // namespace

void Modules::ApplySettings(const Settings& settings) {
  const std::string& server = settings.GetString(setting::kScoreServer);
  linkPost = Endpoint(server, "/PostScoreQM.php");
  linkGet = Endpoint(server, "/GetScoreQM.php");
  linkGetCountry = Endpoint(server, "/GetScoreCountryQM.php");
  linkGetDataMultiplayer = Endpoint(server, "/GetDataMultiplayerQM.php");
  linkGetMissions = Endpoint(server, "/GetMissions.php");
  linkGetChallenge = Endpoint(server, "/GetChallenge.php");
  linkChange = settings.GetString(setting::kLinkChange);
  linkStoreGame = settings.GetString(setting::kLinkStoreGame);
  linkPrivacyPolicy = settings.GetString(setting::kPrivacyPolicy);
  linkShare = settings.GetString(setting::kShareLink);
}

int Modules::IntParseFast(std::string_view value) {
  // Unsigned arithmetic wraps where a signed overflow would be undefined; the result is the same
  // 32-bit pattern two's-complement arithmetic gives.
  uint32_t result = 0;
  // "42" gives 4, then 4 * 10 + 2 = 42. A minus sign is code 45 and counts as -3, so "-5" gives -3
  // * 10 + 5 = -25.
  for (char c : value) result = result * 10u + static_cast<uint32_t>(static_cast<unsigned char>(c) - 48);
  return static_cast<int>(result);
}

int Modules::SecondsToTimePerFrame(int seconds) {
  const Engine* engine = Engine::CurrentOrNull();
  const double step = engine ? engine->time().fixedDeltaTime : 0.02;
  const double steps = seconds / step;
  // The step is a binary fraction close to 0.02, so 1 / step lands a hair off 50: whole counts
  // must not be pushed up to the next step by that error.
  const double nearest = std::round(steps);
  if (std::abs(steps - nearest) < 1e-4) return static_cast<int>(nearest);
  // A real fraction goes up: with a step of 0.03, one second is 33.33 steps and becomes 34.
  return static_cast<int>(std::ceil(steps));
}

// Starts from the hoverboard's times and level, which stay in force for a kind without a case. The
// sneaker reads the Power fields, the jetpack the Rocket fields and the hoverbike the Cable
// fields.
Vec2 Modules::GetTimeItemUse(TypeItems codeItem) {
  Vec2 base = timeUseSkis;
  int level = levelUpgradeSkis;
  switch (codeItem) {
    case TypeItems::sneaker:
      base = timeUsePower;
      level = levelUpgradePower;
      break;
    case TypeItems::magnet:
      base = timeUseMagnet;
      level = levelUpgradeMagnet;
      break;
    case TypeItems::jetpack:
      base = timeUseRocket;
      level = levelUpgradeRocket;
      break;
    case TypeItems::xpoint:
      base = timeUseXPoint;
      level = levelUpgradeXPoint;
      break;
    case TypeItems::hoverbike:
      base = timeUseCable;
      level = levelUpgradeCable;
      break;
    default:
      break;
  }
  // Both values rise by the same amount, so their distance stays: (10, 12) at level 3 with 2 per
  // level becomes (16, 18).
  const float add = timeAddPerLevel * static_cast<float>(level);
  return {base.x + add, base.y + add};
}

// Sensitivity 50 gives 0, 0 gives 10 and 100 gives -10, so a higher sensitivity shortens the swipe
// distances.
int Modules::SensitivityOffset(int sensitivity) { return RoundToEven((50.0 - sensitivity) / 10.0 * 2.0); }

void Modules::UpdateValueSensitivity() {
  // Nothing happens while no page is registered or the page is not a SwipeDistanceOwner.
  if (auto* owner = dynamic_cast<SwipeDistanceOwner*>(pageMainGame.get()))
    owner->ApplySwipeOffset(SensitivityOffset(valueSensitivity));
}

GameObject* Modules::FindDescendant(GameObject& obj, std::string_view name) { return obj.FindDescendant(name); }

GameObject* Modules::SetModelUseItem(GameObject& tran, std::string_view codeBody, GameObject& itemAdd,
                                     std::string_view nameItem, bool autoScale) {
  const ItemAddHero* item = itemAdd.GetComponent<ItemAddHero>();
  // The record and the bone are both looked up before anything is cloned, so a failed call leaves
  // no stray copy behind.
  const SetupItemBody* setup = item ? item->FindSetup(codeBody) : nullptr;
  if (!setup) return nullptr;
  GameObject* bone = FindDescendant(tran, setup->nameBoneAdd);
  if (!bone) return nullptr;
  GameObject& copy = tran.engine().Clone(itemAdd);
  copy.SetName(std::string(nameItem));
  copy.transform().SetParent(&bone->transform(), false);
  // The record's values are relative to the bone, so they are set after the copy has been parented
  // to it.
  copy.transform().SetLocalPosition(setup->localPoint);
  copy.transform().SetLocalEulerAngles(setup->localAngle);
  // The record's scale multiplies the model's own: 2 with a record of 0.5 gives 1. Without
  // autoScale the model's scale is kept.
  if (autoScale) copy.transform().SetLocalScale(copy.transform().localScale() * setup->localScale);
  copy.SetActive(true);
  return &copy;
}

void Modules::RemoveModelUseItem(GameObject& tran, std::string_view nameItem) {
  // Removes only the first match in search order; a second model of the same name stays.
  if (GameObject* found = FindDescendant(tran, nameItem)) tran.engine().Destroy(*found);
}

// Keeps the model attached and returns it, so the caller can show it again without another clone;
// null when nothing has that name.
GameObject* Modules::HideModelUseItem(GameObject& tran, std::string_view nameItem) {
  GameObject* found = FindDescendant(tran, nameItem);
  if (found) found->SetActive(false);
  return found;
}

void Modules::SetLayer(GameObject& parent, int layer, bool includeChildren) {
  if (includeChildren)
    parent.SetLayerRecursively(layer);
  else
    parent.SetLayer(layer);
}

void Modules::SetLayer(GameObject& parent, std::string_view layerName, bool includeChildren) {
  // The name is resolved before any object is touched, so an unknown layer throws with the whole
  // tree unchanged.
  SetLayer(parent, Layers::Require(layerName), includeChildren);
}

}  // namespace qm
