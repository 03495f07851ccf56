// Frame-time figures and the automatic render scale, fed made-up frame times (no clocks).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/AutoRenderScale.h"
#include "engine/render/FrameTiming.h"

namespace qm {
namespace {

TEST(FrameTiming, EmptyHasNoFigures) {
  const FrameTimingSummary s = FrameTiming().Summary();
  EXPECT_EQ(s.frames, 0u);
  EXPECT_EQ(s.fps, 0.0);
  EXPECT_EQ(s.maxMs, 0.0);
}

TEST(FrameTiming, PercentilesAreNearestRankOfTheWorkTimes) {
  FrameTiming t;
  // 1..100 ms of work, each frame 20 ms apart: 50 fps whatever the work.
  for (int ms = 100; ms >= 1; --ms) t.Add(ms / 1000.0, 0.020);
  const FrameTimingSummary s = t.Summary();
  EXPECT_EQ(s.frames, 100u);
  EXPECT_NEAR(s.fps, 50.0, 1e-9);
  EXPECT_NEAR(s.p50Ms, 50.0, 1e-9);
  EXPECT_NEAR(s.p99Ms, 99.0, 1e-9);
  EXPECT_NEAR(s.maxMs, 100.0, 1e-9);
}

TEST(FrameTiming, OneSlowFrameShowsInTheMaximumAndNotTheMedian) {
  FrameTiming t;
  for (int i = 0; i < 59; ++i) t.Add(0.010, 1.0 / 60);
  t.Add(0.080, 0.080);
  const FrameTimingSummary s = t.Summary();
  EXPECT_NEAR(s.p50Ms, 10.0, 1e-9);
  EXPECT_NEAR(s.p99Ms, 80.0, 1e-9);  // one frame in sixty is more than the slowest percent
  EXPECT_NEAR(s.maxMs, 80.0, 1e-9);
  EXPECT_NEAR(s.fps, 60.0 / (59.0 / 60 + 0.080), 1e-9);
}

TEST(FrameTiming, OnlyTheLastWindowOfFramesCounts) {
  FrameTiming t(4);
  for (int i = 0; i < 10; ++i) t.Add(1.0, 1.0);  // old and slow
  for (int i = 0; i < 4; ++i) t.Add(0.002, 0.004);
  const FrameTimingSummary s = t.Summary();
  EXPECT_EQ(s.frames, 4u);
  EXPECT_NEAR(s.maxMs, 2.0, 1e-9);
  EXPECT_NEAR(s.fps, 250.0, 1e-9);
  t.Clear();
  EXPECT_EQ(t.Summary().frames, 0u);
}

TEST(FrameTiming, IgnoresFiguresNoClockGives) {
  FrameTiming t;
  t.Add(-0.001, 0.016);
  t.Add(std::numeric_limits<double>::quiet_NaN(), 0.016);
  t.Add(0.005, std::numeric_limits<double>::infinity());
  EXPECT_EQ(t.count(), 0u);
}

// Feeds whole groups of frames of one work time.
float Feed(AutoRenderScale& a, double seconds, int groups) {
  float s = a.scale();
  for (int i = 0; i < groups * AutoRenderScale::kGroupFrames; ++i) s = a.Update(seconds);
  return s;
}

TEST(AutoRenderScale, SlowFramesLowerTheScaleStepByStepDownToTheMinimum) {
  AutoRenderScale a(0.5f, 1.0f);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
  EXPECT_FLOAT_EQ(Feed(a, 0.030, 1), 0.9f);
  EXPECT_FLOAT_EQ(Feed(a, 0.030, 1), 0.8f);
  EXPECT_FLOAT_EQ(Feed(a, 0.030, 10), 0.5f);
}

TEST(AutoRenderScale, AFewSlowFramesInAGroupAreTolerated) {
  AutoRenderScale a(0.5f, 1.0f);
  for (int i = 0; i < AutoRenderScale::kGroupFrames; ++i)
    a.Update(i < AutoRenderScale::kSlowFramesAllowed ? 0.030 : 0.008);
  EXPECT_FLOAT_EQ(a.scale(), 1.0f);
}

TEST(AutoRenderScale, RisesOnlyAfterCalmGroupsInARowAndNeverAboveTheMaximum) {
  AutoRenderScale a(0.5f, 0.8f);
  Feed(a, 0.030, 3);  // down to 0.5
  ASSERT_FLOAT_EQ(a.scale(), 0.5f);
  EXPECT_FLOAT_EQ(Feed(a, 0.005, AutoRenderScale::kCalmGroupsToRaise - 1), 0.5f);
  // Frames within the budget but without room to spare keep the scale where it is...
  EXPECT_FLOAT_EQ(Feed(a, 0.015, 10), 0.5f);
  // ...and break a run of calm groups.
  Feed(a, 0.005, AutoRenderScale::kCalmGroupsToRaise - 1);
  Feed(a, 0.015, 1);
  EXPECT_FLOAT_EQ(Feed(a, 0.005, AutoRenderScale::kCalmGroupsToRaise - 1), 0.5f);
  EXPECT_FLOAT_EQ(Feed(a, 0.005, 1), 0.55f);
  EXPECT_FLOAT_EQ(Feed(a, 0.005, 100), 0.8f);
}

}  // namespace
}  // namespace qm
