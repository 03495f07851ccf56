/*
 * Tests delayed calls and coroutines, both driven by Engine::Frame and owned by a component.
 * TimersFixture makes one Engine with one Timers component, whose methods note their names in a
 * shared list; tests schedule by token, let time run and compare that list. Both kinds of work
 * stop when their owner is destroyed, but hiding the object ends only its routines, not its
 * delayed calls. An exception in either is logged and ends that piece of work, while the frame
 * goes on.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "Fixture.h"
#include "engine/core/Log.h"

namespace qm::test {
namespace {

// Each method notes its own name, so a test reads which calls ran and in what order.
struct Timers : ComponentOf<Timers> {
  // Points at the fixture's list and must be set before a noting call fires.
  std::vector<std::string>* fired = nullptr;
  // Must be filled before Tick is scheduled, as calling an empty std::function throws. The same
  // holds for onFirst.
  std::function<void()> onTick;
  std::function<void()> onFirst;
  void Note(const char* name) { fired->push_back(name); }

  void A() { Note("A"); }
  QM_DELAYED_CALL(Timers, A);
  void B() { Note("B"); }
  QM_DELAYED_CALL(Timers, B);
  void C() { Note("C"); }
  QM_DELAYED_CALL(Timers, C);
  void Tick() { onTick(); }
  QM_DELAYED_CALL(Timers, Tick);
  void First() { onFirst(); }
  QM_DELAYED_CALL(Timers, First);
  void Fails() {
    // Noted before the throw, so that the list shows how often the call was tried.
    Note("Fails");
    throw std::runtime_error("no track here");
  }
  QM_DELAYED_CALL(Timers, Fails);
};

struct Other : ComponentOf<Other> {
  void Run() {}
  QM_DELAYED_CALL(Other, Run);
};

class TimersFixture : public ::testing::Test {
 protected:
  Engine engine;
  std::vector<std::string> fired;
  // Initialised through MakeTimers, which uses engine and fired, so it has to be declared after
  // both.
  Timers& t = MakeTimers();
  Timers& MakeTimers() {
    Timers& timers = engine.CreateObject("T").AddComponent<Timers>();
    timers.fired = &fired;
    return timers;
  }
  void Run(double seconds, double frame = 0.02) {
    // Adding 0.5 rounds to the nearest frame. A quotient such as 9.999 would otherwise be cut to 9
    // and lose a frame.
    const int n = static_cast<int>(seconds / frame + 0.5);
    for (int i = 0; i < n; ++i) engine.Frame(frame);
  }
};

TEST_F(TimersFixture, EqualTimesFireInSchedulingOrder) {
  t.Invoke(Timers::kB, 0.1f);
  t.Invoke(Timers::kA, 0.1f);
  // Scheduled last but due first. B and A share a time, so B, scheduled before A, goes first.
  t.Invoke(Timers::kC, 0.05f);
  Run(0.2);
  EXPECT_EQ(fired, (std::vector<std::string>{"C", "B", "A"}));
}

TEST_F(TimersFixture, TheTokenCarriesTheMethodsOwnName) {
  EXPECT_EQ(Timers::kTick.name, "Tick");
  EXPECT_EQ(Timers::kTick.method, &Timers::Tick);
}

TEST_F(TimersFixture, CancelByTokenLeavesTheOthers) {
  t.Invoke(Timers::kA, 0.1f);
  t.Invoke(Timers::kB, 0.1f);
  t.Invoke(Timers::kB, 0.2f);
  EXPECT_TRUE(t.IsInvoking(Timers::kB));
  EXPECT_FALSE(t.IsInvoking(Timers::kC));
  // Drops both pending B calls, the one at 0.1 s and the one at 0.2 s.
  t.CancelInvoke(Timers::kB);
  EXPECT_FALSE(t.IsInvoking(Timers::kB));
  // Without a token it asks for any pending call, and A is still waiting.
  EXPECT_TRUE(t.IsInvoking());
  Run(0.3);
  EXPECT_EQ(fired, (std::vector<std::string>{"A"}));
  EXPECT_FALSE(t.IsInvoking());
}

TEST_F(TimersFixture, RepeatingCallRunsEveryIntervalUntilItCancelsItself) {
  int n = 0;
  t.onTick = [&] {
    // A repeating call counts as pending even while it runs, which is what lets it cancel itself.
    EXPECT_TRUE(t.IsInvoking(Timers::kTick));
    if (++n == 3) t.CancelInvoke(Timers::kTick);
  };
  t.InvokeRepeating(Timers::kTick, 0.1f, 0.1f);
  // Long enough for several more calls, so stopping at 3 comes from the cancel.
  Run(1.0);
  EXPECT_EQ(n, 3);
  EXPECT_FALSE(t.IsInvoking(Timers::kTick));
}

TEST_F(TimersFixture, CallScheduledFromACallWithNoDelayRunsNextFrame) {
  int frameOfSecond = -1;
  t.onTick = [&] { frameOfSecond = static_cast<int>(engine.time().frameCount); };
  // A call with no delay made inside a call is left for the next frame. Run at once, one that
  // reschedules itself would never let the frame end.
  t.onFirst = [&] { t.Invoke(Timers::kTick, 0.0f); };
  t.Invoke(Timers::kFirst, 0.0f);
  engine.Frame(0.02);
  EXPECT_EQ(frameOfSecond, -1);
  engine.Frame(0.02);
  EXPECT_EQ(frameOfSecond, 2);
}

TEST_F(TimersFixture, TimeScaleZeroHaltsCallsAndRealTimeDoesNot) {
  t.Invoke(Timers::kA, 0.1f);
  engine.time().timeScale = 0.0f;
  Run(1.0);
  EXPECT_TRUE(fired.empty());
  engine.time().timeScale = 1.0f;
  // Only now does scaled time pass the 0.1 s; the second at time scale 0 did not count.
  Run(0.12);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimersFixture, CallsSurviveHidingButNotDestroying) {
  t.Invoke(Timers::kA, 0.1f);
  t.gameObject().SetActive(false);
  Run(0.2);
  EXPECT_EQ(fired.size(), 1u) << "a hidden object's delayed calls still run";
  t.Invoke(Timers::kB, 0.1f);
  engine.Destroy(t.gameObject());
  // The owner goes at the end of the first frame, long before B is due, so the count stays at 1.
  Run(0.2);
  EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimersFixture, ATokenOfAnotherClassIsRefusedWhenScheduled) {
  try {
    t.Invoke(Other::kRun, 0.1f);
    FAIL() << "scheduled a method of another class";
  } catch (const std::logic_error& e) {
    EXPECT_NE(std::string(e.what()).find("'Run'"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("'T'"), std::string::npos) << e.what();
  }
  // The refusal comes before anything is queued.
  EXPECT_FALSE(t.IsInvoking());
}

TEST_F(TimersFixture, ACloneKeepsNoCallsAndRunsItsOwn) {
  t.Invoke(Timers::kA, 0.1f);
  Timers& copy = *engine.Clone(t.gameObject()).GetComponent<Timers>();
  EXPECT_FALSE(copy.IsInvoking()) << "a copy starts without timers";
  // The copy shares the original's pointer to the list, so its calls are noted there too.
  copy.Invoke(Timers::kB, 0.05f);
  // Gone after one frame, before A is due at 0.05 s past B's start or later, so only B is left.
  engine.Destroy(t.gameObject());
  Run(0.2);
  EXPECT_EQ(fired, (std::vector<std::string>{"B"}));
}

TEST_F(TimersFixture, AThrowingCallIsLoggedWithObjectAndNameAndTheGameGoesOn) {
  log::Capture log;
  t.InvokeRepeating(Timers::kFails, 0.05f, 0.05f);
  t.Invoke(Timers::kA, 0.05f);
  // Time for about six repeats, yet one entry is expected, as the failure ends the repetition.
  Run(0.3);
  EXPECT_EQ(fired, (std::vector<std::string>{"Fails", "A"}))
      << "the call after it still runs; the failing one repeats no more";
  EXPECT_EQ(log.Count({"error", "delayed call 'Fails'", "'T'", "no track here"}), 1u);
  EXPECT_FALSE(t.IsInvoking());
}

// ---- routines

Routine Waits(Engine& e, std::vector<std::string>& log) {
  // The routine keeps references to its arguments across waits, so the engine and the list must
  // outlive it.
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
  // The part before the first wait runs inside StartCoroutine, hence frame 0.
  EXPECT_EQ(fired, (std::vector<std::string>{"begin@0"}));
  engine.Frame(0.02);
  EXPECT_EQ(fired.back(), "next@1");
  engine.time().timeScale = 0.0f;
  Run(0.5);
  EXPECT_EQ(fired.back(), "next@1") << "scaled wait halts at time scale 0";
  engine.time().timeScale = 1.0f;
  Run(0.1);
  // Only the prefix is compared; the exact frame in which the wait ends is left open.
  EXPECT_EQ(fired.back().substr(0, 7), "scaled@");
  engine.time().timeScale = 0.0f;
  Run(0.12);
  EXPECT_EQ(fired.back().substr(0, 5), "real@") << "real waits run while paused";
  EXPECT_EQ(engine.runningRoutines(), 0u);
}

Routine Forever(int& ticks) {
  // Has no end of its own, so a test sees it stop only when something else stops it.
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
  // Showing the object does not revive the old routine; a new one has to be started.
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
  // This method is all a type needs here to be awaited by a routine.
  bool IsDone() const { return done; }
};

Routine AwaitPolled(Polled& p, bool& finished) {
  // Held by reference, so the routine sees the flag that the test changes later.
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
  // One frame is enough, as the condition is asked again each frame.
  engine.Frame(0.02);
  EXPECT_TRUE(finished);
}

Routine StopsItself(Timers& t, int& steps) {
  ++steps;
  co_await NextFrame();
  ++steps;
  // The running routine is not cut off here: it goes on to its next wait and is not resumed from
  // there.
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

Routine Throws(int& steps) {
  ++steps;
  co_await NextFrame();
  throw std::runtime_error("lost the board");
}

TEST_F(TimersFixture, AThrowingRoutineIsLoggedLikeAThrowingCall) {
  log::Capture log;
  int steps = 0;
  t.StartCoroutine(Throws(steps));
  t.Invoke(Timers::kA, 0.05f);
  Run(0.2);
  EXPECT_EQ(steps, 1);
  EXPECT_EQ(engine.runningRoutines(), 0u);
  EXPECT_EQ(fired, (std::vector<std::string>{"A"})) << "the frame goes on";
  // The entry carries the name of the routine's function and of the owning object, so the source
  // can be found from the log.
  EXPECT_EQ(log.Count({"error", "routine", "Throws", "'T'", "lost the board"}), 1u)
      << testing::PrintToString(log.lines());
}

Routine ThrowsAtOnce() {
  throw std::runtime_error("before any wait");
  // Never reached, but it makes this a coroutine. As a plain function it would throw while the
  // argument is evaluated, before StartCoroutine is entered.
  co_return;
}

Routine FinishesAtOnce(int& steps) {
  ++steps;
  co_return;
}

TEST_F(TimersFixture, ARoutineThatEndsBeforeItsFirstWaitNeverRuns) {
  log::Capture log;
  int steps = 0;
  t.StartCoroutine(FinishesAtOnce(steps));
  EXPECT_EQ(steps, 1);
  // Finished inside StartCoroutine, so it is not counted as running even before the next frame.
  EXPECT_EQ(engine.runningRoutines(), 0u);
  t.StartCoroutine(ThrowsAtOnce());
  EXPECT_EQ(engine.runningRoutines(), 0u);
  EXPECT_EQ(log.Count({"routine", "ThrowsAtOnce", "before any wait"}), 1u);
  Run(0.1);
  EXPECT_EQ(steps, 1);
}

TEST_F(TimersFixture, ARoutineWhoseOwnerIsDestroyedEndsWithoutRunningAgain) {
  int ticks = 0;
  Timers& other = engine.CreateObject("Other").AddComponent<Timers>();
  other.StartCoroutine(Forever(ticks));
  t.StartCoroutine(Forever(ticks));
  Run(0.04);
  const int before = ticks;
  engine.Destroy(other.gameObject());
  engine.Frame(0.02);
  // One tick from each routine, the doomed one included.
  EXPECT_EQ(ticks, before + 2) << "the owner answers until the end of the frame it is destroyed in";
  Run(0.1);
  // Five frames add one tick each.
  EXPECT_EQ(ticks, before + 2 + 5) << "only the survivor's routine goes on";
  EXPECT_EQ(engine.runningRoutines(), 1u);
}

}  // namespace
}  // namespace qm::test
