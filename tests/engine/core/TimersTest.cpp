#include <gtest/gtest.h>

#include "Fixture.h"

namespace qm::test {
namespace {

struct Timers : ComponentOf<Timers> {};

class TimersFixture : public ::testing::Test {
 protected:
  Engine engine;
  Timers& t = engine.CreateObject("T").AddComponent<Timers>();
  std::vector<std::string> fired;
  void Run(double seconds, double frame = 0.02) {
    const int n = static_cast<int>(seconds / frame + 0.5);
    for (int i = 0; i < n; ++i) engine.Frame(frame);
  }
};

TEST_F(TimersFixture, EqualTimesFireInSchedulingOrder) {
  t.Invoke("b", 0.1f, [&] { fired.push_back("b"); });
  t.Invoke("a", 0.1f, [&] { fired.push_back("a"); });
  t.Invoke("c", 0.05f, [&] { fired.push_back("c"); });
  Run(0.2);
  EXPECT_EQ(fired, (std::vector<std::string>{"c", "b", "a"}));
}

TEST_F(TimersFixture, CancelByNameLeavesTheOthers) {
  t.Invoke("keep", 0.1f, [&] { fired.push_back("keep"); });
  t.Invoke("drop", 0.1f, [&] { fired.push_back("drop"); });
  t.Invoke("drop", 0.2f, [&] { fired.push_back("drop2"); });
  EXPECT_TRUE(t.IsInvoking("drop"));
  t.CancelInvoke("drop");
  EXPECT_FALSE(t.IsInvoking("drop"));
  EXPECT_TRUE(t.IsInvoking());
  Run(0.3);
  EXPECT_EQ(fired, (std::vector<std::string>{"keep"}));
  EXPECT_FALSE(t.IsInvoking());
}

TEST_F(TimersFixture, RepeatingCallRunsEveryIntervalUntilItCancelsItself) {
  int n = 0;
  t.InvokeRepeating("tick", 0.1f, 0.1f, [&] {
    EXPECT_TRUE(t.IsInvoking("tick"));
    if (++n == 3) t.CancelInvoke("tick");
  });
  Run(1.0);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(t.IsInvoking("tick"));
}

TEST_F(TimersFixture, CallScheduledFromACallWithNoDelayRunsNextFrame) {
  int frameOfSecond = -1;
  t.Invoke("first", 0.0f,
           [&] { t.Invoke("second", 0.0f, [&] { frameOfSecond = static_cast<int>(engine.time().frameCount); }); });
  engine.Frame(0.02);
  EXPECT_EQ(frameOfSecond, -1);
  engine.Frame(0.02);
  EXPECT_EQ(frameOfSecond, 2);
}

TEST_F(TimersFixture, TimeScaleZeroHaltsCallsAndRealTimeDoesNot) {
  t.Invoke("later", 0.1f, [&] { fired.push_back("later"); });
  engine.time().timeScale = 0.0f;
  Run(1.0);
  EXPECT_TRUE(fired.empty());
  engine.time().timeScale = 1.0f;
  Run(0.12);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimersFixture, CallsSurviveHidingButNotDestroying) {
  t.Invoke("x", 0.1f, [&] { fired.push_back("x"); });
  t.gameObject().SetActive(false);
  Run(0.2);
  EXPECT_EQ(fired.size(), 1u) << "a hidden object's delayed calls still run";
  t.Invoke("y", 0.1f, [&] { fired.push_back("y"); });
  engine.Destroy(t.gameObject());
  Run(0.2);
  EXPECT_EQ(fired.size(), 1u);
}

// ---- routines

Routine Waits(Engine& e, std::vector<std::string>& log) {
  log.push_back("begin@" + std::to_string(e.time().frameCount));
  co_await NextFrame();
  log.push_back("next@" + std::to_string(e.time().frameCount));
  co_await Seconds(0.1);
  log.push_back("scaled@" + std::to_string(e.time().frameCount));
  co_await RealSeconds(0.1);
  log.push_back("real@" + std::to_string(e.time().frameCount));
}

TEST_F(TimersFixture, RoutineRunsAtOnceThenWaitsFrameScaledAndRealTime) {
  t.StartCoroutine(Waits(engine, fired));
  EXPECT_EQ(fired, (std::vector<std::string>{"begin@0"}));
  engine.Frame(0.02);
  EXPECT_EQ(fired.back(), "next@1");
  engine.time().timeScale = 0.0f;
  Run(0.5);
  EXPECT_EQ(fired.back(), "next@1") << "scaled wait halts at time scale 0";
  engine.time().timeScale = 1.0f;
  Run(0.1);
  EXPECT_EQ(fired.back().substr(0, 7), "scaled@");
  engine.time().timeScale = 0.0f;
  Run(0.12);
  EXPECT_EQ(fired.back().substr(0, 5), "real@") << "real waits run while paused";
  EXPECT_EQ(engine.runningRoutines(), 0u);
}

Routine Forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await NextFrame();
  }
}

TEST_F(TimersFixture, RoutineStopsWhenItsObjectIsHiddenOrOnRequest) {
  int ticks = 0;
  t.StartCoroutine(Forever(ticks));
  Run(0.1);
  const int before = ticks;
  t.gameObject().SetActive(false);
  Run(0.1);
  EXPECT_EQ(ticks, before);
  EXPECT_EQ(engine.runningRoutines(), 0u);
  t.gameObject().SetActive(true);
  const int id = t.StartCoroutine(Forever(ticks));
  Run(0.1);
  t.StopCoroutine(id);
  const int after = ticks;
  Run(0.1);
  EXPECT_EQ(ticks, after);
}

struct Polled {
  bool done = false;
  bool IsDone() const { return done; }
};

Routine AwaitPolled(Polled& p, bool& finished) {
  co_await p;
  finished = true;
}

TEST_F(TimersFixture, RoutineAwaitsAnythingThatReportsDone) {
  Polled p;
  bool finished = false;
  t.StartCoroutine(AwaitPolled(p, finished));
  Run(0.1);
  EXPECT_FALSE(finished);
  p.done = true;
  engine.Frame(0.02);
  EXPECT_TRUE(finished);
}

Routine StopsItself(Timers& t, int& steps) {
  ++steps;
  co_await NextFrame();
  ++steps;
  t.StopAllCoroutines();
  co_await NextFrame();
  ++steps;  // never reached
}

TEST_F(TimersFixture, RoutineMayStopItself) {
  int steps = 0;
  t.StartCoroutine(StopsItself(t, steps));
  Run(0.1);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(engine.runningRoutines(), 0u);
}

}  // namespace
}  // namespace qm::test
