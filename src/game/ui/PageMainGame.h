#pragma once
// The main page: the menu, the run HUD, the way from the menu into a run, the navigation to the
// other pages and dialogs, and the touch input of a run. There is one; other components reach it
// through PageMainGame::Find() (the component under "CamContent" of the main page container).
//
// At creation it stores the scene objects the rest of the game reaches through Modules (the shared
// rows of PageMainGameFieldList.inc). A run goes: ResetGame (menu) -> ClickPlayGame (a tap on the
// menu: the menu layer leaves through the page's "TriPlay" transition, whose end calls
// StartMainGame) -> phase `start` (the run intro: the runner, surprised, runs in from its show
// point) -> phase `play` (HUD, consumable buttons, guide or mission banners).
//
// A menu button leads somewhere only when that somewhere exists: a page or dialog that is not in
// the scene has its button hidden (UpdateNavigation), never a dead button.
//
// Touch input: the run's touch area reports press, move and release; the page turns them into
// swipes and double taps for the runner (Modules::mainCharacter). Distances are in reference
// pixels of the 480 x 800 screen and scale with the real screen; the sensitivity setting
// lengthens or shortens them (Modules::UpdateValueSensitivity).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventLog.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchArea.h"
#include "game/core/ResourceRefs.h"
#include "game/core/StatusGame.h"
#include "game/core/SwipeDistanceOwner.h"

namespace qm {

class ButtonItemBuy;

class PageMainGame : public ComponentOf<PageMainGame>, public SwipeDistanceOwner, public GestureListener {
 public:
  static constexpr Vec2 kNoTap{-1000.0f, -1000.0f};
  static constexpr float kDoubleTapWindow = 0.25f;  // seconds of game time
  static constexpr float kDoubleTapRadius = 10.0f;  // reference pixels
  static constexpr float kMenuHeightAboveTrack = 0.3f;
  static constexpr float kIntroSpeed = 7.5f;  // units per second the runner and chaser run in at
  static constexpr float kCountUpEvery = 2.0f;
  static constexpr float kCountUpDelay = 0.3f;
  static constexpr float kRateBoxDelay = 1.0f;
  static constexpr float kHidePoliceAfter = 5.0f;
  static constexpr float kMarkerCheckEvery = 1.0f;
  static constexpr float kChallengeBannerSeconds = 2.0f;
  static constexpr int kRateAfterGames = 3;
  static constexpr float kFirstItemButtonY = 0.0f;  // the consumable buttons' places in their column
  static constexpr float kSecondItemButtonY = 120.0f;

  // ---- Scene fields, declared once in PageMainGameFieldList.inc
#define QM_PAGE_OBJECT(name, shared) Ref<GameObject> name;
#define QM_PAGE_DIALOG(name, shared) Ref<GameObject> name;
#define QM_PAGE_LABEL(name, key, font) Ref<ui::Text> name;
#define QM_PAGE_TEXT(name) Ref<ui::Text> name;
#define QM_PAGE_TEMPLATE(name) TemplateRef name;
#define QM_PAGE_VALUE(type, name, ...) type name{__VA_ARGS__};
#include "game/ui/PageMainGameFieldList.inc"

  // ---- Swipe state
  Vec2 startPos{0.0f, 0.0f};                           // where the current press began (screen pixels)
  Vec2 oldTap = kNoTap;                                // where the last single tap began, while a second may follow
  float minSwipeDistX = 50.0f, minSwipeDistY = 50.0f;  // reference pixels
  float originSwipeDistX = 50.0f, originSwipeDistY = 50.0f;  // the scene's values
  bool firstSwipe = false;                                   // a press is active and has not swiped yet
  std::string oldSwipe;  // last swipe of this press: "", "right", "up", "left" or "down"

  // The touch area over the run view whose strokes this page reads (HUD buttons lie above it).
  Ref<ui::TouchArea> touchArea;

  // A menu button and what it leads to: shown only while `target` exists.
  struct NavigationButton {
    Ref<GameObject> button;
    Ref<GameObject> PageMainGame::*target;
  };
  std::vector<NavigationButton> navigation;

  PageMainGame();
  PageMainGame(const PageMainGame& other);
  ~PageMainGame() override;

  // The page of the loaded main scene, or null.
  static PageMainGame* Find();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void RemapRefs(RefRemapper& remap) override;

  // ---- Creation
  // Stores the shared rows into the Modules fields of the same name; the event `page_registered`
  // names the rows the scene left empty.
  void RegisterSceneObjects();
  void ChangeAllLanguage();

  // ---- The menu and the way into a run
  void ResetGame();
  void CheckTapNow();
  void ClickPlayGame(bool playAudio);
  void ButtonPlayClick() { ClickPlayGame(true); }
  void StartMainGame();
  void CreateCharacters();
  void SetupCharacterStart();
  void SetupCharacterPlay();
  void HideCarPolice();
  QM_DELAYED_CALL(PageMainGame, HideCarPolice);
  void ShowRateBox();
  QM_DELAYED_CALL(PageMainGame, ShowRateBox);
  void ButtonRateClick();
  // True when none of the dialogs is shown (each by its own visibility flag).
  bool CheckNoMessageShow() const;
  // The first dialog CheckNoMessageShow finds shown, or null.
  GameObject* ShownDialog() const;

  // ---- Buttons
  void ButtonPauseGameClick();
  void ButtonSettingClick();
  void ButtonShareClick();
  void ButtonRankingClick();
  void ButtonHeroClick();
  void ButtonShopClick();
  void ButtonOnlineClick();
  void ButtonSkisMenuClick();
  void ButtonKeyMenuClick();
  void ButtonMissionsClick();
  void ButtonChallengeClick();
  // Shows each navigation button whose page or dialog exists and hides the others.
  void UpdateNavigation();

  // ---- The in-run consumable buttons (PageMainGameItemBuys.cpp)
  // At the start of play: a head-start button while head starts are owned (at the bottom), a
  // score-booster button above it (or at the bottom alone); the head start locked.
  void CreateButtonItemBuys();
  // One button from the template, `totalTime` being the count it shows; null (and a warning)
  // without a template or column.
  ButtonItemBuy* CallButtonItemBuy(float pointX, float pointY, const SpriteRef& iconButton, int totalTime,
                                   std::string_view codeItem);
  // The stock changed (a reward): the buttons are made anew during a run, removed between runs.
  void ReCreateButtonItemBuys();

  // ---- Banners, counters and the score-to-beat marker
  void ShowMissionsChallenge();
  void AudoHideChallenge();
  QM_DELAYED_CALL(PageMainGame, AudoHideChallenge);
  void EffectAddSkisKeys();
  QM_DELAYED_CALL(PageMainGame, EffectAddSkisKeys);
  void UpdateNewTotalSkis();
  QM_DELAYED_CALL(PageMainGame, UpdateNewTotalSkis);
  void UpdateNewTotalKey();
  QM_DELAYED_CALL(PageMainGame, UpdateNewTotalKey);
  void CheckAvatarEnemy();
  QM_DELAYED_CALL(PageMainGame, CheckAvatarEnemy);
  void UpdateAvatarEnemy();
  void UpdateKeys();
  void UpdateNeedKeys(int total);

  // ---- The touch area's strokes (pointer positions in screen pixels, origin bottom left)
  void InputButtonDown(Vec2 pointer);
  void InputButtonStay(Vec2 pointer);
  void InputButtonUp();
  // Ends the double-tap window of the tap that opened it.
  void ResetDoubleTap();
  QM_DELAYED_CALL(PageMainGame, ResetDoubleTap);

  // ---- Keys, gamepad and the bound gestures
  void OnSwipe(SwipeDirection direction) override;
  void OnDoubleTap() override;
  void OnSubmit() override;
  void OnPause() override;
  void OnBack() override { backKeyDown_ = true; }
  // The device's back key (Escape, a gamepad's B): pause in a run, settings on the menu.
  void HandleBackKey();

  // SwipeDistanceOwner: the sensitivity offset on top of the scene's distances.
  void ApplySwipeOffset(int offset) override;

  // Screen size in pixels: the input system's, or the reference size without one.
  Vec2 ScreenSize() const;
  // Thresholds in pixels for this screen.
  float SwipeThresholdX() const;
  float SwipeThresholdY() const;
  float DoubleTapRadius() const;

  Json DumpState() const;

 private:
  void RunIntro(float deltaTime);
  void EndIntro();
  void PlaceRunnerForMenu(const Vec3& point);
  void CreatePoliceCar(float trackHeight);
  void CreateChaser(float trackHeight);
  void SwitchToPage(const Ref<GameObject>& page);
  void SendSwipe(SwipeDirection direction, bool checkMoreMove, const char* source);
  void SendDoubleTap(const char* source);
  void BindTouchArea();

  Input* listeningTo_ = nullptr;
  bool touchBound_ = false;
  bool backKeyDown_ = false;  // the back key went down since the last frame's check
  int shownLanguage_ = -1;
  int shownKeyPlay_ = -1;
  DumpSection dump_;
};

}  // namespace qm
