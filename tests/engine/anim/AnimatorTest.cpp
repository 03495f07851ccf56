// Animator state machines: trigger and exit-time transitions, state events that fire once,
// "is in state", re-showing an object, and the standard dialog controller.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/DialogController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

namespace qm::test {
namespace {

using anim::Animator;
using anim::AnimatorController;
using anim::ClipBuilder;
using anim::Property;

// Writes the messages it receives into a log that the fixture owns. The pointer must be set before
// the first event fires, because the handlers use it without a test.
class Page : public ComponentOf<Page> {
 public:
  std::vector<std::string>* log = nullptr;
  Page() {
    RegisterMessage("StartMainGame",
                    [](Component& c, const MessageArg&) { static_cast<Page&>(c).log->push_back("StartMainGame"); });
    RegisterMessage("Halfway", [](Component& c, const MessageArg& a) {
      // The event's argument has to be a string; it is appended to the name, giving "Halfway out".
      static_cast<Page&>(c).log->push_back("Halfway " + std::get<std::string>(a));
    });
  }
};

class AnimatorTest : public ::testing::Test {
 protected:
  // Declared first because the initialisers of page and animator below already use it.
  Engine engine;
  GameObject& page = engine.CreateObject("PageMainGame");
  Animator& animator = page.AddComponent<Animator>();
  std::vector<std::string> log;

  // Sets up three states. Menu loops until TriPlay, Play lasts half a second and reports twice on
  // its way, and Running has no clip. TriReset leads back to Menu from wherever the machine is.
  void SetUp() override {
    page.AddComponent<Page>().log = &log;
    auto ctl = std::make_shared<AnimatorController>();
    ctl->AddState("Menu", ClipBuilder("MenuIdle", 1.0f).Loop().Key("", Property::Position, 0.0f, Vec3(0)).Build());
    // The menu slides away in half a second, then the run begins.
    ctl->AddState("Play", ClipBuilder("MenuOut", 0.5f).Tween("", Property::Position, Vec3(0), Vec3(0, -10, 0)).Build())
        .AddEvent(0.5f, "Halfway", std::string("out"))
        .AddEvent(1.0f, "StartMainGame");
    ctl->AddState("Running");
    ctl->AddTransition("Menu", "Play", "TriPlay");
    // Needs no trigger: Play gives way to Running when its clip is over.
    ctl->AddExitTransition("Play", "Running");
    ctl->AddAnyStateTransition("Menu", "TriReset");
    animator.SetController(ctl);
  }
  void RunFrames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) engine.Frame(dt);
  }
};

TEST_F(AnimatorTest, TriggerStartsTheTransitionAndIsUsedUp) {
  EXPECT_TRUE(animator.IsInState("Menu"));
  RunFrames(3);
  EXPECT_TRUE(animator.IsInState("Menu"));
  animator.SetTrigger("TriPlay");
  EXPECT_TRUE(animator.IsTriggerSet("TriPlay"));
  // A single frame both takes the transition and advances the new state by its 0.1 seconds, as the
  // position below shows.
  RunFrames(1);
  EXPECT_TRUE(animator.IsInState("Play"));
  EXPECT_FALSE(animator.IsTriggerSet("TriPlay"));
  // Eased: 0.1 s into 0.5 s, t = 0.2 -> 0.2 * 0.2 * (3 - 0.4) of the way.
  EXPECT_NEAR(page.transform().localPosition().y, -10.0f * 0.104f, 1e-4f);
  // Four frames in Play make 0.4 of 0.5 seconds, so 0.8. That is past the first event but short of
  // the one at the end.
  RunFrames(3);
  EXPECT_NEAR(animator.normalizedTime(), 0.8f, 1e-4f);
  EXPECT_EQ(log, (std::vector<std::string>{"Halfway out"}));
  // Passes the clip's end. The last event must still fire although the state is left, and the
  // position stays at -10 because Running has no clip to change it.
  RunFrames(2);
  EXPECT_TRUE(animator.IsInState("Running"));
  EXPECT_NEAR(page.transform().localPosition().y, -10.0f, 1e-4f);
  // Each event once, in order.
  EXPECT_EQ(log, (std::vector<std::string>{"Halfway out", "StartMainGame"}));
  // More time in Running must not fire Play's events again.
  RunFrames(10);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimatorTest, AnUnusedTriggerWaitsAndResetTriggerClearsIt) {
  animator.Play("Running");
  animator.SetTrigger("TriPlay");  // Running has no TriPlay transition: the trigger waits
  RunFrames(3);
  EXPECT_TRUE(animator.IsInState("Running"));
  EXPECT_TRUE(animator.IsTriggerSet("TriPlay"));
  animator.SetTrigger("TriReset");  // any state -> Menu, then the waiting TriPlay takes Menu -> Play
  // Just one transition is taken in a frame, so Menu can be seen here before the waiting TriPlay
  // leads on in the next one.
  RunFrames(1);
  EXPECT_TRUE(animator.IsInState("Menu"));
  RunFrames(1);
  EXPECT_TRUE(animator.IsInState("Play"));
  animator.SetTrigger("TriReset");
  animator.SetTrigger("TriPlay");
  // Withdrawn before a frame runs, so once TriReset has led to Menu nothing leads away from it.
  animator.ResetTrigger("TriPlay");
  RunFrames(3);
  EXPECT_TRUE(animator.IsInState("Menu"));
}

TEST_F(AnimatorTest, DisabledAnimatorHoldsAndPlayJumpsToAState) {
  animator.SetTrigger("TriPlay");
  RunFrames(2);
  animator.SetEnabled(false);
  const float held = animator.stateTime();
  RunFrames(5);
  EXPECT_EQ(animator.stateTime(), held);
  EXPECT_TRUE(animator.IsInState("Play"));
  animator.SetEnabled(true);  // enabling again goes on where it stopped
  RunFrames(1);
  EXPECT_GT(animator.stateTime(), held);
  // Menu's clip lasts one second, so 0.5 is the same time whether read as seconds or as a
  // fraction.
  EXPECT_TRUE(animator.Play("Menu", 0.5f));
  EXPECT_NEAR(animator.stateTime(), 0.5f, 1e-6f);
  // An unknown state name is refused and leaves the current state as it was.
  EXPECT_FALSE(animator.Play("Nowhere"));
  EXPECT_TRUE(animator.IsInState("Menu"));
}

// Hiding and showing must drop the state and the pending triggers. A leftover TriReset would also
// lead to Menu, so the trigger check is what shows that it was cleared.
TEST_F(AnimatorTest, HidingTheObjectStartsItOverInTheDefaultState) {
  animator.SetTrigger("TriPlay");
  RunFrames(2);
  animator.SetTrigger("TriReset");
  page.SetActive(false);
  page.SetActive(true);
  EXPECT_TRUE(animator.IsInState("Menu"));
  EXPECT_FALSE(animator.IsTriggerSet("TriReset"));
  RunFrames(2);
  EXPECT_TRUE(animator.IsInState("Menu"));
}

// Separates taking a trigger from the passing of time: with a time scale of 0 the state changes
// but its clock stays at 0. On unscaled time, seven frames are 0.7 seconds, enough to get past
// Play's 0.5.
TEST_F(AnimatorTest, UnscaledAnimatorRunsInAPausedGame) {
  engine.time().timeScale = 0;
  animator.SetTrigger("TriPlay");
  RunFrames(10);
  EXPECT_TRUE(animator.IsInState("Play"));  // the trigger is taken, but time stands
  EXPECT_EQ(animator.stateTime(), 0.0f);
  animator.useUnscaledTime = true;
  RunFrames(7);
  EXPECT_TRUE(animator.IsInState("Running"));
}

// Provides a dialog under a canvas, hidden at the start: a dimming image over the whole area with
// a box in the middle.
class DialogTest : public ::testing::Test {
 protected:
  Engine engine;
  ui::UiSystem& ui = ui::UiSystem::Of(engine);
  GameObject& canvas = engine.CreateObject("UI");
  GameObject* dialog = nullptr;
  GameObject* box = nullptr;

  void SetUp() override {
    canvas.AddComponent<ui::RectTransform>();
    canvas.AddComponent<ui::Canvas>();
    Engine::BuildScope build(engine);
    dialog = &engine.CreateObject("MesSetting", &canvas);
    dialog->AddComponent<ui::RectTransform>().Stretch();
    dialog->AddComponent<ui::Image>().color = {0, 0, 0, 0.6f};
    box = &engine.CreateObject("Box", dialog);
    box->AddComponent<ui::RectTransform>().Place({0.5f, 0.5f}, {300, 200});
    box->AddComponent<ui::Image>();
    // Names the child that pops. The tests read the scale from Box for that reason.
    anim::DialogController::Attach(*dialog, {.popTarget = "Box"});
    dialog->SetActive(false);
  }
  // SetUp adds no Animator by hand; Attach brings it, and this dereference counts on that.
  Animator& animator() { return *dialog->GetComponent<Animator>(); }
  void RunFor(double seconds) {
    // The small tolerance absorbs rounding in the summed steps, which could otherwise add a frame:
    // half a second is meant to be 30.
    for (double t = 0; t < seconds - 1e-9; t += 1.0 / 60) engine.Frame(1.0 / 60);
  }
};

TEST_F(DialogTest, OpenedAndClosedDialogEndsHidden) {
  // Opened the way pages open dialogs: shown, then "TriOpen".
  dialog->SetActive(true);
  animator().SetTrigger("TriOpen");
  // One frame in, the dialog is still growing, so the scale has to be below 1.
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(animator().IsInState("Open"));
  EXPECT_LT(box->transform().localScale().x, 1.0f);
  RunFor(0.5);
  EXPECT_TRUE(animator().IsInState("Shown"));
  // Compared exactly, so the opening has to end on the full scale and not merely near it.
  EXPECT_EQ(box->transform().localScale(), Vec3(1.0f));
  EXPECT_EQ(dialog->GetComponent<ui::CanvasGroup>()->alpha, 1.0f);

  animator().SetTrigger("TriClose");
  engine.Frame(1.0 / 60);
  EXPECT_TRUE(dialog->activeSelf());  // still playing out
  // Closing ends by deactivating the object. The box keeps its shrunken scale of 0.6, so opening
  // again has to bring it back to full size.
  RunFor(0.5);
  EXPECT_FALSE(dialog->activeSelf());
  EXPECT_NEAR(box->transform().localScale().x, 0.6f, 1e-5f);
}

TEST_F(DialogTest, ReopeningAfterACloseShowsTheDialogAgain) {
  auto* controller = dialog->GetComponent<anim::DialogController>();
  // The second round checks that a finished close leaves nothing behind that would stop the next
  // opening or keep the alpha from starting at 0.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    controller->Open();
    EXPECT_TRUE(controller->isOpen());
    EXPECT_NEAR(dialog->GetComponent<ui::CanvasGroup>()->alpha, 0.0f, 1e-6f);  // pops in from nothing
    RunFor(0.4);
    EXPECT_EQ(dialog->GetComponent<ui::CanvasGroup>()->alpha, 1.0f);
    controller->Close();
    EXPECT_FALSE(controller->isOpen());
    RunFor(0.4);
    EXPECT_FALSE(dialog->activeSelf());
  }
  // A paused game still closes its dialogs.
  engine.time().timeScale = 0;
  controller->Open();
  RunFor(0.4);
  controller->Close();
  RunFor(0.4);
  EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
}  // namespace qm::test
