// Press routing: the topmost target under the pointer takes the press, buttons take their own
// presses, the full-screen touch area under the HUD gets the rest.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Mask.h"
#include "engine/ui/TouchArea.h"

namespace qm::test {
namespace {

// Each listener writes a line to the shared log, so one comparison shows who got a press, in what
// order, and that nobody else heard it. The fields point into the scene built by SetUp.
class EventRoutingTest : public UiFixture {
 protected:
  std::vector<std::string> log;
  GameObject* canvas = nullptr;
  GameObject* hud = nullptr;

  void SetUp() override {
    canvas = &MakeCanvas();
    // Made before the HUD, so as the earlier sibling it lies underneath. The HUD gets no graphic
    // of its own here, which is why presses that miss its children reach this area.
    GameObject& touch = Stretched(*canvas, "TouchArea");
    touch.AddComponent<ui::EmptyGraphic>();
    auto& area = touch.AddComponent<ui::TouchArea>();
    area.onPress.AddListener([this](Vec2 p) { log.push_back("press " + Xy(p)); });
    area.onMove.AddListener([this](Vec2 p) { log.push_back("move " + Xy(p)); });
    area.onRelease.AddListener([this](Vec2 p) { log.push_back("release " + Xy(p)); });
    hud = &Stretched(*canvas, "HUD");
  }

  // The casts drop fractions, so expected strings hold whole numbers: {130, 300} gives "130,300".
  static std::string Xy(Vec2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }

  ui::Button& MakeButton(GameObject& parent, const char* name, Vec2 centre, Vec2 size = {100, 60}) {
    GameObject& go = Node(parent, name, {0, 0}, size, centre);
    // With the pivot in the middle, the last argument of Node places the centre. A default button
    // at {200, 400} covers 150..250 by 370..430, and the tap points below rely on that.
    Rt(go).SetPivot({0.5f, 0.5f});
    Fill(go);
    auto& b = go.AddComponent<ui::Button>();
    // The listener captures its own copy of the text, so it does not depend on how long the
    // caller's pointer stays valid.
    std::string n = name;
    b.onClick.AddListener([this, n] { log.push_back("click " + n); });
    return b;
  }

  void Tap(Vec2 p) {
    events.PointerDown(p);
    events.PointerUp(p);
  }
};

TEST_F(EventRoutingTest, ButtonsTakeTheirOwnPressesAndTheTouchAreaGetsTheRest) {
  ui::Button& pause = MakeButton(*hud, "Pause", {400, 740});
  // A label over the button: pressing the label presses the button.
  GameObject& label = Node(pause.gameObject(), "Label", {0.5f, 0.5f}, {80, 30});
  label.AddComponent<ui::EmptyGraphic>();
  Frame();

  Tap({400, 740});
  // Both taps land on the label, which covers 360..440 by 725..755. Two clicks and no "press"
  // entry show that neither the label nor the touch area kept them.
  Tap({420, 745});
  EXPECT_EQ(log, (std::vector<std::string>{"click Pause", "click Pause"}));
  log.clear();

  events.PointerDown({100, 300});
  events.PointerMove({130, 300});
  events.PointerMove({200, 310});
  events.PointerUp({220, 310});
  EXPECT_EQ(log, (std::vector<std::string>{"press 100,300", "move 130,300", "move 200,310", "release 220,310"}));
  log.clear();

  // A swipe that starts on a button is the button's: the touch area hears nothing.
  events.PointerDown({400, 740});
  events.PointerMove({300, 740});
  // The release is left of the button's edge at 350, so there is no click either and the log stays
  // empty.
  events.PointerUp({300, 740});
  // The streamed text is evaluated only when the check fails, and then the log does have a first
  // entry.
  EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(EventRoutingTest, TopmostTargetWins) {
  MakeButton(*hud, "Lower", {200, 400});
  MakeButton(*hud, "Upper", {220, 410});  // later sibling: drawn over Lower
  Frame();
  Tap({210, 405});  // both cover this point
  // Upper starts at x = 170, so 160 misses it. Likewise 260 in the next tap is past Lower's right
  // edge at 250.
  Tap({160, 380});  // only Lower
  Tap({260, 430});  // only Upper
  EXPECT_EQ(log, (std::vector<std::string>{"click Upper", "click Lower", "click Upper"}));
}

TEST_F(EventRoutingTest, HiddenDisabledAndPassThroughTargets) {
  struct Case {
    const char* name;
    // Captureless lambdas convert to this plain function pointer. Each one adjusts the same
    // starting scene, a button under a full-screen backdrop.
    void (*prepare)(GameObject& button, GameObject& blocker);
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"hidden button lets the touch area have the press",
       [](GameObject& b, GameObject& blocker) {
         b.SetActive(false);
         blocker.SetActive(false);
       },
       {"press 200,400", "release 200,400"}},
      {"a non-interactable button still takes its press but does not click",
       [](GameObject& b, GameObject& blocker) {
         // The backdrop is hidden as well, so the empty log is the button's doing: it neither
         // clicks nor passes the press to the touch area.
         b.GetComponent<ui::Button>()->SetInteractable(false);
         blocker.SetActive(false);
       },
       {}},
      {"a dialog backdrop without handlers swallows presses", [](GameObject&, GameObject&) {}, {}},
      {"a backdrop in a group that lets presses through does not",
       [](GameObject&, GameObject& blocker) { blocker.AddComponent<ui::CanvasGroup>().blocksRaycasts = false; },
       {"click Target"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    GameObject& button = MakeButton(*hud, "Target", {200, 400}).gameObject();
    // Added to the canvas after the HUD, so it lies over the button and everything else.
    GameObject& blocker = Stretched(*canvas, "Backdrop");
    Fill(blocker, {0, 0, 0, 0.5f});
    c.prepare(button, blocker);
    Frame();
    Tap({200, 400});
    EXPECT_EQ(log, c.expected);
    // All cases share one fixture, so both objects must go at once, or the next case would meet a
    // leftover target at the same spot.
    engine.DestroyImmediate(button);
    engine.DestroyImmediate(blocker);
  }
}

TEST_F(EventRoutingTest, ReleasingOffTheButtonCancelsTheClick) {
  ui::Button& b = MakeButton(*hud, "Play", {240, 400});
  Frame();
  events.PointerDown({240, 400});
  EXPECT_TRUE(b.pressed());
  EXPECT_EQ(events.pressedObject(), &b.gameObject());
  // This point is off the button (190..290 by 370..430) but over the touch area. The empty log
  // shows that the release goes to the object that took the press, not to whatever lies under it.
  events.PointerUp({20, 20});
  EXPECT_FALSE(b.pressed());
  EXPECT_TRUE(log.empty());
}

TEST_F(EventRoutingTest, MasksClipPressesAndHigherCanvasesComeFirst) {
  GameObject& window = Node(*hud, "Window", {0, 0}, {100, 100}, {100, 100});
  Rt(window).SetPivot({0.5f, 0.5f});  // 50..150 on both axes
  Fill(window);
  window.AddComponent<ui::Mask>();
  // Anchored at the window's lower left corner, so its centre is at (50, 50) on screen.
  MakeButton(window, "Inside", {0, 0}, {400, 400});  // -150..250: spills over the window
  GameObject& top = MakeCanvas("Overlay", 5);
  MakeButton(top, "Overlay", {400, 700});
  // Made after the overlay button and at the same place, so creation order alone would favour it.
  // The canvas made with 5 still wins.
  MakeButton(*hud, "Under", {400, 700});
  Frame();
  Tap({120, 120});  // inside the mask
  Tap({200, 200});  // inside the button's rectangle but clipped away by the mask
  Tap({400, 700});
  EXPECT_EQ(log, (std::vector<std::string>{"click Inside", "press 200,200", "release 200,200", "click Overlay"}));
}

TEST_F(EventRoutingTest, TintShowsPressedAndDisabledLooks) {
  ui::Button& b = MakeButton(*hud, "Tinted", {240, 400});
  b.colors.pressed = {0.5f, 0.5f, 0.5f, 1};
  b.colors.disabled = {1, 1, 1, 0.25f};
  auto* image = b.gameObject().GetComponent<ui::Image>();
  // The tint multiplies this colour: pure red under the grey pressed tint gives red 1 * 0.5 = 0.5
  // and green 0 * 0.5 = 0.
  image->color = {1, 0, 0, 1};
  Frame();
  events.PointerDown({240, 400});
  Frame();
  ASSERT_FALSE(screen.drawn().empty());
  const Color pressed = screen.drawn().back().quad.colors[0];
  EXPECT_FLOAT_EQ(pressed.r, 0.5f);
  EXPECT_FLOAT_EQ(pressed.g, 0.0f);
  // Released before disabling, so the next frame shows the disabled tint on its own: alpha 1 *
  // 0.25.
  events.PointerUp({240, 400});
  b.SetInteractable(false);
  Frame();
  EXPECT_FLOAT_EQ(screen.drawn().back().quad.colors[0].a, 0.25f);
  // The base colour is the caller's: a greyed-out button keeps the colour set on its image.
  EXPECT_EQ(image->color, Color(1, 0, 0, 1));
}

}  // namespace
}  // namespace qm::test
