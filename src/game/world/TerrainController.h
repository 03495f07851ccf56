#pragma once
// The moving track. The runner stays near z = 0 while a chain of pooled segments slides toward it:
// every frame of a run the chain moves by the game speed, the segment that has fallen far enough
// behind is hidden and the next one of the current terrain scene (or one of its variants) is
// appended at the far end. The travelled distance becomes the run's score. Sits on the main camera.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/ResourceRefs.h"

namespace qm {

class CreatePoolTerrains;
class TerrainInformation;
namespace ui {
struct Sprite;
}

class TerrainController : public ComponentOf<TerrainController> {
 public:
  int indexScenesNow = 0;
  std::vector<int> listIndexScenesNormal;
  std::vector<int> listIndexScenesBonus;
  int maxShowTerrainFront = 4;
  int maxShowTerrainBack = 4;
  int originMaxShowFront = 4;
  int originMaxShowBack = 4;
  int runFront = 1;                                      // +1: the chain grows toward +z and moves toward -z
  std::vector<Ref<TerrainInformation>> listShowTerrain;  // element 0 is the oldest
  int runCodeTerrain = 0;
  float pointCodeTerrain = 0.0f;
  std::string listCodeTerrain;  // codes still to be re-created when resuming, joined by ";"
  float numEditSpeed = 0.75f;
  float pointBySpeed = 1.0f;
  float timeChangeSpeed = 3.0f;
  float stepSpeedMove = 0.001f;
  float destanShowMore = 15.0f;
  TemplateRef effectAvatar;
  Ref<GameObject> containEffectAvatar;
  Ref<CreatePoolTerrains> poolTerrains;
  float oldSpeedGame = 1.0f;
  int oldIndexScenesNow = -1;
  float pointFirst = 0.0f;
  float distanEffect = 3.0f;
  float speedEffect = 0.25f;
  float oldTimeEffect = 0.0f;

  // The runner's ground height under the centre lane, for the saved track position. The runner
  // sets it when it is created; without a runner the ground counts as 0.
  std::function<float()> groundHeight;

  // Rebuilds the chain from the saved track position (menu and every new run).
  void ResetTerrain();
  // Replaces the chain with the start of another scene; -1: a random other normal scene. Leaving a
  // bonus scene returns to the normal scene it replaced, where that scene's chain had reached.
  void SetNewScene(int indexScene);
  // Replaces the chain with a bonus road laid out backwards from its end at z = 0 and still; the
  // fly-past along it starts after Modules::timeShowChest seconds (TerrainBonusRoad.cpp).
  void SetBonusScene();
  // One step of the fly-past's speed ramp.
  void UpdateSpeedBack();
  QM_DELAYED_CALL(TerrainController, UpdateSpeedBack);
  // (scene index, sequence index of the oldest shown segment, its z, the runner's ground height);
  // leaves the shown codes in listCodeTerrain.
  Vec4 GetPointRunTerrain();

  void AddNewTerrain(bool handleSafe);
  std::string GetListCodeTerrainNow() const;
  void UpdateSpeedMap();
  QM_DELAYED_CALL(TerrainController, UpdateSpeedMap);
  void CreateEffectAvatar(const ui::Sprite* picture, const std::string& newName);

  // The shown score text of a score: rounded (halves to even), at least 7 digits.
  static std::string FormatScore(float score);

  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;
  void RemapRefs(RefRemapper& remap) override;

 private:
  DumpSection dump_;
  const std::vector<Ref<TerrainInformation>>* SceneObjects(int index) const;
  int SceneCount(int index) const;
  TerrainInformation* ChooseVariant(TerrainInformation* chosen, int i);
  void HideChain();
  void FillChain(bool firstAtOnce);
  void GameOverDrift();
  void MoveChain(float d);
  void RecycleOne();
  void UpdateScore(float d);
  // The fly-past has reached the road's start: the chain turns round and runs it forward.
  void ReverseChain(bool handleSafe);
  void UpdateHighScoreMarker();
  void LogScore();
  static float ZOf(const TerrainInformation& t);

  // Where the normal scene's sequence stood when a bonus scene replaced it (-1: none).
  int normalRunCodeTerrain_ = -1;
  int shownScore_ = -1;
  int shownToBest_ = -1;
  double lastScoreLog_ = -1.0;
};

}  // namespace qm
