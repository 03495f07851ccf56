#pragma once
// Installed fonts, found through fontconfig and opened with FreeType and HarfBuzz.
//
//   FontLibrary fonts;
//   FontId title = fonts.Find("Noto Sans CJK JP", FontWeight::Bold);
//   const Font& font = fonts.Get(title);
//
// Lookups never fail while any font is installed: a family that is not installed is logged
// (see TextLog.h) and replaced by fontconfig's closest match. A character missing in a font is
// looked for in the other installed fonts (FallbackFor), which the layout does for every glyph
// before it falls back to the font's "missing glyph" box.
//
// One FontLibrary serves the whole process; it is not thread-safe (the game has one thread).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/text/TextTypes.h"

namespace qm::text {

// Vertical metrics scaled to a pixel size. ascent and descent are both positive distances from
// the baseline (up and down).
struct FontMetrics {
  float ascent = 0;
  float descent = 0;
  float lineGap = 0;
  float LineHeight() const { return ascent + descent + lineGap; }
};

// A rasterized glyph as FreeType left it: alpha coverage, `pitch` bytes from one row to the next
// (negative for bottom-up bitmaps; `pixels` then still points to the top row). `bearingX` is the
// offset from the pen position to the bitmap's left edge, `bearingY` from the baseline up to its
// top edge. The pixels are only valid until the next Rasterize call.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int pitch = 0;
  const std::uint8_t* pixels = nullptr;
  int bearingX = 0;
  int bearingY = 0;
};

// Reads a style name ("Bold Italic", "semibold") into weight and slant. False if a word of it is
// not a weight or slant word; weight and italic then hold what could be read.
bool ParseFontStyle(std::string_view style, FontWeight& weight, bool& italic);

class Font {
 public:
  struct Native;  // FreeType and HarfBuzz objects; see FontInternal.h

  Font(std::string family, std::string style, std::string file, int faceIndex, FontWeight weight, bool italic,
       std::unique_ptr<Native> native);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Family() const { return family_; }
  const std::string& StyleName() const { return style_; }
  const std::string& FilePath() const { return file_; }
  int FaceIndex() const { return faceIndex_; }
  FontWeight Weight() const { return weight_; }
  bool Italic() const { return italic_; }

  int UnitsPerEm() const;
  // Glyph index of `cp` in this face, 0 (the "missing glyph") if the face has none.
  std::uint32_t GlyphIndex(char32_t cp) const;
  bool HasGlyph(char32_t cp) const { return GlyphIndex(cp) != 0; }
  FontMetrics Metrics(float pixelSize) const;

  Native& native() const { return *native_; }

 private:
  std::string family_;
  std::string style_;
  std::string file_;
  int faceIndex_;
  FontWeight weight_;
  bool italic_;
  std::unique_ptr<Native> native_;
};

class FontLibrary {
 public:
  // Loads fontconfig's configuration and starts FreeType. Failures are logged; the library then
  // has no fonts and every lookup returns an invalid FontId.
  FontLibrary();
  ~FontLibrary();
  FontLibrary(const FontLibrary&) = delete;
  FontLibrary& operator=(const FontLibrary&) = delete;

  // The installed face closest to family + weight + slant. Repeated lookups return the same id.
  // Generic names ("sans-serif", "serif", "monospace") take fontconfig's preferred family.
  // If the family is not installed, a warning is logged, the closest installed face is returned
  // and *substituted (when given) is set to true.
  FontId Find(std::string_view family, FontWeight weight = FontWeight::Regular, bool italic = false,
              bool* substituted = nullptr);

  // The same lookup by style name as font menus show it: "Regular", "Bold", "Bold Italic",
  // "Medium", "SemiBold", "Black", "Light", ... (case-insensitive). A style name with a word it does
  // not know is logged and read as "Regular".
  FontId Find(std::string_view family, std::string_view style, bool* substituted = nullptr);

  // Opens a font file directly (a font shipped with the game). Invalid id and a warning if the
  // file cannot be read as a font.
  FontId LoadFile(const std::string& path, int faceIndex = 0);

  // The bold / italic face of the same family as `font` (the same face if there is none).
  FontId Variant(FontId font, bool bold, bool italic);

  // Another installed face that has `cp`, preferring faces of the same weight and slant as
  // `primary`. Invalid if no installed font has it. Results are cached.
  FontId FallbackFor(FontId primary, char32_t cp);

  // Renders one glyph of `font` at `pixelSize` into an alpha bitmap. False (and an empty
  // bitmap) if FreeType cannot load it.
  bool Rasterize(FontId font, std::uint32_t glyphIndex, int pixelSize, GlyphBitmap& out);

  const Font& Get(FontId id) const { return *fonts_[id.value]; }
  std::size_t FontCount() const { return fonts_.size(); }

 private:
  struct System;

  FontId LoadFace(const std::string& path, int faceIndex, FontWeight weight, bool italic, std::string family,
                  std::string style);
  FontId SearchFallback(FontId primary, char32_t cp);

  std::unique_ptr<System> system_;
  std::vector<std::unique_ptr<Font>> fonts_;
  struct RequestResult {
    FontId id;
    bool substituted = false;
  };
  std::unordered_map<std::string, RequestResult> byRequest_;  // "family|weight|italic", lower case
  std::unordered_map<std::string, FontId> byFile_;            // "path#index"
  std::unordered_map<std::uint64_t, FontId> fallback_;        // primary << 32 | code point
  std::vector<std::vector<FontId>> fallbackChains_;           // per primary: faces found so far
};

}  // namespace qm::text
