// One UI pass (layout and drawing) of a HUD-sized canvas in a steady state, and a press routed
// through it: the work the UI adds to every frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"
#include "engine/ui/UiSystem.h"

namespace {

using namespace qm;

// Builds one canvas with a vertical list of rows, each an image and a button with a label child,
// and draws into a recording canvas instead of a window. Both benchmarks construct it before their
// timed loop, so set-up cost stays out of the figures.
struct Hud {
  Engine engine;
  RecordingCanvas2D screen{{1080, 1920}};
  Hud(int rows) {
    ui::UiSystem& ui = ui::UiSystem::Of(engine);
    ui.SetTarget(&screen);
    GameObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<ui::RectTransform>();
    canvas.AddComponent<ui::Canvas>();
    GameObject& list = engine.CreateObject("List", &canvas);
    list.AddComponent<ui::RectTransform>().Stretch(20, 20, 20, 200);
    list.AddComponent<ui::VerticalLayoutGroup>().spacing = 4;
    for (int i = 0; i < rows; ++i) {
      GameObject& row = engine.CreateObject("Row", &list);
      row.AddComponent<ui::RectTransform>();
      row.AddComponent<ui::Image>().color = {0.2f, 0.2f, 0.3f, 1};
      // With the spacing of 4, 40 rows ask for 40 * 30 + 39 * 4 = 1356 units of height, 10 rows
      // for 336.
      row.AddComponent<ui::LayoutElement>().preferredHeight = 30;
      row.AddComponent<ui::Button>();
      GameObject& label = engine.CreateObject("Label", &row);
      label.AddComponent<ui::RectTransform>().Stretch(8, 0, 8, 0);
      auto& text = label.AddComponent<ui::Text>();
      // Row 3 reads "Row 3 +300" with the number in its own colour, so the pass also covers text
      // with markup.
      text.SetText("Row " + std::to_string(i) + " <color=#FFCC00>+" + std::to_string(i * 100) + "</color>");
      text.fontSize = 20;
      // The label lies over its row and must not become the press's target in place of the button.
      text.raycastTarget = false;
    }
    ui.DrawAll();  // fonts, glyphs and layouts made once
  }
};

void BM_UiPass(benchmark::State& state) {
  Hud hud(static_cast<int>(state.range(0)));
  ui::UiSystem& ui = ui::UiSystem::Of(hud.engine);
  for (auto _ : state) {
    ui.DrawAll();
    benchmark::DoNotOptimize(hud.screen.drawn().data());
  }
  state.counters["quads"] = static_cast<double>(ui.quadsDrawn());
}
BENCHMARK(BM_UiPass)->Arg(10)->Arg(40);

// Nothing is drawn inside the loop, so presses are routed through the layout left by the
// constructor's pass.
void BM_UiPress(benchmark::State& state) {
  Hud hud(40);
  ui::UiEventSystem& events = ui::UiEventSystem::Of(hud.engine);
  for (auto _ : state) {
    events.PointerDown({540, 1500});
    // Releasing at the same point ends the press, so the next iteration starts with the pointer
    // up.
    events.PointerUp({540, 1500});
  }
}
BENCHMARK(BM_UiPress);

}  // namespace
