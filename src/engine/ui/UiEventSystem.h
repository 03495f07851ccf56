#pragma once
// Pointer routing. Pointer events arrive in screen pixels (origin bottom left, y up) through
// PointerDown / PointerMove / PointerUp, from the input system or a script. A press goes to the
// topmost graphic that takes presses under the pointer (UiSystem::Raycast); from there the first
// component up the hierarchy that handles presses gets it (a button under a label takes the
// label's press), and the first that handles drags becomes the drag candidate (a scroll view
// around the button). A graphic with no handler above it swallows the press (a dialog's
// background keeps presses from the page below).
//
//   press     OnPointerDown on the press handler; OnInitializePotentialDrag on the drag candidate
//   move      after the drag threshold (or at once for handlers without one): OnBeginDrag, then
//             OnDrag on every move. A drag that starts on another object than the press ends the
//             press (OnPointerUp) and no click follows.
//   release   OnPointerUp; OnPointerClick when the release is over the press handler; OnEndDrag.
#include <array>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/UiTypes.h"

namespace qm {
class GestureListener;
}

namespace qm::ui {

class Graphic;

struct PointerEvent {
  int pointerId = 0;
  Vec2 position{0, 0};  // pixels
  Vec2 pressPosition{0, 0};
  Vec2 delta{0, 0};  // since the previous event of this pointer
  bool dragging = false;
  bool eligibleForClick = true;
};

// Implemented by components that take presses (buttons, sliders, touch areas).
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(PointerEvent&) {}
  virtual void OnPointerUp(PointerEvent&) {}
  virtual void OnPointerClick(PointerEvent&) {}
};

// Implemented by components that follow a moving pointer (scroll views, sliders, touch areas).
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  // False: dragging starts with the first move (a slider knob, a swipe area).
  virtual bool usesDragThreshold() const { return true; }
  virtual void OnInitializePotentialDrag(PointerEvent&) {}
  virtual void OnBeginDrag(PointerEvent&) {}
  virtual void OnDrag(PointerEvent&) {}
  virtual void OnEndDrag(PointerEvent&) {}
};

class UiEventSystem final : public EngineSystem {
 public:
  static constexpr int kMaxPointers = 11;  // the mouse and ten fingers

  explicit UiEventSystem(Engine& engine);
  ~UiEventSystem() override;
  static UiEventSystem& Of(Engine& engine);

  // Listens to the engine's input system once there is one (checked at every frame start).
  void BeginFrame() override { ConnectInput(); }
  void ConnectInput();

  bool enabled = true;
  // Movement (in reference pixels, 480 across) before a press becomes a drag.
  float dragThreshold = 10.0f;

  void PointerDown(Vec2 position, int pointerId = 0);
  void PointerMove(Vec2 position, int pointerId = 0);
  void PointerUp(Vec2 position, int pointerId = 0);
  // Ends every press without clicks (the window lost focus, the game paused the touch input).
  void CancelAll();

  Vec2 pointerPosition(int pointerId = 0) const;
  bool isPressed(int pointerId = 0) const;
  // The object whose handler took the current press, or nullptr.
  GameObject* pressedObject(int pointerId = 0) const;

 private:
  struct Pointer {
    bool down = false;
    PointerEvent event;
    Ref<Component> press;  // a PointerHandler
    Ref<Component> drag;   // a DragHandler
    bool dragUsesThreshold = true;
  };
  Pointer* Slot(int id);
  Graphic* Raycast(Vec2 position);
  void Release(Pointer& p, bool allowClick);
  float ThresholdPixels();

  Engine& engine_;
  std::array<Pointer, kMaxPointers> pointers_{};
  std::unique_ptr<GestureListener> bridge_;
  bool connected_ = false;
};

// First enabled component of type H on the object or its ancestors; its owner in *owner.
template <class H>
H* FindHandlerUpwards(GameObject* from, Component** component = nullptr) {
  for (GameObject* o = from; o; o = o->parentObject()) {
    for (const auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (H* h = dynamic_cast<H*>(c.get())) {
        if (component) *component = c.get();
        return h;
      }
    }
  }
  return nullptr;
}

}  // namespace qm::ui
