/*
 * Computes the canvas's pixel scale and keeps the canvas registered with the UI system while it is
 * enabled.
 */
#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace qm::ui {

float Canvas::ScaleFactorFor(Vec2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1.0f;
  const float byWidth = std::log2(screen.x / referenceResolution.x);
  const float byHeight = std::log2(screen.y / referenceResolution.y);
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms averages the ratios geometrically: ratios 2 and 0.5 with m 0.5 give 1, not
  // 1.25.
  return std::exp2(byWidth + (byHeight - byWidth) * m);
}

void Canvas::OnEnable() { UiSystem::Of(engine()).AddCanvas(*this); }
void Canvas::OnDisable() {
  if (UiSystem* ui = engine().GetSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace qm::ui
