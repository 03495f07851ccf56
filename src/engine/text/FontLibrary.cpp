/*
 * Turns requests for a family, weight and slant into open font faces. Find has fontconfig match
 * the request and passes the file it names to LoadFace, which opens it for both HarfBuzz and
 * FreeType and appends a Font to fonts_; the index there is the FontId. FallbackFor does the same
 * for single characters that a font lacks. Results are remembered by request, by file and by
 * primary font with code point, so the costly searches run once. Faces stay loaded until the
 * library is destroyed, which keeps ids valid.
 */
#include "engine/text/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iterator>

#include "engine/text/FontInternal.h"
#include "engine/text/TextLog.h"

namespace qm::text {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // Family names may hold UTF-8 bytes, which can be negative as char, and tolower is undefined for
  // those without the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Returns a copy, because the string fontconfig hands out belongs to the pattern and dies with it.
// A missing value gives an empty string.
std::string PatternString(FcPattern* pattern, const char* object, int n = 0) {
  FcChar8* value = nullptr;
  if (FcPatternGetString(pattern, object, n, &value) != FcResultMatch || value == nullptr) return {};
  return reinterpret_cast<const char*>(value);
}

int PatternInt(FcPattern* pattern, const char* object, int fallback) {
  int value = 0;
  return FcPatternGetInteger(pattern, object, 0, &value) == FcResultMatch ? value : fallback;
}

bool PatternHasFamily(FcPattern* pattern, std::string_view family) {
  const std::string wanted = Lower(family);
  // A font can carry several family names, for instance in different languages, so the index runs
  // until fontconfig has no further value.
  for (int n = 0;; ++n) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, FC_FAMILY, n, &value) != FcResultMatch) return false;
    if (Lower(reinterpret_cast<const char*>(value)) == wanted) return true;
  }
}

// Names that stand for "whatever fontconfig prefers" rather than for one installed family.
bool IsGenericFamily(std::string_view family) {
  const std::string name = Lower(family);
  for (std::string_view generic : {"sans-serif", "sans", "serif", "monospace", "mono", "system-ui"}) {
    if (name == generic) return true;
  }
  return false;
}

// fontconfig counts weight on its own scale, where 80 is OpenType's 400 and 200 is 700. A pattern
// without a weight reads as regular, and the clamp keeps odd values within 100 to 1000.
FontWeight WeightOfPattern(FcPattern* pattern) {
  const int openType = FcWeightToOpenType(PatternInt(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR));
  return static_cast<FontWeight>(std::clamp(openType, 100, 1000));
}

// Oblique counts as italic too, since the test is for anything other than roman.
bool ItalicOfPattern(FcPattern* pattern) { return PatternInt(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN; }

// A pattern asking for weight and slant, prepared the way fontconfig expects before matching.
FcPattern* CreateRequest(FcConfig* config, std::string_view family, FontWeight weight, bool italic,
                         FcCharSet* mustHave) {
  // The caller owns the returned pattern and has to destroy it.
  FcPattern* pattern = FcPatternCreate();
  if (!family.empty()) {
    // A string_view need not end in a null byte, which fontconfig relies on; it copies the text,
    // so this local may go.
    const std::string name(family);
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  }
  FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(static_cast<int>(weight)));
  FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
  if (mustHave != nullptr) FcPatternAddCharSet(pattern, FC_CHARSET, mustHave);
  // Both calls come after the values are set, because the configuration's rules act on them and
  // the defaults fill in what is still open.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  return pattern;
}

std::string CodePointName(char32_t cp) {
  // Large enough for the longest result: "U+", eight hex digits and the terminator take 11 bytes.
  // Short values are padded, so 0x41 gives U+0041.
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

}  // namespace

// Goes through the style word by word, and a later weight word replaces an earlier one. "Semi-Bold
// Italic" becomes "semibold italic" and gives 600 with italic set. "Semi Bold" gives 700 and
// returns false, because "semi" alone is not in the table. An empty style is understood as regular
// and upright.
bool ParseFontStyle(std::string_view style, FontWeight& weight, bool& italic) {
  struct Word {
    std::string_view name;
    int weight;  // 0: a slant word
  };
  static constexpr Word kWords[] = {
      {"thin", 100},     {"hairline", 100}, {"extralight", 200}, {"ultralight", 200}, {"light", 300},
      {"regular", 400},  {"normal", 400},   {"book", 400},       {"medium", 500},     {"semibold", 600},
      {"demibold", 600}, {"bold", 700},     {"extrabold", 800},  {"ultrabold", 800},  {"black", 900},
      {"heavy", 900},    {"italic", 0},     {"oblique", 0},
  };
  weight = FontWeight::Regular;
  italic = false;
  bool understood = true;
  std::string lower = Lower(style);
  lower.erase(std::remove(lower.begin(), lower.end(), '-'), lower.end());  // "Semi-Bold" is "semibold"
  std::string_view rest = lower;
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    const std::string_view word = rest.substr(0, space);
    rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space + 1);
    // Two spaces in a row, or one at the start, produce an empty word that must not count as
    // unknown.
    if (word.empty()) continue;
    const auto* found =
        std::find_if(std::begin(kWords), std::end(kWords), [&](const Word& w) { return w.name == word; });
    if (found == std::end(kWords)) {
      understood = false;
    } else if (found->weight == 0) {
      italic = true;
    } else {
      weight = static_cast<FontWeight>(found->weight);
    }
  }
  return understood;
}

// A field stays null when its library could not start, and the lookups test for that before using
// it. LoadFile needs FreeType alone, so it can work without a fontconfig configuration.
struct FontLibrary::System {
  FcConfig* config = nullptr;
  FT_Library freetype = nullptr;

  ~System() {
    if (freetype != nullptr) FT_Done_FreeType(freetype);
    if (config != nullptr) FcConfigDestroy(config);
  }
};

// FreeType reads directly from the blob's memory, so its face is closed before the blob is
// released. The null tests matter because LoadFace can drop a half-built Native when opening a
// file fails.
Font::Native::~Native() {
  if (ftFace != nullptr) FT_Done_Face(ftFace);
  if (hbFont != nullptr) hb_font_destroy(hbFont);
  if (hbFace != nullptr) hb_face_destroy(hbFace);
  if (blob != nullptr) hb_blob_destroy(blob);
}

Font::Font(std::string family, std::string style, std::string file, int faceIndex, FontWeight weight, bool italic,
           std::unique_ptr<Native> native)
    : family_(std::move(family)),
      style_(std::move(style)),
      file_(std::move(file)),
      faceIndex_(faceIndex),
      weight_(weight),
      italic_(italic),
      native_(std::move(native)) {}

Font::~Font() = default;

int Font::UnitsPerEm() const { return native_->unitsPerEm; }

std::uint32_t Font::GlyphIndex(char32_t cp) const {
  hb_codepoint_t glyph = 0;
  return hb_font_get_nominal_glyph(native_->hbFont, cp, &glyph) ? glyph : 0;
}

// Scales font units to pixels: with 1000 units per em, an ascent of 800 at 20 pixels gives 16.
FontMetrics Font::Metrics(float pixelSize) const {
  const float scale = pixelSize / static_cast<float>(native_->unitsPerEm);
  return {native_->ascent * scale, native_->descent * scale, native_->lineGap * scale};
}

FontLibrary::FontLibrary() : system_(std::make_unique<System>()) {
  system_->config = FcInitLoadConfigAndFonts();
  if (system_->config == nullptr) LogTextWarning("fontconfig could not load its configuration; no fonts available");
  if (FT_Init_FreeType(&system_->freetype) != 0) {
    system_->freetype = nullptr;
    LogTextWarning("FreeType could not start; no fonts available");
  }
}

FontLibrary::~FontLibrary() {
  fonts_.clear();  // faces before the FreeType library that owns them
  system_.reset();
}

// A request is answered from the cache first, then by fontconfig, and last by a second lookup
// without a family. The outcome is stored even when no font was found, so a request is searched
// for, and its warnings logged, a single time.
FontId FontLibrary::Find(std::string_view family, FontWeight weight, bool italic, bool* substituted) {
  // "Noto Sans" at weight 700, upright, has the key "noto sans|700|r", so spelling in other case
  // shares the entry.
  const std::string key = Lower(family) + '|' + std::to_string(static_cast<int>(weight)) + '|' + (italic ? "i" : "r");
  if (const auto it = byRequest_.find(key); it != byRequest_.end()) {
    if (substituted != nullptr) *substituted = it->second.substituted;
    return it->second.id;
  }

  RequestResult result;
  if (system_->config != nullptr && system_->freetype != nullptr) {
    FcPattern* request = CreateRequest(system_->config, family, weight, italic, nullptr);
    FcResult status = FcResultNoMatch;
    FcPattern* match = FcFontMatch(system_->config, request, &status);
    if (match != nullptr) {
      const std::string matchedFamily = PatternString(match, FC_FAMILY);
      // fontconfig answers an unknown family with its nearest font instead of failing, so a
      // replacement shows only when the requested name is not among the names of the match. An
      // empty or generic family cannot be substituted, as it names no particular font.
      result.substituted = !family.empty() && !IsGenericFamily(family) && !PatternHasFamily(match, family);
      if (result.substituted) {
        LogTextWarning("font family '" + std::string(family) + "' is not installed; using '" + matchedFamily +
                       "' instead");
      }
      // The face is described by what was matched, not by what was asked for: a request for 700
      // that finds a 400 face passes on 400. The strings are copied out here, before the pattern
      // is destroyed.
      result.id = LoadFace(PatternString(match, FC_FILE), PatternInt(match, FC_INDEX, 0), WeightOfPattern(match),
                           ItalicOfPattern(match), matchedFamily, PatternString(match, FC_STYLE));
      FcPatternDestroy(match);
    }
    FcPatternDestroy(request);
  }
  // The recursion ends after one step, since the inner call has an empty family and skips this
  // branch.
  if (!result.id.Valid() && !family.empty()) {
    LogTextWarning("no usable font for family '" + std::string(family) + "'; trying the default sans-serif");
    result.id = Find("", weight, italic);
    result.substituted = true;
  }
  byRequest_.emplace(key, result);
  if (substituted != nullptr) *substituted = result.substituted;
  return result.id;
}

FontId FontLibrary::Find(std::string_view family, std::string_view style, bool* substituted) {
  FontWeight weight = FontWeight::Regular;
  bool italic = false;
  // Words that were understood still count after a failure: "Bold Foo" is looked up at weight 700,
  // upright.
  if (!ParseFontStyle(style, weight, italic)) {
    LogTextWarning("font style '" + std::string(style) + "' is not a weight or slant; reading it as '" +
                   (italic ? "Italic" : "Regular") + "' with weight " + std::to_string(static_cast<int>(weight)));
  }
  return Find(family, weight, italic, substituted);
}

FontId FontLibrary::LoadFile(const std::string& path, int faceIndex) {
  if (system_->freetype == nullptr) return {};
  // The empty family makes LoadFace read names, weight and slant from the face, so the values
  // given here are placeholders.
  return LoadFace(path, faceIndex, FontWeight::Regular, false, {}, {});
}

// Opens a face once for each path and index. A repeated call returns the first id and ignores the
// weight, slant and names it brings. The early returns below leave fonts_ and the caches
// untouched, so a failed file is tried again on the next call.
FontId FontLibrary::LoadFace(const std::string& path, int faceIndex, FontWeight weight, bool italic, std::string family,
                             std::string style) {
  const std::string key = path + '#' + std::to_string(faceIndex);
  if (const auto it = byFile_.find(key); it != byFile_.end()) return it->second;
  // An id is an index into fonts_, so the list must stop growing before it reaches the value
  // reserved for invalid ids.
  if (fonts_.size() >= FontId::kInvalid) {
    LogTextWarning("too many font faces loaded; not loading '" + path + "'");
    return {};
  }

  auto native = std::make_unique<Font::Native>();
  native->blob = hb_blob_create_from_file_or_fail(path.c_str());
  if (native->blob == nullptr) {
    LogTextWarning("cannot read font file '" + path + "'");
    return {};
  }
  unsigned int length = 0;
  const char* data = hb_blob_get_data(native->blob, &length);
  if (FT_New_Memory_Face(system_->freetype, reinterpret_cast<const FT_Byte*>(data), static_cast<FT_Long>(length),
                         faceIndex, &native->ftFace) != 0) {
    // Keeps the destructor of Native from closing a face that was never opened.
    native->ftFace = nullptr;
    LogTextWarning("'" + path + "' face " + std::to_string(faceIndex) + " is not a font FreeType can read");
    return {};
  }
  if (family.empty()) {
    // A font opened by path has no fontconfig description: take it from the face itself.
    const FT_Face face = native->ftFace;
    family = face->family_name != nullptr ? face->family_name : path;
    style = face->style_name != nullptr ? face->style_name : "";
    weight = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0 ? FontWeight::Bold : FontWeight::Regular;
    italic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
  }
  // For a named instance of a variable font, the upper 16 bits of the index hold the instance. The
  // mask leaves the number of the face within the file: 0x20001 becomes 1.
  native->hbFace = hb_face_create(native->blob, static_cast<unsigned>(faceIndex) & 0xFFFFu);
  native->hbFont = hb_font_create(native->hbFace);
  hb_ot_font_set_funcs(native->hbFont);
  // At least 1, because Metrics divides by it.
  native->unitsPerEm = static_cast<int>(std::max(1u, hb_face_get_upem(native->hbFace)));
  hb_font_set_scale(native->hbFont, native->unitsPerEm, native->unitsPerEm);

  hb_position_t ascender = 0, descender = 0, lineGap = 0;
  hb_ot_metrics_get_position_with_fallback(native->hbFont, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &ascender);
  hb_ot_metrics_get_position_with_fallback(native->hbFont, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &descender);
  hb_ot_metrics_get_position_with_fallback(native->hbFont, HB_OT_METRICS_TAG_HORIZONTAL_LINE_GAP, &lineGap);
  native->ascent = static_cast<float>(ascender);
  // HarfBuzz measures upwards from the baseline, so a descender of -200 is stored as 200. A
  // negative line gap is raised to 0 and cannot pull lines together.
  native->descent = static_cast<float>(-descender);
  native->lineGap = static_cast<float>(std::max(0, lineGap));
  // Without usable vertical metrics lines would have no height, so the em is split 80 to 20: 1000
  // units give 800 up and 200 down.
  if (native->ascent + native->descent <= 0) {
    native->ascent = 0.8f * static_cast<float>(native->unitsPerEm);
    native->descent = 0.2f * static_cast<float>(native->unitsPerEm);
  }

  // Taken before the push, so that it equals the index the new face is about to get.
  const FontId id{static_cast<std::uint16_t>(fonts_.size())};
  fonts_.push_back(
      std::make_unique<Font>(std::move(family), std::move(style), path, faceIndex, weight, italic, std::move(native)));
  // Grows in step with fonts_, which lets FallbackFor index it with a valid id unchecked.
  fallbackChains_.emplace_back();
  byFile_.emplace(key, id);
  return id;
}

FontId FontLibrary::Variant(FontId font, bool bold, bool italic) {
  if (!font.Valid()) return font;
  // This reference survives the loading of further faces in Find, because fonts_ holds pointers
  // and the Font itself does not move.
  const Font& base = Get(font);
  // Bold raises the weight but never lowers it: 400 becomes 700, while 900 stays as it is.
  // Likewise, passing false for italic does not make a slanted face upright.
  const FontWeight weight = bold ? std::max(base.Weight(), FontWeight::Bold) : base.Weight();
  const bool slanted = italic || base.Italic();
  if (weight == base.Weight() && slanted == base.Italic()) return font;
  return Find(base.Family(), weight, slanted);
}

FontId FontLibrary::FallbackFor(FontId primary, char32_t cp) {
  if (!primary.Valid()) return {};
  // The font goes in the upper half and the character in the lower: font 2 with U+4E00 gives
  // 0x200004E00.
  const std::uint64_t key = (static_cast<std::uint64_t>(primary.value) << 32) | cp;
  if (const auto it = fallback_.find(key); it != fallback_.end()) return it->second;

  FontId found;
  // Faces that already helped this font out are tried first, which avoids a new fontconfig search
  // and tends to keep text of one script in one face.
  for (const FontId candidate : fallbackChains_[primary.value]) {
    if (Get(candidate).HasGlyph(cp)) {
      found = candidate;
      break;
    }
  }
  if (!found.Valid()) {
    found = SearchFallback(primary, cp);
    // The chain is indexed afresh, because SearchFallback may load faces and so reallocate
    // fallbackChains_. No duplicates arise: a face found here has the character, and those in the
    // chain do not.
    if (found.Valid()) fallbackChains_[primary.value].push_back(found);
  }
  if (!found.Valid()) LogTextWarning("no installed font has " + CodePointName(cp));
  // A character nobody has is stored as well, with an invalid id, so its search and warning are
  // not repeated for this font.
  fallback_.emplace(key, found);
  return found;
}

FontId FontLibrary::SearchFallback(FontId primary, char32_t cp) {
  if (system_->config == nullptr) return {};
  const Font& base = Get(primary);
  FcCharSet* wanted = FcCharSetCreate();
  FcCharSetAddChar(wanted, cp);
  FcPattern* request = CreateRequest(system_->config, base.Family(), base.Weight(), base.Italic(), wanted);
  FcResult status = FcResultNoMatch;
  // Sorted by closeness to the primary's family, weight and slant. FcTrue drops fonts that add no
  // characters to those ahead of them.
  FcFontSet* sorted = FcFontSort(system_->config, request, FcTrue, nullptr, &status);

  FontId found;
  for (int i = 0; sorted != nullptr && i < sorted->nfont && !found.Valid(); ++i) {
    FcPattern* candidate = sorted->fonts[i];
    FcCharSet* charset = nullptr;
    FcBool color = FcFalse;
    // The character set asked for only influences the order, so a font in the list may still lack
    // the character. The set returned here belongs to the pattern and is not freed.
    if (FcPatternGetCharSet(candidate, FC_CHARSET, 0, &charset) != FcResultMatch || !FcCharSetHasChar(charset, cp)) {
      continue;
    }
    // Colour (emoji) faces need a different rasterizer path and an RGBA atlas; skip them.
    if (FcPatternGetBool(candidate, FC_COLOR, 0, &color) == FcResultMatch && color) continue;
    const FontId id =
        LoadFace(PatternString(candidate, FC_FILE), PatternInt(candidate, FC_INDEX, 0), WeightOfPattern(candidate),
                 ItalicOfPattern(candidate), PatternString(candidate, FC_FAMILY), PatternString(candidate, FC_STYLE));
    // The opened face has the last word, as fontconfig's character list may differ from what
    // HarfBuzz finds. The primary itself can be in the list and is passed over.
    if (id.Valid() && id != primary && Get(id).HasGlyph(cp)) found = id;
  }
  if (sorted != nullptr) FcFontSetDestroy(sorted);
  FcPatternDestroy(request);
  FcCharSetDestroy(wanted);
  return found;
}

// Clears the result first, so that a failure at any step leaves an empty bitmap. The pixels stay
// in the face's glyph slot and are not copied, which is why they last only until the next call.
bool FontLibrary::Rasterize(FontId font, std::uint32_t glyphIndex, int pixelSize, GlyphBitmap& out) {
  out = GlyphBitmap{};
  if (!font.Valid() || pixelSize <= 0) return false;
  Font::Native& native = Get(font).native();
  if (native.currentPixelSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(native.ftFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    native.currentPixelSize = pixelSize;
  }
  // Light hinting snaps heights to the pixel grid but keeps the horizontal shapes, so the
  // unhinted advances HarfBuzz gives still match what is drawn.
  if (FT_Load_Glyph(native.ftFace, glyphIndex, FT_LOAD_TARGET_LIGHT) != 0) return false;
  FT_GlyphSlot slot = native.ftFace->glyph;
  // A font may contain ready-made bitmaps for some sizes; those arrive rendered, and only outlines
  // go through the rasterizer.
  if (slot->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(slot, FT_RENDER_MODE_LIGHT) != 0) return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) {
    LogTextWarning("glyph " + std::to_string(glyphIndex) + " of '" + Get(font).Family() +
                   "' is not an alpha bitmap; drawn empty");
    return false;
  }
  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.pitch = bitmap.pitch;
  // With a negative pitch the memory begins at the bottom row. At pitch -16 and 10 rows the top
  // row starts 9 * 16 = 144 bytes in, and adding the pitch then moves down a row.
  out.pixels = bitmap.pitch >= 0 ? bitmap.buffer : bitmap.buffer + (out.height - 1) * -bitmap.pitch;
  out.bearingX = slot->bitmap_left;
  out.bearingY = slot->bitmap_top;
  return true;
}

}  // namespace qm::text
