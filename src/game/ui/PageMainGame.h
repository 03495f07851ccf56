#pragma once
// The main page. For now it holds what steering a run needs: it turns the strokes of the run's
// touch area into swipes and double taps, takes the gestures that the keyboard and gamepad bindings
// make, and passes both to the runner (Modules::mainCharacter). The runner decides what a command
// may do in its current state; the page only recognises gestures.
//
// Distances are in reference pixels of the 480 x 800 screen and scale with the real screen, so a
// swipe takes the same share of the screen everywhere; the sensitivity setting lengthens or
// shortens them (Modules::UpdateValueSensitivity).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Input.h"
#include "engine/ui/TouchArea.h"
#include "game/core/StatusGame.h"
#include "game/core/SwipeDistanceOwner.h"

namespace qm {

class PageMainGame : public ComponentOf<PageMainGame>, public SwipeDistanceOwner, public GestureListener {
 public:
  static constexpr Vec2 kNoTap{-1000.0f, -1000.0f};
  static constexpr float kDoubleTapWindow = 0.25f;  // seconds of game time
  static constexpr float kDoubleTapRadius = 10.0f;  // reference pixels
  static constexpr float kMenuHeightAboveTrack = 0.3f;

  // ---- Swipe state
  Vec2 startPos{0.0f, 0.0f};                           // where the current press began (screen pixels)
  Vec2 oldTap = kNoTap;                                // where the last single tap began, while a second may follow
  float minSwipeDistX = 50.0f, minSwipeDistY = 50.0f;  // reference pixels
  float originSwipeDistX = 50.0f, originSwipeDistY = 50.0f;  // the scene's values
  bool firstSwipe = false;                                   // a press is active and has not swiped yet
  std::string oldSwipe;  // last swipe of this press: "", "right", "up", "left" or "down"

  // The touch area over the run view whose strokes this page reads (HUD buttons lie above it).
  Ref<ui::TouchArea> touchArea;
  // The chaser standing in the scene (its EnemyController restarts with each run).
  Ref<GameObject> createEnemyLeft;
  Vec3 pointStartEnemyLeft{0.0f};  // where the chaser stands on the menu, above the track height

  PageMainGame() = default;
  PageMainGame(const PageMainGame& other);
  ~PageMainGame() override;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnDestroy() override;
  void RemapRefs(RefRemapper& remap) override {
    remap(touchArea);
    remap(createEnemyLeft);
  }

  // ---- The touch area's strokes (pointer positions in screen pixels, origin bottom left)
  void InputButtonDown(Vec2 pointer);
  void InputButtonStay(Vec2 pointer);
  void InputButtonUp();
  // Ends the double-tap window.
  void ResetDoubleTap();
  QM_DELAYED_CALL(PageMainGame, ResetDoubleTap);

  // ---- Gestures of the keyboard and gamepad bindings
  void OnSwipe(SwipeDirection direction) override;
  void OnDoubleTap() override;

  // Puts the runner into its start-of-run state (a playing runner, not a display copy).
  void SetupCharacterPlay();
  // Returns the world to the menu: the run counters cleared, the track rebuilt at the saved
  // position, the camera on its menu view and the runner standing in its menu pose.
  void ResetGame();
  // At the start of a run: the banners of the active mission and challenge (the challenge's hides
  // again after a moment).
  void ShowMissionsChallenge();
  void AudoHideChallenge();
  QM_DELAYED_CALL(PageMainGame, AudoHideChallenge);
  static constexpr float kChallengeBannerSeconds = 2.0f;

  // SwipeDistanceOwner: the sensitivity offset on top of the scene's distances.
  void ApplySwipeOffset(int offset) override;

  // Screen size in pixels: the input system's, or the reference size without one.
  Vec2 ScreenSize() const;
  // Thresholds in pixels for this screen.
  float SwipeThresholdX() const;
  float SwipeThresholdY() const;
  float DoubleTapRadius() const;

 private:
  void PlaceCharacterInMenu();
  void PlaceChaserInMenu();
  void PrepareMissionDialogs();
  void SendSwipe(SwipeDirection direction, bool checkMoreMove, const char* source);
  void SendDoubleTap(const char* source);
  void BindTouchArea();

  Input* listeningTo_ = nullptr;
  bool touchBound_ = false;
  StatusGame lastPhase_ = StatusGame::menu;
};

}  // namespace qm
