/*
 * Converts clips to the bytes of a WAV file and back in memory, with file reading and writing
 * layered on top. EncodeWav writes a fixed 44-byte header and then 16-bit samples. DecodeWav walks
 * the chunks, skips those it does not know, needs the format chunk before the data and returns at
 * the first data chunk. Integers are put together byte by byte in little-endian order, whatever
 * the host uses. Reading reports failure as a null clip with a reason passed through Fail.
 */
#include "engine/audio/Wav.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace qm {

namespace {

// Lowest byte first: 44100, which is 0xAC44, is written as 44 AC 00 00.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(tag[i]));
}

std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;

// Lets a failing path set the reason and return null in one statement; error may be null.
AudioClipRef Fail(std::string* error, std::string message) {
  if (error) *error = std::move(message);
  return nullptr;
}

}  // namespace

std::vector<std::uint8_t> EncodeWav(const AudioClip& clip) {
  const auto samples = clip.samples();
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  const auto channels = static_cast<std::uint16_t>(clip.channels());
  const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // The RIFF size leaves out the tag and this field, 8 of the 44 header bytes. For 100 mono
  // samples the data is 200 bytes, this field 236 and the whole file 244.
  PutU32(out, 36 + dataBytes);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, channels);
  PutU32(out, rate);
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  PutU32(out, rate * channels * 2);
  PutU16(out, static_cast<std::uint16_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, dataBytes);
  for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

AudioClipRef DecodeWav(std::span<const std::uint8_t> bytes, std::string name, std::string* error) {
  const std::uint8_t* p = bytes.data();
  // The length test comes first so that the comparisons never read past a short or empty input.
  // The RIFF size in bytes 4 to 7 is not looked at.
  if (bytes.size() < 12 || std::memcmp(p, "RIFF", 4) != 0 || std::memcmp(p + 8, "WAVE", 4) != 0)
    return Fail(error, "not a RIFF/WAVE file");
  std::uint16_t format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  std::size_t pos = 12;
  // Each chunk starts with a 4-byte tag and a 4-byte size; a tail shorter than that ends the walk.
  while (pos + 8 <= bytes.size()) {
    const std::uint32_t size = U32(p + pos + 4);
    const std::size_t body = pos + 8;
    // The loop condition ensures body is at most bytes.size(), so the subtraction cannot wrap,
    // whereas adding a huge size to body could where size_t has 32 bits.
    if (size > bytes.size() - body)
      return Fail(error, "chunk '" + std::string(reinterpret_cast<const char*>(p + pos), 4) +
                             "' runs past the end of the file");
    if (std::memcmp(p + pos, "fmt ", 4) == 0) {
      if (size < 16) return Fail(error, "format chunk is " + std::to_string(size) + " bytes, fewer than 16");
      format = U16(p + body);
      channels = U16(p + body + 2);
      rate = U32(p + body + 4);
      bits = U16(p + body + 14);
      // An extensible header keeps the real format tag in the first two bytes of its subformat, at
      // offset 24, hence the 26 bytes. A shorter one keeps 0xFFFE and is refused at the data
      // chunk.
      if (format == kFormatExtensible && size >= 26) format = U16(p + body + 24);
      haveFormat = true;
    } else if (std::memcmp(p + pos, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "data chunk comes before the format chunk");
      const bool pcm16 = format == kFormatPcm && bits == 16;
      const bool pcm8 = format == kFormatPcm && bits == 8;
      const bool float32 = format == kFormatFloat && bits == 32;
      if (!pcm16 && !pcm8 && !float32)
        return Fail(error, "unsupported sample format (tag " + std::to_string(format) + ", " + std::to_string(bits) +
                               " bits); 8/16-bit PCM or 32-bit float are read");
      const std::uint8_t* d = p + body;
      const std::size_t width = bits / 8u;
      // Rounds down, so 7 bytes of 16-bit data give 3 samples and the odd byte is dropped.
      const std::size_t count = size / width;
      try {
        if (float32) {
          std::vector<float> f(count);
          // Copied rather than cast, since the data may not be aligned for float.
          std::memcpy(f.data(), d, count * 4);
          return AudioClip::FromFloat(std::move(name), channels, static_cast<int>(rate), f);
        }
        std::vector<std::int16_t> s(count);
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (std::size_t i = 0; i < count; ++i)
          s[i] = pcm16 ? static_cast<std::int16_t>(U16(d + 2 * i)) : static_cast<std::int16_t>((d[i] - 128) * 256);
        return AudioClip::FromInt16(std::move(name), channels, static_cast<int>(rate), std::move(s));
      } catch (const std::invalid_argument& e) {
        return Fail(error, e.what());
      }
    }
    // A 5-byte chunk with its body at 20 puts the next one at 26.
    pos = body + size + (size & 1u);  // chunks are padded to an even size
  }
  return Fail(error, haveFormat ? "no data chunk" : "no format chunk");
}

bool WriteWavFile(const AudioClip& clip, const std::filesystem::path& path, std::string* error) {
  const std::vector<std::uint8_t> bytes = EncodeWav(clip);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    if (error) *error = "cannot write '" + path.string() + "'";
    return false;
  }
  return true;
}

AudioClipRef ReadWavFile(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return Fail(error, "cannot read '" + path.string() + "'");
  // The extra parentheses around the first iterator keep this line from being parsed as a function
  // declaration.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Collected locally so that the path can be put in front of the decoder's reason.
  std::string why;
  AudioClipRef clip = DecodeWav(bytes, path.stem().string(), &why);
  if (!clip) return Fail(error, path.string() + ": " + why);
  return clip;
}

}  // namespace qm
