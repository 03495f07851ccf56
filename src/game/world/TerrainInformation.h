#pragma once
// A track segment: its code, length and variants, and the contents laid out on it. Each time the
// chain places it, Restart puts every content back where it was laid out and lets each obstacle
// and pickup decide afresh whether it shows; with handleSafe that work is spread over frames.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace qm {

class TerrainInformation : public ComponentOf<TerrainInformation> {
 public:
  std::string codeTerrain = "A00";
  float lengthTerrain = 5.0f;
  std::vector<std::string> listTerrainRan;  // codes of variants that may stand in for this one
  int percentRan = 0;
  bool supportMenu = true;
  Ref<GameObject> objectTwoSide;    // shown unless the effects level is 2
  Ref<GameObject> containDisplays;  // direct children: contents shown at each restart
  Ref<GameObject> containInsteads;  // direct children: alternatives hidden at each restart
  Ref<GameObject> coinDisplays;     // children of each child: coins shown at each restart
  Ref<GameObject> coinInsteads;     // children of each child: alternative coins, hidden
  std::vector<Ref<GameObject>> listObjectChilds;
  std::vector<Ref<GameObject>> listDisplays;
  std::vector<Ref<GameObject>> listInsteads;
  std::vector<Vec3> listOriginPointDisplays;
  std::vector<Vec3> listOriginPointInsteads;
  int runReset = 0;
  int typeReset = 0;  // 0: alternatives, 1: contents
  bool startReset = false;
  int handelPerTime = 10;

  // Records the contents and their laid-out positions; once, right after the object is created.
  void GetStart();
  // Restores the contents, at once or (handleSafe) over the following frames.
  void Restart(bool handleSafe);

  void Update() override;
  void RemapRefs(RefRemapper& remap) override;

 private:
  void CollectChildren(const Ref<GameObject>& container, std::vector<Ref<GameObject>>& into);
  void CollectGrandChildren(const Ref<GameObject>& container, std::vector<Ref<GameObject>>& into);
  void ResetInstead(size_t index);
  void ResetDisplay(size_t index);
};

}  // namespace qm
