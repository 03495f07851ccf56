#pragma once
// A launched game in its main scene whose frames can be looked at: frames are drawn to a
// recording canvas; Look() draws the next one in pixels on a 480 x 800 CPU canvas, which
// Picture() writes into the build folder.
#include <memory>
#include <string>

#include "../engine/ui/SoftwareCanvas.h"
#include "CanvasPictures.h"
#include "LaunchedGame.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"

namespace qm::test {

class MainSceneFixture : public LaunchedGame {
 protected:
  static constexpr Vec2 kScreen{480, 800};

  // Draws the next frame in pixels (the frames before are drawn to a recording canvas only,
  // which is much quicker), over `background` when one is given.
  void Look(const Color* background = nullptr) {
    if (background) canvas_.Clear(*background);
    ui::UiSystem& ui = ui::UiSystem::Of(engine());
    ui.SetTarget(&canvas_);
    engine().Frame(frameSeconds);
    ui.SetTarget(nullptr);
  }
  GameObject& Object(const std::string& path) {
    GameObject* object = engine().FindPath(path);
    EXPECT_NE(object, nullptr) << path;
    return *object;
  }
  bool Click(const std::string& path) {
    auto* button = Object(path).GetComponent<ui::Button>();
    return button && button->Click();
  }
  void Picture(const std::string& name) { WritePng(canvas_, name); }

  SoftwareCanvas canvas_{kScreen};
};

}  // namespace qm::test
