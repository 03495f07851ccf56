/*
 * Instantiates the segments scene by scene, with indexI and indexJ marking the next code to build.
 * CallStart counts the work and opens the gate, then FixedUpdate builds one segment per step until
 * runTime reaches totalObject. A scene's segments gather in listTerrainNow and move to
 * listUseTerrain once its last code is built.
 */
#include "game/world/CreatePoolTerrains.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "game/world/TerrainInformation.h"

namespace qm {

void CreatePoolTerrains::Awake() { engine().DontDestroyOnLoad(gameObject()); }

void CreatePoolTerrains::CallStart() {
  indexI = indexJ = totalObject = runTime = 0;
  listTerrainNow.clear();
  for (const ListCodeTerrain& scene : listSceneTerrain) totalObject += static_cast<int>(scene.listTerrain.size());
  mesStart = true;
}

float CreatePoolTerrains::GetPercent() const {
  if (totalObject <= 0) return 0.0f;
  return static_cast<float>(runTime) / static_cast<float>(totalObject);
}

void CreatePoolTerrains::FixedUpdate() {
  // The count also protects CreateOne: while segments are owed, a scene with codes lies ahead, so
  // its skipping loop stops at a valid index.
  if (mesStart && runTime < totalObject) CreateOne();
}

void CreatePoolTerrains::CreateOne() {
  // Scenes without codes hold nothing to build; the data must not have them, but they must not
  // stall the count either.
  while (indexI < static_cast<int>(listSceneTerrain.size()) && listSceneTerrain[indexI].listTerrain.empty()) {
    // An empty entry keeps listUseTerrain's indices in line with listSceneTerrain.
    listUseTerrain.emplace_back();
    ++indexI;
  }
  const std::vector<std::string>& codes = listSceneTerrain[indexI].listTerrain;
  const std::string& code = codes[indexJ];
  const TerrainTemplate* found = nullptr;
  for (const TerrainTemplate& t : listTypeTerrain)
    if (t.codeTerrain == code) {
      found = &t;
      break;
    }
  if (!found) throw std::logic_error("segment pool: no template has the code '" + code + "'");
  GameObject& object = engine().Instantiate(found->templateName, &gameObject());
  TerrainInformation* info = object.GetComponent<TerrainInformation>();
  if (!info) throw std::logic_error("segment pool: template '" + found->templateName + "' has no TerrainInformation");
  // Initialised while the object has not yet been hidden by the next line.
  info->GetStart();
  object.SetActive(false);
  listTerrainNow.emplace_back(info);
  ++runTime;
  if (++indexJ >= static_cast<int>(codes.size())) {
    listUseTerrain.emplace_back(std::move(listTerrainNow));
    listTerrainNow.clear();
    ++indexI;
    indexJ = 0;
  }
}

// A scene still being built has no entry yet and gives null as well.
const ListUseTerrain* CreatePoolTerrains::Scene(int index) const {
  if (index < 0 || index >= static_cast<int>(listUseTerrain.size())) return nullptr;
  return &listUseTerrain[static_cast<size_t>(index)];
}

}  // namespace qm
