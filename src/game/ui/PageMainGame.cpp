#include "game/ui/PageMainGame.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "game/core/Modules.h"
#include "game/missions/ChallengeController.h"
#include "game/missions/MissionsController.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/services/ADSController.h"
#include "game/world/TerrainController.h"

namespace qm {
namespace {

HeroController* Runner() {
  GameObject* runner = Modules::mainCharacter.get();
  return runner ? runner->GetComponent<HeroController>() : nullptr;
}

}  // namespace

PageMainGame::PageMainGame(const PageMainGame& other)
    : ComponentOf<PageMainGame>(other),
      SwipeDistanceOwner(other),
      GestureListener(other),
      startPos(other.startPos),
      oldTap(other.oldTap),
      minSwipeDistX(other.minSwipeDistX),
      minSwipeDistY(other.minSwipeDistY),
      originSwipeDistX(other.originSwipeDistX),
      originSwipeDistY(other.originSwipeDistY),
      firstSwipe(false),
      oldSwipe(),
      touchArea(other.touchArea) {}

PageMainGame::~PageMainGame() {
  if (listeningTo_) listeningTo_->RemoveListener(*this);
}

void PageMainGame::Awake() {
  originSwipeDistY = minSwipeDistY;
  originSwipeDistX = minSwipeDistX;
  Modules::pageMainGame = Ref<Component>(this);
  Modules::UpdateValueSensitivity();
  BindTouchArea();
}

// The scene may hand over the touch area after the page woke up.
void PageMainGame::Start() {
  BindTouchArea();
  PrepareMissionDialogs();
}

void PageMainGame::BindTouchArea() {
  ui::TouchArea* area = touchArea.get();
  if (!area || touchBound_) return;
  touchBound_ = true;
  Ref<PageMainGame> self(this);
  area->onPress.AddListener([self](Vec2 p) {
    if (self) self->InputButtonDown(p);
  });
  area->onMove.AddListener([self](Vec2 p) {
    if (self) self->InputButtonStay(p);
  });
  area->onRelease.AddListener([self](Vec2) {
    if (self) self->InputButtonUp();
  });
}

void PageMainGame::OnEnable() {
  if (Input* input = Input::Find(engine()); input && !listeningTo_) {
    input->AddListener(*this);
    listeningTo_ = input;
  }
}

void PageMainGame::OnDisable() {
  if (listeningTo_) listeningTo_->RemoveListener(*this);
  listeningTo_ = nullptr;
}

void PageMainGame::OnDestroy() {
  OnDisable();
  if (Modules::pageMainGame.get() == this) Modules::pageMainGame.reset();
}

void PageMainGame::Update() {
  // While paused no press may carry over: a swipe cannot complete across a pause.
  if (engine().time().timeScale == 0.0f) InputButtonUp();
  // A run begins when the phase turns from the menu (or its opening) to play; until the run intro
  // exists, that turn is where the runner is started.
  const StatusGame phase = Modules::statusGame;
  if (phase == StatusGame::play && (lastPhase_ == StatusGame::menu || lastPhase_ == StatusGame::start)) {
    SetupCharacterPlay();
    if (Modules::gameGuide != "YES") ShowMissionsChallenge();  // the guided first run shows its own panel
  }
  lastPhase_ = phase;
}

void PageMainGame::SetupCharacterPlay() {
  if (HeroController* hero = Runner()) {
    hero->SetupShowMenu(0);
    // The board chosen on the character page since the scene was built rides this run.
    if (GameObject* board = SelectedSkisTemplate()) hero->mySkis = board;
    hero->ReStart();
  }
  if (EnemyController* chaser = FindChaser()) chaser->ReStart(false);
}

void PageMainGame::ResetGame() {
  if (ADSController* ads = ADSController::Instance) ads->RequestInterstitial(false);
  if (GameObject* text = Modules::textCoinPlay.get())
    if (auto* t = text->GetComponent<ui::Text>()) t->SetText("0");
  Modules::ResetGame();
  if (auto* track = engine().FindObjectOfType<TerrainController>(true)) track->ResetTerrain();
  if (auto* camera = engine().FindObjectOfType<CameraController>(true)) camera->CallStart();
  PlaceCharacterInMenu();
  PrepareMissionDialogs();
  lastPhase_ = Modules::statusGame;
  if (EventLog::enabled()) EventLog::Emit("menu_reset", {{"pointHeroTerrain", Modules::pointHeroTerrain}});
}

// The dialogs fetch today's records while the player is still on the menu.
void PageMainGame::PrepareMissionDialogs() {
  if (auto* missions = gameObject().GetComponent<MissionsController>()) missions->StartShowMessage(false);
  if (auto* challenge = gameObject().GetComponent<ChallengeController>()) challenge->StartShowMessage(false);
}

void PageMainGame::ShowMissionsChallenge() {
  if (!Modules::dataMissionsUse.empty()) {
    Modules::UpdateValueMissions();
    if (GameObject* panel = Modules::panelMissions.get()) panel->SetActive(true);
  }
  if (!Modules::dataChallengeUse.empty()) {
    Modules::UpdateValueChallenge();
    if (GameObject* panel = Modules::panelChallenge.get()) panel->SetActive(true);
    Invoke(kAudoHideChallenge, kChallengeBannerSeconds);
  }
}

void PageMainGame::AudoHideChallenge() {
  if (GameObject* panel = Modules::panelChallenge.get()) panel->SetActive(false);
}

// The runner of this scene stays; it is put back where the menu shows it, without its power-ups.
void PageMainGame::PlaceCharacterInMenu() {
  HeroController* hero = Runner();
  if (!hero) return;
  hero->CancelInvoke();
  hero->ResetItemUse();
  hero->transform().SetPosition({0.0f, Modules::pointHeroTerrain + kMenuHeightAboveTrack, 0.0f});
  if (Rigidbody* body = hero->body()) body->SetVelocity(Vec3(0.0f));
  hero->CallAniMenu(hero->aniActionMenu, 1.0f, true);
  PlaceChaserInMenu();
}

void PageMainGame::PlaceChaserInMenu() {
  EnemyController* chaser = FindChaser();
  if (!chaser) return;
  const Vec3 p = pointStartEnemyLeft;
  chaser->transform().SetPosition({p.x, p.y + Modules::pointHeroTerrain, p.z});
  chaser->ShowMesh();
  chaser->CallAniMenu(chaser->aniIdleStart, 1.0f);
}

void PageMainGame::ApplySwipeOffset(int offset) {
  minSwipeDistX = originSwipeDistX + static_cast<float>(offset);
  minSwipeDistY = originSwipeDistY + static_cast<float>(offset);
}

Vec2 PageMainGame::ScreenSize() const {
  if (const Input* input = Input::Find(engine())) return input->screenSize();
  return Modules::KTCScenes;
}

float PageMainGame::SwipeThresholdX() const { return minSwipeDistX * ScreenSize().x / Modules::KTCScenes.x; }
float PageMainGame::SwipeThresholdY() const { return minSwipeDistY * ScreenSize().y / Modules::KTCScenes.y; }
float PageMainGame::DoubleTapRadius() const { return ScreenSize().x / Modules::KTCScenes.x * kDoubleTapRadius; }

void PageMainGame::InputButtonDown(Vec2 pointer) {
  const float d = glm::length(pointer - oldTap);
  if (d > DoubleTapRadius()) {
    oldTap = pointer;
    Invoke(kResetDoubleTap, kDoubleTapWindow);
  } else {
    SendDoubleTap("touch");
    oldTap = kNoTap;
  }
  startPos = pointer;
  firstSwipe = true;
}

void PageMainGame::InputButtonStay(Vec2 pointer) {
  if (!firstSwipe) return;
  const float dx = std::fabs(pointer.x - startPos.x);
  const float dy = std::fabs(pointer.y - startPos.y);
  SwipeDirection direction;
  if (dx > dy) {
    if (!(dx > SwipeThresholdX())) return;
    if (pointer.x > startPos.x)
      direction = SwipeDirection::Right;
    else if (pointer.x < startPos.x)
      direction = SwipeDirection::Left;
    else
      return;
  } else {
    if (!(dy > SwipeThresholdY())) return;
    // Screen y grows upward.
    if (pointer.y > startPos.y)
      direction = SwipeDirection::Up;
    else if (pointer.y < startPos.y)
      direction = SwipeDirection::Down;
    else
      return;
  }
  const bool checkMoreMove = oldSwipe.empty();
  oldSwipe = std::string(SwipeName(direction));
  firstSwipe = false;
  SendSwipe(direction, checkMoreMove, "touch");
}

void PageMainGame::InputButtonUp() {
  firstSwipe = false;
  oldSwipe.clear();
}

void PageMainGame::ResetDoubleTap() { oldTap = kNoTap; }

void PageMainGame::OnSwipe(SwipeDirection direction) {
  // A bound gesture is a whole press of its own: nothing was swiped before it.
  SendSwipe(direction, true, "binding");
}

void PageMainGame::OnDoubleTap() { SendDoubleTap("binding"); }

void PageMainGame::SendSwipe(SwipeDirection direction, bool checkMoreMove, const char* source) {
  if (EventLog::enabled())
    EventLog::Emit("swipe",
                   {{"direction", SwipeName(direction)}, {"checkMoreMove", checkMoreMove}, {"source", source}});
  HeroController* hero = Runner();
  if (!hero) return;
  switch (direction) {
    case SwipeDirection::Right:
      hero->MoveRight(checkMoreMove);
      break;
    case SwipeDirection::Left:
      hero->MoveLeft(checkMoreMove);
      break;
    case SwipeDirection::Up:
      hero->MoveUp(checkMoreMove);
      break;
    case SwipeDirection::Down:
      hero->MoveDown(checkMoreMove);
      break;
  }
}

void PageMainGame::SendDoubleTap(const char* source) {
  if (EventLog::enabled()) EventLog::Emit("double_tap", {{"source", source}});
  if (HeroController* hero = Runner()) hero->UseSkis();
}

}  // namespace qm
