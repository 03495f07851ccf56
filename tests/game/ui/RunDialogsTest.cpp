// The dialogs that interrupt a run, on the runner's small lane world with a real preference file:
// the save-me offer after a crash (its delay, countdown, revive prices, the buy-keys dialog, the
// first-play bonus), pause with game time stopped and the resume countdown, leaving a paused run,
// and the back key in each of them. The dialogs are built here from the game's components with
// the standard dialog animation; their look is the content's (tests/content).
#include <gtest/gtest.h>

#include <vector>

#include "../runner/RunnerFixture.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/DialogController.h"
#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/ProfileKeys.h"
#include "game/core/SaveLoadData.h"
#include "game/ui/DialogOpening.h"
#include "game/ui/DialogSupport.h"
#include "game/ui/MessageBonusFirst.h"
#include "game/ui/MessageBuyKeys.h"
#include "game/ui/MessagePauseGame.h"
#include "game/ui/MessageSaveMe.h"
#include "game/ui/MessageTimeCount.h"
#include "game/ui/PageMainGame.h"

namespace qm::test {
namespace {

// Drives the dialogs by calling their button methods or injecting the back key, then reads the
// outcome from the event log, the saved preferences and the static Modules state. A crash leads
// through the offer to a revive, the buy-keys dialog, the bonus box or the game over; a pause sets
// the time scale to 0 and leaves through the countdown or home. Because Modules outlives a run, a
// test that plays several runs calls ClearWorld before the next SetUpRun. This name is the
// template under which the countdown finds its number effect.
constexpr const char* kCountEffect = "Test/CountEffect";

// Counts what reaches it: frames, physics steps and a delayed call.
class Probe : public ComponentOf<Probe> {
 public:
  // Three clocks side by side: during a pause frames must keep growing, while steps and calls,
  // which hang on game time, must stand still.
  int frames = 0, steps = 0, calls = 0;
  void Update() override { ++frames; }
  void FixedUpdate() override { ++steps; }
  void Call() { ++calls; }
  QM_DELAYED_CALL(Probe, Call);
};

// Opens the pause dialog on the back key as the page does. It is made before the dialogs, so its
// frame work runs ahead of theirs, as the page's does in the game.
class BackPauser : public ComponentOf<BackPauser> {
 public:
  // Null until a test sets it, and until then the component ignores the back key.
  GameObject* box = nullptr;
  void Update() override {
    const Input* in = Input::Find(engine());
    // The time scale check leaves a back press during a pause to the dialog that is already open.
    if (box && in && in->backPressed() && engine().time().timeScale > 0.0f) {
      auto* message = box->GetComponent<MessagePauseGame>();
      OpenDialog(
          box, [message] { message->ShowMessageBox(); }, DialogStart::AfterShow);
    }
  }
};

// Builds every dialog once, hidden, and wires it to the page and to Modules as the game code
// expects to find it. The tests then play one or more runs on the same set of dialogs.
class RunDialogs : public RunnerWorld {
 protected:
  RunDialogs() {
    input = &engine.AddSystem(std::make_unique<Input>(engine));
    // Lives until the constructor returns, so everything below is created inside the one build
    // scope.
    Engine::BuildScope build(engine);
    pauser = &engine.CreateObject("Pauser").AddComponent<BackPauser>();
    GameObject& pageObject = engine.CreateObject("CamContent");
    page = &pageObject.AddComponent<PageMainGame>();
    saveMeBox = &Dialog("MesSaveMe");
    saveMe = &saveMeBox->AddComponent<MessageSaveMe>();
    saveMe->iconCooldown = &saveMeBox->AddComponent<ui::Image>();
    saveMe->textKey = &TextChild(*saveMeBox, "TextKey");
    saveMe->totalTextKey = &TextChild(*saveMeBox, "TextTotalKey");
    buyKeysBox = &Dialog("MesNotEnoughKey");
    buyKeys = &buyKeysBox->AddComponent<MessageBuyKeys>();
    // These two texts sit in the buy-keys dialog but are reached through the page, so both objects
    // must exist before this line.
    page->textNeedKeys = &TextChild(*buyKeysBox, "TextNeedKeys");
    page->textTotalKeySave = &TextChild(*buyKeysBox, "TextTotalKeySave");
    bonusBox = &Dialog("MesBonusFirst");
    bonus = &bonusBox->AddComponent<MessageBonusFirst>();
    countBox = &Dialog("MesCountTime");
    count = &countBox->AddComponent<MessageTimeCount>();
    pauseBox = &Dialog("MesPauseGame");
    pause = &pauseBox->AddComponent<MessagePauseGame>();
    pause->countTimeResume = countBox;
    pause->effectCount = kCountEffect;
    // The crash dialogs are reached through these static members; the pause dialog gets its
    // countdown box and effect name directly instead.
    Modules::mesSaveMeBox = saveMeBox;
    Modules::mesNotEnoughKey = buyKeysBox;
    Modules::bonusFirstBox = bonusBox;
    // Marks the first-run bonus as already given, so a crash ends in the plain game over. The
    // tests of the bonus box set it back to 0.
    Modules::bonusFirst = 1;
    RegisterCountEffect();
  }

  GameObject& Dialog(const char* name) {
    GameObject& dialog = engine.CreateObject(name);
    dialog.AddComponent<ui::RectTransform>();
    dialog.AddComponent<DeactiveMessageBox>();
    anim::DialogAnimation style;
    // The closing animation raises this event at its end, which is what finally switches the box
    // off; a closed dialog can therefore stay active for a moment.
    style.closeEvents = {"DeactiveBox"};
    anim::DialogController::Attach(dialog, style);
    dialog.SetActive(false);
    return dialog;
  }
  ui::Text& TextChild(GameObject& parent, const char* name) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.AddComponent<ui::RectTransform>();
    return o.AddComponent<ui::Text>();
  }
  // The number effect as the content makes it: one number per second of unscaled time.
  void RegisterCountEffect() {
    // The event sits just before the end of a looping one-second clip, so it fires once in each
    // round and the number changes about once a second.
    auto clip = anim::ClipBuilder("Count", 1.0f).Loop().Event(0.999f, "UpdateValueCount").Build();
    auto controller = std::make_shared<anim::AnimatorController>();
    controller->AddState("Count", clip);
    // The controller is captured by value as a shared pointer, so it outlives this method and
    // serves each effect made from the template.
    engine.RegisterTemplate(kCountEffect, [controller](Engine& e, GameObject* parent) -> GameObject& {
      GameObject& effect = e.CreateObject(UpdateCountTime::kEffectName, parent);
      effect.AddComponent<ui::RectTransform>();
      auto& number = effect.AddComponent<UpdateCountTime>();
      number.myText = &effect.AddComponent<ui::Text>();
      auto& animator = effect.AddComponent<anim::Animator>();
      // The countdown runs while the time scale is 0. On scaled time the clip would never advance
      // and the game would stay frozen.
      animator.useUnscaledTime = true;
      animator.SetController(controller);
      return effect;
    });
  }

  // As the page's pause button does.
  void OpenPause() {
    OpenDialog(
        pauseBox, [this] { pause->ShowMessageBox(); }, DialogStart::AfterShow);
  }
  // Takes away the runner and the ground of the last run, so the next SetUpRun starts afresh.
  void ClearWorld() {
    for (const char* name : {"Runner", "Ground"}) {
      // Repeats until the name is no longer found, since a test may have left more than one. Each
      // object is switched off as well as destroyed before the next search.
      while (GameObject* o = engine.Find(name)) {
        o->SetActive(false);
        engine.Destroy(*o);
      }
    }
    // One frame lets the destroyed objects go before the run's state is reset.
    Run(1);
    Modules::ResetGame();
  }
  // A run in play, crashed head-on and waited through the crash delay: the offer is up.
  void CrashIntoTheOffer() {
    hero->ColliderWithBarrier(TypeFalling::front);
    // A front crash opens the offer after 1 s, and the 0.05 s on top puts the test just past that.
    // An ASSERT that fails in here leaves only this helper, not the test that called it.
    RunSeconds(1.05);
    ASSERT_TRUE(saveMeBox->activeSelf());
    ASSERT_TRUE(saveMe->mesShow);
  }
  std::string Shown(const ui::Text* text) const { return text ? text->text() : std::string("<none>"); }
  // Reads the stored preference rather than the value in Modules, so it proves that a change was
  // saved. The stored text must begin with a number, or std::stoi throws.
  int SavedInt(std::string_view key) { return std::stoi(SaveLoadData::LoadData(key)); }
  float TimeScale() { return engine.time().timeScale; }
  void Back() {
    // The press is only queued here; the single frame that follows is the one in which the dialogs
    // see it.
    input->InjectBack();
    Run(1);
  }

  // The engine owns these objects. ClearWorld destroys only Runner and Ground, so the pointers
  // stay good across the runs of a test.
  Input* input = nullptr;
  BackPauser* pauser = nullptr;
  PageMainGame* page = nullptr;
  GameObject *saveMeBox = nullptr, *buyKeysBox = nullptr, *bonusBox = nullptr, *countBox = nullptr, *pauseBox = nullptr;
  MessageSaveMe* saveMe = nullptr;
  MessageBuyKeys* buyKeys = nullptr;
  MessageBonusFirst* bonus = nullptr;
  MessageTimeCount* count = nullptr;
  MessagePauseGame* pause = nullptr;
};

// ---------------------------------------------------------------- the save-me offer

TEST_F(RunDialogs, ACrashOpensTheOfferAfterItsDelayAndTheCountdownEndsTheRun) {
  struct Case {
    TypeFalling kind;
    double delay;
  };
  for (const Case c :
       {Case{TypeFalling::front, 1.0}, Case{TypeFalling::backScene, 2.0}, Case{TypeFalling::policeCatch, 3.0}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    SetUpRun();
    Modules::totalKey = 5;
    hero->ColliderWithBarrier(c.kind);
    // Looks 0.1 s before the delay is up and then 0.05 s after it, which pins the opening to a
    // narrow span for each kind of crash.
    RunSeconds(c.delay - 0.1);
    EXPECT_FALSE(saveMeBox->activeSelf()) << "the crash plays first";
    RunSeconds(0.15);
    ASSERT_TRUE(saveMeBox->activeSelf());
    EXPECT_EQ(Shown(saveMe->textKey.get()), "1");
    EXPECT_EQ(Shown(saveMe->totalTextKey.get()), "5");
    // 3 s of 0.02 s steps; the fill drops by 1/150 a step.
    EXPECT_EQ(saveMe->totalTime, 150);
    // Some steps have already been counted since the box opened, so the test compares with this
    // reading instead of with zero.
    const int before = saveMe->tunTime;
    const float fillBefore = saveMe->iconCooldown->fillAmount();
    Run(1, 0.02);
    EXPECT_EQ(saveMe->tunTime, before + 1);
    EXPECT_NEAR(fillBefore - saveMe->iconCooldown->fillAmount(), 1.0f / 150.0f, 1e-5f);
    ClearEvents();
    // The offer has been up for about 0.07 s. This brings it to 2.97 s, short of its 3 s, and the
    // next 0.2 s carry it over the end.
    RunSeconds(2.9);
    EXPECT_TRUE(Events("game_over").empty()) << "the offer still runs";
    RunSeconds(0.2);
    EXPECT_EQ(Events("game_over").size(), 1u);
    EXPECT_FALSE(saveMeBox->activeSelf());
    EXPECT_FALSE(saveMe->mesShow);
    EXPECT_EQ(Modules::totalKey, 5) << "nothing is charged";
    ClearWorld();
  }
}

TEST_F(RunDialogs, RevivesCostOneTwoFourAndEightKeysAndClearTheOffer) {
  // Set up once for all four crashes, because the price doubles with each revive within a run.
  // Together they cost 1 + 2 + 4 + 8 = 15 keys, which leaves 5 of the 20.
  SetUpRun();
  Modules::totalKey = 20;
  for (int price : {1, 2, 4, 8}) {
    SCOPED_TRACE(price);
    CrashIntoTheOffer();
    EXPECT_EQ(Shown(saveMe->textKey.get()), std::to_string(price));
    const int before = Modules::totalKey;
    ClearEvents();
    saveMe->ButtonSaveMeClick();
    EXPECT_EQ(before - Modules::totalKey, price);
    EXPECT_EQ(SavedInt(profile_key::kSaveKey), Modules::totalKey);
    EXPECT_EQ(Modules::statusGame, StatusGame::play);
    ASSERT_EQ(Events("revive").size(), 1u);
    EXPECT_EQ((*Events("revive")[0])["price"].AsNumber(), price);
    EXPECT_FALSE(saveMe->mesShow);
    RunSeconds(0.4);
    EXPECT_FALSE(saveMeBox->activeSelf()) << "the closing animation hides it";
    // Longer than the offer's 3 s, so a countdown that kept running after the revive would show up
    // as a game over.
    RunSeconds(4.0);
    EXPECT_TRUE(Events("game_over").empty()) << "a revived run goes on";
  }
  EXPECT_EQ(Modules::totalKey, 5);
}

TEST_F(RunDialogs, WithoutTheKeysTheBuyKeysDialogShowsWhatIsNeededAndCancelEndsTheRun) {
  SetUpRun();
  Modules::totalKey = 3;
  CrashIntoTheOffer();
  saveMe->ButtonSaveMeClick();  // 1 key: revived
  // The second offer costs 2 keys, so one key in hand is just too few.
  Modules::totalKey = 1;
  CrashIntoTheOffer();
  EXPECT_EQ(Shown(saveMe->textKey.get()), "2");
  ClearEvents();
  saveMe->ButtonSaveMeClick();
  EXPECT_EQ(Modules::statusGame, StatusGame::over);
  EXPECT_TRUE(buyKeysBox->activeSelf());
  EXPECT_EQ(Shown(page->textNeedKeys.get()), "NEED KEYS: 2");
  EXPECT_EQ(Shown(page->textTotalKeySave.get()), "1");
  EXPECT_FALSE(saveMe->mesShow) << "the offer's countdown stops";
  // Outlasts the offer's 3 s again: opening the buy-keys dialog must have stopped that countdown
  // for good.
  RunSeconds(4.0);
  EXPECT_TRUE(Events("game_over").empty()) << "the buy-keys dialog waits for the player";
  buyKeys->ButtonCancel();
  buyKeys->ButtonCancel();
  EXPECT_EQ(Events("game_over").size(), 1u) << "one game over, however often it is pressed";
  EXPECT_FALSE(buyKeysBox->activeSelf());
  EXPECT_EQ(Modules::totalKey, 1);
}

TEST_F(RunDialogs, ApplyRevivesWhenTheKeysNowCoverItAndEndsTheRunWhenNot) {
  for (bool enough : {true, false}) {
    SCOPED_TRACE(enough);
    SetUpRun();
    Modules::totalKey = 0;
    CrashIntoTheOffer();
    saveMe->ButtonSaveMeClick();
    ASSERT_TRUE(buyKeysBox->activeSelf());
    RunSeconds(0.3);
    if (enough) Modules::totalKey = 1;  // as if the player had got a key meanwhile
    ClearEvents();
    buyKeys->ButtonApply();
    EXPECT_FALSE(buyKeysBox->activeSelf());
    EXPECT_EQ(Events("revive").size(), 1u);
    EXPECT_EQ(Events("game_over").size(), enough ? 0u : 1u);
    // Once the game over has run the phase is menu; over is only the state while the buy-keys
    // dialog is waiting.
    EXPECT_EQ(Modules::statusGame, enough ? StatusGame::play : StatusGame::menu);
    ClearWorld();
  }
}

TEST_F(RunDialogs, TheReviveButtonDoesNothingOnceTheOfferHasEnded) {
  SetUpRun();
  Modules::totalKey = 10;
  CrashIntoTheOffer();
  // A click outside the box declines the offer at once, without waiting for the countdown. After
  // that neither button may charge keys, revive or end the run a second time.
  saveMe->PanelOutsideClick();
  EXPECT_EQ(Events("game_over").size(), 1u);
  saveMe->ButtonSaveMeClick();
  saveMe->PanelOutsideClick();
  EXPECT_EQ(Modules::totalKey, 10);
  EXPECT_TRUE(Events("revive").empty());
  EXPECT_EQ(Events("game_over").size(), 1u);
}

TEST_F(RunDialogs, TheFirstRunEndsWithTheBonusBoxAndItsCloseRunsTheGameOver) {
  SetUpRun();
  Modules::bonusFirst = 0;
  Modules::totalCoin = 100;
  Modules::coinPlayer = 7;
  CrashIntoTheOffer();
  // The offer has just under 3 s left here, so this runs it out with no button pressed.
  RunSeconds(3.1);
  EXPECT_TRUE(bonusBox->activeSelf());
  EXPECT_TRUE(Events("game_over").empty()) << "the bonus comes first";
  // 100 coins plus the bonus of 5000. The 7 coins of the run are still apart and are added only by
  // the game over, which makes 5107.
  EXPECT_EQ(Modules::totalCoin, 5100);
  EXPECT_EQ(Modules::bonusFirst, 1);
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveBonusWinFirst), "1;0;0");
  EXPECT_NE(std::find(Modules::listSkisUnlock.begin(), Modules::listSkisUnlock.end(), "002"),
            Modules::listSkisUnlock.end());
  RunSeconds(0.3);
  // Closed twice on purpose: the second call must not run the game over again.
  bonus->ButtonCloseBox();
  bonus->ButtonCloseBox();
  EXPECT_FALSE(bonusBox->activeSelf());
  ASSERT_EQ(Events("game_over").size(), 1u);
  EXPECT_EQ(Modules::totalCoin, 5107) << "the run's coins on top of the bonus";

  // The next run's end is the plain game over; a board already owned is not added twice.
  ClearWorld();
  SetUpRun();
  // Counted before the crash, with the board from the first run already in the list.
  const size_t boards = Modules::listSkisUnlock.size();
  CrashIntoTheOffer();
  RunSeconds(3.1);
  EXPECT_FALSE(bonusBox->activeSelf());
  EXPECT_EQ(Events("game_over").size(), 1u);
  EXPECT_EQ(Modules::listSkisUnlock.size(), boards);
}

TEST_F(RunDialogs, AFirstRunBonusForAPlayerWhoOwnsTheBoardPaysOnlyTheCoins) {
  SetUpRun();
  Modules::bonusFirst = 0;
  Modules::totalCoin = 0;
  // The player already owns "002", the board the bonus would add, so the list has to stay exactly
  // as it is.
  Modules::listSkisUnlock = {"001", "002"};
  CrashIntoTheOffer();
  RunSeconds(3.1);
  ASSERT_TRUE(bonusBox->activeSelf());
  EXPECT_EQ(Modules::totalCoin, 5000);
  EXPECT_EQ(SaveLoadData::LoadData(profile_key::kSaveCoin), "5000");
  EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002"}));
  for (const Json* save : Events("save"))
    EXPECT_NE((*save)["key"].AsString(), profile_key::kSaveSkisUnlock) << "the boards are not written again";
}

// ---------------------------------------------------------------- pause and resume

TEST_F(RunDialogs, PauseStopsGameTimeWhileFramesAndSoundsGoOn) {
  SetUpRun();
  GameObject& probeObject = engine.CreateObject("Probe");
  Probe& probe = probeObject.AddComponent<Probe>();
  auto& sound = probeObject.AddComponent<AudioSource>();
  // Four seconds of silence, long enough for the clip to be still playing after the one-second
  // pause.
  std::vector<float> silence(22050 * 4, 0.0f);
  sound.SetClip(AudioClip::FromFloat("Music", 1, 22050, silence));
  sound.Play();
  // Due after 0.5 s of game time. The pause below lasts longer than that, so a call timed on real
  // time would arrive too early.
  probe.Invoke(Probe::kCall, 0.5f);
  Modules::scorePlayer = 50.0f;
  Run(1);
  const Vec3 where = Pos();
  const float score = Modules::scorePlayer;
  const double gameTime = engine.time().time;
  const int steps = probe.steps;
  const int frames = probe.frames;
  const float soundAt = sound.time();

  OpenPause();
  EXPECT_EQ(TimeScale(), 0.0f);
  ASSERT_EQ(Events("pause").size(), 1u);
  RunSeconds(1.0);
  EXPECT_EQ(probe.steps, steps) << "no physics steps";
  EXPECT_EQ(probe.calls, 0) << "no delayed calls";
  EXPECT_EQ(engine.time().time, gameTime);
  EXPECT_EQ(Pos(), where);
  // Asks for at least 59 updates in the paused second, so frames must run on at their usual rate.
  EXPECT_GE(probe.frames, frames + 59) << "per-frame work goes on";
  EXPECT_NEAR(sound.time() - soundAt, 1.0f, 0.05f) << "sounds play on";
  EXPECT_TRUE(sound.isPlaying());

  // Resume counts 3, 2, 1, 0 on unscaled time; game time starts again on 0.
  pause->ButtonCloseClick();
  pause->ButtonCloseClick();  // pressed twice: still one countdown
  EXPECT_TRUE(countBox->activeSelf());
  RunSeconds(0.5);
  EXPECT_FALSE(pauseBox->activeSelf());
  EXPECT_EQ(TimeScale(), 0.0f);
  // The countdown has now run for 2.5 s and game time must still stand; the next 0.6 s take it
  // past 3 s.
  RunSeconds(2.0);
  EXPECT_EQ(TimeScale(), 0.0f) << "still counting";
  EXPECT_EQ(probe.steps, steps);
  RunSeconds(0.6);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_FALSE(countBox->activeSelf());
  std::vector<double> numbers;
  for (const Json* e : Events("resume_count")) numbers.push_back((*e)["number"].AsNumber());
  // The opening 3 is shown without an event; only the changes to 2, 1 and 0 are logged.
  EXPECT_EQ(numbers, (std::vector<double>{2, 1, 0}));
  EXPECT_EQ(Events("resume").size(), 1u);
  // Game time has run for about 0.1 s since the resume, so 0.6 s more takes the delayed call past
  // its 0.5 s.
  RunSeconds(0.6);
  EXPECT_EQ(probe.calls, 1) << "the delayed call comes after the pause";
  EXPECT_GT(probe.steps, steps);
  EXPECT_EQ(Modules::statusGame, StatusGame::play) << "pause is never a phase";
  EXPECT_GT(Modules::scorePlayer + 1.0f, score);
}

// Leaving for home adds the 9 coins of the run to the 40 saved and keeps the higher score as the
// best: 180 replaces 100, while 60 and 100 leave it as it was. There is no countdown on this way
// out, so the button itself has to set the time scale back to 1.
TEST_F(RunDialogs, HomeFromPauseBanksTheRunWithoutTheGameOver) {
  struct Case {
    const char* name;
    float score;
    float bestAfter;
  };
  for (const Case c : {Case{"a new best", 180.0f, 180.0f}, Case{"below the best", 60.0f, 100.0f},
                       Case{"exactly the best", 100.0f, 100.0f}}) {
    SCOPED_TRACE(c.name);
    SetUpRun();
    Modules::totalScore = 100.0f;
    Modules::totalCoin = 40;
    Modules::coinPlayer = 9;
    Modules::scorePlayer = c.score;
    // Set to true so that the check further down proves the button clears it.
    Modules::autoTapPlay = true;
    OpenPause();
    RunSeconds(0.5);
    pause->ButtonHomeClick();
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_FALSE(pauseBox->activeSelf());
    EXPECT_EQ(Modules::totalCoin, 49);
    EXPECT_EQ(SavedInt(profile_key::kSaveCoin), 49);
    EXPECT_EQ(Modules::totalScore, c.bestAfter);
    EXPECT_FALSE(Modules::autoTapPlay);
    EXPECT_TRUE(Events("game_over").empty()) << "no result pages";
    EXPECT_EQ(Events("menu_reset").size(), 1u);
    EXPECT_EQ(Modules::statusGame, StatusGame::menu);
    EXPECT_EQ(Modules::coinPlayer, 0);
    ClearWorld();
  }
}

// ---------------------------------------------------------------- the back key (Escape)

TEST_F(RunDialogs, TheBackKeyAnswersEachDialogTheWayItsCancelDoes) {
  SetUpRun();
  Modules::totalKey = 0;
  CrashIntoTheOffer();
  Back();  // save-me: declined, the run ends at once
  EXPECT_FALSE(saveMeBox->activeSelf());
  EXPECT_EQ(Events("game_over").size(), 1u);
  ClearWorld();

  SetUpRun();
  CrashIntoTheOffer();
  saveMe->ButtonSaveMeClick();  // no keys: the buy-keys dialog
  RunSeconds(0.3);
  Back();  // buy-keys: cancelled
  EXPECT_FALSE(buyKeysBox->activeSelf());
  EXPECT_EQ(Events("game_over").size(), 1u);
  ClearWorld();

  SetUpRun();
  // Set after SetUpRun and before the crash, so the end of this run opens the bonus box instead of
  // the plain game over.
  Modules::bonusFirst = 0;
  CrashIntoTheOffer();
  RunSeconds(3.1);
  ASSERT_TRUE(bonusBox->activeSelf());
  RunSeconds(0.3);
  Back();  // the bonus box: closed, the game over follows
  EXPECT_FALSE(bonusBox->activeSelf());
  EXPECT_EQ(Events("game_over").size(), 1u);
  ClearWorld();

  SetUpRun();
  OpenPause();
  Back();  // pause: the resume countdown, the game still frozen
  EXPECT_TRUE(countBox->activeSelf());
  EXPECT_EQ(TimeScale(), 0.0f);
  // The pause has been answered already. A second press must not start another countdown, which
  // the single resume_countdown event confirms.
  Back();  // nothing more to answer while it counts
  RunSeconds(3.2);
  EXPECT_EQ(TimeScale(), 1.0f);
  EXPECT_EQ(Events("resume_countdown").size(), 1u);
  EXPECT_EQ(Events("resume").size(), 1u);
}

TEST_F(RunDialogs, TheBackKeyThatPausesDoesNotResumeInTheSameFrame) {
  SetUpRun();
  // Paused and resumed once before, so the dialog's own frame work has started and runs in the
  // frame it is shown again.
  OpenPause();
  RunSeconds(0.3);
  pause->ButtonCloseClick();
  RunSeconds(3.5);
  ASSERT_EQ(TimeScale(), 1.0f);
  // Armed only now, after the first pause and resume, so that the next back press is the one that
  // opens the dialog.
  pauser->box = pauseBox;
  // Within this frame the pauser opens the dialog first, and the dialog's own update then sees the
  // same key still pressed. Were it to answer, the countdown box would appear.
  Back();
  // Two more frames catch an answer that comes late.
  Run(2);
  EXPECT_TRUE(pauseBox->activeSelf());
  EXPECT_FALSE(countBox->activeSelf());
  EXPECT_EQ(TimeScale(), 0.0f);
}

}  // namespace
}  // namespace qm::test
