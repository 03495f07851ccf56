/*
 * Walks the texts under a root and turns each one's last layout into readable problems. It reads
 * stored results and lays nothing out itself, so a UI pass has to come first.
 */
#include "engine/ui/TextFitCheck.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

namespace qm::ui {

std::string TextFitProblem::Describe() const { return path + " \"" + text + "\": " + problem; }

namespace {

float CanvasScaleOf(const GameObject& object) {
  const Canvas* canvas = object.GetComponentInParent<Canvas>();
  return canvas ? canvas->scaleFactor() : 1.0f;
}

void CheckText(const Text& text, const TextFitRules& rules, std::vector<TextFitProblem>& out) {
  const text::TextLayout& layout = text.lastLayout();
  auto report = [&](std::string problem) {
    out.push_back({text.gameObject().Path(), text.text(), std::move(problem)});
  };
  // Without a layout the remaining checks have nothing to judge, so this is the only problem
  // reported.
  if (layout.pixelSize == 0) {
    report("never laid out");
    return;
  }
  if (!layout.fits) report("overflows its box");
  if (layout.missingGlyphs > 0) report(std::to_string(layout.missingGlyphs) + " missing glyphs");
  // Converts pixels back to canvas units: 54 pixels at a scale of 2.25 are 24 units.
  const float units = static_cast<float>(layout.pixelSize) / CanvasScaleOf(text.gameObject());
  // Half a unit of slack absorbs pixel rounding: with a minimum of 11, 10.5 passes and 10.4 is
  // reported as 10.
  if (text.bestFit && units + 0.5f < rules.minReadableUnits)
    report("shrunk to " + std::to_string(static_cast<int>(units + 0.5f)) + " units");
}

}  // namespace

std::vector<TextFitProblem> CheckTextsFit(const GameObject& root, const TextFitRules& rules) {
  std::vector<TextFitProblem> out;
  if (!root.activeInHierarchy()) return out;
  for (const Text* text : root.GetComponentsInChildren<Text>(false))
    if (text->enabled() && !text->text().empty()) CheckText(*text, rules, out);
  return out;
}

}  // namespace qm::ui
