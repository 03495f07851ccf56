// Rectangles on screen: canvas scaling from the 480 x 800 reference, anchors and pivots, layout
// groups and size fitters.
#include <cmath>

#include "UiFixture.h"
#include "engine/ui/Layout.h"

namespace qm::test {
namespace {

class LayoutTest : public UiFixture {};

struct ScreenCase {
  const char* name;
  Vec2 size;
  // The blend is a geometric mean, the square root of the two fits multiplied. Landscape 1920 x
  // 1080 gives 4 and 1.35, whose product is 5.4, the same as portrait's 2.25 * 2.4, so both have a
  // scale of about 2.324.
  float scale;  // expected canvas scale: width and height fits blended half and half
};

TEST_F(LayoutTest, AnchoredElementsFollowTheScreenInPortraitAndLandscape) {
  GameObject& canvas = MakeCanvas();
  GameObject& panel = Stretched(canvas, "Panel");
  // Anchor and pivot are both the lower right corner, so the left edge is 10 + 100 = 110 units in
  // from the screen's right side.
  GameObject& corner = Node(canvas, "Corner", {1, 0}, {100, 50}, {-10, 10});
  GameObject& header = engine.CreateObject("Header", &canvas);
  auto& headerRt = header.AddComponent<ui::RectTransform>();
  headerRt.SetAnchors({0.5f, 1}, {0.5f, 1});
  headerRt.SetPivot({0.5f, 1});
  headerRt.SetSizeDelta({300, 80});
  GameObject& band = engine.CreateObject("Band", &panel);
  auto& bandRt = band.AddComponent<ui::RectTransform>();
  bandRt.SetAnchors({0.25f, 0}, {0.75f, 1});
  // With spread anchors the size delta is added to the span between them: half the panel's width
  // unchanged, and its full height less 20, which leaves 10 units free at each end.
  bandRt.SetSizeDelta({0, -20});

  const ScreenCase cases[] = {
      {"reference", {480, 800}, 1.0f},
      {"portrait 1080x1920", {1080, 1920}, std::sqrt(2.25f * 2.4f)},
      {"landscape 1920x1080", {1920, 1080}, std::sqrt(4.0f * 1.35f)},
      {"reference again", {480, 800}, 1.0f},
  };
  // The same objects go through every size, and the last case returns to the first, so a rectangle
  // or scale left over from an earlier screen would show.
  for (const ScreenCase& c : cases) {
    SCOPED_TRACE(c.name);
    SetScreen(c.size);
    Frame();
    const float s = c.scale, w = c.size.x, h = c.size.y;
    EXPECT_NEAR(canvas.GetComponent<ui::Canvas>()->scaleFactor(), s, 1e-4f);
    ExpectRectNear(Rt(panel).screenRect(), {0, 0, w, h});
    ExpectRectNear(Rt(corner).screenRect(), {w - 110 * s, 10 * s, 100 * s, 50 * s});
    ExpectRectNear(Rt(header).screenRect(), {w / 2 - 150 * s, h - 80 * s, 300 * s, 80 * s});
    ExpectRectNear(Rt(band).screenRect(), {w / 4, 10 * s, w / 2, h - 20 * s});
  }
}

TEST_F(LayoutTest, MatchingTheWidthKeepsTheReferenceWidthAcrossTheScreen) {
  GameObject& canvas = MakeCanvas();
  // Zero takes the width fit alone: 1080 / 480 = 2.25, with the height fit of 2.4 ignored. The 480
  // unit box then spans the screen exactly and is 100 * 2.25 = 225 high.
  canvas.GetComponent<ui::Canvas>()->matchWidthOrHeight = 0.0f;
  GameObject& box = Node(canvas, "Box", {0, 0.5f}, {480, 100});
  SetScreen({1080, 1920});
  Frame();
  EXPECT_NEAR(canvas.GetComponent<ui::Canvas>()->scaleFactor(), 2.25f, 1e-5f);
  ExpectRectNear(Rt(box).screenRect(), {0, 960 - 112.5f, 1080, 225});
}

TEST_F(LayoutTest, ScaleAndPositionThroughTheTransformAreSeenByTheRectangle) {
  GameObject& canvas = MakeCanvas();
  GameObject& box = Node(canvas, "Box", {0.5f, 0.5f}, {100, 100});
  // A template placed "at (x, y)" through its Transform moves its anchored position.
  box.transform().SetLocalPosition({50, -30, 0});
  EXPECT_EQ(Rt(box).anchoredPosition(), Vec2(50, -30));
  // Scaling shrinks the box about its pivot, here the centre at (290, 370), so the rectangle
  // becomes 265..315 by 345..395.
  box.transform().SetLocalScale({0.5f, 0.5f, 1});
  Frame();
  ExpectRectNear(Rt(box).screenRect(), {240 + 50 - 25, 400 - 30 - 25, 50, 50});
  Rt(box).SetAnchoredPosition({0, 0});
  // The link works both ways: setting the anchored position also moves the Transform.
  EXPECT_EQ(Vec2(box.transform().localPosition()), Vec2(0, 0));
}

TEST_F(LayoutTest, VerticalGroupStacksChildrenAndSharesTheRestByFlexibleWeight) {
  GameObject& canvas = MakeCanvas();
  GameObject& box = Node(canvas, "Box", {0.5f, 0.5f}, {300, 400});
  auto& group = box.AddComponent<ui::VerticalLayoutGroup>();
  group.padding = {10, 10, 10, 10};
  group.spacing = 5;
  GameObject* rows[3];
  const float preferred[3] = {40, 60, 20};
  for (int i = 0; i < 3; ++i) {
    rows[i] = &Node(box, "Row", {0.5f, 0.5f}, {10, 10});
    auto& e = rows[i]->AddComponent<ui::LayoutElement>();
    e.preferredHeight = preferred[i];
    // Only the last row has a flexible weight, so it takes all the spare height. Inside the
    // padding there are 380 units; less two gaps of 5 and the preferred 120, 250 remain, and 20 +
    // 250 = 270.
    if (i == 2) e.flexibleHeight = 1;
  }
  // A hidden row takes no room.
  Node(box, "Hidden", {0.5f, 0.5f}, {10, 10}).SetActive(false);
  Frame();
  // Box spans x 90..390, y 200..600 on the reference screen.
  ExpectRectNear(Rt(*rows[0]).screenRect(), {100, 590 - 40, 280, 40});
  // Rows stack downward from 590: the first ends at 550, and a gap of 5 puts this one's top at
  // 545. The hidden row must not add a gap either, or the last row would not reach down to 210.
  ExpectRectNear(Rt(*rows[1]).screenRect(), {100, 545 - 60, 280, 60});
  ExpectRectNear(Rt(*rows[2]).screenRect(), {100, 210, 280, 270});
}

TEST_F(LayoutTest, TooLittleRoomShrinksChildrenTowardTheirMinimum) {
  GameObject& canvas = MakeCanvas();
  GameObject& bar = Node(canvas, "Bar", {0.5f, 0.5f}, {200, 50});
  bar.AddComponent<ui::HorizontalLayoutGroup>();
  GameObject& a = Node(bar, "A", {0.5f, 0.5f}, {1, 1});
  GameObject& b = Node(bar, "B", {0.5f, 0.5f}, {1, 1});
  for (GameObject* g : {&a, &b}) {
    auto& e = g->AddComponent<ui::LayoutElement>();
    // The room above the minimums is (200 - 100) / (300 - 100) = 0.5 of what is wanted, so each
    // child gets 50 + 0.5 * 100 = 100.
    e.minWidth = 50;
    e.preferredWidth = 150;
  }
  Frame();
  // Preferred 300 in 200: halfway from the minimums (100) to the preferred sizes.
  EXPECT_NEAR(Rt(a).size().x, 100, 1e-3f);
  // The bar starts at x = 140, and the second child follows the first one's 100 units.
  EXPECT_NEAR(Rt(b).screenRect().x, 140 + 100, 1e-3f);
  // No height was asked for, yet the child fills the bar's 50 units across.
  EXPECT_NEAR(Rt(a).size().y, 50, 1e-3f);
}

TEST_F(LayoutTest, ContentSizeFitterGrowsAListToItsRows) {
  GameObject& canvas = MakeCanvas();
  GameObject& content = engine.CreateObject("Content", &canvas);
  auto& rt = content.AddComponent<ui::RectTransform>();
  rt.SetAnchors({0, 1}, {1, 1});
  // The pivot is on the top edge, so when the fitter changes the height the top stays put and the
  // list grows downward.
  rt.SetPivot({0.5f, 1});
  rt.SetSizeDelta({0, 0});
  auto& group = content.AddComponent<ui::VerticalLayoutGroup>();
  group.spacing = 10;
  // Only the vertical fit is set; the width keeps coming from the stretched anchors, hence 480
  // below.
  content.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::Fit::PreferredSize;
  for (int i = 0; i < 4; ++i)
    Node(content, "Row", {0.5f, 0.5f}, {1, 1}).AddComponent<ui::LayoutElement>().preferredHeight = 50;
  Frame();
  EXPECT_NEAR(rt.size().y, 4 * 50 + 3 * 10, 1e-3f);
  EXPECT_NEAR(rt.size().x, 480, 1e-3f);
  // Folding a row open (its preferred height grows) moves the rows below and the list's end.
  content.GetChild(1)->GetComponent<ui::LayoutElement>()->preferredHeight = 130;
  Frame();
  // The opened row adds 130 - 50 = 80 to the earlier 230.
  EXPECT_NEAR(rt.size().y, 310, 1e-3f);
  // The third row's lower edge is 250 units below the top of the screen, at y = 550. It was at 630
  // before the row above it grew.
  EXPECT_NEAR(Rt(*content.GetChild(2)).screenRect().y, 800 - (50 + 10 + 130 + 10 + 50), 1e-3f);
}

}  // namespace
}  // namespace qm::test
