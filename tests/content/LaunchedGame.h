#pragma once
// The whole game in a test: the content registered, the start scene loaded and run until the main
// scene has taken over, on the fixture's real preference file.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "content/Content.h"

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
  void Run(double seconds) {
    const double until = engine().time().time + seconds - 1e-9;
    while (engine().time().time < until) engine().Frame(frameSeconds);
  }
  double frameSeconds = 0.05;
};

}  // namespace qm::test
