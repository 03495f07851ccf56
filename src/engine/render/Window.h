#pragma once
// The game window and its OpenGL ES 3.0 context (SDL2). Offscreen windows render with SDL's
// offscreen video driver (EGL, Mesa), so screenshots and tests need no display.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace qm {

struct WindowOptions {
  std::string title = "Quillmarsh";
  int width = 480;  // in screen units; the drawable may hold more pixels on high-DPI screens
  int height = 800;
  bool resizable = true;
  bool fullscreen = false;
  bool offscreen = false;  // no display needed; nothing is shown
  bool hidden = false;     // opened unseen until Show
  bool vSync = false;

  // A fixed-size window that needs no display (tests, screenshots).
  static WindowOptions Offscreen(int width, int height) {
    WindowOptions o;
    o.width = width;
    o.height = height;
    o.resizable = false;
    o.offscreen = true;
    return o;
  }
};

class Window {
 public:
  // Opens the window and makes its GL context current; null with the reason in error on failure.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string* error);
  // Closes the window and its context; returns once the threads the driver started for them have
  // ended (when it is the last window, the driver is unloaded).
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Size in pixels of the picture (what the renderer draws and pointers are measured in).
  glm::ivec2 drawableSize() const;
  // Size in screen units (differs from drawableSize on high-DPI screens).
  glm::ivec2 windowSize() const;
  bool offscreen() const { return offscreen_; }
  uint32_t id() const;
  void MakeCurrent();
  void Swap();
  // Returns false when the driver refuses the swap interval.
  bool SetVSync(bool on);
  void SetFullscreen(bool on);
  void Show();
  // Resizes the window (screen units); leaves fullscreen first.
  void SetSize(int width, int height);
  void ToggleFullscreen() { SetFullscreen(!fullscreen_); }
  bool fullscreen() const { return fullscreen_; }
  // Name of the video driver in use ("x11", "wayland", "offscreen", ...).
  static std::string VideoDriver();

 private:
  Window() = default;
  void AwaitSize(glm::ivec2 want);
  void* window_ = nullptr;   // SDL_Window
  void* context_ = nullptr;  // SDL_GLContext
  bool offscreen_ = false;
  bool fullscreen_ = false;
  std::vector<long> driverThreads_;  // threads the driver started for this window, ended by closing it
  glm::ivec2 windowedSize_{0, 0};    // to come back to from fullscreen
};

}  // namespace qm
