// The main page's creation, its reset to the menu, the menu characters and the run intro.
#include "game/ui/PageMainGame.h"

#include <cmath>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/core/Modules.h"
#include "game/missions/ChallengeController.h"
#include "game/missions/MissionsController.h"
#include "game/runner/CameraController.h"
#include "game/runner/EnemyController.h"
#include "game/runner/HeroController.h"
#include "game/runner/SkisController.h"
#include "game/services/ADSController.h"
#include "game/ui/ButtonStatus.h"
#include "game/ui/DialogOpening.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/TerrainController.h"
#include "game/world/TerrainInformation.h"

namespace qm {

namespace {

HeroController* RunnerOf(GameObject* runner) { return runner ? runner->GetComponent<HeroController>() : nullptr; }
// The runner is looked up anew on each use, because CreateCharacters can destroy the current one
// and put a clone in its place; a pointer kept across a reset could dangle.
HeroController* Runner() { return RunnerOf(Modules::mainCharacter.get()); }
EnemyController* ChaserOf(const Ref<GameObject>& chaser) {
  GameObject* o = chaser.get();
  return o ? o->GetComponent<EnemyController>() : nullptr;
}

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

void Write(const Ref<ui::Text>& text, std::string value) {
  if (ui::Text* t = text.get()) t->SetText(std::move(value));
}

// A straight step from `from` toward `to` of at most `step`, never past it.
Vec3 StepToward(const Vec3& from, const Vec3& to, float step) {
  const Vec3 d = to - from;
  const float distance = glm::length(d);
  // Arriving returns `to` itself, so the approach ends exactly on the target and a zero distance
  // never reaches the division. With a distance of 3 and a step of 0.12, the result lies 4% of the
  // way along.
  if (distance <= step || distance == 0.0f) return to;
  return from + d * (step / distance);
}

// Overload resolution prefers this non-template version for a Vec3, which becomes an array of x, y
// and z; other value types go to the template below.
Json DumpValue(const Vec3& v) {
  Json a = Json::MakeArray();
  for (int i = 0; i < 3; ++i) a.Push(v[i]);
  return a;
}
template <class T>
Json DumpValue(const T& v) {
  return Json(v);
}

// Stores a page field into the global state. A field the scene left empty takes what another part
// of this scene registered there itself (a handle to an object of an earlier scene reads empty).
void RegisterShared(Ref<GameObject>& field, Ref<GameObject>& global, const char* name, Json& missing) {
  // The page's own field wins over a handle already registered. The name is reported as missing
  // only when both are empty.
  if (field)
    global = field;
  else if (global)
    field = global;
  else
    missing.Push(name);
}

void SetTrigger(GameObject& object, const char* trigger) {
  if (auto* animator = object.GetComponent<anim::Animator>()) {
    // The animator is enabled before it gets the trigger, in case it had been switched off. An
    // object without an animator is left alone, which is why ClickPlayGame handles that case
    // itself.
    animator->SetEnabled(true);
    animator->SetTrigger(trigger);
  }
}

}  // namespace

// Each string is the name a message must carry to reach its method, so renaming a method leaves
// its senders working as long as the string stays the same.
PageMainGame::PageMainGame() {
  RegisterMessage("StartMainGame", &PageMainGame::StartMainGame);
  RegisterMessage("ButtonPlayClick", &PageMainGame::ButtonPlayClick);
  RegisterMessage("ButtonPauseGameClick", &PageMainGame::ButtonPauseGameClick);
  RegisterMessage("ButtonSettingClick", &PageMainGame::ButtonSettingClick);
  RegisterMessage("ButtonShareClick", &PageMainGame::ButtonShareClick);
  RegisterMessage("ButtonRankingClick", &PageMainGame::ButtonRankingClick);
  RegisterMessage("ButtonHeroClick", &PageMainGame::ButtonHeroClick);
  RegisterMessage("ButtonShopClick", &PageMainGame::ButtonShopClick);
  RegisterMessage("ButtonOnlineClick", &PageMainGame::ButtonOnlineClick);
  RegisterMessage("ButtonSkisMenuClick", &PageMainGame::ButtonSkisMenuClick);
  RegisterMessage("ButtonKeyMenuClick", &PageMainGame::ButtonKeyMenuClick);
  RegisterMessage("ButtonMissionsClick", &PageMainGame::ButtonMissionsClick);
  RegisterMessage("ButtonChallengeClick", &PageMainGame::ButtonChallengeClick);
  RegisterMessage("ButtonRateClick", &PageMainGame::ButtonRateClick);
  RegisterMessage("ResetGame", &PageMainGame::ResetGame);
  RegisterMessage("CheckTapNow", &PageMainGame::CheckTapNow);
  RegisterMessage("ChangeAllLanguage", &PageMainGame::ChangeAllLanguage);
}

// Scene fields are copied through the field list, so a new row is picked up here, but a member
// declared outside the list must be added by hand. Press state starts clear. The listener pointer,
// the touch-bound flag, the shown values and the dump section are not copied and take their
// defaults, so the copy makes its own subscriptions instead of believing it already has the
// source's.
PageMainGame::PageMainGame(const PageMainGame& other)
    : ComponentOf<PageMainGame>(other),
      SwipeDistanceOwner(other),
      GestureListener(other),
#define QM_PAGE_OBJECT(name, shared) name(other.name),
#define QM_PAGE_DIALOG(name, shared) name(other.name),
#define QM_PAGE_LABEL(name, key, font) name(other.name),
#define QM_PAGE_TEXT(name) name(other.name),
#define QM_PAGE_TEMPLATE(name) name(other.name),
#define QM_PAGE_VALUE(type, name, ...) name(other.name),
#include "game/ui/PageMainGameFieldList.inc"
      startPos(other.startPos),
      oldTap(other.oldTap),
      minSwipeDistX(other.minSwipeDistX),
      minSwipeDistY(other.minSwipeDistY),
      originSwipeDistX(other.originSwipeDistX),
      originSwipeDistY(other.originSwipeDistY),
      firstSwipe(false),
      oldSwipe(),
      touchArea(other.touchArea),
      navigation(other.navigation) {
}

PageMainGame::~PageMainGame() {
  // Covers a page destroyed while still subscribed, which would leave the input system with a
  // dangling listener. OnDisable nulls the pointer, so the removal isn't done twice.
  if (listeningTo_) listeningTo_->RemoveListener(*this);
}

// The global holds a plain Component, hence the cast; the result is null when nothing is
// registered or the component is of another type.
PageMainGame* PageMainGame::Find() { return dynamic_cast<PageMainGame*>(Modules::pageMainGame.get()); }

void PageMainGame::RemapRefs(RefRemapper& remap) {
#define QM_PAGE_OBJECT(name, shared) remap(name);
#define QM_PAGE_DIALOG(name, shared) remap(name);
#define QM_PAGE_LABEL(name, key, font) remap(name);
#define QM_PAGE_TEXT(name) remap(name);
#include "game/ui/PageMainGameFieldList.inc"
  remap(touchArea);
  // Only the button handle needs remapping. `target` is a pointer to a member, not to an object,
  // so it resolves against whichever page it is applied to.
  for (NavigationButton& n : navigation) remap(n.button);
}

void PageMainGame::Awake() {
  // The scene's distances are saved before the sensitivity update, since that update changes the
  // working values. Saving afterwards would take an already shifted distance for the scene's own.
  originSwipeDistY = minSwipeDistY;
  originSwipeDistX = minSwipeDistX;
  Modules::pageMainGame = Ref<Component>(this);
  Modules::UpdateValueSensitivity();
  RegisterSceneObjects();
  ChangeAllLanguage();
  BindTouchArea();
  dump_ = DumpSection("page", [this] { return DumpState(); });
}

void PageMainGame::RegisterSceneObjects() {
  Json missing = Json::MakeArray();
// The row's `shared` token is pasted onto the macro name: `true` expands to a RegisterShared call
// and `false` to nothing. A shared row therefore needs a Modules field of exactly the same name,
// or the build fails.
#define QM_PAGE_REGISTER_true(name) RegisterShared(name, Modules::name, #name, missing);
#define QM_PAGE_REGISTER_false(name)
#define QM_PAGE_OBJECT(name, shared) QM_PAGE_REGISTER_##shared(name)
#define QM_PAGE_DIALOG(name, shared) QM_PAGE_REGISTER_##shared(name)
#include "game/ui/PageMainGameFieldList.inc"
#undef QM_PAGE_REGISTER_true
#undef QM_PAGE_REGISTER_false
  if (EventLog::enabled()) EventLog::Emit("page_registered", {{"missing", std::move(missing)}});
}

// The scene may hand over the touch area after the page woke up.
void PageMainGame::Start() {
  // Awake has already tried this. `touchBound_` makes the second call do nothing if the first one
  // succeeded, so a press isn't handled twice.
  BindTouchArea();
  InvokeRepeating(kEffectAddSkisKeys, kCountUpEvery, kCountUpEvery);
  ResetGame();
}

void PageMainGame::BindTouchArea() {
  ui::TouchArea* area = touchArea.get();
  if (!area || touchBound_) return;
  touchBound_ = true;
  // The callbacks capture a Ref instead of `this` and test it on each call, because the touch area
  // is a separate object and may still report strokes after the page is gone.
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
  // The null test on `listeningTo_` keeps the page from subscribing twice. The pointer is
  // remembered so that removal goes to the same input object that was joined.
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
  // The global is cleared only while it still points here. If another page has registered itself
  // in the meantime, its entry must survive this one's destruction.
  if (Modules::pageMainGame.get() == this) Modules::pageMainGame.reset();
}

void PageMainGame::Update() {
  // While paused no press may carry over: a swipe cannot complete across a pause.
  const bool back = std::exchange(backKeyDown_, false);
  if (engine().time().timeScale == 0.0f) {
    // The back flag was already taken and cleared above, so a back press made during a pause is
    // dropped instead of acting on resume. Returning here also holds the intro, the relabelling
    // and the key counter until time runs again.
    InputButtonUp();
    return;
  }
  if (back) HandleBackKey();
  if (mesAniStart) RunIntro(engine().time().deltaTime);
  // A language set in memory (the headless `set`) relabels the page as the language list does.
  if (Modules::indexLanguage != shownLanguage_) ChangeAllLanguage();
  // The counter text is rewritten only when the number changes and the HUD is showing.
  // `shownKeyPlay_` starts at -1, so even a count of 0 is written the first time.
  if (Modules::totalKey != shownKeyPlay_ && containUIPlay && containUIPlay->activeSelf()) {
    shownKeyPlay_ = Modules::totalKey;
    Write(textKeyPlay, std::to_string(shownKeyPlay_));
  }
}

// ---------------------------------------------------------------- back to the menu

void PageMainGame::ResetGame() {
  if (ADSController* ads = ADSController::Instance) ads->RequestInterstitial(false);
  if (GameObject* fly = Modules::parSpeedFly.get())
    if (auto* particles = fly->GetComponent<ParticleSystem>()) particles->Stop();
  Modules::SetStatusButShareVideo(butShareVideo.get());
  Show(rateBox, false);
  Show(containUIMenu, true);
  Show(containUIPlay, false);
  if (GameObject* text = Modules::textCoinPlay.get())
    if (auto* t = text->GetComponent<ui::Text>()) t->SetText("0");
  Modules::PlayAudioClipLoop(Modules::MenuMusic(), &gameObject());
  SetTrigger(gameObject(), "TriReset");
  SwitchToPage(Modules::containMainGame);
  // The mission and challenge components sit on this object beside the page; their dialogs fetch
  // today's records while the player is still on the menu.
  if (auto* missions = gameObject().GetComponent<MissionsController>()) missions->StartShowMessage(false);
  if (auto* challenge = gameObject().GetComponent<ChallengeController>()) challenge->StartShowMessage(false);
  Write(textTotalSkis, std::to_string(Modules::totalSkis));
  Write(textTotalKeys, std::to_string(Modules::totalKey));
  Write(textTotalCoins, std::to_string(Modules::totalCoin));
  Modules::ResetGame();
  // The track is reset before CreateCharacters runs, because that step reads the track height and
  // hangs the police car under the first track piece.
  if (auto* track = engine().FindObjectOfType<TerrainController>(true)) track->ResetTerrain();
  if (auto* camera = engine().FindObjectOfType<CameraController>(true)) camera->CallStart();
  if (auto* fog = engine().FindObjectOfType<ChangeHeightFog>(true)) {
    fog->ResetValue();
    fog->SetEnabled(false);
  }
  CreateCharacters();
  UpdateNavigation();
  if (EventLog::enabled()) EventLog::Emit("menu_reset", {{"pointHeroTerrain", Modules::pointHeroTerrain}});
  // This comes last because it may start a run at once, and the run needs the characters placed
  // above.
  CheckTapNow();
}

void PageMainGame::CheckTapNow() {
  if (Modules::autoTapPlay) {
    // The request is good for one run: it is cleared before use, so the next return to the menu
    // waits for a tap. Passing false leaves out the tap sound.
    Modules::autoTapPlay = false;
    ClickPlayGame(false);
  } else if (Modules::totalUseGame >= kRateAfterGames && Modules::clickRate == 0) {
    Invoke(kShowRateBox, kRateBoxDelay);
  }
}

void PageMainGame::ShowRateBox() {
  GameObject* page = Modules::containMainGame.get();
  GameObject* menu = containUIMenu.get();
  // The call arrives a second after it was scheduled, so everything is checked again: by then the
  // player may have started a run, gone to another page or opened a dialog.
  if (Modules::statusGame != StatusGame::menu || !page || !page->activeSelf() || !menu || !menu->activeSelf() ||
      !CheckNoMessageShow())
    return;
  ButtonRateClick();
}

void PageMainGame::ButtonRateClick() { OpenDialogCalling(rateBox.get(), "StartShowMessage"); }

// ---------------------------------------------------------------- the menu scene

void PageMainGame::CreateCharacters() {
  const float h = Modules::pointHeroTerrain;
  if (GameObject* cam = parentCam.get()) cam->transform().SetPosition({0.0f, h, 0.0f});
  const Vec3 p{0.0f, h + kMenuHeightAboveTrack, 0.0f};
  // A character template from the character list replaces the runner; without a list (or without
  // the chosen code in it) the scene's own runner, made for the chosen character, stays.
  GameObject* parent = Modules::mainCharacter ? Modules::mainCharacter->parentObject() : gameObject().parentObject();
  // The first template with the chosen code is cloned and the loop stops. The parent was read
  // beforehand, because the old runner it comes from is destroyed here.
  for (const Ref<GameObject>& hero : Modules::listHeroUse) {
    HeroController* candidate = RunnerOf(hero.get());
    if (!candidate || candidate->idHero != Modules::codeHeroUse) continue;
    if (GameObject* old = Modules::mainCharacter.get()) {
      old->SendMessage("RemoveShadow");
      engine().Destroy(*old);
    }
    GameObject& made = engine().Clone(*hero, parent);
    made.SetActive(true);
    Modules::mainCharacter = &made;
    break;
  }
  PlaceRunnerForMenu(p);
  HeroController* runner = Runner();
  if (runner)
    if (GameObject* board = SelectedSkisTemplate()) runner->mySkis = board;
  // A hide scheduled by the previous run may still be pending. Left alone, it would make the new
  // car vanish on the menu up to five seconds later.
  CancelInvoke(kHideCarPolice);
  CreatePoliceCar(h);
  // The board model goes on after PlaceRunnerForMenu, which strips any "Skis" model from the
  // runner, and after the chosen board has replaced `mySkis`.
  if (runner && runner->mySkis)
    Modules::SetModelUseItem(runner->gameObject(), runner->codeBody, *runner->mySkis, "Skis", true);
  CreateChaser(h);
}

// The runner stands at the menu point in its menu pose, with nothing left of the last run on it.
void PageMainGame::PlaceRunnerForMenu(const Vec3& point) {
  HeroController* hero = Runner();
  if (!hero) return;
  // Delayed calls and items left from the last run are cleared before the runner is placed, so
  // that a late call can't disturb the menu pose.
  hero->CancelInvoke();
  hero->ResetItemUse();
  Modules::RemoveModelUseItem(hero->gameObject(), "Skis");
  hero->transform().SetPosition(point);
  if (Rigidbody* body = hero->body()) body->SetVelocity(Vec3(0.0f));
  // These are the objects SetupCharacterStart hides for the intro; a runner that stays from the
  // last run needs them back.
  for (const Ref<GameObject>& o : hero->listObjectHide)
    if (GameObject* shown = o.get()) shown->SetActive(true);
  hero->CallAniMenu(hero->aniActionMenu, 1.0f, true);
}

void PageMainGame::CreatePoliceCar(float trackHeight) {
  if (policeCar.empty() || !engine().HasTemplate(policeCar)) return;
  if (GameObject* old = carPolice.get()) engine().Destroy(*old);
  // The handle is emptied at once, so the early return below doesn't leave it pointing at the
  // destroyed car when there is no track piece to hang a new one on.
  carPolice.reset();
  auto* track = engine().FindObjectOfType<TerrainController>(true);
  if (!track || track->listShowTerrain.empty() || !track->listShowTerrain.front()) return;
  GameObject& car = engine().Instantiate(policeCar, &track->listShowTerrain.front()->gameObject());
  car.transform().SetPosition({pointPoliceCar.x, pointPoliceCar.y + trackHeight, pointPoliceCar.z});
  carPolice = &car;
}

// A chaser template makes the chaser anew; without one the scene's own chaser stays and goes back
// to its menu point.
void PageMainGame::CreateChaser(float trackHeight) {
  // The scene's point is measured from the track, so its y is added to the track height: a y of
  // 0.5 over a track at 2 gives 2.5.
  const Vec3 point{pointStartEnemyLeft.x, pointStartEnemyLeft.y + trackHeight, pointStartEnemyLeft.z};
  if (!enemyLeft.empty() && engine().HasTemplate(enemyLeft)) {
    if (GameObject* old = createEnemyLeft.get()) engine().Destroy(*old);
    GameObject* parent = Modules::mainCharacter ? Modules::mainCharacter->parentObject() : gameObject().parentObject();
    createEnemyLeft = &engine().Instantiate(enemyLeft, parent);
  }
  GameObject* chaser = createEnemyLeft.get();
  if (!chaser) return;
  chaser->transform().SetPosition(point);
  // Quat takes w first, so this is the identity: whatever turn the last run left on a reused
  // chaser is undone.
  chaser->transform().SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (EnemyController* c = ChaserOf(createEnemyLeft)) {
    c->ShowMesh();
    c->CallAniMenu(c->aniIdleStart, 1.0f);
  }
}

void PageMainGame::HideCarPolice() { Show(carPolice, false); }

// ---------------------------------------------------------------- into a run

void PageMainGame::ClickPlayGame(bool playAudio) {
  if (Modules::statusGame != StatusGame::menu || mesAniStart) return;
  if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
  Modules::PlayAudioClipFree(Modules::audioPoStart, false);
  // The menu's music gives way to the run's.
  if (Modules::MenuMusic() != Modules::audioBackgrond) Modules::PlayAudioClipLoop(Modules::audioBackgrond, &gameObject());
  if (EventLog::enabled()) EventLog::Emit("play_clicked", {{"tap", playAudio}});
  // A reset in this same frame must not take the page back to the menu after the transition.
  if (auto* animator = gameObject().GetComponent<anim::Animator>()) animator->ResetTrigger("TriReset");
  SetTrigger(gameObject(), "TriPlay");
  Show(rateBox, false);
  Show(containUIMenu, false);
  // The page's own transition calls StartMainGame at its end; a page without one goes on at once.
  if (!gameObject().GetComponent<anim::Animator>()) StartMainGame();
}

void PageMainGame::StartMainGame() {
  // Only the first call in the menu phase gets through. A repeated message finds the phase already
  // at `start` and can't restart the intro.
  if (Modules::statusGame != StatusGame::menu) return;
  Modules::statusGame = StatusGame::start;
  SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
  Modules::PlayAudioClipFree(Modules::audioSurprise, false);
  HeroController* hero = Runner();
  if (hero) {
    Modules::RemoveModelUseItem(hero->gameObject(), "Skis");
    // The standing place is saved before the runner is moved to its show point, because RunIntro
    // brings it back to this position. Saving it after the move would leave nothing to run
    // towards.
    pointHeroTarget = hero->transform().position();
    if (GameObject* show = hero->pointShowHero.get()) {
      const Vec3 s = show->transform().position();
      hero->transform().SetPosition({s.x, Modules::pointHeroTerrain, s.z});
    }
    for (const Ref<GameObject>& o : hero->listObjectHide)
      if (GameObject* hidden = o.get()) hidden->SetActive(false);
    // The value returned by the animation call sets the length of the intro in seconds. Without a
    // runner, `timeAniStart` keeps the value it had.
    timeAniStart = hero->CallAniMenu(hero->aniOhNoMenu, 1.0f, false);
  }
  runTimeAniStart = 0.0f;
  mesAniStart = true;
  if (EnemyController* chaser = ChaserOf(createEnemyLeft)) {
    chaser->CallAniMenu(chaser->aniRun, 1.0f);
    // The chaser runs to its own lane x and near z, keeping its present height, so this target is
    // level with where it stands.
    pointEnemyLeftTarget = {chaser->pointX, chaser->transform().position().y, chaser->pointZNear};
  }
  Invoke(kHideCarPolice, kHidePoliceAfter);
  if (EventLog::enabled()) EventLog::Emit("run_intro", {{"seconds", timeAniStart}});
}

void PageMainGame::RunIntro(float deltaTime) {
  // Time is tested before the step, so the intro ends on the frame after the one that fills it.
  // With a length of 1 s and frames of 0.25 s, four frames move up to 1.875 units each and the
  // fifth calls EndIntro.
  if (runTimeAniStart >= timeAniStart) {
    EndIntro();
    return;
  }
  const float step = kIntroSpeed * deltaTime;
  if (HeroController* hero = Runner()) {
    hero->transform().SetPosition(StepToward(hero->transform().position(), pointHeroTarget, step));
    // The position is set by hand here, so the body's velocity is zeroed each frame to keep
    // physics from adding its own movement.
    if (Rigidbody* body = hero->body()) body->SetVelocity(Vec3(0.0f));
  }
  if (GameObject* chaser = createEnemyLeft.get())
    chaser->transform().SetPosition(StepToward(chaser->transform().position(), pointEnemyLeftTarget, step));
  runTimeAniStart += deltaTime;
}

void PageMainGame::EndIntro() {
  mesAniStart = false;
  // At 7.5 units per second a short animation may end before the runner arrives, for example after
  // 1 s with 9 units to cover. The snap makes play begin from the exact saved place.
  if (HeroController* hero = Runner()) hero->transform().SetPosition(pointHeroTarget);
  Modules::statusGame = StatusGame::play;
  Show(containUIPlay, true);
  if (GameObject* pause = buttonPause.get())
    if (auto* status = pause->GetComponent<ButtonStatus>()) {
      // When the run starts in online view the pause button is disabled; an ordinary run enables
      // it again, since the button keeps its state between runs.
      if (Modules::startViewOnline)
        status->Disable();
      else
        status->Enable();
    }
  CreateButtonItemBuys();
  SetupCharacterPlay();
  Invoke(kCheckAvatarEnemy, kMarkerCheckEvery);
  Show(Modules::panelMissions, false);
  Show(Modules::panelChallenge, false);
  // A guided run gets the first swipe hint and no mission or challenge banners, whose panels were
  // hidden just above. An online view switches the guide off and shows neither hint nor banners.
  if (Modules::gameGuide == "YES") {
    if (Modules::startViewOnline) {
      Modules::gameGuide = "NO";  // for this run only: nothing is saved
    } else {
      Modules::SetAllowHoverbike(false);
      if (GameObject* guide = Modules::panelGameGuide.get()) {
        guide->SetActive(true);
        if (GameObject* text = guide->FindChild("TextGuide"))
          if (auto* t = text->GetComponent<ui::Text>())
            t->SetText(std::string(AllLanguages::playSwipeLeft[Modules::indexLanguage]));
      }
      Modules::distanceEnemy = 2;
    }
  } else {
    ShowMissionsChallenge();
  }
  if (EventLog::enabled()) {
    // The guide flag is read after the branch above, so a run in online view reports false even if
    // the guide was due when it began.
    const HeroController* runner = Runner();
    EventLog::Emit("run_started", {{"guide", Modules::gameGuide == "YES"}, {"hero", runner ? runner->idHero : ""}});
  }
}

void PageMainGame::SetupCharacterPlay() {
  if (HeroController* hero = Runner()) {
    hero->SetupShowMenu(0);
    // The board chosen on the character page since the scene was built rides this run.
    if (GameObject* board = SelectedSkisTemplate()) hero->mySkis = board;
    // ReStart follows the menu pose reset and the board choice, so the runner enters play with
    // both already settled.
    hero->ReStart();
  }
  if (EnemyController* chaser = ChaserOf(createEnemyLeft)) chaser->ReStart(false);
}

// ---------------------------------------------------------------- dump

Json PageMainGame::DumpState() const {
  Json out = Json::MakeObject();
  auto shown = [](const Ref<GameObject>& o) -> Json {
    // A missing object gives a JSON null and a hidden one gives false, so a reader of the dump can
    // tell the two apart.
    if (!o) return Json();
    return o->activeSelf();
  };
// Each value row is written under its own field name, so a value added to the field list shows up
// in the dump without a change here, provided DumpValue can turn its type into JSON.
#define QM_PAGE_VALUE(type, name, ...) out.Set(#name, DumpValue(name));
#include "game/ui/PageMainGameFieldList.inc"
  Json dialogs = Json::MakeObject();
#define QM_PAGE_DIALOG(name, shared) dialogs.Set(#name, shown(name));
#include "game/ui/PageMainGameFieldList.inc"
  out.Set("dialogs", std::move(dialogs));
  out.Set("menuShown", shown(containUIMenu));
  out.Set("hudShown", shown(containUIPlay));
  Json buttons = Json::MakeObject();
  // Buttons are keyed by the name of their scene object, and rows without a button are left out.
  // The value is the button's own active flag, so it can be true while the menu around it is
  // hidden.
  for (const NavigationButton& n : navigation)
    if (n.button) buttons.Set(n.button->name(), n.button->activeSelf());
  out.Set("navigation", std::move(buttons));
  out.Set("noMessageShown", CheckNoMessageShow());
  return out;
}

}  // namespace qm
