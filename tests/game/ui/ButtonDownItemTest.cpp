// Folding list rows on a small scroll list built in code: a row opens and shuts over its physics
// steps, opening one shuts the others, a row in motion ignores its button, the list stands still
// while a row opens, and a row opened low on the screen pulls the list up.
#include "game/ui/ButtonDownItem.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

namespace qm {
namespace {

constexpr double kStep = 0.02;  // one frame, one physics step

class FoldingRows : public ::testing::Test {
 protected:
  FoldingRows() {
    engine.MakeCurrent();
    engine.AddSystem(std::make_unique<Input>(engine, Vec2{480, 800}));
    ui::UiSystem::Of(engine).SetTarget(&screen);
    Build();
    engine.Frame(kStep);  // the rows start and are laid out
  }

  void Build() {
    Engine::BuildScope build(engine);
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::RectTransform>();
    canvas.AddComponent<ui::Canvas>();
    // A list filling the screen, twelve rows of 80 from its top: longer than the screen.
    GameObject& area = engine.CreateObject("Scroll", &canvas);
    area.AddComponent<ui::RectTransform>().Stretch();
    scroll = &area.AddComponent<ui::ScrollRect>();
    scroll->horizontal = false;
    scroll->elasticity = 0.1f;
    scroll->decelerationRate = 0.135f;
    GameObject& viewport = engine.CreateObject("Viewport", &area);
    viewport.AddComponent<ui::RectTransform>().Stretch();
    GameObject& list = engine.CreateObject("Content", &viewport);
    content = &list.AddComponent<ui::RectTransform>();
    content->SetAnchors({0, 1}, {1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 0});
    list.AddComponent<ui::VerticalLayoutGroup>().childControlHeight = true;
    list.AddComponent<ui::ContentSizeFitter>().verticalFit = ui::ContentSizeFitter::Fit::PreferredSize;
    scroll->content = content;
    scroll->viewport = viewport.GetComponent<ui::RectTransform>();
    for (int i = 0; i < 12; ++i) AddRow(list, i);
  }

  void AddRow(GameObject& list, int index) {
    GameObject& row = engine.CreateObject("Row" + std::to_string(index), &list);
    row.AddComponent<ui::RectTransform>();
    layouts.push_back(&row.AddComponent<ui::LayoutElement>());
    GameObject& elements = engine.CreateObject("AllElements", &row);
    elements.AddComponent<ui::RectTransform>().Stretch();
    GameObject& header = engine.CreateObject("ButDown", &elements);
    header.AddComponent<ui::RectTransform>().Place({0.5f, 1}, {480, 80});
    auto& fold = header.AddComponent<ButtonDownItem>();
    fold.listItems = &list;
    fold.objParent = content;
    fold.myScrollrect = scroll;
    fold.pointWorld = 400;  // the lower half of the screen pulls up
    rows.push_back(&fold);
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) engine.Frame(kStep);
  }
  float Height(int row) const { return layouts[static_cast<size_t>(row)]->preferredHeight; }

  Engine engine;
  RecordingCanvas2D screen{{480, 800}};
  ui::ScrollRect* scroll = nullptr;
  ui::RectTransform* content = nullptr;
  std::vector<ButtonDownItem*> rows;
  std::vector<ui::LayoutElement*> layouts;
};

TEST_F(FoldingRows, ARowOpensOverItsStepsAndShutsTheOpenOne) {
  EXPECT_FLOAT_EQ(Height(0), 80.0f) << "rows start shut";
  rows[0]->ButtonClick();
  EXPECT_EQ(scroll->elasticity, 0.0f) << "the list stands still while a row opens";
  EXPECT_EQ(scroll->decelerationRate, 0.0f);
  for (int step = 1; step <= 10; ++step) {
    Steps(1);
    EXPECT_FLOAT_EQ(Height(0), 80.0f + 8.0f * static_cast<float>(step)) << step;
  }
  EXPECT_TRUE(rows[0]->statusOpen);
  EXPECT_FALSE(rows[0]->moving());
  EXPECT_FLOAT_EQ(scroll->elasticity, 0.1f) << "restored once open";
  EXPECT_FLOAT_EQ(scroll->decelerationRate, 0.135f);

  rows[1]->ButtonClick();
  Steps(5);
  EXPECT_FLOAT_EQ(Height(0), 120.0f) << "the open row folds shut meanwhile";
  EXPECT_FLOAT_EQ(Height(1), 120.0f);
  Steps(5);
  EXPECT_FALSE(rows[0]->statusOpen);
  EXPECT_FLOAT_EQ(Height(0), 80.0f);
  EXPECT_TRUE(rows[1]->statusOpen);
  EXPECT_FLOAT_EQ(Height(1), 160.0f);

  rows[1]->ButtonClick();
  Steps(10);
  EXPECT_FALSE(rows[1]->statusOpen);
  EXPECT_FLOAT_EQ(Height(1), 80.0f);
}

// Taps on a row in motion, a press on an open row and a release on a shut one change nothing.
TEST_F(FoldingRows, OnlyARowAtRestAnswersAndNeverPassesItsHeights) {
  rows[2]->ButtonClick();
  Steps(3);
  rows[2]->ButtonClick();
  rows[2]->ButtonUp();
  Steps(7);
  EXPECT_TRUE(rows[2]->statusOpen) << "the taps while opening were ignored";
  EXPECT_FLOAT_EQ(Height(2), 160.0f);
  rows[2]->ButtonDown();
  Steps(5);
  EXPECT_FALSE(rows[2]->moving());
  EXPECT_FLOAT_EQ(Height(2), 160.0f) << "an open row does not open further";
  rows[3]->ButtonUp();
  Steps(5);
  EXPECT_FALSE(rows[3]->moving());
  EXPECT_FLOAT_EQ(Height(3), 80.0f) << "a shut row does not shut further";
  EXPECT_TRUE(rows[2]->statusOpen) << "a release elsewhere leaves the open row alone";
}

TEST_F(FoldingRows, ARowOpenedLowOnTheScreenPullsTheListUp) {
  const float start = content->anchoredPosition().y;
  rows[0]->ButtonClick();  // its header is at the top of the screen
  Steps(10);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, start) << "a high row leaves the list where it is";
  rows[8]->ButtonClick();  // its header is 80 units above the bottom
  for (int step = 1; step <= 10; ++step) {
    Steps(1);
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, start + 8.0f * static_cast<float>(step)) << step;
  }
  EXPECT_TRUE(rows[8]->statusOpen);
  EXPECT_FALSE(rows[8]->pullUp);
  Steps(30);
  EXPECT_FLOAT_EQ(content->anchoredPosition().y, start + 80.0f) << "the list stays where the row pulled it";
}

}  // namespace
}  // namespace qm
