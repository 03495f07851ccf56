/*
 * Feeds SDL events into an Input object. PollSystemEvents empties SDL's queue and passes each
 * event to HandleSdlEvent, which converts its values and calls the matching Input method. Two
 * tables in this file outlive single events: one ties SDL finger ids to pointer ids, the other
 * ties controller ids to pad numbers. StartSystemEvents sets up the SDL subsystems that fill the
 * queue, and StopSystemEvents closes the pads, frees the finger slots and shuts the subsystems
 * down.
 */
#include "engine/input/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <array>

namespace qm {

namespace {

// Fingers in the order they touched, so each keeps one pointer id (1..10) while down.
std::array<SDL_FingerID, Input::kMaxPointers> gFingers{};
// Says whether a slot is taken. ReleaseFinger leaves the old id in gFingers, so this flag must be
// tested before that id is compared.
std::array<bool, Input::kMaxPointers> gFingerUsed{};

// The search for an existing slot comes first, so a finger never holds two ids. If fingers A and B
// hold 1 and 2 and A lifts, the next finger gets 1 while B keeps 2. Returns -1 for an unknown
// finger without allocate, or when no slot is free.
int PointerForFinger(SDL_FingerID finger, bool allocate) {
  for (int i = 1; i < Input::kMaxPointers; ++i)
    if (gFingerUsed[i] && gFingers[i] == finger) return i;
  if (!allocate) return -1;
  for (int i = 1; i < Input::kMaxPointers; ++i)
    if (!gFingerUsed[i]) {
      gFingerUsed[i] = true;
      gFingers[i] = finger;
      return i;
    }
  return -1;
}

void ReleaseFinger(int pointer) {
  if (pointer > 0 && pointer < Input::kMaxPointers) gFingerUsed[pointer] = false;
}

// Window coordinates (points, y down) to drawable pixels with y up.
Vec2 MouseToPixels(const Input& input, Uint32 windowId, int x, int y) {
  // These values stay in force when the window is gone or reports a zero size: no scaling, and the
  // height Input already knows.
  Vec2 scale{1, 1};
  float height = input.screenSize().y;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
      scale = {static_cast<float>(dw) / static_cast<float>(ww), static_cast<float>(dh) / static_cast<float>(wh)};
      height = static_cast<float>(dh);
    }
  }
  // The half aims at the middle of the window point. With a 400x300 window on an 800x600 drawable,
  // (10, 20) becomes (10.5 * 2, 600 - 20.5 * 2) = (21, 559).
  return {(static_cast<float>(x) + 0.5f) * scale.x, height - (static_cast<float>(y) + 0.5f) * scale.y};
}

Vec2 TouchToPixels(const Input& input, float nx, float ny) {
  const Vec2 s = input.screenSize();
  // SDL gives touch positions as fractions of the window with y down. On an 800x600 screen (0.25,
  // 0.25) becomes (200, 450).
  return {nx * s.x, (1.0f - ny) * s.y};
}

Input::PadButton PadButtonFromSdl(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Input::PadButton::DpadLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Input::PadButton::DpadRight;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Input::PadButton::DpadUp;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Input::PadButton::DpadDown;
    case SDL_CONTROLLER_BUTTON_A:
      return Input::PadButton::A;
    case SDL_CONTROLLER_BUTTON_B:
      return Input::PadButton::B;
    case SDL_CONTROLLER_BUTTON_START:
      return Input::PadButton::Start;
    default:
      return Input::PadButton::Other;
  }
}

struct PadSlot {
  SDL_JoystickID id = -1;
  SDL_GameController* controller = nullptr;
  // SDL reports each axis in an event of its own, so the other axis has to be remembered here.
  Vec2 stick{0, 0};
};
std::array<PadSlot, 4> gPads;

int PadIndex(SDL_JoystickID id) {
  for (size_t i = 0; i < gPads.size(); ++i)
    if (gPads[i].id == id) return static_cast<int>(i);
  return -1;
}

// Takes a device index, which is only good for opening. Later events name the controller by its
// instance id, so that id is read from the opened controller and stored.
void OpenPad(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL counts opens of the same device, so the second open is given back and the slot keeps the
  // first.
  if (PadIndex(id) >= 0) {
    SDL_GameControllerClose(c);
    return;
  }
  for (PadSlot& p : gPads)
    if (!p.controller) {
      p = {id, c, {0, 0}};
      return;
    }
  // All slots are taken, so the handle is closed instead of leaked.
  SDL_GameControllerClose(c);
}

void ClosePad(SDL_JoystickID id) {
  const int i = PadIndex(id);
  if (i < 0) return;
  if (gPads[static_cast<size_t>(i)].controller) SDL_GameControllerClose(gPads[static_cast<size_t>(i)].controller);
  // Resetting the whole slot also centres the stick, so the next pad to use it does not inherit an
  // old axis value.
  gPads[static_cast<size_t>(i)] = PadSlot{};
}

}  // namespace

Key KeyFromSdl(SDL_Keycode code) {
  // Works by offset, so the Key values for letters must stay consecutive and in order, as SDL's
  // are: SDLK_c gives Key::A + 2. The digits and F1 to F12 below depend on the same rule.
  if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
  if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
  if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
  switch (code) {
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_RETURN2:
      return Key::Enter;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_AC_BACK:
      return Key::Back;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_BACKSPACE:
      return Key::Backspace;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    default:
      return Key::Unknown;
  }
}

bool HandleSdlEvent(Input& input, const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
      input.RequestQuit();
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
        if (SDL_Window* w = SDL_GetWindowFromID(e.window.windowID)) {
          int dw = 0, dh = 0;
          // The drawable size is asked for because the size in the event is in window units, which
          // differ from pixels on high-density displays.
          SDL_GL_GetDrawableSize(w, &dw, &dh);
          // A zero-sized drawable leaves the last good screen size in place.
          if (dw > 0 && dh > 0) input.SetScreenSize({static_cast<float>(dw), static_cast<float>(dh)});
        }
        return true;
      }
      return false;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const Key k = KeyFromSdl(e.key.keysym.sym);
      if (k == Key::Unknown) return false;
      // A held key keeps producing down events, and the repeat flag lets listeners tell them from
      // the first press.
      input.DispatchKey({k, e.type == SDL_KEYDOWN, e.key.repeat != 0});
      return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // Touches come as touch events; SDL's mouse copies of them would press twice.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      const PointerEvent p{Input::kMousePointer, MouseToPixels(input, e.button.windowID, e.button.x, e.button.y),
                           PointerSource::Mouse};
      if (e.type == SDL_MOUSEBUTTONDOWN)
        input.DispatchPointerDown(p);
      else
        input.DispatchPointerUp(p);
      return true;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      input.DispatchPointerMove({Input::kMousePointer, MouseToPixels(input, e.motion.windowID, e.motion.x, e.motion.y),
                                 PointerSource::Mouse});
      return true;
    }
    case SDL_FINGERDOWN: {
      // Only a touch-down may claim a slot. A finger that found none is also ignored when it moves
      // or lifts, since those lookups return -1.
      const int id = PointerForFinger(e.tfinger.fingerId, true);
      if (id < 0) return false;
      input.DispatchPointerDown({id, TouchToPixels(input, e.tfinger.x, e.tfinger.y), PointerSource::Touch});
      return true;
    }
    case SDL_FINGERMOTION: {
      const int id = PointerForFinger(e.tfinger.fingerId, false);
      if (id < 0) return false;
      input.DispatchPointerMove({id, TouchToPixels(input, e.tfinger.x, e.tfinger.y), PointerSource::Touch});
      return true;
    }
    case SDL_FINGERUP: {
      const int id = PointerForFinger(e.tfinger.fingerId, false);
      if (id < 0) return false;
      input.DispatchPointerUp({id, TouchToPixels(input, e.tfinger.x, e.tfinger.y), PointerSource::Touch});
      // Without this, each touch would use up a slot for good and new fingers would soon be
      // refused.
      ReleaseFinger(id);
      return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
      OpenPad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERDEVICEREMOVED:
      ClosePad(e.cdevice.which);
      return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      input.HandlePadButton(std::max(PadIndex(e.cbutton.which), 0), PadButtonFromSdl(e.cbutton.button),
                            e.type == SDL_CONTROLLERBUTTONDOWN);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return false;
      const int pad = std::max(PadIndex(e.caxis.which), 0);
      Vec2& stick = gPads[static_cast<size_t>(pad)].stick;
      // SDL's axis runs from -32768 to 32767, so the lowest value divides to just under -1 and
      // needs the clamp.
      const float v = std::clamp(static_cast<float>(e.caxis.value) / 32767.0f, -1.0f, 1.0f);
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
        stick.x = v;
      else
        stick.y = v;
      input.HandlePadStick(pad, stick);
      return true;
    }
    default:
      return false;
  }
}

void StartSystemEvents() {
  // Android's back key arrives as a key (SDLK_AC_BACK) rather than closing the app.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // SDL also announces controllers that are already plugged in as added events, so they reach
  // OpenPad through normal polling.
  SDL_InitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void StopSystemEvents() {
  // The handles must be closed while the controller subsystem is still running.
  for (PadSlot& p : gPads)
    if (p.controller) {
      SDL_GameControllerClose(p.controller);
      p = PadSlot{};
    }
  // Fingers still down now may never send an up event, so their slots are freed here.
  gFingerUsed.fill(false);
  SDL_QuitSubSystem(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
}

void PollSystemEvents(Input& input) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleSdlEvent(input, e);
}

}  // namespace qm
