/*
 * Runs the UI system of a real engine against a canvas that records quads, so tests can check what
 * was drawn without a window. A test makes a canvas object first, hangs nodes and images below it,
 * then calls Frame and reads the screen or the elements. The constructor sets the drawing target,
 * so a test that swaps it does so afterwards.
 */
#pragma once
// A real engine with a UI system drawing to a recording canvas, and small builders for UI trees.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Canvas2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"

namespace qm::test {

class UiFixture : public ::testing::Test {
 protected:
  // Declared before the engine so that it is destroyed after it: the UI system is given a pointer
  // to this canvas. The two references below need the engine to exist already.
  RecordingCanvas2D screen{{480, 800}};
  Engine engine;
  ui::UiSystem& ui = ui::UiSystem::Of(engine);
  ui::UiEventSystem& events = ui::UiEventSystem::Of(engine);

  UiFixture() { ui.SetTarget(&screen); }

  void SetScreen(Vec2 size) { screen.SetSize(size); }

  GameObject& MakeCanvas(const char* name = "Canvas", int order = 0) {
    GameObject& go = engine.CreateObject(name);
    go.AddComponent<ui::RectTransform>();
    go.AddComponent<ui::Canvas>().sortingOrder = order;
    return go;
  }

  // A child with point anchors at `anchor` (pivot there too), a size and an offset.
  GameObject& Node(GameObject& parent, const char* name, Vec2 anchor, Vec2 size, Vec2 pos = {0, 0}) {
    GameObject& go = engine.CreateObject(name, &parent);
    go.AddComponent<ui::RectTransform>().Place(anchor, size, pos);
    return go;
  }
  GameObject& Stretched(GameObject& parent, const char* name) {
    GameObject& go = engine.CreateObject(name, &parent);
    go.AddComponent<ui::RectTransform>().Stretch();
    return go;
  }
  ui::Image& Fill(GameObject& go, Color c = {1, 1, 1, 1}) {
    auto& image = go.AddComponent<ui::Image>();
    image.color = c;
    return image;
  }

  void Frame(double seconds = 1.0 / 60.0) { engine.Frame(seconds); }

  // The object must have a RectTransform, as those from the builders above do; the pointer is not
  // checked.
  static ui::RectTransform& Rt(GameObject& go) { return *go.GetComponent<ui::RectTransform>(); }
  static Vec2 Centre(const RectF& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }
};

// Compares field by field, so a failure names the side that is off.
inline void ExpectRectNear(const RectF& actual, const RectF& expected, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.width, expected.width, tolerance);
  EXPECT_NEAR(actual.height, expected.height, tolerance);
}

}  // namespace qm::test
