#pragma once
// The judge of a soak run (`--soak`): long unattended bot play that must neither crash nor grow.
//
// Every `every` seconds of game time the host hands it a sample: the process's resident set and
// heap in use, the engine's object count and running routines. Samples in the warm-up (start-up,
// the first run, caches filling) only show. The samples after it are split: the first quarter
// sets the reference (the highest value of each figure, so an ordinary swing between the menu and
// a run is part of it), and no later sample may exceed that reference by more than the bound.
// A leak of one object or one kilobyte per run passes an hour unnoticed; what the soak catches is
// what grows without end: objects never destroyed, routines never finished, lists that only grow.
//
//   SoakMonitor soak(SoakMonitor::Settings{10.0, 60.0});
//   each frame: if (soak.Due(now)) soak.Add(sampleTakenNow);
//   at the end: std::string failure = soak.Verdict();  // empty: it held
#include <string>
#include <vector>

namespace qm::app {

struct SoakSample {
  double at = 0.0;            // game seconds
  long long residentKb = -1;  // -1: unknown
  long long heapKb = -1;
  long long objects = 0;
  long long routines = 0;
  int runs = 0;  // runs the bot started so far
};

class SoakMonitor {
 public:
  struct Bounds {
    long long objects = 200;
    long long routines = 50;
    long long heapKb = 16 * 1024;
    long long residentKb = 64 * 1024;  // -1: not judged (the sanitizer's quarantine inflates it)
  };
  struct Settings {
    double every = 10.0;   // seconds of game time between samples
    double warmup = 60.0;  // seconds of game time before the samples count
    Bounds bounds{};
  };

  explicit SoakMonitor(Settings settings) : settings_(settings) {}

  const Settings& settings() const { return settings_; }
  // Whether a sample is due at this game time (the first one at 0).
  bool Due(double now) const { return now + 1e-9 >= nextAt_; }
  void Add(const SoakSample& sample);
  const std::vector<SoakSample>& samples() const { return samples_; }

  // Empty when every bounded figure held; otherwise one line per figure that grew: what, from
  // the reference to the highest later sample, at what time, and the bound.
  std::string Verdict() const;

 private:
  Settings settings_;
  std::vector<SoakSample> samples_;
  double nextAt_ = 0.0;
};

}  // namespace qm::app
