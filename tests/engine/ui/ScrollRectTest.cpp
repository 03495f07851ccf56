// Scroll views: drag, inertia after release, elastic ends, clamping.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Mask.h"
#include "engine/ui/ScrollRect.h"

namespace qm::test {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ScrollRectTest : public UiFixture {
 protected:
  ui::ScrollRect* scroll = nullptr;
  ui::RectTransform* content = nullptr;

  void SetUp() override {
    GameObject& canvas = MakeCanvas();
    GameObject& view = Node(canvas, "View", {0.5f, 0.5f}, {400, 400});  // 40..440 x 200..600
    Fill(view, {0.2f, 0.2f, 0.2f, 1});
    view.AddComponent<ui::Mask>();
    GameObject& list = engine.CreateObject("Content", &view);
    content = &list.AddComponent<ui::RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 1000});
    scroll = &view.AddComponent<ui::ScrollRect>();
    scroll->content = Ref<ui::RectTransform>(content);
    scroll->horizontal = false;
    Frame(kFrame);
  }

  float Y() const { return content->anchoredPosition().y; }

  // Drags from (240, fromY) by `step` pixels per frame for `frames` frames.
  void Drag(float fromY, float step, int frames) {
    events.PointerDown({240, fromY});
    Frame(kFrame);
    for (int i = 1; i <= frames; ++i) {
      events.PointerMove({240, fromY + step * static_cast<float>(i)});
      Frame(kFrame);
    }
  }
  void Release() { events.PointerUp(events.pointerPosition()); }
  void RunFor(double seconds) {
    for (double t = 0; t < seconds; t += kFrame) Frame(kFrame);
  }
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithThePointer) {
  Drag(300, 10, 10);  // up 100; the first 10 are the drag threshold
  EXPECT_NEAR(Y(), 90, 1e-3f);
  scroll->inertia = false;
  Release();
  Frame(kFrame);
  EXPECT_NEAR(Y(), 90, 1e-3f);
}

TEST_F(ScrollRectTest, InertiaKeepsTheContentMovingAndSlowsItDown) {
  Drag(300, 10, 10);
  const float atRelease = Y();
  Release();
  float previousSpeed = scroll->velocity().y;
  EXPECT_GT(previousSpeed, 300.0f);  // about 10 px a frame
  float previous = atRelease;
  for (int i = 0; i < 30; ++i) {
    Frame(kFrame);
    EXPECT_GT(Y(), previous);
    EXPECT_LT(scroll->velocity().y, previousSpeed);
    previous = Y();
    previousSpeed = scroll->velocity().y;
  }
  // decelerationRate 0.135 per second: after one second about 13.5 % of the speed is left.
  RunFor(0.5);
  const float afterOneSecond = scroll->velocity().y;
  RunFor(1.0);
  EXPECT_NEAR(scroll->velocity().y / afterOneSecond, 0.135f, 0.01f);
  RunFor(5.0);
  EXPECT_EQ(scroll->velocity().y, 0.0f);
  EXPECT_GT(Y(), atRelease + 100);
  EXPECT_LE(Y(), 600.0f);  // 1000 of content in a 400 view
}

TEST_F(ScrollRectTest, AFlingPastTheEndSpringsBackToTheEnd) {
  Drag(220, 30, 12);
  Release();
  RunFor(3.0);
  EXPECT_NEAR(Y(), 600.0f, 0.5f);
  EXPECT_EQ(scroll->velocity().y, 0.0f);
}

TEST_F(ScrollRectTest, ElasticEndResistsThenReturns) {
  events.PointerDown({240, 400});
  events.PointerMove({240, 390});  // past the threshold: the drag starts here
  events.PointerMove({240, 200});  // 190 down, past the top end
  Frame(kFrame);
  // The overshoot is shown compressed: the content follows less than the pointer.
  EXPECT_NEAR(Y(), -ui::RubberBand(190, 400), 1e-3f);
  EXPECT_GT(Y(), -190.0f);
  EXPECT_LT(Y(), -50.0f);
  Release();
  Frame(kFrame);
  const float early = Y();
  EXPECT_LT(early, -1.0f);  // a spring, not a jump
  RunFor(1.0);
  EXPECT_NEAR(Y(), 0.0f, 0.5f);  // elasticity 0.1 s: back well within a second
}

TEST_F(ScrollRectTest, ClampedContentStopsAtTheEnds) {
  scroll->movementType = ui::ScrollRect::MovementType::Clamped;
  events.PointerDown({240, 400});
  events.PointerMove({240, 390});
  events.PointerMove({240, 200});
  Frame(kFrame);
  EXPECT_NEAR(Y(), 0.0f, 1e-3f);
  events.PointerMove({240, 1600});  // far up: stops at the bottom end
  Frame(kFrame);
  EXPECT_NEAR(Y(), 600.0f, 1e-3f);
}

TEST_F(ScrollRectTest, NormalizedPositionRunsFromBottomToTop) {
  scroll->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(Y(), 0.0f, 1e-3f);
  scroll->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(Y(), 600.0f, 1e-3f);
  scroll->SetNormalizedPosition({0, 0.25f});
  EXPECT_NEAR(scroll->normalizedPosition().y, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace qm::test
