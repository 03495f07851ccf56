// The device path, on OpenAL Soft's wave-file writer so that it runs on machines without sound.
// OpenAL reads its configuration once per process, so every case runs in a child process.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "AudioFixture.h"
#include "engine/audio/Wav.h"

namespace qm::test {
namespace {

namespace fs = std::filesystem;

class OpenAlDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // A forked child shares the folder name; the parent never starts OpenAL, so it has no threads.
    GTEST_FLAG_SET(death_test_style, "fast");
    dir = fs::temp_directory_path() / ("qm-openal-" + std::to_string(::getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Points OpenAL at a configuration of our own; call in the child only.
  void UseConfig(const std::string& text) const {
    const fs::path conf = dir / "alsoft.conf";
    std::ofstream(conf) << text;
    ::setenv("ALSOFT_CONF", conf.c_str(), 1);
    ::unsetenv("ALSOFT_DRIVERS");
    ::setenv("ALSOFT_LOGLEVEL", "0", 1);
  }
  std::string WaveConfig(const fs::path& out) const {
    return "[general]\ndrivers=wave\nfrequency=22050\nchannels=mono\n[wave]\nfile=" + out.string() + "\n";
  }

  fs::path dir;
};

// Ends the child without running exit handlers (the leak checker would count OpenAL's
// process-wide state as leaks and change the status).
[[noreturn]] void Finish(bool ok, const char* why = "") {
  if (!ok) std::fprintf(stderr, "FAILED: %s\n", why);
  std::fflush(stderr);
  std::_Exit(ok ? 0 : 1);
}

void WaitUntilSilent(const AudioSource& source, AudioFixture& f) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (source.isPlaying()) {
    if (std::chrono::steady_clock::now() > deadline) Finish(false, "the device never finished the sound");
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    f.engine.Frame(0.01);
  }
}

// Seconds of the recorded output that carry sound.
double AudibleSeconds(const fs::path& wav) {
  std::string error;
  AudioClipRef out = ReadWavFile(wav, &error);
  if (!out) return -1.0;
  size_t loud = 0;
  for (size_t i = 0; i < out->frameCount(); ++i) loud += std::fabs(out->SampleAt(i, 0)) > 0.02f;
  return static_cast<double>(loud) / out->sampleRate();
}

TEST_F(OpenAlDevice, PlaysThroughTheDeviceAtTheRateThePitchGives) {
  const fs::path out = dir / "out.wav";
  EXPECT_EXIT(
      {
        UseConfig(WaveConfig(out));
        {
          AudioFixture f(false);
          auto& system = f.engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Device));
          if (system.backendName() != "openal" || !system.hasDevice()) Finish(false, "no OpenAL device");
          AudioSource& source = f.NewSource();
          source.SetClip(ToneClip("tone", 0.4, 300.0));
          source.SetPitch(2.0f);
          source.Play();
          if (!source.isPlaying()) Finish(false, "the device is not playing the sound");
          WaitUntilSilent(source, f);
        }
        Finish(true);
      },
      ::testing::ExitedWithCode(0), "");
  // The tone was 0.4 s at pitch 1; at pitch 2 about 0.2 s of it was heard.
  const double heard = AudibleSeconds(out);
  EXPECT_GT(heard, 0.15);
  EXPECT_LT(heard, 0.3);
}

TEST_F(OpenAlDevice, StopSilencesTheVoiceAndLoopingGoesOnUntilThen) {
  EXPECT_EXIT(
      {
        UseConfig(WaveConfig(dir / "loop.wav"));
        AudioFixture f(false);
        f.engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Device));
        AudioSource& source = f.NewSource();
        source.SetClip(ToneClip("music", 0.1));
        source.SetLoop(true);
        source.Play();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        if (!source.isPlaying()) Finish(false, "the loop ended by itself");
        source.Stop();
        if (source.isPlaying()) Finish(false, "still playing after Stop");
        Finish(true);
      },
      ::testing::ExitedWithCode(0), "");
}

struct NoDeviceCase {
  const char* what;
  const char* config;
};

TEST_F(OpenAlDevice, WithoutADeviceFallsBackToTheNullBackendWithOneLogLine) {
  const std::vector<NoDeviceCase> cases{
      {"device fails to open", "[general]\ndrivers=wave\n[wave]\nfile=/nonexistent-qm-dir/out.wav\n"},
      {"only OpenAL's null output", "[general]\ndrivers=null\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EXIT(
        {
          UseConfig(c.config);
          AudioFixture f(false);
          auto& system = f.engine.AddSystem(std::make_unique<AudioSystem>(AudioOutput::Device));
          if (system.hasDevice() || system.backendName() != "null") Finish(false, "a device was reported");
          // The sources behave as with the null backend.
          AudioSource& source = f.NewSource();
          source.SetClip(ToneClip("tone", 0.5));
          source.Play();
          if (std::fabs(f.SecondsUntilSilent(source) - 0.5) > 0.011) Finish(false, "wrong length");
          Finish(true);
        },
        ::testing::ExitedWithCode(0), "^quillmarsh info: audio: [^\n]*; the game runs without sound\n$");
  }
}

}  // namespace
}  // namespace qm::test
