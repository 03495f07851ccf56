// The chain's side of the bonus road: the road is laid out backwards from its end, the view flies
// back along it to its start while the screen uncovers, then the chain turns round so the runner
// runs it forward to the chest at its end.
#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "game/core/Modules.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace qm {

namespace {

constexpr float kSpeedBackStep = 0.75f;     // added to the game speed per step of the fly-past ramp
constexpr float kSpeedBackSeconds = 0.25f;  // between two steps
constexpr float kSpeedBackTop = 10.0f;      // the ramp stops once the speed reaches it

Json ChainCodes(const std::vector<Ref<TerrainInformation>>& chain) {
  Json codes = Json::MakeArray();
  for (const Ref<TerrainInformation>& t : chain)
    if (t) codes.Push(t->codeTerrain);
  return codes;
}

}  // namespace

void TerrainController::SetBonusScene() {
  if (listIndexScenesBonus.empty() || !poolTerrains) {
    // Scene data without a bonus scene: the track checks refuse it, so this is a scene built in code.
    log::Error("TerrainController: no bonus scene to build the bonus road from");
    return;
  }
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(false);
  maxShowTerrainFront = originMaxShowFront + 1;
  maxShowTerrainBack = originMaxShowBack + 1;
  oldSpeedGame = Modules::speedGame;
  Modules::speedGame = 0.0f;
  runFront = -1;
  HideChain();
  oldIndexScenesNow = indexScenesNow;
  normalRunCodeTerrain_ = runCodeTerrain;
  indexScenesNow = listIndexScenesBonus[static_cast<size_t>(
      engine().random().Range(0, static_cast<int>(listIndexScenesBonus.size())))];
  runCodeTerrain = SceneCount(indexScenesNow) - 1;
  pointCodeTerrain = 0.0f;
  listCodeTerrain.clear();
  for (int k = 0; k < maxShowTerrainBack; ++k) AddNewTerrain(true);
  Invoke(kUpdateSpeedBack, Modules::timeShowChest);
  if (EventLog::enabled())
    EventLog::Emit("bonus_road", {{"stage", "enter"},
                                  {"scene", indexScenesNow},
                                  {"returnTo", oldIndexScenesNow},
                                  {"chain", ChainCodes(listShowTerrain)},
                                  {"speedSaved", oldSpeedGame}});
}

void TerrainController::UpdateSpeedBack() {
  Modules::speedGame += kSpeedBackStep;
  if (Modules::speedGame < kSpeedBackTop) Invoke(kUpdateSpeedBack, kSpeedBackSeconds);
}

void TerrainController::ReverseChain(bool handleSafe) {
  runCodeTerrain = static_cast<int>(listShowTerrain.size());
  std::reverse(listShowTerrain.begin(), listShowTerrain.end());
  CancelInvoke(kUpdateSpeedBack);
  Modules::speedGame = oldSpeedGame;
  Modules::startBonusRoad = true;
  runFront = 1;
  if (EventLog::enabled())
    EventLog::Emit("bonus_road", {{"stage", "reverse"},
                                  {"chain", ChainCodes(listShowTerrain)},
                                  {"runCodeTerrain", runCodeTerrain},
                                  {"speedGame", Modules::speedGame}});
  AddNewTerrain(handleSafe);
  Modules::ShowMessageBonusRoad(2);
}

}  // namespace qm
