#pragma once
// The whole game in a test: the content registered, the start scene loaded and run until the main
// scene has taken over, on the fixture's real preference file.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "content/Content.h"
#include "engine/ui/Button.h"

namespace qm::test {

class LaunchedGame : public ProfileFixture {
 protected:
  // Frames of `frameSeconds` until the main scene is up, then `settleSeconds` more.
  void Launch(double settleSeconds = 1.5) {
    content::RegisterContent(engine());
    engine().LoadSceneNow(content::kStartScene);
    for (int i = 0; i < 600 && engine().activeScene() != content::kMainScene; ++i) Run(0.1);
    ASSERT_EQ(engine().activeScene(), content::kMainScene);
    Run(settleSeconds);
  }
  // Frames for this much real time (game time stands still in a paused game).
  void Run(double seconds) {
    const double until = engine().time().unscaledTime + seconds - 1e-9;
    while (engine().time().unscaledTime < until) engine().Frame(frameSeconds);
  }
  GameObject& Object(const std::string& path) {
    GameObject* o = engine().FindPath(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  // Presses the button at the path as a player's click would; false when it is not there or
  // did not fire.
  bool Click(const std::string& path) {
    auto* button = Object(path).GetComponent<ui::Button>();
    return button && button->Click();
  }
  double frameSeconds = 0.05;
};

}  // namespace qm::test
