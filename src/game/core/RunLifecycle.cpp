// The life of a run in the global state: the reset before every run, the paid revive, and the game
// over that banks the run's coins and best score and saves the track position.
#include <algorithm>
#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/services/ADSController.h"
#include "game/ui/DialogSupport.h"
#include "game/ui/PageMainGame.h"
#include "game/ui/PageNavigation.h"
#include "game/world/HighItemsController.h"
#include "game/world/TerrainController.h"

namespace qm {

namespace {

constexpr float kFirstCoinPitch = 0.95f;
// One more than the 1 that ResetGame sets.
constexpr int kDistanceEnemyAfterRevive = 2;
constexpr int kFirstPlayBonusCoins = 5000;

void Hide(const Ref<GameObject>& object) {
  if (GameObject* o = object.get()) o->SetActive(false);
}

void DestroyChildren(const Ref<GameObject>& parent) {
  GameObject* p = parent.get();
  if (!p) return;
  Engine& engine = Engine::Current();
  for (Transform* child : p->transform().children()) engine.Destroy(child->gameObject());
}

void SetText(const Ref<GameObject>& object, const std::string& text) {
  if (GameObject* o = object.get())
    if (auto* t = o->GetComponent<ui::Text>()) t->SetText(text);
}

// Shared by the full reset and the revive; allowUseHoverbike is not among them, so a revive leaves
// it as it was.
void ClearPowerUpFlags() {
  Modules::useSkis = Modules::usePower = Modules::useMagnet = Modules::useRocket = false;
  Modules::useJumper = Modules::useXPoint = Modules::useCable = Modules::useBonus = false;
}

HeroController* Runner() {
  GameObject* runner = Modules::mainCharacter.get();
  return runner ? runner->GetComponent<HeroController>() : nullptr;
}

// Null without a running engine or a track, in which case the saved position is left alone.
TerrainController* Track() {
  Engine* engine = Engine::CurrentOrNull();
  return engine ? engine->FindObjectOfType<TerrainController>(true) : nullptr;
}

// The guide overlay back at its first step.
void ResetGuide() {
  Modules::stepGuide = 0;
  GameObject* panel = Modules::panelGameGuide.get();
  if (!panel) return;
  // Every child is switched on again, so the icon below is hidden through its Image component
  // instead.
  for (Transform* child : panel->transform().children()) child->gameObject().SetActive(true);
  if (GameObject* text = panel->FindChild("TextGuide"))
    if (auto* t = text->GetComponent<ui::Text>())
      t->SetText(std::string(AllLanguages::playSwipeLeft[Modules::indexLanguage]));
  if (GameObject* arrow = panel->FindChild("ArrowGuide")) arrow->transform().SetLocalEulerAngles(Vec3(0.0f));
  if (GameObject* icon = panel->FindChild("IconItemBuy"))
    if (auto* image = icon->GetComponent<ui::Image>()) image->SetEnabled(false);
}

void Emit(std::string_view type, Json fields) {
  if (EventLog::enabled()) EventLog::Emit(type, std::move(fields));
}

}  // namespace

void Modules::PlayParticles(GameObject* holder) {
  if (!holder) return;
  holder->SetActive(true);
  for (ParticleSystem* particles : holder->GetComponentsInChildren<ParticleSystem>()) {
    // Stopping first makes a system that is still playing start over.
    particles->Stop();
    particles->Play();
  }
}

// Doubles with every revive of the run: 1, 2, 4, 8. The exponent stops at 30 because 1 << 31 does
// not fit a positive int.
int Modules::RevivePrice() { return 1 << std::min(timeSaveMe, 30); }

// Clears the run only: totals such as totalCoin, totalKey and totalScore stay. The run's coins go
// to zero here, so they must have been banked before.
void Modules::ResetGame() {
  statusGame = StatusGame::menu;
  startBonusRoad = false;
  speedGame = kStartSpeedGame;
  speedAddMoreUse = 1.0f;
  coinPlayer = 0;
  scorePlayer = 0.0f;
  xPointPlayer = 1;
  numberXpoint = 1;
  ClearPowerUpFlags();
  allowUseHoverbike = true;
  distanceEnemy = 1;
  timeSaveMe = 0;
  totalMysteryBox = 0;
  pitchCoin = kFirstCoinPitch;
  oldTime = 0.0f;
  showScorePlay = runGameOverEffect = getPointFirst = false;
  ResetMissions();  // mission items and letters count within one run
  ResetChallenge();
  for (const Ref<GameObject>* panel :
       {&panelCrackGlass, &panelHighScoreNow, &panelViewEnemy, &panelBonus, &panelBGEffectBonus, &panelTextEffectBonus,
        &panelTextEffectWinLose, &parentResultOnline, &panelMissions, &panelChallenge})
    Hide(*panel);
  if (gameGuide == "YES") ResetGuide();
  DestroyChildren(containButtonBuy);
  DestroyChildren(containMesItems);
  SetText(textXPointPlay, "x" + std::to_string(xPointPlayer));
  if (GameObject* pool = poolOthers.get())
    if (auto* trail = pool->GetComponent<HighItemsController>()) trail->ResetAllItems();
  startViewOnline = false;
}

// Unlike ResetGame it keeps coins, score and mystery boxes, so the run continues where it ended.
// Raising timeSaveMe doubles the next price.
void Modules::RebornGame() {
  statusGame = StatusGame::play;
  speedAddMoreUse = 1.0f;
  ClearPowerUpFlags();
  distanceEnemy = kDistanceEnemyAfterRevive;
  timeSaveMe = timeSaveMe + 1;
  Hide(panelCrackGlass);
  runGameOverEffect = getPointFirst = false;
}

// Checks, pays and saves the keys before touching the run, so a refused revive changes nothing.
// The price is read first because RebornGame raises timeSaveMe: the first revive of a run costs 1
// key and the next one 2.
bool Modules::HandleReborn() {
  const int price = RevivePrice();
  if (totalKey < price) {
    Emit("revive", {{"price", price}, {"paid", false}, {"totalKey", totalKey}});
    return false;
  }
  totalKey -= price;
  SaveKey();
  HeroController* hero = Runner();
  // Runs while the power-up flags are still set; RebornGame clears them next.
  if (hero) hero->ResetItemUse();
  RebornGame();
  if (hero) hero->ReStart();
  if (GameObject* effect = parReborn.get(); effect && hero)
    effect->transform().SetPosition(hero->transform().position());
  PlayParticles(parReborn.get());
  PlayAudioClipFree(audioParReborn, false);
  // The cleared range grows with speed, since a faster runner covers more ground in the same time.
  if (hero) hero->ClearWayAround(rangeReborn * speedGame);
  if (EnemyController* chaser = FindChaser()) chaser->ReStart(false);
  if (hero) hero->statusHero = StatusHero::run;
  Emit("revive", {{"price", price}, {"paid", true}, {"totalKey", totalKey}, {"timeSaveMe", timeSaveMe}});
  return true;
}

// Adds the run's coins to the total without zeroing coinPlayer, so it must run once per finished
// run: a second call would pay again. Returns true only for a score above the old best; an equal
// one does not count.
bool Modules::BankRun() {
  CheckShowAds();
  UpdateIndexRunTerrain();
  totalCoin += coinPlayer;
  SaveCoin();
  if (!(scorePlayer > totalScore)) return false;
  totalScore = scorePlayer;
  SaveScore();
  return true;
}

void Modules::HandleGameOver() {
  showScorePlay = true;
  const int banked = coinPlayer;
  const bool newBest = BankRun();
  const char* next = newBest ? "highScore" : totalMysteryBox >= 1 ? "openBox" : "leaderboard";
  // Set only when the box page is the one coming next; a new best takes precedence over boxes.
  if (!newBest && totalMysteryBox >= 1) nextPageOpenBox = "ShowAchievement";
  // The finished run is kept on the score server for others to race as a ghost.
  if (GameObject* layer = networkManagerBox.get()) layer->SendMessage("RecordFinishedRun");
  Emit("game_over", {{"coins", banked},
                     {"totalCoin", totalCoin},
                     {"score", scorePlayer},
                     {"newBest", newBest},
                     {"totalScore", totalScore},
                     {"next", next}});
  ShowPageAfterGameOver(newBest);
}

// The result page of a finished run; a page the game does not have yet is passed over, ending on
// the main page, which resets the world for the next run.
void Modules::ShowPageAfterGameOver(bool newBest) {
  GameObject* main = containMainGame.get();
  if (newBest && containHighScore) {
    pages::OpenPage(containHighScore.get(), main, "highScore");
    return;
  }
  if (!newBest && totalMysteryBox >= 1 && containOpenBox) {
    pages::OpenPage(containOpenBox.get(), main, "openBox");
    return;
  }
  pages::OpenLeaderboard(main);
}

// bonusFirst is saved with the profile, so the first-play bonus comes once and later runs go
// straight to the game over.
void Modules::EndRunWithoutRevive() {
  if (bonusFirst >= 1)
    HandleGameOver();
  else
    ShowBonusFirst();
}

// Everything granted is saved before the box opens, so closing the game there does not undo it.
// With the box on screen HandleGameOver has not run yet, and the run's own coins are still
// unbanked.
void Modules::ShowBonusFirst() {
  totalCoin += kFirstPlayBonusCoins;
  SaveCoin();
  // The board goes in once: a player who already has it gets just the coins.
  if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
    listSkisUnlock.push_back(codeSkisReward);
    SaveListSkisUnlock();
  }
  bonusFirst = 1;
  SaveBonusWinFirst();
  Emit("bonus_first", {{"coins", kFirstPlayBonusCoins}, {"board", codeSkisReward}, {"totalCoin", totalCoin}});
  GameObject* box = bonusFirstBox.get();
  if (box == nullptr) {
    HandleGameOver();  // nothing to show: the run must still end
    return;
  }
  PopUpDialog(*box);
}

// Comes due on every Nth call for N = timeShowInterstitial: with 3 the counter goes 0, 1, 2 and
// the third call resets it. The reset happens even when no ADSController exists.
void Modules::CheckShowAds() {
  if (runTimeShowInterstitial >= timeShowInterstitial - 1) {
    runTimeShowInterstitial = 0;
    Emit("interstitial_due", {});
    if (ADSController* ads = ADSController::Instance) ads->ShowInterstitial();
  } else {
    runTimeShowInterstitial = runTimeShowInterstitial + 1;
  }
}

void Modules::UpdateIndexRunTerrain() {
  TerrainController* track = Track();
  if (!track) return;
  const Vec4 point = track->GetPointRunTerrain();
  // A negative index means the track has no position to store, so the last saved one stays in
  // force.
  if (RoundToEven(point.y) < 0) return;
  indexTypeTerrain = RoundToEven(point.x);
  indexRunTerrain = RoundToEven(point.y);
  pointRunTerrain = point.z;
  pointHeroTerrain = point.w;
  listCodeTerrain = track->listCodeTerrain;
  SaveIndexTypeTerrain();
  SaveIndexRunTerrain();
  SavePointRunTerrain();
  SavePointHeroTerrain();
  SaveCodeRunTerrain();
}

}  // namespace qm
