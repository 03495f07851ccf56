// Keys, pointers, gamepads and scripts reach the gesture path.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInput.h"

namespace qm {
namespace {

// Writes every call as a short line.
class Recorder : public GestureListener {
 public:
  // Calls in order of arrival since the last Take, so each check covers only what happened after
  // the one before it.
  std::vector<std::string> calls;
  void OnPointerDown(const PointerEvent& e) override { calls.push_back("down " + Point(e)); }
  void OnPointerMove(const PointerEvent& e) override { calls.push_back("move " + Point(e)); }
  void OnPointerUp(const PointerEvent& e) override { calls.push_back("up " + Point(e)); }
  void OnSwipe(SwipeDirection d) override { calls.push_back("swipe " + std::string(SwipeName(d))); }
  void OnDoubleTap() override { calls.push_back("doubletap"); }
  void OnBack() override { calls.push_back("back"); }
  void OnPause() override { calls.push_back("pause"); }
  void OnSubmit() override { calls.push_back("submit"); }
  // The casts cut off fractions instead of rounding, so 789.5 would be written as 789.
  static std::string Point(const PointerEvent& e) {
    return std::to_string(static_cast<int>(e.position.x)) + "," + std::to_string(static_cast<int>(e.position.y));
  }
  // The calls other than OnKey, then forgets them.
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    // The swap hands the list over and leaves an empty one behind.
    out.swap(calls);
    return out;
  }
};

// Holds an engine with one Input system and a recorder listening to it. The engine must be
// declared before the reference, since members are built in that order and the reference is taken
// from the engine. Tests inject events, advance frames and compare what the recorder took.
class InputTest : public ::testing::Test {
 protected:
  // The size, 480 by 800 pixels, is what the touch and mouse tests below convert their positions
  // with.
  InputTest() : input_(engine_.AddSystem(std::make_unique<Input>(engine_, Vec2{480, 800}))) {
    input_.AddListener(recorder_);
  }
  void Frame(double seconds = 1.0 / 60) { engine_.Frame(seconds); }
  Engine engine_;
  Input& input_;
  Recorder recorder_;
};

using Calls = std::vector<std::string>;

TEST_F(InputTest, DesktopKeysPerformTheGestures) {
  const struct {
    Key key;
    const char* gesture;
  } cases[] = {{Key::Left, "swipe left"}, {Key::A, "swipe left"}, {Key::Right, "swipe right"}, {Key::D, "swipe right"},
               {Key::Up, "swipe up"},     {Key::W, "swipe up"},   {Key::Down, "swipe down"},   {Key::S, "swipe down"},
               {Key::Space, "doubletap"}, {Key::Escape, "back"},  {Key::Back, "back"},         {Key::Enter, "submit"},
               {Key::P, "pause"}};
  for (const auto& c : cases) {
    // One call gives both the press and the release, but the release waits for the following
    // frame, so each key needs two frames before the next one starts.
    input_.InjectKeyPress(c.key);
    Frame();
    EXPECT_EQ(recorder_.Take(), Calls{c.gesture}) << KeyName(c.key);
    Frame();  // the release
    EXPECT_TRUE(recorder_.Take().empty()) << KeyName(c.key);
  }
  // A key without a gesture reaches no recorded callback.
  input_.InjectKeyPress(Key::F);
  Frame();
  EXPECT_TRUE(recorder_.Take().empty());
}

TEST_F(InputTest, AHeldKeySwipesOnceAndKeyStateFollowsFrames) {
  // Held-key state changes when a frame handles the event: GetKey lasts as long as the key is
  // held, while GetKeyDown and GetKeyUp each hold for a single frame.
  input_.InjectKey(Key::Left, true);
  Frame();
  EXPECT_TRUE(input_.GetKey(Key::Left));
  EXPECT_TRUE(input_.GetKeyDown(Key::Left));
  input_.InjectKey(Key::Left, true, 0, true);  // the system's repeat
  input_.InjectKey(Key::Left, true);           // a down while held is a repeat as well
  Frame();
  EXPECT_TRUE(input_.GetKey(Key::Left));
  EXPECT_FALSE(input_.GetKeyDown(Key::Left));
  // Three downs came in, but the two repeats add no second swipe.
  EXPECT_EQ(recorder_.Take(), Calls{"swipe left"});
  input_.InjectKey(Key::Left, false);
  Frame();
  EXPECT_FALSE(input_.GetKey(Key::Left));
  EXPECT_TRUE(input_.GetKeyUp(Key::Left));
  Frame();
  EXPECT_FALSE(input_.GetKeyUp(Key::Left));
}

TEST_F(InputTest, BackPressedLastsOneFrame) {
  input_.InjectKeyPress(Key::Escape);
  // The flag is raised in the frame that handles the press and dropped by the next one, even
  // though that frame handles the release.
  Frame();
  EXPECT_TRUE(input_.backPressed());
  Frame();
  EXPECT_FALSE(input_.backPressed());
}

TEST_F(InputTest, PointerStrokesArriveInOrderAndMovesOnlyWhilePressed) {
  input_.InjectPointerMove({5, 5});  // not pressed: no event, but the position is known
  input_.InjectPointerDown({100, 200});
  input_.InjectPointerMove({150, 210});
  input_.InjectPointerUp({160, 212});
  input_.InjectPointerUp({160, 212});  // nothing pressed any more
  Frame();
  // Five injected events leave three calls: the move before the press and the second release are
  // dropped.
  EXPECT_EQ(recorder_.Take(), (Calls{"down 100,200", "move 150,210", "up 160,212"}));
  EXPECT_FALSE(input_.pointerPressed());
  // The position stays at the last known point after the release.
  EXPECT_EQ(input_.pointerPosition(), Vec2(160, 212));
}

TEST_F(InputTest, ATapReleasesInTheNextFrameAndADoubleTapTapsTwice) {
  // The release is kept for the next frame, so for one whole frame the pointer reads as pressed.
  input_.InjectTap({40, 50});
  Frame();
  EXPECT_EQ(recorder_.Take(), Calls{"down 40,50"});
  EXPECT_TRUE(input_.pointerPressed());
  Frame();
  EXPECT_EQ(recorder_.Take(), Calls{"up 40,50"});

  input_.InjectDoubleTapAt({70, 80});
  Calls all;
  double firstDown = -1, secondDown = -1;
  // Twenty frames of 1/60 s cover a third of a second, enough for the second tap, which comes
  // about 0.1 s after the first.
  for (int i = 0; i < 20; ++i) {
    Frame();
    for (const std::string& c : recorder_.Take()) {
      // The conditional picks the variable to assign: the first down fills firstDown while it is
      // still negative, and a later one goes to secondDown.
      if (c.rfind("down", 0) == 0) (firstDown < 0 ? firstDown : secondDown) = engine_.time().unscaledTime;
      all.push_back(c);
    }
  }
  EXPECT_EQ(all, (Calls{"down 70,80", "up 70,80", "down 70,80", "up 70,80"}));
  // Events are handled only as frames pass, so the gap may miss 0.1 s by up to one frame; the tiny
  // extra term absorbs rounding.
  EXPECT_NEAR(secondDown - firstDown, 0.1, 1.0 / 60 + 1e-9);
  EXPECT_EQ(input_.queuedEvents(), 0u);
}

TEST_F(InputTest, GamepadButtonsAndStickSwipe) {
  using B = Input::PadButton;
  // The pad calls deliver their gestures at once, so no frame is needed before the check.
  // Releasing a button adds nothing, nor does a button of the Other kind.
  input_.HandlePadButton(0, B::DpadLeft, true);
  input_.HandlePadButton(0, B::DpadLeft, false);
  input_.HandlePadButton(0, B::DpadUp, true);
  input_.HandlePadButton(0, B::A, true);
  input_.HandlePadButton(0, B::B, true);
  input_.HandlePadButton(0, B::Start, true);
  input_.HandlePadButton(0, B::Other, true);
  EXPECT_EQ(recorder_.Take(), (Calls{"swipe left", "swipe up", "doubletap", "back", "pause"}));
  // One swipe per push past the threshold; back near the middle re-arms; y grows downward.
  for (Vec2 s : {Vec2{0.3f, 0}, Vec2{0.6f, 0}, Vec2{0.9f, 0.1f}, Vec2{0.4f, 0}, Vec2{0.2f, 0}, Vec2{0.7f, 0},
                 Vec2{0, 0}, Vec2{0.1f, 0.8f}, Vec2{0, -0.9f}})
    input_.HandlePadStick(0, s);
  // Traced: 0.3 is too small, 0.6 swipes, 0.9 and 0.4 are still the same push, 0.2 re-arms, 0.7
  // swipes again. After the middle, y 0.8 swipes down, and the jump straight to -0.9 gives nothing
  // because the stick never came back.
  EXPECT_EQ(recorder_.Take(), (Calls{"swipe right", "swipe right", "swipe down"}));
  // Once the stick has been in the middle, the same upward push counts.
  input_.HandlePadStick(0, {0, 0});
  input_.HandlePadStick(0, {0, -0.9f});
  EXPECT_EQ(recorder_.Take(), Calls{"swipe up"});
}

TEST_F(InputTest, ListenersRunInOrderAndMayLeaveWhileCalled) {
  // Removes itself in the middle of a dispatch; the listeners after it must still be reached.
  struct Leaver : GestureListener {
    Input* input;
    std::vector<std::string>* log;
    void OnSwipe(SwipeDirection) override {
      log->push_back("leaver");
      input->RemoveListener(*this);
    }
  };
  struct Named : GestureListener {
    std::string name;
    std::vector<std::string>* log;
    void OnSwipe(SwipeDirection) override { log->push_back(name); }
  };
  std::vector<std::string> log;
  Leaver leaver;
  leaver.input = &input_;
  leaver.log = &log;
  Named late, early;
  late.name = "late";
  late.log = &log;
  early.name = "early";
  early.log = &log;
  // The listeners are added out of order on purpose: the number decides, and the lowest runs
  // first, so -5 comes before 0 and 10.
  input_.AddListener(late, 10);
  input_.AddListener(leaver, 0);
  input_.AddListener(early, -5);
  input_.DispatchSwipe(SwipeDirection::Up);
  input_.DispatchSwipe(SwipeDirection::Up);
  // The first dispatch still reaches the late listener after the leaver has gone, and the second
  // no longer calls the leaver.
  EXPECT_EQ(log, (std::vector<std::string>{"early", "leaver", "late", "early", "late"}));
  // These listeners are locals and end before the fixture's Input does, so they are taken out
  // here. The leaver has already removed itself.
  input_.RemoveListener(late);
  input_.RemoveListener(early);
}

// The real system path: SDL events pushed into SDL's queue and read at the start of a frame.
class SdlInputTest : public InputTest {
 protected:
  // Makes the frame read SDL's queue, which the tests of the base fixture leave out by injecting
  // directly.
  void SetUp() override { input_.EnableSystemEvents(); }
  // SDL copies the event into its queue, so the caller may change and push the same variable
  // again. A result of 1 means it was queued; 0 means a filter dropped it.
  static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
};

TEST_F(SdlInputTest, MouseAndTouchBecomePixelsWithYUp) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.which = 0;
  e.button.x = 100;
  e.button.y = 10;  // near the top of the window
  Push(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.which = 0;
  e.motion.x = 200;
  e.motion.y = 20;
  Push(e);
  // SDL_Event is a union, so it is cleared before the fields of another kind are set.
  e = {};
  e.type = SDL_MOUSEBUTTONUP;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = 200;
  e.button.y = 20;
  Push(e);
  e = {};
  e.type = SDL_MOUSEBUTTONDOWN;  // SDL's mouse copy of a touch: the touch itself counts
  e.button.button = SDL_BUTTON_LEFT;
  // This id marks mouse events that SDL makes from touches. If it were not skipped, one touch
  // would give two downs.
  e.button.which = SDL_TOUCH_MOUSEID;
  Push(e);
  e = {};
  e.type = SDL_FINGERDOWN;
  e.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window: 0.25 across is 0.25 * 480 = 120, and
  // 0.25 down is 800 - 200 = 600 from the bottom.
  e.tfinger.x = 0.25f;
  e.tfinger.y = 0.25f;
  Push(e);
  // Only the type and position change, so the finger id stays 77 and the release belongs to the
  // same finger.
  e.type = SDL_FINGERUP;
  e.tfinger.x = 0.5f;
  e.tfinger.y = 1.0f;
  Push(e);
  Frame();
  // SDL counts y from the top and the engine from the bottom: mouse rows 10 and 20 become 789 and
  // 779, and a finger at the bottom edge, 1.0, becomes 0.
  EXPECT_EQ(recorder_.Take(), (Calls{"down 100,789", "move 200,779", "up 200,779", "down 120,600", "up 240,0"}));
}

TEST_F(SdlInputTest, KeysControllersAndQuitArrive) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_RIGHT;
  Push(e);
  // The key code is left in place, so this releases the same key.
  e.type = SDL_KEYUP;
  Push(e);
  e = {};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_AC_BACK;  // Android's back key
  Push(e);
  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_DPAD_DOWN;
  Push(e);
  e = {};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  // The axis runs from -32768 to 32767, so this is about -0.92, well past the point where a push
  // counts as a swipe.
  e.caxis.value = -30000;
  Push(e);
  e = {};
  e.type = SDL_QUIT;
  Push(e);
  Frame();
  // A single frame empties the queue, and the gestures keep the order in which the events were
  // pushed.
  EXPECT_EQ(recorder_.Take(), (Calls{"swipe right", "back", "swipe down", "swipe left"}));
  EXPECT_TRUE(input_.quitRequested());
  // Several SDL keys may map to one engine key, as keypad Enter does; a key without a counterpart
  // becomes Unknown.
  EXPECT_EQ(KeyFromSdl(SDLK_F11), Key::F11);
  EXPECT_EQ(KeyFromSdl(SDLK_KP_ENTER), Key::Enter);
  EXPECT_EQ(KeyFromSdl(SDLK_CAPSLOCK), Key::Unknown);
}

class ScriptInputTest : public InputTest {
 protected:
  void SetUp() override { Input::RegisterScriptCommands(); }
  // Parses the script and plays it for 30 frames of 0.05 s, about 1.5 s, so lines must be timed
  // well before that. Due lines run before the frame, which then handles what they injected.
  void Run(const char* script) {
    ScriptParseResult parsed = ParseScript(script);
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    ScriptRunner runner(std::move(parsed.lines));
    for (int i = 0; i < 30; ++i) {
      runner.RunDue(engine_.time().unscaledTime);
      Frame(0.05);
    }
  }
};

TEST_F(ScriptInputTest, ValidatorsRejectBadArguments) {
  // The error text is only a part of the expected message, so a bare command name asks no more
  // than that the message mentions it. Nothing is run here: the arguments are already checked in
  // parsing.
  const struct {
    const char* line;
    const char* error;  // empty: accepted
  } cases[] = {
      {"1 swipe left", ""},
      {"1 swipe Down", ""},
      {"1 swipe sideways", "swipe: 'sideways' is not left, right, up or down"},
      {"1 swipe", "swipe"},
      {"1 tap 10 20.5", ""},
      {"1 tap 10", "tap"},
      {"1 tap x 20", "tap: 'x' is not a x position in pixels"},
      {"1 tap 10 nan", "tap: 'nan' is not a y position in pixels"},
      {"1 doubletap", ""},
      {"1 doubletap 3 4", ""},
      {"1 doubletap 3", "doubletap: give both X and Y, or neither"},
      {"1 press 1 2", ""},
      {"1 move 1 2 3", "move"},
      {"1 release one 2", "release: 'one' is not a x position in pixels"},
      {"1 key back", ""},
      {"1 key F11", ""},
      {"1 key q", ""},
      {"1 key hyper", "key: 'hyper' is not a key name"},
      {"1 key", "key"},
  };
  for (const auto& c : cases) {
    const ScriptParseResult r = ParseScript(std::string(c.line) + "\n");
    if (*c.error == '\0') {
      EXPECT_TRUE(r.ok()) << c.line << ": " << r.error;
    } else {
      ASSERT_FALSE(r.ok()) << c.line;
      // Searching backward from position 0 can match only at the start, so this checks the prefix.
      EXPECT_EQ(r.error.rfind("script:1: ", 0), 0u) << r.error;
      EXPECT_NE(r.error.find(c.error), std::string::npos) << c.line << " gave " << r.error;
    }
  }
}

TEST_F(ScriptInputTest, CommandsInjectTheSameEventsAsPlayers) {
  // A doubletap without a position gives the gesture itself and no pointer calls. Press and move
  // share a time and keep their order. The tap releases one frame later, which the gap before the
  // last line leaves room for.
  Run("0.1 swipe up\n"
      "0.2 key left\n"
      "0.3 doubletap\n"
      "0.4 press 10 20\n"
      "0.4 move 60 20\n"
      "0.5 release 60 20\n"
      "0.6 tap 5 6\n"
      "0.8 key escape\n");
  EXPECT_EQ(recorder_.Take(), (Calls{"swipe up", "swipe left", "doubletap", "down 10,20", "move 60,20", "up 60,20",
                                     "down 5,6", "up 5,6", "back"}));
}

TEST(InputNamesTest, KeyAndSwipeNamesRoundTrip) {
  // Starts after value 0 and needs every value up to Count to have a name of its own; two keys
  // sharing a name would fail here.
  for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
    const Key key = static_cast<Key>(k);
    ASSERT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyFromName("ESCAPE"), Key::Escape);
  EXPECT_FALSE(KeyFromName("unknown").has_value());
  EXPECT_FALSE(KeyFromName("").has_value());
  EXPECT_EQ(SwipeFromName("RIGHT"), SwipeDirection::Right);
  // The whole word must match, not just its beginning.
  EXPECT_FALSE(SwipeFromName("left2").has_value());
}

}  // namespace
}  // namespace qm
