/*
 * Turns pointer events into calls on UI components, keeping one slot of state for each pointer id.
 * A press raycasts once and stores the press handler and the drag candidate found above the hit
 * object; later moves and the release go to those two, whatever lies under the pointer by then.
 * Release ends a press both for a normal pointer up and for a cancelled one, and it empties the
 * slot. Events reach this code from the input system through a listener that is connected as soon
 * as there is an input system.
 */
#include "engine/ui/UiEventSystem.h"

#include <glm/geometric.hpp>

#include "engine/input/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace qm::ui {

namespace {

// Hands the input system's pointer strokes to the UI.
class InputBridge final : public GestureListener {
 public:
  explicit InputBridge(UiEventSystem& events) : events_(events) {}
  void OnPointerDown(const qm::PointerEvent& e) override { events_.PointerDown(e.position, e.pointerId); }
  void OnPointerMove(const qm::PointerEvent& e) override { events_.PointerMove(e.position, e.pointerId); }
  void OnPointerUp(const qm::PointerEvent& e) override { events_.PointerUp(e.position, e.pointerId); }

 private:
  UiEventSystem& events_;
};

// Before the game's own listeners: the UI decides first which control a stroke belongs to.
constexpr int kUiListenerOrder = -100;

}  // namespace

// Only builds the bridge; ConnectInput registers it, so the system can be created before there is
// any input system.
UiEventSystem::UiEventSystem(Engine& engine) : engine_(engine), bridge_(std::make_unique<InputBridge>(*this)) {}

// The input system is not told: systems go away together with the engine, and a listener that
// outlives its input system must not reach into it.
UiEventSystem::~UiEventSystem() = default;

UiEventSystem& UiEventSystem::Of(Engine& engine) {
  if (UiEventSystem* s = engine.GetSystem<UiEventSystem>()) return *s;
  UiEventSystem& s = engine.AddSystem(std::make_unique<UiEventSystem>(engine));
  s.ConnectInput();
  return s;
}

void UiEventSystem::ConnectInput() {
  // BeginFrame calls this on every frame, so without the flag the bridge would be added as a
  // listener again and again.
  if (connected_) return;
  if (Input* input = Input::Find(engine_)) {
    input->AddListener(*bridge_, kUiListenerOrder);
    connected_ = true;
  }
}

UiEventSystem::Pointer* UiEventSystem::Slot(int id) {
  if (id < 0 || id >= kMaxPointers) return nullptr;
  return &pointers_[static_cast<size_t>(id)];
}

float UiEventSystem::ThresholdPixels() {
  UiSystem* ui = engine_.GetSystem<UiSystem>();
  const Vec2 screen = ui ? ui->screenSize() : Vec2{480, 800};
  // Scales the threshold with the screen width: on a screen 960 pixels wide, 10 reference pixels
  // become 20 screen pixels.
  return dragThreshold * (screen.x > 0 ? screen.x / 480.0f : 1.0f);
}

// Events may arrive from inside a system hook (the input system's frame start), where no
// system may be added: without a UI system there is simply nothing to press.
Graphic* UiEventSystem::Raycast(Vec2 position) {
  UiSystem* ui = engine_.GetSystem<UiSystem>();
  return ui ? ui->Raycast(position) : nullptr;
}

void UiEventSystem::PointerDown(Vec2 position, int pointerId) {
  Pointer* p = Slot(pointerId);
  // Only new presses are refused while disabled. Moves and releases still go through, so a press
  // already under way can end.
  if (!p || !enabled) return;
  // A second down without an up between ends the old press first, so its handler still gets
  // OnPointerUp, but no click.
  if (p->down) Release(*p, false);
  engine_.MakeCurrent();
  *p = Pointer{};
  p->down = true;
  p->event.pointerId = pointerId;
  p->event.position = p->event.pressPosition = position;
  Graphic* hit = Raycast(position);
  GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
  Component* pressComponent = nullptr;
  Component* dragComponent = nullptr;
  // Both searches start at the hit object and may end at the same component, such as a slider, or
  // at two different ones.
  PointerHandler* press = FindHandlerUpwards<PointerHandler>(hitObject, &pressComponent);
  DragHandler* drag = FindHandlerUpwards<DragHandler>(hitObject, &dragComponent);
  if (press) p->press = Ref<Component>(pressComponent);
  if (drag) {
    p->drag = Ref<Component>(dragComponent);
    p->dragUsesThreshold = drag->usesDragThreshold();
    drag->OnInitializePotentialDrag(p->event);
  }
  if (press) press->OnPointerDown(p->event);
}

void UiEventSystem::PointerMove(Vec2 position, int pointerId) {
  Pointer* p = Slot(pointerId);
  if (!p) return;
  // The delta has to be taken before the position is overwritten. Both are updated even when the
  // pointer is not down, so pointerPosition also follows a hovering mouse.
  p->event.delta = position - p->event.position;
  p->event.position = position;
  if (!p->down) return;
  engine_.MakeCurrent();
  Component* dragComponent = p->drag.get();
  auto* drag = dynamic_cast<DragHandler*>(dragComponent);
  // A disabled drag handler gets no events but stays the candidate, so it can take up the drag if
  // it is enabled before the release.
  if (!drag || !dragComponent->isActiveAndEnabled()) return;
  if (!p->event.dragging) {
    // The distance is measured from the press position, not from the last event, so slow moves add
    // up: with a threshold of 10 pixels, two moves of 6 in the same direction start the drag.
    if (p->dragUsesThreshold && glm::length(position - p->event.pressPosition) < ThresholdPixels()) return;
    p->event.dragging = true;
    Component* pressComponent = p->press.get();
    // When one component handles both, it keeps its press: OnPointerUp comes at the release, and a
    // click can still follow the drag.
    if (pressComponent && pressComponent != dragComponent) {
      if (auto* press = dynamic_cast<PointerHandler*>(pressComponent)) press->OnPointerUp(p->event);
      // With the reference gone, Release cannot send this handler a second OnPointerUp.
      p->press.reset();
      p->event.eligibleForClick = false;
    }
    drag->OnBeginDrag(p->event);
  }
  drag->OnDrag(p->event);
}

void UiEventSystem::PointerUp(Vec2 position, int pointerId) {
  Pointer* p = Slot(pointerId);
  if (!p || !p->down) return;
  engine_.MakeCurrent();
  p->event.delta = position - p->event.position;
  p->event.position = position;
  Release(*p, true);
}

// The slot is reset only after the callbacks, so handlers still see the pointer as pressed while
// they run. A press handler that has been disabled meanwhile gets neither OnPointerUp nor a click.
void UiEventSystem::Release(Pointer& p, bool allowClick) {
  Component* pressComponent = p.press.get();
  if (pressComponent && pressComponent->isActiveAndEnabled()) {
    auto* press = dynamic_cast<PointerHandler*>(pressComponent);
    press->OnPointerUp(p.event);
    if (allowClick && p.event.eligibleForClick) {
      // A click needs the release over the object that took the press.
      Graphic* hit = Raycast(p.event.position);
      // The search upwards is repeated from the release point, so a press on a button's label and
      // a release on its background both lead to the same button and count as a click.
      Component* releaseComponent = nullptr;
      FindHandlerUpwards<PointerHandler>(hit ? &hit->gameObject() : nullptr, &releaseComponent);
      if (releaseComponent == pressComponent) press->OnPointerClick(p.event);
    }
  }
  Component* dragComponent = p.drag.get();
  if (p.event.dragging && dragComponent) {
    if (auto* drag = dynamic_cast<DragHandler*>(dragComponent)) drag->OnEndDrag(p.event);
  }
  // The reset would also wipe the position, which pointerPosition must still report after the
  // release.
  const Vec2 last = p.event.position;
  p = Pointer{};
  p.event.position = last;
}

void UiEventSystem::CancelAll() {
  for (Pointer& p : pointers_)
    if (p.down) Release(p, false);
}

Vec2 UiEventSystem::pointerPosition(int pointerId) const {
  if (pointerId < 0 || pointerId >= kMaxPointers) return {0, 0};
  return pointers_[static_cast<size_t>(pointerId)].event.position;
}

bool UiEventSystem::isPressed(int pointerId) const {
  return pointerId >= 0 && pointerId < kMaxPointers && pointers_[static_cast<size_t>(pointerId)].down;
}

// Also nullptr while the pointer is down if the press hit no handler or a drag has taken over from
// it.
GameObject* UiEventSystem::pressedObject(int pointerId) const {
  if (!isPressed(pointerId)) return nullptr;
  Component* c = pointers_[static_cast<size_t>(pointerId)].press.get();
  return c ? &c->gameObject() : nullptr;
}

}  // namespace qm::ui
