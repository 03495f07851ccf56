// The run's gesture recogniser on a 1080 x 1920 screen with the default distances and sensitivity.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/EventLog.h"
#include "engine/input/Input.h"
#include "engine/ui/TouchArea.h"
#include "game/core/Modules.h"
#include "game/ui/PageMainGame.h"

namespace qm {
namespace {

// Feeds presses, moves and releases to PageMainGame and checks the gestures that come out, read as
// swipe and double_tap events from the event log. The fixture's sink turns each such event into a
// short word in sent: the direction, with "!" added when checkMoreMove is false, or "doubletap".
// Stroke, Tap and Wait drive the page directly, while two tests go in through Input and the
// TouchArea instead. Modules and EventLog are static, so the constructor sets them up and the
// destructor puts them back.
class Swipes : public ::testing::Test {
 protected:
  Swipes() {
    engine.MakeCurrent();
    Modules::ResetToDefaults();
    input = &engine.AddSystem(std::make_unique<Input>(engine, Vec2(1080.0f, 1920.0f)));
    EventLog::SetEnabled(true);
    EventLog::SetSink([this](const std::string& line) {
      if (auto j = Json::Parse(line); j && j->IsObject()) {
        const std::string type = (*j)["event"].AsString();
        if (type == "swipe") sent.push_back((*j)["direction"].AsString() + ((*j)["checkMoreMove"].AsBool() ? "" : "!"));
        if (type == "double_tap") sent.push_back("doubletap");
      }
    });
    GameObject& o = engine.CreateObject("CamContent");
    area = &o.AddComponent<ui::TouchArea>();
    page = &o.AddComponent<PageMainGame>();
    page->touchArea = area;
    engine.Frame(0.01);
  }
  ~Swipes() override {
    // The sink captures this, and sent is destroyed before engine, so the sink has to go first;
    // otherwise an event logged while the engine shuts down would write into a dead vector.
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
    Modules::ResetToDefaults();
  }
  // One stroke: press at `from`, moves through `path`, release.
  void Stroke(Vec2 from, std::initializer_list<Vec2> path, bool release = true) {
    page->InputButtonDown(from);
    for (Vec2 p : path) page->InputButtonStay(p);
    if (release) page->InputButtonUp();
  }
  void Tap(Vec2 at) { Stroke(at, {}); }
  void Wait(double seconds) {
    // Adding 0.5 rounds to the nearest whole frame: a quotient that comes out just under 30 would
    // lose a frame in a plain cast.
    for (int i = 0; i < static_cast<int>(seconds / 0.01 + 0.5); ++i) engine.Frame(0.01);
  }

  Engine engine;
  Input* input = nullptr;
  ui::TouchArea* area = nullptr;
  PageMainGame* page = nullptr;
  std::vector<std::string> sent;
};

TEST_F(Swipes, ThresholdsScaleWithTheScreenAndTheDefaultSensitivity) {
  EXPECT_FLOAT_EQ(page->minSwipeDistX, 48.0f);  // 50 with the offset of sensitivity 60
  EXPECT_FLOAT_EQ(page->minSwipeDistY, 48.0f);
  EXPECT_FLOAT_EQ(page->originSwipeDistX, 50.0f);
  // The distances scale per axis: 48 becomes 108 pixels across (a factor of 2.25) and 115.2
  // upwards (a factor of 2.4).
  EXPECT_FLOAT_EQ(page->SwipeThresholdX(), 108.0f);
  EXPECT_FLOAT_EQ(page->SwipeThresholdY(), 115.2f);
  EXPECT_FLOAT_EQ(page->DoubleTapRadius(), 22.5f);
}

// Across, 108 pixels send nothing and 109 swipe; up or down, 115 fall short of 115.2 and 116 pass.
// A move of 200 by 200 passes both thresholds and the vertical direction wins, while 140 across
// and 100 up passes only the horizontal one.
TEST_F(Swipes, ADragMustPassTheThresholdByMoreThanNothing) {
  const Vec2 s{500.0f, 900.0f};
  struct Case {
    Vec2 to;
    const char* swipe;  // "" none
  } cases[] = {
      {{608.0f, 900.0f}, ""},     {{609.0f, 900.0f}, "right"},  {{392.0f, 900.0f}, ""},
      {{391.0f, 900.0f}, "left"}, {{500.0f, 1015.0f}, ""},      {{500.0f, 1016.0f}, "up"},
      {{500.0f, 785.0f}, ""},     {{500.0f, 784.0f}, "down"},   {{700.0f, 1100.0f}, "up"},  // the diagonal tie
      {{300.0f, 700.0f}, "down"}, {{640.0f, 1000.0f}, "right"},
  };
  for (const Case& c : cases) {
    sent.clear();
    Stroke(s, {c.to});
    const std::vector<std::string> expected = *c.swipe ? std::vector<std::string>{c.swipe} : std::vector<std::string>{};
    EXPECT_EQ(sent, expected) << c.to.x << "," << c.to.y;
    Wait(0.3);  // past the double-tap window
  }
}

TEST_F(Swipes, APressSwipesOnceAndAReleaseArmsTheNext) {
  // The first point is 60 pixels from the press and the second 120, so "right" is sent at the
  // second; the later moves up and to the left are long enough but add nothing before a release.
  Stroke({500, 900}, {{560, 900}, {620, 900}, {700, 900}, {700, 1200}, {100, 1200}}, false);
  EXPECT_EQ(sent, (std::vector<std::string>{"right"}));
  EXPECT_FALSE(page->firstSwipe);
  EXPECT_EQ(page->oldSwipe, "right");
  page->InputButtonUp();
  EXPECT_EQ(page->oldSwipe, "");
  Wait(0.3);
  Stroke({500, 900}, {{500, 700}});
  EXPECT_EQ(sent, (std::vector<std::string>{"right", "down"}));
}

TEST_F(Swipes, ASecondPressWithoutAReleaseSwipesWithoutBuffering) {
  Stroke({500, 900}, {{300, 900}}, false);
  Wait(0.3);
  Stroke({500, 900}, {{500, 1200}}, false);  // a second finger: the first never lifted
  EXPECT_EQ(sent, (std::vector<std::string>{"left", "up!"}));
}

TEST_F(Swipes, AStillPressSendsNothing) {
  // The offsets are 40 by 50 and 40 by 40 pixels, under both thresholds.
  Stroke({500, 900}, {{540, 950}, {460, 860}});
  EXPECT_TRUE(sent.empty());
  EXPECT_FALSE(page->firstSwipe);
}

// A gap of 0.2 s still pairs the taps and 0.3 s does not. The radius of 22.5 pixels is a
// straight-line distance: 15 by 15 is about 21.2 and counts, 17 by 17 is about 24.0 and does not.
TEST_F(Swipes, TwoTapsCloseInTimeAndPlaceCallTheBoard) {
  struct Case {
    double gap;
    Vec2 second;
    bool board;
  } cases[] = {
      {0.2, {500, 900}, true},  {0.3, {500, 900}, false}, {0.1, {522, 900}, true},
      {0.1, {523, 900}, false}, {0.1, {515, 915}, true},  {0.1, {517, 917}, false},
  };
  for (const Case& c : cases) {
    sent.clear();
    Tap({500, 900});
    Wait(c.gap);
    Tap(c.second);
    EXPECT_EQ(sent == std::vector<std::string>{"doubletap"}, c.board) << c.gap << " " << c.second.x;
    Wait(0.5);
  }
}

TEST_F(Swipes, AThirdQuickTapOpensANewWindowInsteadOfCallingAgain) {
  Tap({500, 900});
  Wait(0.05);
  Tap({500, 900});
  Wait(0.05);
  Tap({500, 900});
  EXPECT_EQ(sent, (std::vector<std::string>{"doubletap"}));
  // The second tap used up the first window, so the third is remembered as the first tap of a new
  // pair.
  EXPECT_EQ(page->oldTap, Vec2(500, 900));
  Wait(0.3);
  EXPECT_EQ(page->oldTap, PageMainGame::kNoTap);
}

// An earlier tap's window ending must not close the window of a later tap elsewhere.
TEST_F(Swipes, EachTapKeepsItsOwnWindow) {
  Tap({100, 900});
  Wait(0.2);
  Tap({800, 900});  // a new window; the first one's end falls 0.05 s from now
  Wait(0.1);
  Tap({800, 900});  // 0.1 s into the second window
  EXPECT_EQ(sent, (std::vector<std::string>{"doubletap"}));
}

TEST_F(Swipes, SensitivityLengthensOrShortensTheSwipe) {
  struct Case {
    int sensitivity;
    float distance;
  } cases[] = {{0, 60.0f}, {50, 50.0f}, {60, 48.0f}, {100, 40.0f}, {73, 45.0f}};
  // The distances follow 60 minus a fifth of the sensitivity, in whole units: 60 gives 48, and 73
  // gives 45 rather than 45.4.
  for (const Case& c : cases) {
    Modules::valueSensitivity = c.sensitivity;
    Modules::UpdateValueSensitivity();
    EXPECT_FLOAT_EQ(page->minSwipeDistX, c.distance) << c.sensitivity;
    EXPECT_FLOAT_EQ(page->minSwipeDistY, c.distance) << c.sensitivity;
  }
}

TEST_F(Swipes, BoundGesturesComeThroughTheSamePath) {
  input->InjectSwipe(SwipeDirection::Left);
  input->InjectDoubleTap();
  input->InjectSwipe(SwipeDirection::Down);
  // Injected gestures are delivered by a frame; this single one brings all three, in the order of
  // injection.
  engine.Frame(0.01);
  EXPECT_EQ(sent, (std::vector<std::string>{"left", "doubletap", "down"}));
}

TEST_F(Swipes, TheTouchAreaFeedsTheRecogniser) {
  area->onPress.Invoke(Vec2(500, 900));
  area->onMove.Invoke(Vec2(500, 1100));
  area->onRelease.Invoke(Vec2(500, 1100));
  EXPECT_EQ(sent, (std::vector<std::string>{"up"}));
  EXPECT_EQ(page->oldSwipe, "");
}

TEST_F(Swipes, APauseReleasesThePressEveryFrame) {
  page->InputButtonDown({500, 900});
  // A frame at time scale 0 drops the press, so the 300 pixel move after it has no start to be
  // measured from.
  engine.time().timeScale = 0.0f;
  engine.Frame(0.01);
  page->InputButtonStay({800, 900});
  EXPECT_TRUE(sent.empty()) << "the swipe cannot finish across the pause";
  engine.time().timeScale = 1.0f;
}

}  // namespace
}  // namespace qm
