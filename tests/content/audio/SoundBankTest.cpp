#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include <unistd.h>

#include "content/audio/SoundBank.h"
#include "engine/audio/Wav.h"

namespace qm::content {
namespace {

// The clips the resource list hands to the global state, by field name, and the coin sound the
// pickup effects recognise by name.
const std::vector<std::string> kRequired{
    "audioBackgrond",   "audioRoadBonus",   "audioMenuMusic",   "audioButton",      "audioTapPlay",    "audioOpenBox",
    "audioSwipeMove",   "audioSwipeUp",     "audioSwipeDown",   "audioUpSkis",     "audioCollider",
    "audioColliderDie", "audioSurprise",    "audioShowMessage", "audioRocket",     "audioCable",
    "audioTrapoline",   "audioBrokenGlass", "audioParReborn",   "audioParColSkis", "audioBonusText",
    "audioEatBonusBox", "audioPoStart",     "audioPoNear",      "audioPoFar",      "EatCoin",
};

struct Window {
  double from, to;  // fractions of the clip
};

std::pair<size_t, size_t> Range(const AudioClip& c, Window w) {
  const auto n = static_cast<double>(c.frameCount());
  return {static_cast<size_t>(w.from * n), static_cast<size_t>(w.to * n)};
}

double Rms(const AudioClip& c, Window w = {0, 1}) {
  auto [a, b] = Range(c, w);
  double sum = 0;
  for (size_t i = a; i < b; ++i) sum += c.SampleAt(i) * c.SampleAt(i);
  return b > a ? std::sqrt(sum / static_cast<double>(b - a)) : 0.0;
}

// Sign changes a second: high for bright or high-pitched sound, low for dull or low.
double CrossingsPerSecond(const AudioClip& c, Window w = {0, 1}) {
  auto [a, b] = Range(c, w);
  int crossings = 0;
  for (size_t i = a + 1; i < b; ++i) crossings += (c.SampleAt(i - 1) < 0) != (c.SampleAt(i) < 0);
  return crossings / (static_cast<double>(b - a) / c.sampleRate());
}

class SoundBankTest : public ::testing::Test {
 protected:
  static const SoundBank& Bank() { return SoundBank::Shared(); }
  static const AudioClip& Clip(const std::string& name) {
    AudioClipRef clip = Bank().Find(name);
    if (!clip) throw std::runtime_error("no clip " + name);
    return *clip;
  }
};

TEST_F(SoundBankTest, HasEveryNamedClipOnceUnderItsOwnName) {
  for (const auto& name : kRequired) {
    AudioClipRef clip = Bank().Find(name);
    ASSERT_TRUE(clip) << name;
    EXPECT_EQ(clip->name(), name);
  }
  std::set<std::string> names;
  for (const auto& clip : Bank().clips()) EXPECT_TRUE(names.insert(clip->name()).second) << clip->name();
  EXPECT_EQ(names.size(), SoundBank::Names().size());
  EXPECT_EQ(Bank().Find("audioBackground"), nullptr);  // the field's spelling is the name
  EXPECT_EQ(&SoundBank::Shared(), &Bank());
}

TEST_F(SoundBankTest, EveryClipIsAudibleUnclippedFreeOfDcAndSilentAtBothEnds) {
  for (const auto& clip : Bank().clips()) {
    SCOPED_TRACE(clip->name());
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_EQ(clip->sampleRate(), 22050);
    const bool loops = SoundBank::IsLoop(clip->name());
    if (loops) {
      EXPECT_GE(clip->length(), 5.0f);
      EXPECT_LE(clip->length(), 20.0f);
    } else {
      EXPECT_GE(clip->length(), 0.05f);
      EXPECT_LE(clip->length(), 2.5f);
    }
    float peak = 0;
    double sum = 0;
    for (size_t i = 0; i < clip->frameCount(); ++i) {
      peak = std::max(peak, std::fabs(clip->SampleAt(i)));
      sum += clip->SampleAt(i);
    }
    EXPECT_LT(peak, 0.99f);
    EXPECT_GT(peak, 0.1f);  // how loud is set by loudness (below), not by the peak
    EXPECT_GT(Rms(*clip), 0.03);
    EXPECT_LT(std::fabs(sum / static_cast<double>(clip->frameCount())), 0.005);
    // Rises from silence and falls back to it: no click when a sound starts or is cut off. (Music
    // runs from its end straight into its start instead.)
    for (size_t i = 0; i < 2 && !loops; ++i) {
      EXPECT_LT(std::fabs(clip->SampleAt(i)), 0.02f) << "start, sample " << i;
      EXPECT_LT(std::fabs(clip->SampleAt(clip->frameCount() - 1 - i)), 0.02f) << "end, sample " << i;
    }
  }
}

TEST_F(SoundBankTest, NoTwoClipsAreTheSameSound) {
  const auto& clips = Bank().clips();
  for (size_t i = 0; i < clips.size(); ++i)
    for (size_t j = i + 1; j < clips.size(); ++j) {
      const auto a = clips[i]->samples(), b = clips[j]->samples();
      EXPECT_FALSE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << clips[i]->name() << " " << clips[j]->name();
    }
}

// The largest step from one sample to the next in [from, to) (sample indices, wrapping).
float LargestStep(const AudioClip& c, long from, long to) {
  const long n = static_cast<long>(c.frameCount());
  float largest = 0;
  for (long i = from; i < to; ++i) {
    const size_t a = static_cast<size_t>(((i % n) + n) % n), b = static_cast<size_t>((((i + 1) % n) + n) % n);
    largest = std::max(largest, std::fabs(c.SampleAt(b) - c.SampleAt(a)));
  }
  return largest;
}

TEST_F(SoundBankTest, MusicLoopsSeamlesslyItsEndRunningIntoItsStart) {
  std::set<std::string> loops;
  for (const auto& clip : Bank().clips()) {
    if (!SoundBank::IsLoop(clip->name())) continue;
    loops.insert(clip->name());
    SCOPED_TRACE(clip->name());
    const long n = static_cast<long>(clip->frameCount());
    const long quarter = clip->sampleRate() / 4;
    // The beat goes on right up to the end and from the very start.
    const double quarterSecond = 0.25 / clip->length();
    EXPECT_GT(Rms(*clip, {0, quarterSecond}), 0.03);
    EXPECT_GT(Rms(*clip, {1 - quarterSecond, 1}), 0.03);
    // Across the seam the wave takes no bigger step than anywhere near it: no click.
    const float seam = LargestStep(*clip, n - 1, n);
    const float around = std::max(LargestStep(*clip, n - quarter, n - 1), LargestStep(*clip, 0, quarter));
    EXPECT_LE(seam, around) << "a click where the loop starts again";
  }
  EXPECT_EQ(loops, (std::set<std::string>{"audioBackgrond", "audioRoadBonus", "audioMenuMusic"}));
}

// The loudest 100 ms of a clip as RMS in dB of full scale, or the whole clip's.
double LoudnessOf(const AudioClip& c, bool whole) {
  const size_t n = c.frameCount(), window = whole ? n : std::min(n, static_cast<size_t>(c.sampleRate() / 10));
  double loudest = 0;
  for (size_t from = 0; from + window <= n; from += static_cast<size_t>(c.sampleRate() / 100)) {
    double sum = 0;
    for (size_t i = from; i < from + window; ++i) sum += c.SampleAt(i) * c.SampleAt(i);
    loudest = std::max(loudest, sum / static_cast<double>(window));
    if (whole) break;
  }
  return 10 * std::log10(loudest);
}

TEST_F(SoundBankTest, EveryClipIsAsLoudAsItsLevelWantsAndLeavesHeadroomForTheMix) {
  for (const auto& clip : Bank().clips()) {
    SCOPED_TRACE(clip->name());
    const LevelRange range = RangeOf(SoundBank::LevelOf(clip->name()));
    EXPECT_EQ(SoundBank::LevelOf(clip->name()) == SoundLevel::Music, SoundBank::IsLoop(clip->name()));
    const double loudness = LoudnessOf(*clip, SoundBank::IsLoop(clip->name()));
    EXPECT_GE(loudness, range.lowDb);
    EXPECT_LE(loudness, range.highDb);
    float peak = 0;
    for (size_t i = 0; i < clip->frameCount(); ++i) peak = std::max(peak, std::fabs(clip->SampleAt(i)));
    EXPECT_LE(peak, range.peak);
  }
  // The music sits under every sound of a run, and the music with any one effect on top of it
  // never reaches full scale.
  const LevelRange music = RangeOf(SoundLevel::Music);
  for (SoundLevel level : {SoundLevel::Interface, SoundLevel::Move, SoundLevel::Event, SoundLevel::Impact}) {
    EXPECT_LT(music.lowDb + music.highDb, RangeOf(level).lowDb + RangeOf(level).highDb);
    EXPECT_LE(music.peak + RangeOf(level).peak, 1.0f);
  }
  for (SoundLevel level : {SoundLevel::Move, SoundLevel::Event, SoundLevel::Impact})
    EXPECT_LE(music.highDb, RangeOf(level).lowDb) << "a run's sounds stand out of its music";
  EXPECT_LT(RangeOf(SoundLevel::Move).lowDb, RangeOf(SoundLevel::Impact).lowDb) << "a crash is louder than a step";
}

TEST(Loudness, MeasuresTheLoudestTenthOfASecondOrTheWholeClip) {
  constexpr int kRate = 1000;
  std::vector<float> samples(2000, 0.0f);
  for (size_t i = 500; i < 600; ++i) samples[i] = (i % 2 ? 0.5f : -0.5f);  // 0.1 s at RMS 0.5
  EXPECT_NEAR(LoudnessDb(samples, kRate), 20 * std::log10(0.5), 0.01);
  EXPECT_NEAR(LoudnessDb(samples, kRate, true), 10 * std::log10(0.25 * 100 / 2000), 0.01);
  EXPECT_LT(LoudnessDb(std::vector<float>(100, 0.0f), kRate), -100);
  EXPECT_LT(LoudnessDb({}, kRate), -100);
}

TEST_F(SoundBankTest, SoundsHaveTheCharacterOfWhatTheyAccompany) {
  // A jump rises, a roll falls.
  EXPECT_GT(CrossingsPerSecond(Clip("audioSwipeUp"), {0.5, 1}),
            1.3 * CrossingsPerSecond(Clip("audioSwipeUp"), {0, 0.5}));
  EXPECT_GT(CrossingsPerSecond(Clip("audioSwipeDown"), {0, 0.5}),
            1.3 * CrossingsPerSecond(Clip("audioSwipeDown"), {0.5, 1}));
  // The chaser's siren comes close or drops behind.
  EXPECT_GT(Rms(Clip("audioPoNear"), {0.6, 0.9}), 2 * Rms(Clip("audioPoNear"), {0, 0.3}));
  EXPECT_GT(Rms(Clip("audioPoFar"), {0, 0.3}), 2 * Rms(Clip("audioPoFar"), {0.6, 0.9}));
  // The start siren wails: its pitch swings by more than a fifth.
  double low = 1e9, high = 0;
  for (double t = 0.1; t < 1.2; t += 0.1) {
    const double c = CrossingsPerSecond(Clip("audioPoStart"), {t / 1.6, (t + 0.1) / 1.6});
    low = std::min(low, c);
    high = std::max(high, c);
  }
  EXPECT_GT(high, 1.5 * low);
  // Glass is bright, a stumble is dull.
  EXPECT_GT(CrossingsPerSecond(Clip("audioBrokenGlass")), 5 * CrossingsPerSecond(Clip("audioCollider")));
  // The coin rings in the bright middle (1 to 3 kHz) across the pitches it is played at.
  const double coinHz = CrossingsPerSecond(Clip("EatCoin"), {0.2, 0.5}) / 2;
  EXPECT_GT(coinHz * 0.75, 1000);
  EXPECT_LT(coinHz * 0.95, 3000);
}

TEST_F(SoundBankTest, EveryClipSurvivesAWavRoundTrip) {
  // With QM_SOUND_DIR set the files stay there, to be listened to or measured (sox x.wav -n stat).
  const char* keep = std::getenv("QM_SOUND_DIR");
  const std::filesystem::path dir =
      keep ? std::filesystem::path(keep)
           : std::filesystem::temp_directory_path() / ("qm-sounds-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& clip : Bank().clips()) {
    std::string error;
    const auto path = dir / (clip->name() + ".wav");
    ASSERT_TRUE(WriteWavFile(*clip, path, &error)) << error;
    AudioClipRef back = ReadWavFile(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->name(), clip->name());
    EXPECT_TRUE(
        std::equal(back->samples().begin(), back->samples().end(), clip->samples().begin(), clip->samples().end()))
        << clip->name();
  }
  if (!keep) std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace qm::content
