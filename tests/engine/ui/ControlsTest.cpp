// Sliders, the `click` script command, cloned rows with message bindings, image fills.
#include <cmath>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "engine/core/EventLog.h"
#include "engine/core/Script.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"

namespace qm::test {
namespace {

// Records every event log line during a test, so that the outcome of script commands can be
// checked by their text. The recorded lines in events_ are separate from events, which the tests
// use to send pointer input.
class ControlsTest : public UiFixture {
 protected:
  std::vector<std::string> events_;
  void SetUp() override {
    EventLog::SetEnabled(true);
    EventLog::SetSink([this](const std::string& line) { events_.push_back(line); });
  }
  void TearDown() override {
    // The sink captures this fixture, so it must be removed before the fixture is destroyed.
    EventLog::SetSink(nullptr);
    EventLog::SetEnabled(false);
  }
  // Looks through everything logged since SetUp, so a match may come from any earlier step of the
  // test.
  bool Logged(const std::string& fragment) const {
    for (const auto& e : events_)
      if (e.find(fragment) != std::string::npos) return true;
    return false;
  }
};

TEST_F(ControlsTest, SliderFollowsPressAndDragAndReportsChanges) {
  GameObject& canvas = MakeCanvas();
  GameObject& sliderGo = Node(canvas, "Sensitivity", {0.5f, 0.5f}, {400, 40});  // x 40..440
  Fill(sliderGo, {0.3f, 0.3f, 0.3f, 1});
  GameObject& fillArea = Stretched(sliderGo, "FillArea");
  GameObject& fill = Stretched(fillArea, "Fill");
  Fill(fill, {0, 1, 0, 1});
  GameObject& handle = Node(fillArea, "Handle", {0.5f, 0.5f}, {20, 0});
  Fill(handle);
  auto& slider = sliderGo.AddComponent<ui::Slider>();
  slider.fillRect = Ref<ui::RectTransform>(&Rt(fill));
  slider.handleRect = Ref<ui::RectTransform>(&Rt(handle));
  std::vector<float> changes;
  slider.onValueChanged.AddListener([&](float v) { changes.push_back(v); });
  // Sets a starting value without telling the listener. The list of changes is still empty after
  // the frame, so later entries come from the pointer alone.
  slider.SetValueWithoutNotify(0.6f);
  // The rectangles of fill and handle are read after a frame has applied the new value: 0.6 of 400
  // is 240.
  Frame();
  EXPECT_NEAR(Rt(fill).screenRect().width, 240, 1e-3f);
  EXPECT_NEAR(Centre(Rt(handle).screenRect()).x, 40 + 240, 1e-3f);
  EXPECT_TRUE(changes.empty());

  // The value is the distance from the left end over the width: (340 - 40) / 400 = 0.75. Moving to
  // 345 gives 305 / 400, and a point left of the slider is clamped to 0.
  events.PointerDown({340, 400});  // three quarters along
  EXPECT_NEAR(slider.value(), 0.75f, 1e-5f);
  events.PointerMove({345, 400});  // no threshold: follows at once
  EXPECT_NEAR(slider.value(), 305.0f / 400.0f, 1e-5f);
  events.PointerMove({-100, 400});  // past the left end
  EXPECT_EQ(slider.value(), 0.0f);
  events.PointerUp({-100, 400});
  Frame();
  EXPECT_NEAR(Rt(fill).screenRect().width, 0, 1e-3f);
  // The press and the two moves each changed the value. The release happens where the last move
  // ended and adds nothing.
  ASSERT_EQ(changes.size(), 3u);
  EXPECT_EQ(changes.back(), 0.0f);

  // The press is at 340 again, which would give 0.75 if the slider still reacted.
  slider.SetInteractable(false);
  events.PointerDown({340, 400});
  events.PointerUp({340, 400});
  EXPECT_EQ(slider.value(), 0.0f);
}

TEST_F(ControlsTest, ClickCommandPressesVisibleInteractableButtonsOnly) {
  GameObject& canvas = MakeCanvas("MainGame");
  GameObject& ui = Stretched(canvas, "UI");
  GameObject& play = Node(ui, "ButtonPlay", {0.5f, 0.5f}, {100, 60});
  Fill(play);
  auto& button = play.AddComponent<ui::Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  // The number at the start of each line is its time, so the RunDue calls below run one command at
  // a time and the button can be changed in between.
  ScriptParseResult parsed = ParseScript(
      "1 click MainGame/UI/ButtonPlay\n"
      "2 click MainGame/UI/ButtonPlay\n"
      "3 click MainGame/UI/ButtonPlay\n"
      "4 click MainGame/UI/Nothing\n");
  ASSERT_TRUE(parsed.ok()) << parsed.error;
  ScriptRunner runner(std::move(parsed.lines));
  runner.RunDue(1);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Logged(R"("event":"ui_click")") && Logged(R"("path":"MainGame/UI/ButtonPlay")"));
  button.SetInteractable(false);
  runner.RunDue(2);
  // The button is still not interactable at this point, so the reason "hidden" for the third
  // command shows that visibility is reported first.
  play.SetActive(false);
  runner.RunDue(3);
  runner.RunDue(4);
  // Neither the disabled button, the hidden one nor the unknown path may add a click.
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Logged(R"("reason":"not interactable")"));
  EXPECT_TRUE(Logged(R"("reason":"hidden")"));
  EXPECT_TRUE(Logged(R"("path":"MainGame/UI/Nothing","reason":"no such object")"));
}

TEST_F(ControlsTest, ClickCommandNeedsAPath) {
  // A quoted empty path counts as an argument and gets its own message, with the line number in
  // front. Leaving the argument out is also an error, but its wording is not fixed here.
  const ScriptParseResult empty = ParseScript("1 click \"\"\n");
  EXPECT_EQ(empty.error, "script:1: click: the object path is empty");
  const ScriptParseResult missing = ParseScript("1 click\n");
  EXPECT_FALSE(missing.ok());
}

// Rows cloned from a template call their own components through message bindings.
class RowHandler : public ComponentOf<RowHandler> {
 public:
  int index = 0;
  // Points to the test's own list and must be set before the first click. It is set only on the
  // template, so the clones have to carry the same pointer.
  std::vector<int>* clicked = nullptr;
  // Makes the method reachable by name, which is how the button's message binding finds it.
  RowHandler() { RegisterMessage("ClickButton", &RowHandler::ClickButton); }
  void ClickButton() { clicked->push_back(index); }
};

TEST_F(ControlsTest, ClonedRowsCallTheirOwnComponents) {
  GameObject& canvas = MakeCanvas();
  GameObject& list = Stretched(canvas, "List");
  GameObject& item = Node(list, "Item", {0.5f, 1}, {200, 50}, {0, -25});
  Fill(item);
  std::vector<int> clicked;
  auto& handler = item.AddComponent<RowHandler>();
  handler.clicked = &clicked;
  // The binding names the template as its target. In a clone it has to lead to the clone's own
  // handler, or every click would report index 0.
  item.AddComponent<ui::Button>().onClick.AddMessage(item, "ClickButton");
  // The template itself is row 0, so only rows 1 and 2 are cloned.
  for (int i = 1; i < 3; ++i) {
    GameObject& row = engine.Clone(item, &list);
    row.GetComponent<RowHandler>()->index = i;
    Rt(row).SetAnchoredPosition({0, -25.0f - 60.0f * static_cast<float>(i)});
  }
  Frame();
  // Rows are 60 pixels apart, so y 750, 690 and 630 hit rows 0, 1 and 2. Pressing the last row
  // before the middle one makes the expected list differ from plain counting order.
  for (float y : {750.0f, 630.0f, 690.0f}) {
    events.PointerDown({240, y});
    events.PointerUp({240, y});
  }
  EXPECT_EQ(clicked, (std::vector<int>{0, 2, 1}));
}

TEST_F(ControlsTest, FilledImagesShowTheirShare) {
  GameObject& canvas = MakeCanvas();
  struct Case {
    const char* name;
    ui::Image::FillMethod method;
    int origin;
    float amount;
  };
  // The meaning of origin depends on the method: 0 is the left edge for horizontal but the bottom
  // for vertical and radial fills.
  const Case cases[] = {
      {"horizontal from the left", ui::Image::FillMethod::Horizontal, 0, 0.25f},
      {"horizontal from the right", ui::Image::FillMethod::Horizontal, 1, 0.25f},
      {"vertical from the bottom", ui::Image::FillMethod::Vertical, 0, 0.6f},
      {"vertical from the top", ui::Image::FillMethod::Vertical, 1, 0.6f},
      {"radial from the top", ui::Image::FillMethod::Radial360, 2, 0.3f},
      {"radial from the bottom, full turn", ui::Image::FillMethod::Radial360, 0, 1.0f},
      {"radial empty", ui::Image::FillMethod::Radial360, 1, 0.0f},
  };
  GameObject& bar = Node(canvas, "Bar", {0.5f, 0.5f}, {200, 100});  // 140..340 x 350..450
  auto& image = Fill(bar);
  image.type = ui::Image::Type::Filled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    Frame();
    // Area of the drawn triangles (quads with a repeated corner) over the full rectangle.
    float area = 0;
    for (const auto& rec : screen.drawn()) {
      const Vec2* p = rec.quad.corners;
      auto tri = [](Vec2 a, Vec2 b, Vec2 c) {
        // Half the absolute cross product, so the area does not depend on the order of the
        // corners.
        return std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
      };
      // Each quad is split along the diagonal from corner 0 to corner 2. Where a corner is
      // repeated, one of the two triangles has no area and adds nothing.
      area += tri(p[0], p[1], p[2]) + tri(p[0], p[2], p[3]);
    }
    EXPECT_NEAR(area / (200.0f * 100.0f), c.amount, 0.02f);
  }
  // A bar filled from its far end hugs that edge and samples that end of the sprite.
  const struct {
    const char* name;
    ui::Image::FillMethod method;
    float amount;
    Vec2 corner;  // bottom left
    Vec2 uvMin;
  } ends[] = {
      {"from the right", ui::Image::FillMethod::Horizontal, 0.25f, {290, 350}, {0.75f, 0}},
      {"from the top", ui::Image::FillMethod::Vertical, 0.6f, {140, 390}, {0, 0.4f}},
  };
  // A quarter from the right of 140..340 begins at 340 - 50 = 290 and at u 0.75. Six tenths from
  // the top of 350..450 begin at 450 - 60 = 390 and at v 0.4.
  for (const auto& e : ends) {
    SCOPED_TRACE(e.name);
    image.fillMethod = e.method;
    image.fillOrigin = 1;
    image.SetFillAmount(e.amount);
    Frame();
    ASSERT_EQ(screen.drawn().size(), 1u);
    // Corner 0 is the bottom left and corner 2 the top right, which stays at (340, 450) in both
    // cases.
    const Quad2D& q = screen.drawn()[0].quad;
    EXPECT_NEAR(q.corners[0].x, e.corner.x, 1e-3f);
    EXPECT_NEAR(q.corners[0].y, e.corner.y, 1e-3f);
    EXPECT_NEAR(q.corners[2].x, 340, 1e-3f);
    EXPECT_NEAR(q.corners[2].y, 450, 1e-3f);
    EXPECT_NEAR(q.uvMin.x, e.uvMin.x, 1e-5f);
    EXPECT_NEAR(q.uvMin.y, e.uvMin.y, 1e-5f);
    EXPECT_NEAR(q.uvMax.x, 1.0f, 1e-5f);
    EXPECT_NEAR(q.uvMax.y, 1.0f, 1e-5f);
  }
}

TEST_F(ControlsTest, CanvasGroupAlphaFadesTheWholeBranch) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = Stretched(canvas, "Panel");
  Fill(panel, {1, 1, 1, 0.8f});
  Fill(Node(panel, "Child", {0.5f, 0.5f}, {10, 10}), {1, 0, 0, 1});
  panel.AddComponent<ui::CanvasGroup>().alpha = 0.5f;
  Frame();
  ASSERT_EQ(screen.drawn().size(), 2u);
  // The group multiplies the panel's own alpha: 0.8 * 0.5 = 0.4. The child gets 1 * 0.5 = 0.5, so
  // it inherits the group's factor but not the 0.8 of the panel's image.
  EXPECT_FLOAT_EQ(screen.drawn()[0].quad.colors[0].a, 0.4f);
  EXPECT_FLOAT_EQ(screen.drawn()[1].quad.colors[0].a, 0.5f);
  // At zero the whole branch is left out of drawing, not drawn as transparent quads.
  panel.GetComponent<ui::CanvasGroup>()->alpha = 0;
  Frame();
  EXPECT_TRUE(screen.drawn().empty());
}

}  // namespace
}  // namespace qm::test
