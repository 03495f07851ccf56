#pragma once
// The segment pool: one hidden segment object for every code of every terrain scene, built one per
// physics step while the start scene shows its progress bar, and kept for the whole process.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/PoolBuilder.h"
#include "game/core/ResourceRefs.h"
#include "game/world/ListCodeTerrain.h"
#include "game/world/ListUseTerrain.h"

namespace qm {

class TerrainInformation;

// A segment template with the code its TerrainInformation carries, so the template need not be
// built to be found.
struct TerrainTemplate {
  std::string codeTerrain;
  TemplateRef templateName;
};

class CreatePoolTerrains : public ComponentOf<CreatePoolTerrains>, public PoolBuilder {
 public:
  std::vector<TerrainTemplate> listTypeTerrain;   // one per distinct code
  std::vector<ListCodeTerrain> listSceneTerrain;  // the terrain scenes, by scene index
  std::vector<ListUseTerrain> listUseTerrain;     // built here, same indices
  int totalObject = 0;
  int runTime = 0;
  bool mesStart = false;
  int indexI = 0;
  int indexJ = 0;
  std::vector<Ref<TerrainInformation>> listTerrainNow;

  void CallStart() override;
  float GetPercent() const override;

  void Awake() override;
  void FixedUpdate() override;

  // The segments of a scene, or null for an index the pool does not have.
  const ListUseTerrain* Scene(int index) const;

 private:
  void CreateOne();
};

}  // namespace qm
