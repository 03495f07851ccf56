#pragma once
// For tests that draw a sheet of models through the GL renderer: one offscreen window of the
// sheet's size per suite, and per test a current engine with a GL renderer that draws without
// presenting.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/Window.h"

namespace qm::content::test {

template <int Width, int Height>
class GlSheetFixture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (window_) return;
    std::string error;
    window_ = Window::Open(WindowOptions::Offscreen(Width, Height), &error);
    ASSERT_TRUE(window_) << error;
  }
  // Closed with the suite, not left to the exit handlers (see tests/engine/render/GlFixture.cpp).
  static void TearDownTestSuite() { window_.reset(); }

  void SetUp() override {
    ASSERT_TRUE(window_);
    engine_.MakeCurrent();
    renderer_ = &engine_.AddSystem(std::make_unique<GlRenderer>(engine_, *window_));
    renderer_->presentFrames = false;
  }

  // Draws a frame and reads it back; with the environment variable `keepIn` naming a folder, the
  // picture is also written there as NAME.png.
  PixelImage DrawSheet(const char* keepIn, const std::string& name) {
    engine_.Frame(1.0 / 60.0);
    renderer_->DrawFrame();
    PixelImage image;
    EXPECT_TRUE(renderer_->ReadScreen(image));
    if (const char* dir = std::getenv(keepIn)) {
      std::filesystem::create_directories(dir);
      std::string error;
      EXPECT_TRUE(WritePng((std::filesystem::path(dir) / (name + ".png")).string(), image, &error)) << error;
    }
    return image;
  }

  static inline std::unique_ptr<Window> window_;
  Engine engine_;
  GlRenderer* renderer_ = nullptr;
};

}  // namespace qm::content::test
