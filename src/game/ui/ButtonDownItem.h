#pragma once
// Folds a list row open and shut: the row's header button (this component's object, "ButDown"
// under the row's "AllElements") grows the row's preferred height from minHeightItem to
// maxHeightItem over timeRun physics steps, or shrinks it back. Opening a row folds every other
// open row of the same list shut. While a row opens, its scroll view stands still (no elasticity,
// no inertia); a row opened low on the screen (its header below pointWorld reference units from
// the bottom) pulls the list up by as much as it grows, so its unfolded part comes into view.
// Only a row at rest answers its button.
//
//   listItems (the list's content, whose children are the rows)
//   `- row            LayoutElement (layoutEdit: preferredHeight folds)
//      `- AllElements
//         `- ButDown  Button + ButtonDownItem
#include "engine/core/Component.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace qm {

class ButtonDownItem : public ComponentOf<ButtonDownItem> {
 public:
  Ref<GameObject> listItems;
  float minHeightItem = 80.0f;
  float maxHeightItem = 160.0f;
  int timeRun = 10;  // physics steps to fold open or shut
  bool statusOpen = false;
  Ref<ui::RectTransform> objParent;  // the scrolled content panel
  Ref<ui::ScrollRect> myScrollrect;
  float pointWorld = -1.0f;  // reference units from the bottom of the screen; -1: never pull up
  float originElas = 0.0f, originDeceler = 0.0f;
  Ref<ui::LayoutElement> layoutEdit;  // the row's, two levels above this button
  float stepRun = 0.0f;
  bool mesRun = false;
  int runTime = 0;
  int typeRun = 1;  // +1 opening, -1 closing
  bool pullUp = false;
  // The header's fold mark (optional), an arrow pointing up: turned down on a shut row.
  Ref<ui::RectTransform> foldMark;

  ButtonDownItem();
  void Start() override;
  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override;

  void ButtonClick();
  void ButtonDown();
  void ButtonUp();
  void CloseItemOther();
  void TurnOffEffectScroll();
  void TurnOnEffectScroll();

  bool moving() const { return mesRun; }

 private:
  void Prepare();
  void StartFold(int direction);
  void FinishFold();
  void SetHeight(float height);
  void TurnFoldMark(float openShare);
  bool HeaderBelowPointWorld() const;
  bool prepared_ = false;
};

}  // namespace qm
