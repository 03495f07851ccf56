/*
 * Keeps a short chain of pooled segments moving past the origin and turns the distance into score.
 * ResetTerrain and SetNewScene hide the old chain, choose scene and sequence index, and fill it
 * again through AddNewTerrain; LateUpdate then moves it, swaps out at most one segment per frame
 * and updates the score. Chain order matters: the front is the oldest segment, the back gives the
 * next position. runFront sets the direction for movement, placement and recycling alike. Start
 * must run before a reset, since it records the chain lengths that resets restore.
 */
#include "game/world/TerrainController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/world/CreatePoolTerrains.h"
#include "game/world/TerrainInformation.h"

namespace qm {

namespace {

void SetText(const Ref<GameObject>& object, std::string value) {
  if (!object) return;
  if (ui::Text* text = object->GetComponent<ui::Text>()) text->SetText(std::move(value));
}

bool Shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

float TerrainController::ZOf(const TerrainInformation& t) { return t.transform().position().z; }

// 1234.5 becomes 1234 and is shown as "0001234"; a longer number keeps all its digits.
std::string TerrainController::FormatScore(float score) {
  const long long rounded = RoundToEven(score);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%07lld", rounded);
  return buf;
}

void TerrainController::Awake() {
  // The callback captures this, so OnDestroy has to release the section before the controller is
  // gone.
  dump_ = DumpSection("track", [this] {
    Json chain = Json::MakeArray();
    for (const Ref<TerrainInformation>& t : listShowTerrain)
      if (t) chain.Push(Json{{"code", t->codeTerrain}, {"z", ZOf(*t)}});
    int poolSize = 0;
    if (poolTerrains)
      for (const ListUseTerrain& scene : poolTerrains->listUseTerrain)
        poolSize += static_cast<int>(scene.listTerrain.size());
    return Json{{"scene", indexScenesNow},
                {"runCodeTerrain", runCodeTerrain},
                {"runFront", runFront},
                {"chain", std::move(chain)},
                {"poolSize", poolSize},
                {"poolScenes", poolTerrains ? static_cast<int>(poolTerrains->listUseTerrain.size()) : 0},
                {"listCodeTerrain", listCodeTerrain}};
  });
}

void TerrainController::OnDestroy() { dump_.Release(); }

void TerrainController::Start() {
  if (Modules::poolTerrains) {
    if (CreatePoolTerrains* pool = Modules::poolTerrains->GetComponent<CreatePoolTerrains>()) poolTerrains = pool;
  }
  // SetBonusScene lengthens the chain by one segment; these copies let ResetTerrain and
  // SetNewScene go back to the configured lengths.
  originMaxShowFront = maxShowTerrainFront;
  originMaxShowBack = maxShowTerrainBack;
}

const std::vector<Ref<TerrainInformation>>* TerrainController::SceneObjects(int index) const {
  if (!poolTerrains) return nullptr;
  const ListUseTerrain* scene = poolTerrains->Scene(index);
  return scene ? &scene->listTerrain : nullptr;
}

// A missing pool or scene counts as 0 segments, the same as an empty scene.
int TerrainController::SceneCount(int index) const {
  const auto* objects = SceneObjects(index);
  return objects ? static_cast<int>(objects->size()) : 0;
}

// Returns either the segment of the sequence itself or a free pooled object carrying the code of
// one of its variants. Saved codes take precedence over chance, and one is used up per call.
TerrainInformation* TerrainController::ChooseVariant(TerrainInformation* chosen, int i) {
  const std::vector<std::string>& variants = chosen->listTerrainRan;
  int pick = -1;
  if (!listCodeTerrain.empty()) {
    // Resuming: the next saved code says which variant stood here.
    const size_t cut = listCodeTerrain.find(';');
    const std::string_view first = std::string_view(listCodeTerrain).substr(0, cut);
    if (!variants.empty()) {
      auto it = std::find(variants.begin(), variants.end(), first);
      // A saved code that is not among the variants, such as the segment's own, leaves pick at -1
      // and so keeps the chosen segment.
      pick = it == variants.end() ? -1 : static_cast<int>(it - variants.begin());
    }
    // With "A;B;C" this call uses "A" and leaves "B;C"; the last code leaves an empty string, and
    // later calls draw at random. The string may change only now, because first is a view into it.
    listCodeTerrain = cut == std::string::npos ? std::string() : listCodeTerrain.substr(cut + 1);
  } else {
    // Drawn even when there are no variants, so each segment placed this way takes at least one
    // number from the shared generator. With percentRan 30, draws 0 to 29 choose a variant.
    const int r = engine().random().Range(0, 100);
    if (!variants.empty() && r < chosen->percentRan)
      pick = engine().random().Range(0, static_cast<int>(variants.size()));
  }
  if (pick < 0) return chosen;
  // The window i .. i + maxShowTerrainFront - 1 is skipped: the sequence itself places those
  // objects while the variant may still be in the chain.
  const auto& objects = *SceneObjects(indexScenesNow);
  const int n = static_cast<int>(objects.size());
  // An active object is already in use and cannot stand in two places, so only inactive ones
  // match.
  auto matches = [&](int j) {
    const TerrainInformation* t = objects[static_cast<size_t>(j)].get();
    return t && t->codeTerrain == variants[static_cast<size_t>(pick)] && !t->gameObject().activeSelf();
  };
  // With i = 5 and a front length of 4, indices 0 to 4 are searched first, then 9 onwards. If no
  // free object has the code, the chosen segment is used.
  for (int j = 0; j < std::min(i, n); ++j)
    if (matches(j)) return objects[static_cast<size_t>(j)].get();
  for (int j = i + maxShowTerrainFront; j < n; ++j)
    if (matches(j)) return objects[static_cast<size_t>(j)].get();
  return chosen;
}

void TerrainController::AddNewTerrain(bool handleSafe) {
  const auto* objects = SceneObjects(indexScenesNow);
  if (!objects || objects->empty()) return;
  const int n = static_cast<int>(objects->size());
  // Below 0 only on a bonus road that has been run backwards to its start.
  if (runCodeTerrain < 0) {
    // ReverseChain sets runFront to 1 and the index to the chain's size, then calls AddNewTerrain
    // itself, so this call must place nothing more. A chain holding 3, 2, 1, 0 becomes 0, 1, 2, 3
    // and goes on at index 4.
    ReverseChain(handleSafe);
    return;
  }
  if (runCodeTerrain >= n) {
    if (Modules::useBonus) return;  // the bonus road ends: the chain only shrinks
    runCodeTerrain = 0;
  }
  // In the guide the sequence loops over its first entries: with a front length of 4, indices 0 to
  // 3 repeat.
  if (Modules::gameGuide == "YES" && runCodeTerrain >= maxShowTerrainFront) runCodeTerrain = 0;
  const int i = runCodeTerrain;
  TerrainInformation* chosen = (*objects)[static_cast<size_t>(i)].get();
  if (!chosen) return;
  // Variants are used only when building forward; a road laid out backwards keeps its own
  // sequence.
  if (runFront >= 1) chosen = ChooseVariant(chosen, i);

  // pointCodeTerrain positions only the first segment of an empty chain; later ones are joined to
  // the one before.
  float z = pointCodeTerrain;
  if (!listShowTerrain.empty() && listShowTerrain.back()) {
    const TerrainInformation& last = *listShowTerrain.back();
    // Positions are segment centres, so half of each length separates them. After a segment of
    // length 20 at z = 30, one of length 40 goes to 30 + 10 + 20 = 60, or to 0 when runFront is
    // -1.
    z = ZOf(last) + runFront * 0.5f * last.lengthTerrain + runFront * 0.5f * chosen->lengthTerrain;
  }
  chosen->transform().SetPosition({0.0f, 0.0f, z});
  chosen->gameObject().SetActive(true);
  chosen->Restart(handleSafe);
  listShowTerrain.emplace_back(chosen);
  runCodeTerrain += runFront >= 1 ? 1 : -1;
  if (EventLog::enabled())
    EventLog::Emit("segment_placed",
                   {{"code", chosen->codeTerrain}, {"z", z}, {"scene", indexScenesNow}, {"index", i}});
}

// Codes are joined oldest first, the order in which ChooseVariant takes them off again when the
// chain is rebuilt.
std::string TerrainController::GetListCodeTerrainNow() const {
  std::string out;
  for (const Ref<TerrainInformation>& t : listShowTerrain) {
    if (!t) continue;
    if (!out.empty()) out += ';';
    out += t->codeTerrain;
  }
  return out;
}

// Each call schedules the next, so the ramp goes on ticking outside play without raising the
// speed. Once the speed is found above the maximum it is cut back and the ramp ends, until
// ResetTerrain starts it again.
void TerrainController::UpdateSpeedMap() {
  if (Modules::statusGame == StatusGame::play) {
    if (Modules::speedGame > Modules::maxSpeedGame) {
      Modules::speedGame = Modules::maxSpeedGame;
      return;
    }
    Modules::speedGame += stepSpeedMove;
  }
  Invoke(kUpdateSpeedMap, timeChangeSpeed);
}

// Deactivating a segment is what frees it: ChooseVariant takes only inactive objects. The chain
// therefore has to be hidden before a new one is filled.
void TerrainController::HideChain() {
  for (const Ref<TerrainInformation>& t : listShowTerrain)
    if (t) t->gameObject().SetActive(false);
  listShowTerrain.clear();
}

// With firstAtOnce, the first segment added is restarted with handleSafe false and the others with
// true.
void TerrainController::FillChain(bool firstAtOnce) {
  for (int added = 0; static_cast<int>(listShowTerrain.size()) < maxShowTerrainFront; ++added) {
    const size_t before = listShowTerrain.size();
    AddNewTerrain(!(firstAtOnce && added == 0));
    // AddNewTerrain can return without placing anything, for example when the scene is empty;
    // without this check the loop would not end.
    if (listShowTerrain.size() == before) break;  // nothing left to place
  }
}

void TerrainController::ResetTerrain() {
  // Pending calls are cancelled before the ramp is started again below; otherwise two ramps would
  // run side by side after a restart.
  CancelInvoke(kUpdateSpeedBack);
  CancelInvoke(kUpdateSpeedMap);
  oldIndexScenesNow = -1;
  normalRunCodeTerrain_ = -1;
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  indexScenesNow = Modules::indexTypeTerrain;
  runCodeTerrain = Modules::indexRunTerrain;
  pointCodeTerrain = Modules::pointRunTerrain;
  listCodeTerrain = Modules::listCodeTerrain;
  runFront = 1;
  HideChain();
  FillChain(true);
  // No score rounds to -1 in a normal run, so both texts are written again on their next update.
  shownScore_ = shownToBest_ = -1;
  Invoke(kUpdateSpeedMap, timeChangeSpeed);
}

void TerrainController::SetNewScene(int indexScene) {
  if (Modules::panelFakeCity) Modules::panelFakeCity->SetActive(true);
  runFront = 1;
  maxShowTerrainFront = originMaxShowFront;
  maxShowTerrainBack = originMaxShowBack;
  HideChain();
  const int current = indexScenesNow;
  int next = indexScene;
  // A pending return from a bonus road overrides the scene asked for.
  if (oldIndexScenesNow != -1) {
    next = oldIndexScenesNow;
    oldIndexScenesNow = -1;
    // The bonus road counted its own sequence; the normal scene goes on where it was left.
    if (normalRunCodeTerrain_ >= 0) runCodeTerrain = normalRunCodeTerrain_;
    normalRunCodeTerrain_ = -1;
  }
  if (next < 0) {
    // A scene other than the current one; when the list offers none, its first entry (drawing
    // until it differs would never end).
    const bool other =
        std::any_of(listIndexScenesNormal.begin(), listIndexScenesNormal.end(), [&](int s) { return s != current; });
    if (!other) {
      next = listIndexScenesNormal.empty() ? current : listIndexScenesNormal.front();
    } else {
      // With scenes 0, 1 and 2 and current scene 1, a draw of 1 is repeated until 0 or 2 comes up.
      do {
        next = listIndexScenesNormal[static_cast<size_t>(
            engine().random().Range(0, static_cast<int>(listIndexScenesNormal.size())))];
      } while (next == current);
    }
  }
  indexScenesNow = next;
  pointCodeTerrain = 0.0f;
  listCodeTerrain.clear();
  for (int k = 0; k < maxShowTerrainFront; ++k) AddNewTerrain(true);
}

Vec4 TerrainController::GetPointRunTerrain() {
  // A position on a scene outside the normal list is not kept: the result points to the start of
  // scene 0, with no saved codes.
  if (!Contains(listIndexScenesNormal, indexScenesNow)) {
    listCodeTerrain.clear();
    return {0.0f, 0.0f, 0.0f, 0.0f};
  }
  const float x = static_cast<float>(indexScenesNow);
  // runCodeTerrain is the next index to place, so the oldest segment lies one chain length behind
  // it: 6 - 4 = 2.
  float y = static_cast<float>(runCodeTerrain - maxShowTerrainFront);
  const float w = groundHeight ? groundHeight() : 0.0f;
  listCodeTerrain.clear();
  // The sequence has wrapped within the chain. In a scene of 10 segments, 1 - 4 = -3 becomes 7; in
  // the guide's loop of 4 it becomes 1.
  if (y < 0.0f) y += static_cast<float>(Modules::gameGuide == "YES" ? maxShowTerrainFront : SceneCount(indexScenesNow));
  if (listShowTerrain.size() >= 2 && listShowTerrain[0] && listShowTerrain[1]) {
    const int k = RoundToEven(y);
    const TerrainInformation& first = *listShowTerrain[0];
    const TerrainInformation& second = *listShowTerrain[1];
    if (!first.supportMenu) {
      // The runner cannot stand on the oldest segment in the menu: go back to one it can.
      if (const auto* objects = SceneObjects(indexScenesNow)) {
        // Searches backwards from the entry just before the oldest segment. The saved codes stay
        // empty here, since they would belong to a different stretch of the sequence.
        for (int j = std::min(k, static_cast<int>(objects->size())) - 1; j >= 0; --j) {
          const TerrainInformation* t = (*objects)[static_cast<size_t>(j)].get();
          if (t && t->supportMenu) return {x, static_cast<float>(j), 0.0f, 0.0f};
        }
      }
      return {x, -1.0f, 0.0f, 0.0f};
    }
    // The next segment is unsuitable too and its near edge is less than destanShowMore ahead of
    // the origin: for length 40 and the default 15, its centre is below 35. The oldest segment is
    // then saved as centred at z = 0, not where it stands now.
    if (!second.supportMenu && ZOf(second) < 0.5f * second.lengthTerrain + destanShowMore) {
      listCodeTerrain = GetListCodeTerrainNow();
      return {x, static_cast<float>(k), 0.0f, 0.0f};
    }
  }
  const float z = listShowTerrain.empty() || !listShowTerrain[0] ? 0.0f : ZOf(*listShowTerrain[0]);
  listCodeTerrain = GetListCodeTerrainNow();
  return {x, y, z, w};
}

void TerrainController::CreateEffectAvatar(const ui::Sprite* picture, const std::string& newName) {
  const float now = static_cast<float>(engine().time().time);
  // Calls less than 0.2 seconds after the last accepted one are dropped, so effects do not pile
  // up.
  if (now - oldTimeEffect < 0.2f) return;
  oldTimeEffect = now;
  if (effectAvatar.empty() || !engine().HasTemplate(effectAvatar)) return;
  GameObject& effect = engine().Instantiate(effectAvatar, containEffectAvatar.get());
  effect.transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  // A null picture leaves the image of the template in place.
  if (GameObject* avatar = effect.FindChild("Avatar"); avatar && picture)
    if (ui::Image* image = avatar->GetComponent<ui::Image>()) image->sprite = *picture;
  if (GameObject* text = effect.FindChild("TextHighScore"))
    if (ui::Text* t = text->GetComponent<ui::Text>()) t->SetText(newName);
  engine().Destroy(effect, 1.0f);
}

void TerrainController::GameOverDrift() {
  if (listShowTerrain.empty() || !listShowTerrain[0]) return;
  // The starting position is taken once per drift, while the flag is down, because the distance
  // below is measured from it.
  if (!Modules::getPointFirst) {
    Modules::getPointFirst = true;
    pointFirst = ZOf(*listShowTerrain[0]);
  }
  for (const Ref<TerrainInformation>& t : listShowTerrain)
    if (t) t->transform().Translate({0.0f, 0.0f, speedEffect});
  // The step is per call, not per second: with 0.25 a call and a distance of 3, the twelfth call
  // only reaches the limit and the thirteenth passes it.
  if (ZOf(*listShowTerrain[0]) > pointFirst + distanEffect) Modules::runGameOverEffect = true;
}

void TerrainController::MoveChain(float d) {
  // The chain moves against its direction of growth: toward -z when running forward, toward +z on
  // the fly-past.
  const Vec3 delta{0.0f, 0.0f, -static_cast<float>(runFront) * d};
  for (const Ref<TerrainInformation>& t : listShowTerrain)
    if (t) t->transform().Translate(delta);
}

void TerrainController::RecycleOne() {
  TerrainInformation* first = listShowTerrain.front().get();
  bool recycle = false;
  if (runFront >= 1) {
    // True once the far edge is destanShowMore behind the origin: a segment of length 40 goes at z
    // = -35 with the default 15. An empty ref is dropped as well, so it cannot block the chain.
    recycle = !first || ZOf(*first) <= -0.5f * first->lengthTerrain - destanShowMore;
  } else {
    const TerrainInformation* last = listShowTerrain.back().get();
    // On the fly-past the newest segment decides: once its centre has risen to -destanShowMore,
    // the road must be extended beyond it.
    recycle = !(last && ZOf(*last) < -destanShowMore);
  }
  if (!recycle) return;
  if (first) {
    if (EventLog::enabled()) EventLog::Emit("segment_recycled", {{"code", first->codeTerrain}, {"z", ZOf(*first)}});
    // Hidden before the next segment is chosen, so this object can be picked again at once.
    first->gameObject().SetActive(false);
  }
  listShowTerrain.erase(listShowTerrain.begin());
  AddNewTerrain(true);
}

void TerrainController::UpdateScore(float d) {
  Modules::scorePlayer += d * pointBySpeed * static_cast<float>(Modules::xPointPlayer);
  const int shown = RoundToEven(Modules::scorePlayer);
  // The text is set only when the rounded score changes, not on every frame.
  if (shown != shownScore_) {
    shownScore_ = shown;
    SetText(Modules::textScorePlay, FormatScore(Modules::scorePlayer));
  }
}

void TerrainController::UpdateHighScoreMarker() {
  if (!Shown(Modules::panelHighScoreNow)) return;
  if (Modules::scorePlayer >= Modules::totalScoreNow) {
    const ui::Sprite* picture = nullptr;
    if (GameObject* avatar = Modules::panelHighScoreNow->FindChild("Avatar"))
      if (ui::Image* image = avatar->GetComponent<ui::Image>()) picture = &image->sprite;
    CreateEffectAvatar(picture, std::string(AllLanguages::playHighScore[Modules::indexLanguage]));
    // Hiding the panel makes the check at the top fail from now on, so the effect is shown once.
    // The picture belongs to the panel's image and is used before that.
    Modules::panelHighScoreNow->SetActive(false);
    return;
  }
  const int toBest = RoundToEven(Modules::totalScoreNow - Modules::scorePlayer);
  if (toBest != shownToBest_) {
    shownToBest_ = toBest;
    SetText(Modules::textHighScore, std::to_string(toBest));
  }
}

void TerrainController::LogScore() {
  const double now = engine().time().time;
  // At most one entry per second of engine time; the small tolerance accepts a sum of frame times
  // that ends just short of a full second. A negative value means nothing has been logged yet.
  if (lastScoreLog_ >= 0.0 && now - lastScoreLog_ < 1.0 - 1e-6) return;
  lastScoreLog_ = now;
  EventLog::Emit("score", {{"score", Modules::scorePlayer},
                           {"text", FormatScore(Modules::scorePlayer)},
                           {"speedGame", Modules::speedGame}});
}

void TerrainController::LateUpdate() {
  if (Modules::statusGame == StatusGame::over && !Modules::runGameOverEffect) GameOverDrift();
  const StatusGame phase = Modules::statusGame;
  if (phase != StatusGame::play && phase != StatusGame::bonusEffect) return;
  if (Shown(Modules::panelBGEffectBonus) && !Modules::runAffterDownBonus) return;
  if (listShowTerrain.empty()) return;
  // With factors 0.75 and 1, speed 10 and a frame of 0.02 seconds, d is 0.15; at 1 point per unit
  // and a multiplier of 2 the score grows by 0.3.
  const float d = numEditSpeed * Modules::speedGame * Modules::speedAddMoreUse * engine().time().deltaTime;
  MoveChain(d);
  RecycleOne();
  // Neither the guide nor the backward fly-past earns score. runFront is read after RecycleOne,
  // which may just have turned the chain round.
  if (Modules::gameGuide != "YES" && runFront >= 0) {
    UpdateScore(d);
    UpdateHighScoreMarker();
    if (EventLog::enabled()) LogScore();
  }
}

void TerrainController::RemapRefs(RefRemapper& remap) {
  remap(containEffectAvatar);
  remap(poolTerrains);
  for (auto& t : listShowTerrain) remap(t);
}

}  // namespace qm
