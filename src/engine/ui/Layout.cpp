/*
 * Measures elements and places the children of layout groups. LayoutSizesOf and
 * LayoutGroup::ComputeSizes call each other down the tree, and LayoutSizesOf caches its result in
 * the RectTransform under the pass number. Arrange and ContentSizeFitter::Apply then write sizes
 * from these results, x before y, because a graphic's preferred height is asked for at its current
 * width. Changed content shows only under a new pass number.
 */
#include "engine/ui/Layout.h"

#include <algorithm>

#include "engine/ui/UiSystem.h"

namespace qm::ui {

namespace {

// Measuring and placing share this test, so a group's total covers the same children it places.
// ignoreLayout counts only while its LayoutElement is enabled.
bool TakesPart(GameObject& child) {
  if (!child.activeSelf() || !child.GetComponent<RectTransform>()) return false;
  const LayoutElement* e = child.GetComponent<LayoutElement>();
  return !(e && e->enabled() && e->ignoreLayout);
}

float PaddingAlong(const Padding& p, int axis) { return axis == 0 ? p.left + p.right : p.top + p.bottom; }
float PaddingStart(const Padding& p, int axis) { return axis == 0 ? p.left : p.top; }

}  // namespace

RectTransform::AxisSizes LayoutSizesOf(UiSystem& ui, GameObject& element, int axis, unsigned pass) {
  RectTransform* rt = element.GetComponent<RectTransform>();
  if (!rt) return {};
  // Stamps start at 0, so a pass numbered 0 would take an unmeasured element for a cached one.
  if (rt->layoutStamp[axis] == pass) return rt->layoutSizes[axis];
  RectTransform::AxisSizes s;
  LayoutGroup* group = element.GetComponent<LayoutGroup>();
  Graphic* graphic = element.GetComponent<Graphic>();
  if (group && group->enabled()) {
    s = group->ComputeSizes(ui, axis, pass);
  } else if (graphic && graphic->enabled()) {
    // A graphic supplies only a preferred size; its minimum and flexible sizes stay 0 unless a
    // LayoutElement sets them.
    const Vec2 natural = graphic->PreferredSize(ui, axis == 1 ? rt->rect().width : -1.0f);
    s.preferred = natural[axis];
  }
  if (const LayoutElement* e = element.GetComponent<LayoutElement>(); e && e->enabled()) {
    const float min = axis == 0 ? e->minWidth : e->minHeight;
    const float preferred = axis == 0 ? e->preferredWidth : e->preferredHeight;
    const float flexible = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
    // Each value overrides on its own, so an element can fix its minimum and still take its
    // preferred size from its content.
    if (min >= 0) s.min = min;
    if (preferred >= 0) s.preferred = preferred;
    if (flexible >= 0) s.flexible = flexible;
  }
  // Keeps preferred from falling below the minimum: minimum 50 with preferred 30 gives 50. Arrange
  // relies on this when it blends between the two.
  s.preferred = std::max(s.preferred, s.min);
  rt->layoutSizes[axis] = s;
  rt->layoutStamp[axis] = pass;
  return s;
}

RectTransform::AxisSizes LayoutGroup::ComputeSizes(UiSystem& ui, int axis, unsigned pass) {
  const bool control = axis == 0 ? childControlWidth : childControlHeight;
  const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
  RectTransform::AxisSizes total;
  int count = 0;
  for (Transform* t : transform().children()) {
    GameObject& child = t->gameObject();
    if (!TakesPart(child)) continue;
    RectTransform::AxisSizes c = LayoutSizesOf(ui, child, axis, pass);
    // An uncontrolled child counts with its current size as both minimum and preferred, so the
    // group reserves exactly what the child occupies.
    if (!control) c.min = c.preferred = child.GetComponent<RectTransform>()->size()[axis];
    if (expand) c.flexible = std::max(c.flexible, 1.0f);
    if (axis == mainAxis()) {
      total.min += c.min;
      total.preferred += c.preferred;
      total.flexible += c.flexible;
    } else {
      // Across the main axis children lie side by side, so the largest one decides instead of the
      // sum.
      total.min = std::max(total.min, c.min);
      total.preferred = std::max(total.preferred, c.preferred);
      total.flexible = std::max(total.flexible, c.flexible);
    }
    ++count;
  }
  const float pad = PaddingAlong(padding, axis);
  // Gaps lie only between children that take part: three with spacing 10 add 20.
  const float gaps = axis == mainAxis() && count > 1 ? spacing * static_cast<float>(count - 1) : 0.0f;
  total.min += pad + gaps;
  total.preferred += pad + gaps;
  return total;
}

void LayoutGroup::Arrange(UiSystem& ui, unsigned pass) {
  RectTransform* self = gameObject().GetComponent<RectTransform>();
  if (!self) return;
  const std::vector<Transform*>& children = transform().children();
  const size_t n = children.size();
  // Reversing changes only the order of the walk; positions still grow from the left or top.
  auto childAt = [&](size_t i) { return children[reverseArrangement ? n - 1 - i : i]; };
  for (int axis = 0; axis < 2; ++axis) {
    const bool control = axis == 0 ? childControlWidth : childControlHeight;
    const bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    // Alignment along this axis measured from the start edge (left, or top going down).
    const float align = axis == 0 ? AnchorX(childAlignment) : AnchorY(childAlignment);
    const float available = self->size()[axis] - PaddingAlong(padding, axis);
    const float start = PaddingStart(padding, axis);
    if (axis == mainAxis()) {
      const RectTransform::AxisSizes total = ComputeSizes(ui, axis, pass);
      const float pad = PaddingAlong(padding, axis);
      const float minSum = total.min - pad, prefSum = total.preferred - pad;
      float blend = 1.0f, extra = 0.0f;
      // With minimum sum 100, preferred sum 200 and 150 available, the blend is 0.5, and a child
      // of 40 to 100 gets 70. Below the minimum sum the blend stays 0 and the children run past
      // the group's end. Equal sums skip the division by zero.
      if (available < prefSum) {
        blend = prefSum > minSum ? std::clamp((available - minSum) / (prefSum - minSum), 0.0f, 1.0f) : 0.0f;
      } else {
        extra = available - prefSum;
      }
      const float flexSum = total.flexible;
      // Alignment shifts the row only if no child has a flexible weight; otherwise it begins at
      // the padding.
      float pos = start + (flexSum > 0 ? 0.0f : extra * align);
      for (size_t i = 0; i < n; ++i) {
        GameObject& child = childAt(i)->gameObject();
        if (!TakesPart(child)) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        RectTransform::AxisSizes c = LayoutSizesOf(ui, child, axis, pass);
        if (expand) c.flexible = std::max(c.flexible, 1.0f);
        float size = control ? c.min + (c.preferred - c.min) * blend : rt->size()[axis];
        // Spare room is split by weight: 60 units over weights 1 and 2 add 20 and 40.
        if (control && flexSum > 0 && extra > 0) size += extra * c.flexible / flexSum;
        rt->SetInsetAndSize(axis, pos, size);
        pos += size + spacing;
      }
    } else {
      for (size_t i = 0; i < n; ++i) {
        GameObject& child = childAt(i)->gameObject();
        if (!TakesPart(child)) continue;
        RectTransform* rt = child.GetComponent<RectTransform>();
        const RectTransform::AxisSizes c = LayoutSizesOf(ui, child, axis, pass);
        float size = rt->size()[axis];
        if (control) {
          // Preferred 60 and minimum 20 give 60 in a space of 100, 40 in a space of 40, and 20 in
          // a space of 10, where the child overruns. A flexible or expanding child takes the whole
          // space, but never less than its minimum.
          size = (c.flexible > 0 || expand) ? std::max(c.min, available)
                                            : std::clamp(available, c.min, std::max(c.min, c.preferred));
        }
        rt->SetInsetAndSize(axis, start + (available - size) * align, size);
      }
    }
  }
}

void ContentSizeFitter::Apply(UiSystem& ui, unsigned pass) {
  RectTransform* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  const Fit fits[2] = {horizontalFit, verticalFit};
  for (int axis = 0; axis < 2; ++axis) {
    if (fits[axis] == Fit::Unconstrained) continue;
    const RectTransform::AxisSizes s = LayoutSizesOf(ui, gameObject(), axis, pass);
    // The width is set before the height is measured, so a graphic not yet measured on y in this
    // pass reports its height for the new width.
    rt->SetSizeWithCurrentAnchors(axis, fits[axis] == Fit::MinSize ? s.min : s.preferred);
  }
}

}  // namespace qm::ui
