#pragma once
// Player input: pointers (mouse and touch, in screen pixels with the origin at the bottom left
// and y growing upward), keys, the back key, gamepads, and the gestures the desktop bindings make.
//
// Everything reaches the game through one listener interface, GestureListener:
//  - raw pointer strokes: OnPointerDown, OnPointerMove (only while pressed), OnPointerUp, from the
//    mouse, touch screens and the script commands press/move/release/tap;
//  - bound gestures: OnSwipe and OnDoubleTap, from the keyboard (arrows and WASD swipe, Space
//    double-taps), a gamepad (d-pad and left stick swipe, A double-taps) and the script commands
//    swipe/doubletap. A bound gesture is delivered as the gesture itself, not as a made-up stroke,
//    so it never depends on the screen size or the swipe sensitivity and never lands on a button;
//    the touch recogniser turns strokes into the same OnSwipe/OnDoubleTap calls it makes for
//    bound gestures, so the runner cannot tell them apart;
//  - OnBack (Escape, Android's back, a gamepad's B), OnPause (P, a gamepad's Start), OnSubmit
//    (Enter: press the focused button) and OnKey for every key.
//
// Events from the system are read at the start of each frame (BeginFrame) and handed out at
// once; injected events (scripts, tests) wait in a queue that BeginFrame empties in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Math.h"

namespace qm {

enum class Key : uint8_t {
  Unknown,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Digit0,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  Digit5,
  Digit6,
  Digit7,
  Digit8,
  Digit9,
  Space,
  Enter,
  Escape,
  Back,
  Tab,
  Backspace,
  Left,
  Right,
  Up,
  Down,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Count
};

// Lower-case names used by scripts: "a".."z", "0".."9", "space", "enter", "escape", "back", "tab",
// "backspace", "left", "right", "up", "down", "f1".."f12".
std::string_view KeyName(Key key);
// Case-insensitive; nullopt for an unknown name.
std::optional<Key> KeyFromName(std::string_view name);

enum class SwipeDirection : uint8_t { Left, Right, Up, Down };
std::string_view SwipeName(SwipeDirection d);
std::optional<SwipeDirection> SwipeFromName(std::string_view name);

enum class PointerSource : uint8_t { Mouse, Touch, Script };

struct PointerEvent {
  int pointerId = 0;  // 0: the mouse and scripts; touches count from 1
  Vec2 position{0, 0};
  PointerSource source = PointerSource::Mouse;
};

struct KeyEvent {
  Key key = Key::Unknown;
  bool down = true;
  bool repeat = false;  // held down long enough for the system to repeat it
};

class GestureListener {
 public:
  virtual ~GestureListener() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerMove(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnSwipe(SwipeDirection) {}
  virtual void OnDoubleTap() {}
  virtual void OnBack() {}
  virtual void OnPause() {}
  virtual void OnSubmit() {}
  virtual void OnKey(const KeyEvent&) {}
};

class Input : public EngineSystem {
 public:
  static constexpr int kMousePointer = 0;
  static constexpr int kMaxPointers = 11;  // the mouse and ten fingers

  explicit Input(Engine& engine, Vec2 screenSize = {480, 800});
  ~Input() override;

  // The engine's input system, or null.
  static Input* Find(const Engine& engine) { return engine.GetSystem<Input>(); }

  // Reads the system's events (SDL) from now on: mouse, touch, keyboard, gamepads, quit.
  void EnableSystemEvents();
  bool systemEvents() const { return systemEvents_; }

  // Size of the screen in pixels (touch positions are scaled to it, y is flipped within it).
  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 size) { screenSize_ = size; }

  // Listeners: lower order first; equal orders in the order added. Safe to call from a handler.
  void AddListener(GestureListener& listener, int order = 0);
  void RemoveListener(GestureListener& listener);

  // Queued events, handed out at the next BeginFrame. afterFrames delays an event until that many
  // frames after the event before it went out; notBefore holds it until that unscaled time.
  void InjectPointerDown(Vec2 position, PointerSource source = PointerSource::Script, int pointerId = kMousePointer,
                         int afterFrames = 0, double notBefore = 0.0);
  void InjectPointerMove(Vec2 position, PointerSource source = PointerSource::Script, int pointerId = kMousePointer,
                         int afterFrames = 0, double notBefore = 0.0);
  void InjectPointerUp(Vec2 position, PointerSource source = PointerSource::Script, int pointerId = kMousePointer,
                       int afterFrames = 0, double notBefore = 0.0);
  void InjectKey(Key key, bool down, int afterFrames = 0, bool repeat = false);
  // A key pressed now and released in the next frame.
  void InjectKeyPress(Key key);
  // A tap: pressed now, released in the next frame.
  void InjectTap(Vec2 position);
  // Two taps at one place, the second 0.1 s after the first.
  void InjectDoubleTapAt(Vec2 position);
  void InjectSwipe(SwipeDirection direction);
  void InjectDoubleTap();
  void InjectBack();
  size_t queuedEvents() const { return queue_.size(); }

  // Gamepad bindings, also fed by the SDL layer: buttons and the left stick (-1..1, y down).
  enum class PadButton : uint8_t { DpadLeft, DpadRight, DpadUp, DpadDown, A, B, Start, Other };
  void HandlePadButton(int pad, PadButton button, bool down);
  void HandlePadStick(int pad, Vec2 stick);

  // Per-frame state.
  bool GetKey(Key key) const { return keyHeld_[Index(key)]; }
  bool GetKeyDown(Key key) const { return keyDown_[Index(key)]; }
  bool GetKeyUp(Key key) const { return keyUp_[Index(key)]; }
  bool backPressed() const { return backPressed_; }
  bool pointerPressed(int pointerId = kMousePointer) const;
  int pressedPointerCount() const;
  // Where the pointer was last seen (pressed or not).
  Vec2 pointerPosition(int pointerId = kMousePointer) const;
  // The window's close button or the system asked the game to quit.
  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  void BeginFrame() override;

  // Registers swipe, tap, doubletap, press, move, release and key (they act on the input system
  // of the engine that is current when the line runs).
  static void RegisterScriptCommands();

  // Delivers an event now (the SDL layer calls these as it reads events).
  void DispatchPointerDown(const PointerEvent& e);
  void DispatchPointerMove(const PointerEvent& e);
  void DispatchPointerUp(const PointerEvent& e);
  void DispatchKey(const KeyEvent& e);
  void DispatchSwipe(SwipeDirection d);
  void DispatchDoubleTap();
  void DispatchBack();
  void DispatchSubmit();
  void DispatchPause();

 private:
  enum class EventKind : uint8_t { PointerDown, PointerMove, PointerUp, Key, Swipe, DoubleTap, Back };
  struct Queued {
    EventKind kind;
    PointerEvent pointer;
    KeyEvent key;
    SwipeDirection swipe = SwipeDirection::Left;
    int afterFrames = 0;
    double notBefore = 0.0;
  };
  struct ListenerEntry {
    GestureListener* listener;
    int order;
  };
  struct PointerState {
    bool pressed = false;
    Vec2 position{0, 0};
  };
  struct PadState {
    int stickX = 0;  // -1, 0, 1: the direction the stick is held past its threshold
    int stickY = 0;
  };
  static size_t Index(Key k) { return static_cast<size_t>(k); }
  void Enqueue(Queued q);
  void DrainQueue();
  template <class Fn>
  void ForEachListener(Fn&& fn);
  PointerState* Pointer(int id);

  Engine& engine_;
  Vec2 screenSize_;
  bool systemEvents_ = false;
  bool quitRequested_ = false;
  std::vector<ListenerEntry> listeners_;
  std::vector<ListenerEntry> pendingListeners_;
  int dispatching_ = 0;
  bool listenersRemoved_ = false;
  std::vector<Queued> queue_;
  long long lastQueuedFrame_ = 0;
  bool keyHeld_[static_cast<size_t>(Key::Count)] = {};
  bool keyDown_[static_cast<size_t>(Key::Count)] = {};
  bool keyUp_[static_cast<size_t>(Key::Count)] = {};
  bool backPressed_ = false;
  PointerState pointers_[kMaxPointers];
  PadState pads_[4];
};

}  // namespace qm
