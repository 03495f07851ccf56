/*
 * Checks that WAV data is written and read correctly and that AudioClip guards its samples. Some
 * tests send clips through the encoder and back, in memory or through a file. Others feed the
 * decoder bytes assembled by the small helpers below, which can produce formats and faulty layouts
 * that a round trip would not reach. Refused input must give a null clip together with an error
 * text that states the reason.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>

#include <unistd.h>

#include "AudioFixture.h"
#include "engine/audio/Wav.h"

namespace qm::test {
namespace {

// Takes exactly four characters, without a terminator or a length; the chunk size has to be added
// separately with U32.
std::vector<std::uint8_t> Header(const char* fourcc) { return std::vector<std::uint8_t>(fourcc, fourcc + 4); }
// Appends the lowest byte first, as WAV requires, whatever the byte order of the machine. The
// value 16 becomes 16, 0, 0, 0.
void U32(std::vector<std::uint8_t>& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void U16(std::vector<std::uint8_t>& b, std::uint16_t v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}

// A WAV file built by hand: format chunk (tag, channels, rate, bits), then data bytes.
std::vector<std::uint8_t> Wav(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                              const std::vector<std::uint8_t>& data, bool dataFirst = false) {
  std::vector<std::uint8_t> fmt = Header("fmt ");
  // Size of the chunk body that follows: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
  U32(fmt, 16);
  U16(fmt, tag);
  U16(fmt, channels);
  U32(fmt, rate);
  // Bytes per second, then bytes per frame. For mono 16-bit at 22050 Hz these are 44100 and 2.
  U32(fmt, rate * channels * bits / 8);
  U16(fmt, static_cast<std::uint16_t>(channels * bits / 8));
  U16(fmt, bits);
  std::vector<std::uint8_t> dat = Header("data");
  U32(dat, static_cast<std::uint32_t>(data.size()));
  dat.insert(dat.end(), data.begin(), data.end());
  // Chunks are padded to an even length, but the size written above leaves the pad byte out. Three
  // bytes of data give a size of 3 and four stored bytes.
  if (data.size() & 1u) dat.push_back(0);
  std::vector<std::uint8_t> out = Header("RIFF");
  // Counts everything after this field: the 4 bytes of "WAVE" and both chunks with their headers
  // and padding.
  U32(out, static_cast<std::uint32_t>(4 + fmt.size() + dat.size()));
  for (char c : std::string("WAVE")) out.push_back(static_cast<std::uint8_t>(c));
  auto& a = dataFirst ? dat : fmt;
  auto& b = dataFirst ? fmt : dat;
  out.insert(out.end(), a.begin(), a.end());
  out.insert(out.end(), b.begin(), b.end());
  return out;
}

TEST(Wav, EncodedClipsReadBackSampleForSample) {
  // Includes both ends of the 16-bit range, where a conversion that scales or clamps would show.
  std::vector<std::int16_t> stereo{0, 100, -32768, 32767, 5, -5};
  for (const AudioClipRef& clip :
       {ToneClip("mono", 0.05, 440.0, 44100), AudioClip::FromInt16("stereo", 2, 22050, stereo)}) {
    const auto bytes = EncodeWav(*clip);
    // 44 bytes of header are 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
    // chunk's header. Each sample then takes 2 bytes.
    ASSERT_EQ(bytes.size(), 44 + clip->samples().size() * 2);
    EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
    std::string error;
    AudioClipRef back = DecodeWav(bytes, clip->name(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->channels(), clip->channels());
    EXPECT_EQ(back->sampleRate(), clip->sampleRate());
    // With both end iterators given, std::equal also fails when the lengths differ.
    EXPECT_TRUE(
        std::equal(back->samples().begin(), back->samples().end(), clip->samples().begin(), clip->samples().end()));
  }
}

TEST(Wav, ReadsEightBitAndFloatSamplesAndSkipsUnknownChunks) {
  std::string error;
  // 8-bit samples are unsigned with silence at 128, and widening multiplies by 256: 255 gives 127
  // x 256 and 0 gives -128 x 256 = -32768. The three data bytes also bring in the pad byte.
  AudioClipRef eight = DecodeWav(Wav(1, 1, 8000, 8, {128, 255, 0}), "eight", &error);
  ASSERT_TRUE(eight) << error;
  EXPECT_EQ(eight->frameCount(), 3u);
  EXPECT_EQ(eight->samples()[0], 0);
  EXPECT_EQ(eight->samples()[1], 127 * 256);
  EXPECT_EQ(eight->samples()[2], -32768);

  std::vector<std::uint8_t> floats(8);
  const float v[2] = {0.5f, -2.0f};
  std::memcpy(floats.data(), v, 8);
  // Format tag 3 means float samples. Two channels of 4 bytes each make the 8 bytes a single
  // frame.
  std::vector<std::uint8_t> withList = Wav(3, 2, 48000, 32, floats);
  // An odd-sized chunk of another kind before the format chunk.
  std::vector<std::uint8_t> list = Header("LIST");
  // The size says 3 while four bytes follow. A reader that forgets the pad byte would look for the
  // format chunk one byte too early.
  U32(list, 3);
  list.insert(list.end(), {'a', 'b', 'c', 0});
  // Offset 12 is just behind "RIFF", the size and "WAVE", where the first chunk begins.
  withList.insert(withList.begin() + 12, list.begin(), list.end());
  AudioClipRef fl = DecodeWav(withList, "float", &error);
  ASSERT_TRUE(fl) << error;
  EXPECT_EQ(fl->channels(), 2);
  EXPECT_EQ(fl->frameCount(), 1u);
  EXPECT_NEAR(fl->SampleAt(0, 0), 0.5f, 1e-4);
  EXPECT_NEAR(fl->SampleAt(0, 1), -1.0f, 1e-4);  // clamped
}

// One refused input: a label for failure messages, the bytes, and a piece of text that the error
// must contain.
struct BadWav {
  const char* what;
  std::vector<std::uint8_t> bytes;
  const char* errorPart;
};

TEST(Wav, RefusesWhatItCannotReadWithTheReason) {
  std::vector<std::uint8_t> truncated = Wav(1, 1, 22050, 16, {1, 2, 3, 4});
  // The data chunk still announces 4 bytes but only 2 are left, so it runs past the end.
  truncated.pop_back();  // cut the last two bytes of the data
  truncated.pop_back();
  const std::vector<BadWav> cases{
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}, "not a RIFF/WAVE file"},
      {"empty", {}, "not a RIFF/WAVE file"},
      {"24-bit", Wav(1, 1, 22050, 24, {0, 0, 0}), "unsupported sample format (tag 1, 24 bits)"},
      {"truncated", truncated, "chunk 'data' runs past the end of the file"},
      {"data first", Wav(1, 1, 22050, 16, {0, 0}, /*dataFirst=*/true), "data chunk comes before the format chunk"},
      {"three channels", Wav(1, 3, 22050, 16, {0, 0, 0, 0, 0, 0}), "3 channels (only 1 or 2 are played)"},
      {"rate", Wav(1, 1, 1000, 16, {0, 0}), "sample rate 1000 Hz is outside 8000..192000"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(DecodeWav(c.bytes, "x", &error), nullptr) << c.what;
    EXPECT_NE(error.find(c.errorPart), std::string::npos) << c.what << ": " << error;
  }
}

TEST(Wav, FilesRoundTripAndAMissingFileIsNamed) {
  // The process id keeps test processes running at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("qm-wav-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  AudioClipRef clip = ToneClip("ding", 0.1);
  std::string error;
  ASSERT_TRUE(WriteWavFile(*clip, dir / "ding.wav", &error)) << error;
  AudioClipRef back = ReadWavFile(dir / "ding.wav", &error);
  ASSERT_TRUE(back) << error;
  // The clip takes its name from the file name without the extension.
  EXPECT_EQ(back->name(), "ding");
  EXPECT_EQ(back->frameCount(), clip->frameCount());
  EXPECT_EQ(ReadWavFile(dir / "missing.wav", &error), nullptr);
  EXPECT_NE(error.find("missing.wav"), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(AudioClip, KnowsItsLengthAndRefusesMalformedSamples) {
  // 88200 samples in two channels are 44100 frames, which is one second at 44100 Hz.
  AudioClipRef stereo = AudioClip::FromInt16("s", 2, 44100, std::vector<std::int16_t>(44100 * 2));
  EXPECT_FLOAT_EQ(stereo->length(), 1.0f);
  EXPECT_EQ(stereo->frameCount(), 44100u);
  // Three samples cannot be split into whole stereo frames, and a rate of 0 would leave the length
  // undefined. Both are refused with an exception.
  EXPECT_THROW(AudioClip::FromInt16("odd", 2, 44100, std::vector<std::int16_t>(3)), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromInt16("rate", 1, 0, {}), std::invalid_argument);
  const float loud[3] = {2.0f, -2.0f, std::nanf("")};
  AudioClipRef clamped = AudioClip::FromFloat("loud", 1, 8000, loud);
  EXPECT_EQ(clamped->samples()[0], 32767);
  // Floats are clamped to -1..1 and scaled by 32767, so the lowest result is -32767, not the
  // -32768 that 8-bit input can reach. NaN becomes silence.
  EXPECT_EQ(clamped->samples()[1], -32767);
  EXPECT_EQ(clamped->samples()[2], 0);
}

}  // namespace
}  // namespace qm::test
