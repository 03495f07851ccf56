#pragma once
// Automatic layout. A layout group places the visible children of its object in a row
// (HorizontalLayoutGroup) or a column (VerticalLayoutGroup), sizing each from its minimum,
// preferred and flexible sizes:
//   - the sizes of a child come from its LayoutElement where set, else from its own layout group
//     (the sum of its children), else from its graphic (a text's laid-out size, a sprite's size);
//   - along the group's axis, children get their preferred sizes when there is room, sizes
//     between minimum and preferred when there is not, and the space left over is shared by
//     their flexible weights (forceExpand makes every weight at least 1);
//   - across it, a controlled child fills the group when it is flexible or forced to expand,
//     and takes its preferred size otherwise.
// ContentSizeFitter sizes its own object to its preferred size (the content of a scroll list).
// The UI system runs the layout at every pass, parents before children.
#include "engine/ui/Graphic.h"

namespace qm::ui {

class LayoutElement : public ComponentOf<LayoutElement> {
 public:
  // Negative: not set (the size comes from the element's content).
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
  bool ignoreLayout = false;  // the parent's group leaves this element alone
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  virtual int mainAxis() const = 0;  // 0 horizontal, 1 vertical

  // The group's own sizes along an axis, from its children (memoised for the pass).
  RectTransform::AxisSizes ComputeSizes(UiSystem& ui, int axis, unsigned pass);
  // Places the children inside the group's current rectangle.
  void Arrange(UiSystem& ui, unsigned pass);
};

class HorizontalLayoutGroup : public CloneAs<HorizontalLayoutGroup, LayoutGroup> {
 public:
  HorizontalLayoutGroup() { childForceExpandHeight = true; }
  int mainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public CloneAs<VerticalLayoutGroup, LayoutGroup> {
 public:
  VerticalLayoutGroup() { childForceExpandWidth = true; }
  int mainAxis() const override { return 1; }
};

class ContentSizeFitter : public ComponentOf<ContentSizeFitter> {
 public:
  enum class Fit { Unconstrained, MinSize, PreferredSize };
  Fit horizontalFit = Fit::Unconstrained;
  Fit verticalFit = Fit::Unconstrained;
  void Apply(UiSystem& ui, unsigned pass);
};

// Min, preferred and flexible size of an element along an axis (0 x, 1 y) for layout groups.
RectTransform::AxisSizes LayoutSizesOf(UiSystem& ui, GameObject& element, int axis, unsigned pass);

}  // namespace qm::ui
