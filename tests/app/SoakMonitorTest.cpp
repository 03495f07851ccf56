// The soak's judgement: samples in the warm-up only show, the first quarter after it is the
// reference, and a later sample above the reference by more than the bound fails with what grew.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/host/Options.h"
#include "app/host/SoakMonitor.h"

namespace qm::app {
namespace {

// Samples every 10 s from 0 to 200 s, with a warm-up of 40 s; the figures come from a function
// of the time.
template <class F>
SoakMonitor Played(F figures, SoakMonitor::Bounds bounds = {}) {
  SoakMonitor soak(SoakMonitor::Settings{10.0, 40.0, bounds});
  // 12000 frames at 60 per second, with both ends included. Dividing the frame number keeps t from
  // gathering the rounding errors a running sum would.
  for (int frame = 0; frame <= 200 * 60; ++frame)
    if (const double t = frame / 60.0; soak.Due(t)) {
      SoakSample s = figures(t);
      s.at = t;
      soak.Add(s);
    }
  return soak;
}

SoakSample Steady(double) { return SoakSample{0.0, 300000, 90000, 1500, 20, 3}; }

TEST(SoakMonitor, SamplesAreDueEveryIntervalOfGameTime) {
  const SoakMonitor soak = Played(Steady);
  // Samples at 0, 10, ... 200 s are 21, since both ends count.
  ASSERT_EQ(soak.samples().size(), 21u);
  EXPECT_NEAR(soak.samples().front().at, 0.0, 1e-9);
  // A sample can come one frame late, 1/60 s or about 0.017 s, which the tolerance of 0.02 allows.
  EXPECT_NEAR(soak.samples()[5].at, 50.0, 0.02);
  EXPECT_EQ(soak.Verdict(), "");
}

// Steady figures but one, which grows by perSecond from the start.
auto Growing(long long SoakSample::*figure, double perSecond) {
  // The captures are copies because the returned lambda outlives this call.
  return [figure, perSecond](double t) {
    SoakSample s = Steady(t);
    s.*figure += static_cast<long long>(t * perSecond);
    return s;
  };
}

// With a warm-up of 40 s, 17 samples from 40 to 200 s are judged, and the first quarter is those
// at 40, 50, 60 and 70 s. Objects growing by 2 per second reach 1500 + 140 = 1640 there and 1500 +
// 400 = 1900 at 200 s: 260 more, beyond the bound of 200.
TEST(SoakMonitor, GrowthAfterTheWarmUpBeyondTheBoundFailsNamingWhatGrew) {
  struct Case {
    const char* what;
    long long SoakSample::*figure;
    double perSecond;
    std::string failure;  // a part of the verdict
  };
  const Case cases[] = {
      {"objects that are never destroyed", &SoakSample::objects, 2,
       "soak: the object count grew from 1640 to 1900 at 200 s (more than the bound of 200)"},
      {"routines that never end", &SoakSample::routines, 1, "soak: the running routines grew"},
      {"a heap that leaks 2 MB per sample", &SoakSample::heapKb, 200,
       "soak: the heap in use grew from 104000 KB to 130000 KB at 200 s"},
      {"a growing resident set", &SoakSample::residentKb, 1000, "soak: the resident set grew"},
  };
  for (const Case& c : cases) {
    const std::string verdict = Played(Growing(c.figure, c.perSecond)).Verdict();
    EXPECT_NE(verdict.find(c.failure), std::string::npos) << c.what << ": " << verdict;
  }
  // At 1 object per second the reference is 1570 and the last sample 1700.
  EXPECT_EQ(Played(Growing(&SoakSample::objects, 1)).Verdict(), "") << "130 objects more than the reference: within the bound";
}

TEST(SoakMonitor, WhatOnlyTheWarmUpOrAnOrdinarySwingMakesHolds) {
  auto startUp = [](double t) {
    SoakSample s = Steady(t);
    // The count is 1000 at 40 s and levels off at 1500 from 60 s on. The reference is the highest
    // of its quarter, so it already holds the 1500; measured against the first sample alone, the
    // 500 more would fail.
    s.objects = static_cast<long long>(1500.0 * std::min(t, 60.0) / 60.0);  // made while the game starts
    return s;
  };
  EXPECT_EQ(Played(startUp).Verdict(), "");
  auto menuAndRun = [](double t) {
    SoakSample s = Steady(t);
    // The extra 400 fall on every third sample: 0, 30, 60, 90 s and so on. The one at 60 s lies in
    // the reference quarter and lifts it to 1900, which later peaks only equal.
    if (static_cast<int>(t / 10) % 3 == 0) s.objects += 400;  // as large in the reference as later
    return s;
  };
  EXPECT_EQ(Played(menuAndRun).Verdict(), "");
}

TEST(SoakMonitor, UnknownOrUnboundedFiguresAreNotJudged) {
  const auto growingResidentSet = Growing(&SoakSample::residentKb, 1000);
  SoakMonitor::Bounds unbounded;
  // Without a bound, a growth from 370000 KB to 500000 KB passes.
  unbounded.residentKb = -1;  // as under the sanitizer, whose quarantine fills the resident set
  EXPECT_EQ(Played(growingResidentSet, unbounded).Verdict(), "");
  auto unknownMemory = [](double t) {
    SoakSample s = Steady(t);
    s.residentKb = s.heapKb = -1;
    return s;
  };
  EXPECT_EQ(Played(unknownMemory).Verdict(), "");
}

TEST(SoakMonitor, TooFewSamplesAfterTheWarmUpCannotPass) {
  SoakMonitor soak(SoakMonitor::Settings{10.0, 60.0, {}});
  // The samples are added directly, without asking Due. Only the one at 60 s counts, so a sample
  // taken exactly at the end of the warm-up is already past it.
  for (double t : {0.0, 10.0, 60.0}) soak.Add(SoakSample{t, 1, 1, 1, 1, 0});
  EXPECT_EQ(soak.Verdict(), "soak: 1 samples after the warm-up of 60 s; at least 2 are needed to judge\n");
}

TEST(SoakOptions, ASoakIsHeadlessTimedAndLeavesSamplesToJudge) {
  const OptionsResult good =
      ParseOptions({"--headless", "--soak", "--seconds", "20", "--soak-every", "1", "--soak-warmup", "5"});
  ASSERT_EQ(good.error, "");
  EXPECT_TRUE(good.options.soak);
  EXPECT_DOUBLE_EQ(good.options.soakEvery, 1.0);
  EXPECT_DOUBLE_EQ(good.options.soakWarmup, 5.0);
  // An hour leaves ample time after the default warm-up of 60 s, so the defaults pass here, while
  // the same defaults are refused below with 20 seconds.
  const OptionsResult defaults = ParseOptions({"--headless", "--soak", "--seconds", "3600"});
  ASSERT_EQ(defaults.error, "");
  EXPECT_DOUBLE_EQ(defaults.options.soakEvery, 10.0);
  EXPECT_DOUBLE_EQ(defaults.options.soakWarmup, 60.0);

  struct Case {
    std::vector<std::string> args;
    std::string error;
  };
  // An interval has two separate limits: 0 is refused as not positive, 0.01 as positive but below
  // 0.1. The last case has valid values and fails only because --soak is absent.
  const Case cases[] = {
      {{"--soak", "--seconds", "100"}, "--soak plays headless (add --headless)"},
      {{"--headless", "--soak"}, "--soak needs --seconds (how long the bot plays)"},
      {{"--headless", "--soak", "--seconds", "20"},
       "--soak: a warm-up of 60 s and samples every 10 s leave nothing to judge in --seconds 20"},
      {{"--headless", "--soak", "--seconds", "100", "--soak-every", "0.01"},
       "--soak-every: '0.01' is less than 0.1 seconds"},
      {{"--headless", "--soak", "--seconds", "100", "--soak-every", "0"}, "--soak-every: '0' is not a positive number"},
      {{"--headless", "--soak", "--seconds", "100", "--soak-warmup", "-1"},
       "--soak-warmup: '-1' is not a non-negative number"},
      {{"--headless", "--seconds", "100", "--soak-every", "5"}, "--soak-every and --soak-warmup need --soak"},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseOptions(c.args).error, c.error) << c.args.back();
}

}  // namespace
}  // namespace qm::app
