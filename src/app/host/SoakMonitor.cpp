/*
 * Keeps the samples of a run and judges at the end whether a figure grew too much. Add stores a
 * sample and sets when the next is due; Verdict drops the warm-up, splits the rest by order of
 * arrival and compares the two parts through Measure and Describe. Samples must therefore be added
 * in time order.
 */
#include "app/host/SoakMonitor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qm::app {

namespace {

// The reference and the peak after it of one figure; unknown (-1) values take no part.
struct Growth {
  long long reference = -1;
  long long peak = -1;
  double peakAt = 0.0;
};

Growth Measure(const std::vector<const SoakSample*>& reference, const std::vector<const SoakSample*>& later,
               long long SoakSample::*value) {
  Growth g;
  for (const SoakSample* s : reference) g.reference = std::max(g.reference, s->*value);
  for (const SoakSample* s : later)
    if (s->*value > g.peak) {
      // The strict comparison keeps the earliest time at which the peak was reached.
      g.peak = s->*value;
      g.peakAt = s->at;
    }
  return g;
}

std::string Describe(const char* name, const char* unit, const Growth& g, long long bound) {
  char line[256];
  std::snprintf(line, sizeof line, "soak: %s grew from %lld%s to %lld%s at %.0f s (more than the bound of %lld%s)\n",
                name, g.reference, unit, g.peak, unit, g.peakAt, bound, unit);
  return line;
}

}  // namespace

void SoakMonitor::Add(const SoakSample& sample) {
  samples_.push_back(sample);
  // Aims at the next multiple of the interval, so late frames do not shift the schedule: with
  // every = 10, a sample at 23 makes the next one due at 30. The small addition counts
  // 29.9999999999 as 30; without it that slot would be due twice.
  nextAt_ = (std::floor((sample.at + 1e-9) / settings_.every) + 1.0) * settings_.every;
}

std::string SoakMonitor::Verdict() const {
  std::vector<const SoakSample*> counted;
  for (const SoakSample& s : samples_)
    if (s.at + 1e-9 >= settings_.warmup) counted.push_back(&s);
  if (counted.size() < 2) {
    char line[160];
    std::snprintf(line, sizeof line, "soak: %zu samples after the warm-up of %.0f s; at least 2 are needed to judge\n",
                  counted.size(), settings_.warmup);
    return line;
  }
  // Eight counted samples split into 2 and 6. Two or three would give 0, so the maximum of 1 keeps
  // the reference from being empty.
  const size_t split = std::max<size_t>(1, counted.size() / 4);
  const std::vector<const SoakSample*> reference(counted.begin(), counted.begin() + static_cast<long>(split));
  const std::vector<const SoakSample*> later(counted.begin() + static_cast<long>(split), counted.end());
  struct Judged {
    const char* name;
    const char* unit;
    long long SoakSample::*value;
    long long bound;
  };
  const Bounds& b = settings_.bounds;
  const Judged figures[] = {
      {"the object count", "", &SoakSample::objects, b.objects},
      {"the running routines", "", &SoakSample::routines, b.routines},
      {"the heap in use", " KB", &SoakSample::heapKb, b.heapKb},
      {"the resident set", " KB", &SoakSample::residentKb, b.residentKb},
  };
  std::string failures;
  for (const Judged& f : figures) {
    if (f.bound < 0) continue;
    const Growth g = Measure(reference, later, f.value);
    // Still -1 means that part held no known value, so there is nothing to compare.
    if (g.reference < 0 || g.peak < 0) continue;
    if (g.peak - g.reference > f.bound) failures += Describe(f.name, f.unit, g, f.bound);
  }
  return failures;
}

}  // namespace qm::app
