/*
 * Turns system events, injected events and gamepad input into calls on an ordered list of
 * listeners. BeginFrame clears the one-frame flags, polls the system if enabled, then drains the
 * injection queue; both routes end in the same Dispatch methods, which update the held state
 * before telling listeners. Keys and pad buttons are further mapped to gestures. Listeners may be
 * added, removed or trigger further dispatches from inside a handler, which is why list changes
 * are deferred while dispatching_ is above zero. Script commands only queue events, so their
 * effect comes when the queue is drained.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/core/Script.h"

namespace qm {

// Defined in SdlInput.cpp.
void StartSystemEvents();
void StopSystemEvents();
void PollSystemEvents(Input& input);

namespace {

// Indexed by the numeric value of Key, so the order must match the enum exactly. A key added in
// the middle of one and not the other shifts the names after it.
constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "unknown", "a",     "b",     "c",      "d",    "e",   "f",         "g",    "h",     "i",   "j",    "k",
    "l",       "m",     "n",     "o",      "p",    "q",   "r",         "s",    "t",     "u",   "v",    "w",
    "x",       "y",     "z",     "0",      "1",    "2",   "3",         "4",    "5",     "6",   "7",    "8",
    "9",       "space", "enter", "escape", "back", "tab", "backspace", "left", "right", "up",  "down", "f1",
    "f2",      "f3",    "f4",    "f5",     "f6",   "f7",  "f8",        "f9",   "f10",   "f11", "f12"};

// Same order as SwipeDirection, because both lookups cast between index and enum value.
constexpr std::array<std::string_view, 4> kSwipeNames = {"left", "right", "up", "down"};

std::string Lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
  // plain char can hold for non-ASCII bytes.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Stick thresholds: a swipe when the stick passes kStickPress, re-armed below kStickRelease.
constexpr float kStickPress = 0.5f;
// The gap between the two thresholds stops a stick trembling around 0.5 from firing repeatedly:
// 0.6, 0.45, 0.6 makes one swipe, while 0.6, 0.2, 0.6 makes two.
constexpr float kStickRelease = 0.3f;

}  // namespace

std::string_view KeyName(Key key) {
  const size_t i = static_cast<size_t>(key);
  return i < kKeyNames.size() ? kKeyNames[i] : "unknown";
}

std::optional<Key> KeyFromName(std::string_view name) {
  const std::string n = Lower(name);
  // Starts at 1 so that the text "unknown" yields nullopt instead of Key::Unknown.
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == n) return static_cast<Key>(i);
  return std::nullopt;
}

// Indexes without a range check, so the value must be one of the four enumerators.
std::string_view SwipeName(SwipeDirection d) { return kSwipeNames[static_cast<size_t>(d)]; }

std::optional<SwipeDirection> SwipeFromName(std::string_view name) {
  const std::string n = Lower(name);
  for (size_t i = 0; i < kSwipeNames.size(); ++i)
    if (kSwipeNames[i] == n) return static_cast<SwipeDirection>(i);
  return std::nullopt;
}

Input::Input(Engine& engine, Vec2 screenSize) : engine_(engine), screenSize_(screenSize) {}

// Stops only what EnableSystemEvents started, so an input system fed purely by injected events
// never touches the system layer.
Input::~Input() {
  if (systemEvents_) StopSystemEvents();
}

void Input::EnableSystemEvents() {
  if (systemEvents_) return;
  StartSystemEvents();
  systemEvents_ = true;
}

// ------------------------------------------------------------------ listeners

void Input::AddListener(GestureListener& listener, int order) {
  // Adding a listener twice moves it to the new order instead of calling it twice. Done inside a
  // handler, this also takes it out of the rest of the running dispatch, as the new entry waits in
  // pendingListeners_.
  RemoveListener(listener);
  if (dispatching_ > 0) {
    pendingListeners_.push_back({&listener, order});
    return;
  }
  // upper_bound finds the place after entries of equal order, which keeps them in the order added:
  // with orders 0, 0, 5, a new 0 goes to index 2.
  auto at = std::upper_bound(listeners_.begin(), listeners_.end(), order,
                             [](int o, const ListenerEntry& e) { return o < e.order; });
  listeners_.insert(at, {&listener, order});
}

void Input::RemoveListener(GestureListener& listener) {
  for (auto& e : listeners_)
    if (e.listener == &listener) {
      // Only cleared here, not erased, because ForEachListener may be walking the list by index;
      // erasing would shift entries and make it skip one. The cleared pointer also ensures a
      // removed listener gets no further calls, even from the dispatch in progress.
      e.listener = nullptr;
      listenersRemoved_ = true;
    }
  // A listener added and removed within the same dispatch must not be inserted when that dispatch
  // ends.
  pendingListeners_.erase(std::remove_if(pendingListeners_.begin(), pendingListeners_.end(),
                                         [&](const ListenerEntry& e) { return e.listener == &listener; }),
                          pendingListeners_.end());
  if (dispatching_ == 0 && listenersRemoved_) {
    listeners_.erase(
        std::remove_if(listeners_.begin(), listeners_.end(), [](const ListenerEntry& e) { return !e.listener; }),
        listeners_.end());
    listenersRemoved_ = false;
  }
}

template <class Fn>
void Input::ForEachListener(Fn&& fn) {
  // A depth counter and not a flag, since a handler can start another dispatch, as when OnKey code
  // calls DispatchBack. Only the outermost level may compact or extend the list.
  ++dispatching_;
  const size_t count = listeners_.size();
  for (size_t i = 0; i < count; ++i)
    if (GestureListener* l = listeners_[i].listener) fn(*l);
  if (--dispatching_ == 0) {
    if (listenersRemoved_) {
      listeners_.erase(
          std::remove_if(listeners_.begin(), listeners_.end(), [](const ListenerEntry& e) { return !e.listener; }),
          listeners_.end());
      listenersRemoved_ = false;
    }
    // Swapped into a local first, because AddListener calls RemoveListener, which erases from
    // pendingListeners_ and would invalidate this loop. The depth is zero by now, so each entry
    // goes straight into the sorted list.
    if (!pendingListeners_.empty()) {
      std::vector<ListenerEntry> pending;
      pending.swap(pendingListeners_);
      for (const ListenerEntry& e : pending) AddListener(*e.listener, e.order);
    }
  }
}

// ------------------------------------------------------------------ dispatch

Input::PointerState* Input::Pointer(int id) { return id >= 0 && id < kMaxPointers ? &pointers_[id] : nullptr; }

bool Input::pointerPressed(int id) const { return id >= 0 && id < kMaxPointers && pointers_[id].pressed; }

int Input::pressedPointerCount() const {
  int n = 0;
  for (const PointerState& p : pointers_) n += p.pressed ? 1 : 0;
  return n;
}

Vec2 Input::pointerPosition(int id) const { return id >= 0 && id < kMaxPointers ? pointers_[id].position : Vec2{0, 0}; }

// A second press of a held pointer is dropped, so listeners see strictly alternating down and up
// calls for each id. Only scripts get a warning. Ids outside 0 to 10 are ignored silently.
void Input::DispatchPointerDown(const PointerEvent& e) {
  PointerState* p = Pointer(e.pointerId);
  if (!p) return;
  if (p->pressed) {
    if (e.source == PointerSource::Script) log::Warning("press: the pointer is already pressed");
    return;
  }
  // State changes before the listeners run, so a handler that asks pointerPressed or
  // pointerPosition already sees this event.
  p->pressed = true;
  p->position = e.position;
  if (EventLog::enabled()) EventLog::Emit("pointer", {{"phase", "down"}, {"x", e.position.x}, {"y", e.position.y}});
  ForEachListener([&](GestureListener& l) { l.OnPointerDown(e); });
}

void Input::DispatchPointerMove(const PointerEvent& e) {
  PointerState* p = Pointer(e.pointerId);
  if (!p) return;
  // Stored even when nothing is pressed, so pointerPosition follows a hovering mouse although
  // listeners get no move call.
  p->position = e.position;
  if (!p->pressed) {
    if (e.source == PointerSource::Script) log::Warning("move: no pointer is pressed");
    return;
  }
  ForEachListener([&](GestureListener& l) { l.OnPointerMove(e); });
}

void Input::DispatchPointerUp(const PointerEvent& e) {
  PointerState* p = Pointer(e.pointerId);
  if (!p) return;
  if (!p->pressed) {
    if (e.source == PointerSource::Script) log::Warning("release: no pointer is pressed");
    return;
  }
  p->pressed = false;
  p->position = e.position;
  if (EventLog::enabled()) EventLog::Emit("pointer", {{"phase", "up"}, {"x", e.position.x}, {"y", e.position.y}});
  ForEachListener([&](GestureListener& l) { l.OnPointerUp(e); });
}

// Updates the key state, tells listeners through OnKey, and then sends the bound gesture, if there
// is one. Gestures come from first presses only: repeats and releases stop after OnKey, so holding
// Left makes one swipe.
void Input::DispatchKey(const KeyEvent& e) {
  const size_t i = Index(e.key);
  if (e.key == Key::Unknown || i >= static_cast<size_t>(Key::Count)) return;
  KeyEvent ev = e;
  if (ev.down) {
    if (keyHeld_[i]) ev.repeat = true;  // a second down without an up is a repeat
    keyHeld_[i] = true;
    // Repeats leave keyDown_ alone, so GetKeyDown is true only in the frame of the first press.
    if (!ev.repeat) keyDown_[i] = true;
  } else {
    // A release without a known press is dropped, so listeners get no unmatched up event and
    // keyUp_ stays clear.
    if (!keyHeld_[i]) return;
    keyHeld_[i] = false;
    keyUp_[i] = true;
  }
  ForEachListener([&](GestureListener& l) { l.OnKey(ev); });
  if (!ev.down || ev.repeat) return;
  switch (ev.key) {
    case Key::Left:
    case Key::A:
      DispatchSwipe(SwipeDirection::Left);
      break;
    case Key::Right:
    case Key::D:
      DispatchSwipe(SwipeDirection::Right);
      break;
    case Key::Up:
    case Key::W:
      DispatchSwipe(SwipeDirection::Up);
      break;
    case Key::Down:
    case Key::S:
      DispatchSwipe(SwipeDirection::Down);
      break;
    case Key::Space:
      DispatchDoubleTap();
      break;
    case Key::Escape:
    case Key::Back:
      DispatchBack();
      break;
    case Key::Enter:
      DispatchSubmit();
      break;
    case Key::P:
      DispatchPause();
      break;
    default:
      break;
  }
}

void Input::DispatchSwipe(SwipeDirection d) {
  if (EventLog::enabled()) EventLog::Emit("gesture", {{"kind", "swipe"}, {"direction", SwipeName(d)}});
  ForEachListener([&](GestureListener& l) { l.OnSwipe(d); });
}

void Input::DispatchDoubleTap() {
  if (EventLog::enabled()) EventLog::Emit("gesture", {{"kind", "doubletap"}});
  ForEachListener([&](GestureListener& l) { l.OnDoubleTap(); });
}

void Input::DispatchBack() {
  // Set before the listeners run and cleared by the next BeginFrame, so code that polls
  // backPressed later in the frame still sees it.
  backPressed_ = true;
  if (EventLog::enabled()) EventLog::Emit("gesture", {{"kind", "back"}});
  ForEachListener([&](GestureListener& l) { l.OnBack(); });
}

void Input::DispatchPause() {
  if (EventLog::enabled()) EventLog::Emit("gesture", {{"kind", "pause"}});
  ForEachListener([&](GestureListener& l) { l.OnPause(); });
}

void Input::DispatchSubmit() {
  if (EventLog::enabled()) EventLog::Emit("gesture", {{"kind", "submit"}});
  ForEachListener([&](GestureListener& l) { l.OnSubmit(); });
}

// ------------------------------------------------------------------ gamepads

void Input::HandlePadButton(int pad, PadButton button, bool down) {
  (void)pad;
  // Acts on the press alone; the release has no meaning for these gestures. Buttons go directly to
  // the gesture methods, so GetKey and OnKey do not reflect them.
  if (!down) return;
  switch (button) {
    case PadButton::DpadLeft:
      DispatchSwipe(SwipeDirection::Left);
      break;
    case PadButton::DpadRight:
      DispatchSwipe(SwipeDirection::Right);
      break;
    case PadButton::DpadUp:
      DispatchSwipe(SwipeDirection::Up);
      break;
    case PadButton::DpadDown:
      DispatchSwipe(SwipeDirection::Down);
      break;
    case PadButton::A:
      DispatchDoubleTap();
      break;
    case PadButton::B:
      DispatchBack();
      break;
    case PadButton::Start:
      DispatchPause();
      break;
    case PadButton::Other:
      break;
  }
}

void Input::HandlePadStick(int pad, Vec2 stick) {
  // An index outside the tracked slots shares slot 0, which keeps the array access in range.
  if (pad < 0 || pad >= static_cast<int>(std::size(pads_))) pad = 0;
  PadState& s = pads_[pad];
  const float ax = std::fabs(stick.x), ay = std::fabs(stick.y);
  // Re-arm an axis once the stick comes back toward the middle.
  if (s.stickX != 0 && ax < kStickRelease) s.stickX = 0;
  // Each axis re-arms on its own, so a stick held right can still make a vertical swipe once it
  // leans more up or down. From (0.7, 0.2) to (0.4, 0.8) gives Right, then Down.
  if (s.stickY != 0 && ay < kStickRelease) s.stickY = 0;
  // One swipe per push, along the axis the stick leans to most.
  if (ax >= ay && ax > kStickPress && s.stickX == 0) {
    s.stickX = stick.x > 0 ? 1 : -1;
    DispatchSwipe(stick.x > 0 ? SwipeDirection::Right : SwipeDirection::Left);
  } else if (ay > ax && ay > kStickPress && s.stickY == 0) {
    s.stickY = stick.y > 0 ? 1 : -1;
    DispatchSwipe(stick.y > 0 ? SwipeDirection::Down : SwipeDirection::Up);  // stick y grows downward
  }
}

// ------------------------------------------------------------------ queue

void Input::Enqueue(Queued q) { queue_.push_back(std::move(q)); }

void Input::InjectPointerDown(Vec2 position, PointerSource source, int pointerId, int afterFrames, double notBefore) {
  Queued q{EventKind::PointerDown, {pointerId, position, source}, {}, {}, afterFrames, notBefore};
  Enqueue(q);
}

void Input::InjectPointerMove(Vec2 position, PointerSource source, int pointerId, int afterFrames, double notBefore) {
  Enqueue({EventKind::PointerMove, {pointerId, position, source}, {}, {}, afterFrames, notBefore});
}

void Input::InjectPointerUp(Vec2 position, PointerSource source, int pointerId, int afterFrames, double notBefore) {
  Enqueue({EventKind::PointerUp, {pointerId, position, source}, {}, {}, afterFrames, notBefore});
}

void Input::InjectKey(Key key, bool down, int afterFrames, bool repeat) {
  Enqueue({EventKind::Key, {}, {key, down, repeat}, {}, afterFrames, 0.0});
}

// The release waits one frame so that the press and release flags are seen in separate frames:
// down in frame 10 means up in frame 11 at the earliest.
void Input::InjectKeyPress(Key key) {
  InjectKey(key, true);
  InjectKey(key, false, 1);
}

void Input::InjectTap(Vec2 position) {
  InjectPointerDown(position);
  InjectPointerUp(position, PointerSource::Script, kMousePointer, 1);
}

void Input::InjectDoubleTapAt(Vec2 position) {
  const double now = engine_.time().unscaledTime;
  InjectTap(position);
  // Both limits must hold: at least one frame after the first release, and 0.1 s counted from this
  // call. At 60 frames per second the time limit is the longer one; in very slow frames the frame
  // limit keeps the strokes apart.
  InjectPointerDown(position, PointerSource::Script, kMousePointer, 1, now + 0.1);
  InjectPointerUp(position, PointerSource::Script, kMousePointer, 1);
}

void Input::InjectSwipe(SwipeDirection direction) {
  Queued q{EventKind::Swipe, {}, {}, direction, 0, 0.0};
  Enqueue(q);
}

void Input::InjectDoubleTap() { Enqueue({EventKind::DoubleTap, {}, {}, {}, 0, 0.0}); }

void Input::InjectBack() { Enqueue({EventKind::Back, {}, {}, {}, 0, 0.0}); }

// Hands out queued events strictly in order, stopping at the first that is not yet due. Events
// behind it wait as well, even if they have no delay of their own, so a release can't overtake its
// press.
void Input::DrainQueue() {
  const long long frame = engine_.time().frameCount;
  const double now = engine_.time().unscaledTime;
  size_t done = 0;
  // Handlers may queue more events; index access keeps that safe.
  while (done < queue_.size()) {
    // Copied, not referenced: a handler that injects an event can make the vector reallocate while
    // this one is still being delivered.
    const Queued q = queue_[done];
    // afterFrames counts from the frame in which the previous event really went out: if that was
    // frame 20, a delay of 1 is due from frame 21. After a long idle time the delay has already
    // passed. The small tolerance keeps rounding in the time sum from costing an extra frame.
    if (frame < lastQueuedFrame_ + q.afterFrames || now + 1e-9 < q.notBefore) break;
    ++done;
    lastQueuedFrame_ = frame;
    switch (q.kind) {
      case EventKind::PointerDown:
        DispatchPointerDown(q.pointer);
        break;
      case EventKind::PointerMove:
        DispatchPointerMove(q.pointer);
        break;
      case EventKind::PointerUp:
        DispatchPointerUp(q.pointer);
        break;
      case EventKind::Key:
        DispatchKey(q.key);
        break;
      case EventKind::Swipe:
        DispatchSwipe(q.swipe);
        break;
      case EventKind::DoubleTap:
        DispatchDoubleTap();
        break;
      case EventKind::Back:
        DispatchBack();
        break;
    }
  }
  // Erased in one step after the loop, so positions stay valid while handlers append. An event
  // queued by a handler without a delay is therefore still delivered in this same pass.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<long>(done));
}

void Input::BeginFrame() {
  // The one-frame flags must be cleared before any event is read, or this frame's presses would be
  // lost. keyHeld_ is left alone because it lasts until the release.
  std::fill(std::begin(keyDown_), std::end(keyDown_), false);
  std::fill(std::begin(keyUp_), std::end(keyUp_), false);
  backPressed_ = false;
  if (systemEvents_) PollSystemEvents(*this);
  DrainQueue();
}

// ------------------------------------------------------------------ script commands

namespace {

// Looked up when a command runs, not when it is registered, so commands follow whichever engine is
// current. Returns null after logging an error, and callers then do nothing.
Input* CurrentInput(std::string_view command) {
  Engine* e = Engine::CurrentOrNull();
  Input* in = e ? Input::Find(*e) : nullptr;
  if (!in) log::Error(std::string(command) + ": this run has no input system");
  return in;
}

// Returns an empty string when the arguments are fine, otherwise the error text: for "tap 12 abc"
// it is "tap: 'abc' is not a y position in pixels". Absent arguments are skipped, which lets
// doubletap pass with none.
std::string CheckPoint(std::string_view command, const ScriptCommand::Args& a, size_t first) {
  for (size_t i = first; i < first + 2 && i < a.size(); ++i) {
    const auto v = ParseNumber(a[i]);
    if (!v || !std::isfinite(*v))
      return std::string(command) + ": '" + a[i] + "' is not a " + (i == first ? "x" : "y") + " position in pixels";
  }
  return {};
}

// Dereferences the parse results unchecked, so both arguments must exist and have passed
// CheckPoint.
Vec2 Point(const ScriptCommand::Args& a, size_t first) {
  return {static_cast<float>(*ParseNumber(a[first])), static_cast<float>(*ParseNumber(a[first + 1]))};
}

// The stored lambdas keep the name pointer itself, not a copy of the text, so it must outlive the
// registration; string literals do.
void RegisterPointerCommand(const char* name, const char* usage, void (*run)(Input&, Vec2)) {
  ScriptCommands::Register({name, 2, 2, usage, [name](const ScriptCommand::Args& a) { return CheckPoint(name, a, 0); },
                            [name, run](const ScriptCommand::Args& a) {
                              if (Input* in = CurrentInput(name)) run(*in, Point(a, 0));
                            }});
}

}  // namespace

void Input::RegisterScriptCommands() {
  ScriptCommands::Register({"swipe", 1, 1, "left, right, up or down",
                            [](const ScriptCommand::Args& a) -> std::string {
                              if (!SwipeFromName(a[0])) return "swipe: '" + a[0] + "' is not left, right, up or down";
                              return {};
                            },
                            [](const ScriptCommand::Args& a) {
                              if (Input* in = CurrentInput("swipe")) in->InjectSwipe(*SwipeFromName(a[0]));
                            }});
  ScriptCommands::Register({"doubletap", 0, 2, "no arguments (the bound gesture), or X Y (two taps there)",
                            [](const ScriptCommand::Args& a) -> std::string {
                              // The allowed range of 0 to 2 arguments also admits one, which has
                              // to be refused here because Point reads two.
                              if (a.size() == 1) return "doubletap: give both X and Y, or neither";
                              return CheckPoint("doubletap", a, 0);
                            },
                            [](const ScriptCommand::Args& a) {
                              Input* in = CurrentInput("doubletap");
                              if (!in) return;
                              if (a.empty())
                                in->InjectDoubleTap();
                              else
                                in->InjectDoubleTapAt(Point(a, 0));
                            }});
  RegisterPointerCommand("tap", "X Y in pixels (origin bottom left)", [](Input& in, Vec2 p) { in.InjectTap(p); });
  RegisterPointerCommand("press", "X Y in pixels (origin bottom left)",
                         [](Input& in, Vec2 p) { in.InjectPointerDown(p); });
  RegisterPointerCommand("move", "X Y in pixels (origin bottom left)",
                         [](Input& in, Vec2 p) { in.InjectPointerMove(p); });
  RegisterPointerCommand("release", "X Y in pixels (origin bottom left)",
                         [](Input& in, Vec2 p) { in.InjectPointerUp(p); });
  ScriptCommands::Register(
      {"key", 1, 1,
       "a key name: back, escape, enter, space, left, right, up, down, a..z, 0..9, f1..f12, tab, backspace",
       [](const ScriptCommand::Args& a) -> std::string {
         if (!KeyFromName(a[0])) return "key: '" + a[0] + "' is not a key name";
         return {};
       },
       [](const ScriptCommand::Args& a) {
         // The name is parsed again and dereferenced directly, relying on the check above having
         // accepted it.
         if (Input* in = CurrentInput("key")) in->InjectKeyPress(*KeyFromName(a[0]));
       },
       false, true});
}

}  // namespace qm
