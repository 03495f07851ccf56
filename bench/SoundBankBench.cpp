// How long start-up spends synthesizing the game's sounds.
#include <benchmark/benchmark.h>

#include "content/audio/SoundBank.h"

static void BM_SoundBankBuild(benchmark::State& state) {
  for (auto _ : state) {
    qm::content::SoundBank bank = qm::content::SoundBank::Build();
    benchmark::DoNotOptimize(bank.clips().data());
  }
}
BENCHMARK(BM_SoundBankBuild)->Unit(benchmark::kMillisecond);
