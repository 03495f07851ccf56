/*
 * Runs loading as a chain of delayed calls, each step scheduling the next: publish the pools,
 * start the builder after 1 s, poll its progress every 0.02 s, and at full progress show the panel
 * and change scene 1.2 s later. Only the track pool is built and measured here; the other pool is
 * just published and kept.
 */
#include "game/core/LoadController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "game/core/Modules.h"
#include "game/core/PoolBuilder.h"
#include "game/core/RunEffectPanel.h"

namespace qm {

namespace {
// The dynamic_cast also finds a builder whose class derives from PoolBuilder.
PoolBuilder* BuilderOn(GameObject* pool) {
  if (!pool) return nullptr;
  for (const auto& c : pool->components())
    if (auto* b = dynamic_cast<PoolBuilder*>(c.get())) return b;
  return nullptr;
}
}  // namespace

void LoadController::CallStart() {
  Modules::poolTerrains = poolTerrains;
  Modules::poolOthers = poolOthers;
  // The pools live for the whole process: the main scene's track is built from them.
  if (GameObject* p = poolTerrains.get()) engine().DontDestroyOnLoad(*p);
  if (GameObject* p = poolOthers.get()) engine().DontDestroyOnLoad(*p);
  Invoke(kStartPool, kStartDelay);
}

void LoadController::StartPool() {
  if (PoolBuilder* builder = BuilderOn(poolTerrains.get())) builder->CallStart();
  // Polling starts even without a builder, since CheckProgress is the only way on to the next
  // scene.
  Invoke(kCheckProgress, kCheckEvery);
}

void LoadController::CheckProgress() {
  // A pool without a builder has nothing to build, so it is complete.
  const PoolBuilder* builder = BuilderOn(poolTerrains.get());
  progress_ = std::clamp(builder ? builder->GetPercent() : 1.0f, 0.0f, 1.0f);
  if (ui::Image* bar = imgProgress.get()) {
    bar->SetFillAmount(progress_);
    bar->color = Color::Lerp(colorStart, colorEnd, progress_);
  }
  if (progress_ >= 1.0f) {
    if (EventLog::enabled()) EventLog::Emit("loading_complete", {{"next", nameSceneLoad}});
    if (GameObject* panel = effectPanel.get()) {
      panel->SetActive(true);
      if (auto* effect = panel->GetComponent<RunEffectPanel>()) effect->CallClose();
    }
    // No further check is scheduled on this branch, so the scene change is requested once; the
    // delay leaves the panel time to play.
    Invoke(kLoadNextScene, kLeaveDelay);
  } else {
    Invoke(kCheckProgress, kCheckEvery);
  }
}

void LoadController::LoadNextScene() {
  CancelInvoke();
  engine().LoadScene(nameSceneLoad);
}

}  // namespace qm
