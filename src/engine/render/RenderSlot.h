#pragma once
// Where a drawable component sits in its renderer's lists. Copies (clones) start unregistered.
namespace qm {

class Renderer;

struct RenderSlot {
  Renderer* renderer = nullptr;
  int index = -1;
  RenderSlot() = default;
  RenderSlot(const RenderSlot&) {}
  RenderSlot& operator=(const RenderSlot&) { return *this; }
};

}  // namespace qm
