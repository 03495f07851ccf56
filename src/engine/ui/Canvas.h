#pragma once
// A screen-space canvas: the root of a UI hierarchy, laid over the whole screen. Its units are
// reference pixels: the canvas is scaled so that a 480 x 800 reference screen fills the window,
// blending between fitting the width and fitting the height (matchWidthOrHeight 0 = width,
// 1 = height) on a logarithmic scale, so portrait and landscape windows both keep the layout whole.
//
// CanvasGroup fades, locks or lets presses through a whole branch of the hierarchy.
#include "engine/core/Component.h"
#include "engine/ui/UiTypes.h"

namespace qm::ui {

class Canvas : public ComponentOf<Canvas> {
 public:
  static constexpr Vec2 kReferenceSize{480, 800};

  Vec2 referenceResolution = kReferenceSize;
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;  // higher draws later (on top) and is asked first for presses

  // Canvas units -> pixels for a screen of the given size.
  float ScaleFactorFor(Vec2 screenSize) const;
  // As of the last layout pass.
  float scaleFactor() const { return scaleFactor_; }
  Vec2 canvasSize() const { return canvasSize_; }

  void OnEnable() override;
  void OnDisable() override;

  // Set by the UI system at each pass.
  void SetResolved(float scale, Vec2 size) {
    scaleFactor_ = scale;
    canvasSize_ = size;
  }

 private:
  float scaleFactor_ = 1.0f;
  Vec2 canvasSize_ = kReferenceSize;
};

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float alpha = 1.0f;          // multiplies the alpha of everything below
  bool interactable = true;    // false: buttons and sliders below are disabled
  bool blocksRaycasts = true;  // false: presses pass through this branch
};

}  // namespace qm::ui
