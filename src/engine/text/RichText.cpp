/*
 * Splits marked-up text into plain text and a list of styled runs. ParseRichText scans for "<...>"
 * candidates and passes the inner text to ApplyTag, which pushes to or pops from a StyleState.
 * RunWriter copies the text between tags and snapshots the state whenever a run starts. Text
 * before a tag therefore has to be written before the tag is applied. A rejected tag leaves the
 * state unchanged and is written out as ordinary text.
 */
#include "engine/text/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>

namespace qm::text {
namespace {

// Sizes the fixed stacks below. The base colour takes one slot, so 31 colours can nest but 32
// sizes; a tag beyond that is refused and stays visible as text.
constexpr std::size_t kMaxNesting = 32;
constexpr std::size_t kMaxTagLength = 64;

// The casts to unsigned char are required: std::tolower is undefined for negative values, which
// UTF-8 bytes become where char is signed.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Strips one matching pair of quotes. The size check keeps a lone quote character from counting as
// both the opening and the closing one.
std::string_view Unquote(std::string_view s) {
  if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) {
    return s.substr(1, s.size() - 2);
  }
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  TextColor color;
};

// The array size must equal the number of rows. A larger one would add entries with an empty name,
// which an empty colour value would then match.
constexpr std::array<NamedColor, 23> kNamedColors{{
    {"red", {255, 0, 0, 255}},       {"green", {0, 128, 0, 255}},         {"blue", {0, 0, 255, 255}},
    {"yellow", {255, 255, 0, 255}},  {"white", {255, 255, 255, 255}},     {"black", {0, 0, 0, 255}},
    {"orange", {255, 165, 0, 255}},  {"purple", {128, 0, 128, 255}},      {"cyan", {0, 255, 255, 255}},
    {"magenta", {255, 0, 255, 255}}, {"grey", {128, 128, 128, 255}},      {"gray", {128, 128, 128, 255}},
    {"lime", {0, 255, 0, 255}},      {"aqua", {0, 255, 255, 255}},        {"brown", {165, 42, 42, 255}},
    {"darkblue", {0, 0, 160, 255}},  {"lightblue", {173, 216, 230, 255}}, {"maroon", {128, 0, 0, 255}},
    {"navy", {0, 0, 128, 255}},      {"olive", {128, 128, 0, 255}},       {"silver", {192, 192, 192, 255}},
    {"teal", {0, 128, 128, 255}},    {"fuchsia", {255, 0, 255, 255}},
}};

// The style in force while parsing, with a stack per tag kind so tags of different kinds may
// close in any order.
class StyleState {
 public:
  // Slot 0 holds the base colour and is never popped, so Color() has a valid entry at depth 0.
  explicit StyleState(TextColor base) { colors_[0] = base; }

  TextColor Color() const { return colors_[colorDepth_]; }
  std::uint16_t Size() const { return sizeDepth_ == 0 ? 0 : sizes_[sizeDepth_ - 1]; }
  bool Bold() const { return boldDepth_ > 0; }
  bool Italic() const { return italicDepth_ > 0; }

  bool PushColor(TextColor c) {
    if (colorDepth_ + 1 >= kMaxNesting) return false;
    colors_[++colorDepth_] = c;
    return true;
  }
  // The comma expression lowers the depth and yields true. At depth 0 it yields false, which makes
  // the caller keep a stray closing tag as text.
  bool PopColor() { return colorDepth_ > 0 ? (--colorDepth_, true) : false; }
  bool PushSize(std::uint16_t px) {
    if (sizeDepth_ >= kMaxNesting) return false;
    sizes_[sizeDepth_++] = px;
    return true;
  }
  bool PopSize() { return sizeDepth_ > 0 ? (--sizeDepth_, true) : false; }
  // A counter rather than a flag, so in "<b><b>x</b>y</b>" the "y" is still bold.
  bool PushBold() { return ++boldDepth_, true; }
  bool PopBold() { return boldDepth_ > 0 ? (--boldDepth_, true) : false; }
  bool PushItalic() { return ++italicDepth_, true; }
  bool PopItalic() { return italicDepth_ > 0 ? (--italicDepth_, true) : false; }

 private:
  std::array<TextColor, kMaxNesting> colors_{};
  std::array<std::uint16_t, kMaxNesting> sizes_{};
  std::size_t colorDepth_ = 0;
  std::size_t sizeDepth_ = 0;
  int boldDepth_ = 0;
  int italicDepth_ = 0;
};

// from_chars must consume the whole value, so "12px" and "+12" are refused, as are numbers that
// overflow int. The upper bound also makes the narrowing cast lossless.
std::optional<std::uint16_t> ParsePixelSize(std::string_view value) {
  int px = 0;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), px);
  if (error != std::errc() || end != value.data() + value.size() || px < 1 || px > 1024) return std::nullopt;
  return static_cast<std::uint16_t>(px);
}

std::optional<TextColor> ParseColorValue(std::string_view value) {
  if (!value.empty() && value.front() == '#') return ParseHexColor(value);
  return ParseColorName(value);
}

// Applies the tag whose inner text (between '<' and '>') is `tag`; false if it is not a tag we
// understand, in which case the caller keeps it as text.
bool ApplyTag(std::string_view tag, StyleState& state) {
  // No spaces inside the name: "a < b > c" is a comparison, not a bold tag.
  if (tag.empty()) return false;
  if (tag.front() == '/') {
    const std::string_view name = tag.substr(1);
    if (EqualsIgnoreCase(name, "color")) return state.PopColor();
    if (EqualsIgnoreCase(name, "b")) return state.PopBold();
    if (EqualsIgnoreCase(name, "i")) return state.PopItalic();
    if (EqualsIgnoreCase(name, "size")) return state.PopSize();
    return false;
  }
  const std::size_t equals = tag.find('=');
  // Without "=", equals is npos and the name is the whole tag.
  const std::string_view name = tag.substr(0, equals);
  if (equals == std::string_view::npos) {
    if (EqualsIgnoreCase(name, "b")) return state.PushBold();
    if (EqualsIgnoreCase(name, "i")) return state.PushItalic();
    return false;
  }
  // Trimming comes first so that blanks outside the quotes do not hide them from Unquote.
  const std::string_view value = Unquote(Trim(tag.substr(equals + 1)));
  if (EqualsIgnoreCase(name, "color")) {
    const auto color = ParseColorValue(value);
    return color && state.PushColor(*color);
  }
  if (EqualsIgnoreCase(name, "size")) {
    const auto px = ParsePixelSize(value);
    return px && state.PushSize(*px);
  }
  return false;
}

// Appends source text to the output and opens runs lazily: StartNewRun only sets a flag, and the
// run is created when text arrives. Consecutive tags thus produce one run, not several empty ones.
class RunWriter {
 public:
  explicit RunWriter(RichText& out) : out_(out) {}

  void StartNewRun() { startNew_ = true; }

  void Append(std::string_view source, std::size_t from, std::size_t count, const StyleState& state) {
    if (count == 0) return;
    if (startNew_ || out_.runs.empty()) {
      TextRun run;
      run.begin = run.end = static_cast<std::uint32_t>(out_.text.size());
      // The source bytes of a run are contiguous, because an applied tag starts a new one. A byte
      // k positions into the run therefore came from sourceBegin + k.
      run.sourceBegin = static_cast<std::uint32_t>(from);
      run.color = state.Color();
      run.pixelSize = state.Size();
      run.bold = state.Bold();
      run.italic = state.Italic();
      out_.runs.push_back(run);
      startNew_ = false;
    }
    out_.text.append(source.substr(from, count));
    out_.runs.back().end = static_cast<std::uint32_t>(out_.text.size());
  }

 private:
  RichText& out_;
  bool startNew_ = true;
};

}  // namespace

std::optional<TextColor> ParseColorName(std::string_view name) {
  for (const NamedColor& entry : kNamedColors) {
    if (EqualsIgnoreCase(entry.name, name)) return entry.color;
  }
  return std::nullopt;
}

// Short forms repeat each digit: 17 * d equals the two-digit value dd, so "#F80" becomes 255, 136,
// 0. Alpha stays 255 unless a fourth channel is given.
std::optional<TextColor> ParseHexColor(std::string_view hex) {
  if (hex.empty() || hex.front() != '#') return std::nullopt;
  hex.remove_prefix(1);
  const bool shortForm = hex.size() == 3 || hex.size() == 4;
  if (!shortForm && hex.size() != 6 && hex.size() != 8) return std::nullopt;
  std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
  const std::size_t digitsPerChannel = shortForm ? 1 : 2;
  for (std::size_t c = 0; c * digitsPerChannel < hex.size(); ++c) {
    int value = 0;
    for (std::size_t d = 0; d < digitsPerChannel; ++d) {
      const int digit = HexDigit(hex[c * digitsPerChannel + d]);
      if (digit < 0) return std::nullopt;
      value = value * 16 + digit;
    }
    channels[c] = static_cast<std::uint8_t>(shortForm ? value * 17 : value);
  }
  return TextColor{channels[0], channels[1], channels[2], channels[3]};
}

// For "a<b>c</b>" the text becomes "ac" with two runs: [0,1) from source byte 0, and [1,2) in bold
// from source byte 4.
void ParseRichText(std::string_view source, TextColor baseColor, RichText& out) {
  out.text.clear();
  out.runs.clear();
  StyleState state(baseColor);
  RunWriter writer(out);

  std::size_t textStart = 0;  // first source byte not yet written
  std::size_t pos = 0;
  while (pos < source.size()) {
    const std::size_t open = source.find('<', pos);
    if (open == std::string_view::npos) break;
    // Caps the look-ahead so that the closing ">" is found only if the tag's inner text has at
    // most 64 bytes.
    const std::size_t limit = std::min(source.size(), open + 1 + kMaxTagLength + 1);
    const std::size_t close = source.substr(0, limit).find('>', open + 1);
    const std::size_t nextOpen = source.substr(0, limit).find('<', open + 1);
    // Another "<" before the ">" disqualifies this one: in "<<b>" the first "<" stays as text and
    // the second opens the tag.
    const bool wellFormed = close != std::string_view::npos && (nextOpen == std::string_view::npos || nextOpen > close);
    if (wellFormed) {
      // The text before the tag keeps the style in force before it.
      writer.Append(source, textStart, open - textStart, state);
      // The text before the candidate is now written. If ApplyTag refuses it, writing resumes at
      // this "<" and continues the same run, since the style did not change.
      textStart = open;
      if (ApplyTag(source.substr(open + 1, close - open - 1), state)) {
        writer.StartNewRun();
        textStart = pos = close + 1;
        continue;
      }
    }
    pos = open + 1;  // not a tag: the '<' stays as text
  }
  // Writes what follows the last applied tag, including rejected candidates, in whatever style is
  // still open.
  writer.Append(source, textStart, source.size() - textStart, state);
}

}  // namespace qm::text
