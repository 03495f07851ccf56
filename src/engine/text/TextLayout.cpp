/*
 * Turns a string into positioned glyph quads and line records. Run converts the text to code
 * points, cuts it into paragraphs and takes each through bidi levels, scripts, faces, shaping,
 * line breaking and line output. FinishBlock then shifts the whole block vertically, once its
 * height is known. The intermediate results live in one Work object that successive calls reuse,
 * so calls on the same layouter must not overlap. Measuring follows the same path but creates no
 * quads.
 */
#include "engine/text/TextLayout.h"

#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/text/FontInternal.h"
#include "engine/text/LineBreak.h"
#include "engine/text/RichText.h"
#include "engine/text/TextLog.h"
#include "engine/text/Utf8.h"

namespace qm::text {
namespace {

// Absorbs float rounding in summed advances, so text exactly as wide as its box is neither wrapped
// nor reported as too large.
constexpr float kFitTolerance = 0.01f;
constexpr int kMaxPixelSize = 1024;  // also the largest <size=N>; glyph keys hold 16 bits

bool IsParagraphSeparator(char32_t cp) { return cp == U'\n' || cp == 0x2028 || cp == 0x2029; }

// Marks and joiners belong to the character before them and must be shaped in its face.
bool AttachesToPrevious(char32_t cp) {
  // The two joiners are format characters, not marks, so the category test below would miss them.
  if (cp == 0x200C || cp == 0x200D || (cp >= 0xFE00 && cp <= 0xFE0F) || (cp >= 0xE0100 && cp <= 0xE01EF)) {
    return true;
  }
  switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), cp)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
      return true;
    default:
      return false;
  }
}

bool IsScriptNeutral(hb_script_t script) {
  return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
}

// A stretch of code points sharing one bidi level, face and script, which is what one HarfBuzz
// call can shape. The glyph range indexes Work::glyphs.
struct ShapedRun {
  std::uint32_t begin = 0, end = 0;  // code points, paragraph-local
  std::uint32_t glyphBegin = 0, glyphEnd = 0;
  FriBidiLevel level = 0;
};

struct ShapedGlyph {
  FontId font;
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;                    // paragraph-local index of the cluster's first code point
  float advance = 0, offsetX = 0, offsetY = 0;  // pixels
  std::uint16_t pixelSize = 0;
};

// A remembered answer from FontLibrary::Variant. The list is kept between calls, so a combination
// is looked up in the library once per layouter.
struct FaceVariant {
  FontId base;
  bool bold = false, italic = false;
  FontId face;
};

}  // namespace

// Scratch storage for TextLayouter. The first group of arrays spans the whole text and the second
// a single paragraph, so an index into the second needs paragraphBegin added before it is used
// with the first.
struct TextLayouter::Work {
  RichText rich;
  std::vector<FontId> runFace;  // face of each rich-text run

  // The whole text, one entry per code point.
  std::vector<std::uint32_t> cps;
  // Byte offset of the code point in the string the caller passed, markup included.
  std::vector<std::uint32_t> sourceOffset;
  std::vector<std::uint16_t> runOf;

  // One paragraph, paragraph-local indices.
  std::vector<FriBidiCharType> bidiTypes;
  std::vector<FriBidiBracketType> brackets;
  std::vector<FriBidiLevel> levels;
  std::vector<hb_script_t> scripts;
  std::vector<FontId> faces;
  std::vector<float> advance;  // whole cluster's advance on its first code point
  // 1 where a shaped cluster begins. Code points merged into an earlier cluster, as in a ligature,
  // keep 0 and an advance of 0.
  std::vector<std::uint8_t> clusterStart;
  std::vector<std::uint8_t> breakBefore;
  std::vector<ShapedRun> runs;
  std::vector<ShapedGlyph> glyphs;
  std::vector<std::uint32_t> lineRuns;  // runs of one line, reordered to visual order

  std::vector<FaceVariant> variants;
  // Owned here and released in the destructor; it is cleared and refilled for each shaped run.
  hb_buffer_t* buffer = hb_buffer_create();

  // Vertical position of the lines laid out so far.
  bool firstLine = true;
  float baseline = 0;
  float lastDescent = 0;

  ~Work() { hb_buffer_destroy(buffer); }
};

namespace {

// Everything one Run call needs, bundled so the steps below stay small functions.
struct Pass {
  FontLibrary& fonts;
  GlyphAtlas& atlas;
  TextLayouter::Work& work;
  const TextStyle& style;
  BoxSize box;
  bool emitQuads;
  TextLayout& out;
  hb_language_t language;
  std::uint32_t paragraphBegin = 0;
  std::uint32_t paragraphSize = 0;

  const std::uint32_t* Text() const { return work.cps.data() + paragraphBegin; }
  const TextRun& RunAt(std::uint32_t local) const { return work.rich.runs[work.runOf[paragraphBegin + local]]; }
  // A size set by a tag wins over the style's size, so it also stays fixed while LayoutBestFit
  // tries other sizes.
  int SizeAt(std::uint32_t local) const {
    const TextRun& run = RunAt(local);
    return run.pixelSize != 0 ? run.pixelSize : style.pixelSize;
  }
};

FontId VariantFor(TextLayouter::Work& work, FontLibrary& fonts, FontId base, bool bold, bool italic) {
  if (!bold && !italic) return base;
  for (const FaceVariant& v : work.variants) {
    if (v.base == base && v.bold == bold && v.italic == italic) return v.face;
  }
  const FontId face = fonts.Variant(base, bold, italic);
  work.variants.push_back({base, bold, italic, face});
  return face;
}

// Fills cps, sourceOffset and runOf in step, one entry per kept code point, and resolves a face
// for each rich-text run beforehand.
void PrepareText(Pass& pass, std::string_view text) {
  TextLayouter::Work& work = pass.work;
  if (pass.style.richText) {
    ParseRichText(text, pass.style.color, work.rich);
  } else {
    work.rich.text.assign(text);
    work.rich.runs.clear();
    // Empty text gets no run, the same result ParseRichText gives.
    if (!text.empty()) {
      TextRun run;
      run.end = static_cast<std::uint32_t>(text.size());
      run.color = pass.style.color;
      work.rich.runs.push_back(run);
    }
  }
  work.runFace.clear();
  for (const TextRun& run : work.rich.runs) {
    work.runFace.push_back(VariantFor(work, pass.fonts, pass.style.font, run.bold, run.italic));
  }

  work.cps.clear();
  work.sourceOffset.clear();
  work.runOf.clear();
  const std::string_view plain = work.rich.text;
  for (std::size_t r = 0; r < work.rich.runs.size(); ++r) {
    const TextRun& run = work.rich.runs[r];
    for (std::size_t pos = run.begin, length = 0; pos < run.end; pos += length) {
      // Cutting the view at run.end keeps a truncated sequence from being decoded with bytes of
      // the next run.
      char32_t cp = DecodeUtf8(plain.substr(0, run.end), pos, length);
      // Must precede the control filter, which would otherwise drop the tab altogether.
      if (cp == U'\t') cp = U' ';
      if (cp < 0x20 && cp != U'\n') continue;  // carriage returns and other controls draw nothing
      work.cps.push_back(cp);
      // With the source "a<b>c</b>", "c" sits at byte 1 of the plain text in a run with begin 1
      // and sourceBegin 4, giving source offset 4.
      work.sourceOffset.push_back(static_cast<std::uint32_t>(run.sourceBegin + (pos - run.begin)));
      work.runOf.push_back(static_cast<std::uint16_t>(std::min<std::size_t>(r, 0xFFFF)));
    }
  }
}

// Computes an embedding level per code point: even levels read left to right, odd ones right to
// left. With no direction set in the style, FRIBIDI_PAR_ON lets the text itself decide the base
// direction.
void ResolveBidi(Pass& pass) {
  TextLayouter::Work& work = pass.work;
  const auto n = static_cast<FriBidiStrIndex>(pass.paragraphSize);
  work.bidiTypes.resize(n);
  work.brackets.resize(n);
  work.levels.resize(n);
  fribidi_get_bidi_types(pass.Text(), n, work.bidiTypes.data());
  fribidi_get_bracket_types(pass.Text(), n, work.bidiTypes.data(), work.brackets.data());
  FriBidiParType base = pass.style.direction == TextDirection::RightToLeft   ? FRIBIDI_PAR_RTL
                        : pass.style.direction == TextDirection::LeftToRight ? FRIBIDI_PAR_LTR
                                                                             : FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(work.bidiTypes.data(), work.brackets.data(), n, &base, work.levels.data()) ==
      0) {
    // FriBidi returns 0 on failure. The paragraph is then treated as a single direction so that
    // later steps still have usable levels.
    std::fill(work.levels.begin(), work.levels.end(), base == FRIBIDI_PAR_RTL ? 1 : 0);
  }
}

// Common and inherited characters (spaces, digits, punctuation, marks) take the script of the
// text around them, so a sentence is shaped as one run per script.
void ResolveScripts(Pass& pass) {
  TextLayouter::Work& work = pass.work;
  const std::uint32_t n = pass.paragraphSize;
  work.scripts.resize(n);
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  // INVALID marks "no real script seen yet". The forward pass leaves it on leading neutral
  // characters for the backward pass to replace.
  hb_script_t last = HB_SCRIPT_INVALID;
  for (std::uint32_t i = 0; i < n; ++i) {
    const hb_script_t script = hb_unicode_script(unicode, pass.Text()[i]);
    if (!IsScriptNeutral(script)) last = script;
    work.scripts[i] = IsScriptNeutral(script) ? last : script;
  }
  // Leading neutral characters take the first real script after them.
  hb_script_t next = HB_SCRIPT_COMMON;
  // In "(abc" the bracket is still INVALID here and takes Latin from the "a". A paragraph of
  // neutral characters alone ends up as COMMON.
  for (std::uint32_t i = n; i-- > 0;) {
    if (work.scripts[i] == HB_SCRIPT_INVALID) {
      work.scripts[i] = next;
    } else {
      next = work.scripts[i];
    }
  }
}

// Picks the face of every character: the run's face when it has the glyph, else an installed
// face that has it. Neutral characters stay in the face before them where it can draw them, so a
// space between two Arabic words does not split the Arabic run.
void ChooseFaces(Pass& pass) {
  TextLayouter::Work& work = pass.work;
  const std::uint32_t n = pass.paragraphSize;
  work.faces.resize(n);
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  FontId previous;
  for (std::uint32_t i = 0; i < n; ++i) {
    const char32_t cp = pass.Text()[i];
    const FontId primary = work.runFace[work.runOf[pass.paragraphBegin + i]];
    FontId face = primary;
    // Tested first and without a glyph check: a mark shaped in another face would be cut off from
    // its base character.
    if (previous.Valid() && AttachesToPrevious(cp)) {
      face = previous;
    } else if (previous.Valid() && IsScriptNeutral(hb_unicode_script(unicode, cp)) &&
               pass.fonts.Get(previous).HasGlyph(cp)) {
      face = previous;
    } else if (!pass.fonts.Get(primary).HasGlyph(cp) && !IsBreakSpace(cp)) {
      // If no installed face has the character, the primary face is kept. It then shapes to glyph
      // 0, which EmitLine counts as missing.
      const FontId fallback = pass.fonts.FallbackFor(primary, cp);
      if (fallback.Valid()) face = fallback;
    }
    work.faces[i] = face;
    previous = face;
  }
}

void ShapeRun(Pass& pass, ShapedRun& run) {
  TextLayouter::Work& work = pass.work;
  const Font& font = pass.fonts.Get(work.faces[run.begin]);
  hb_buffer_t* buffer = work.buffer;
  hb_buffer_clear_contents(buffer);
  // HarfBuzz gets the whole paragraph with the run as a window into it. That lets it see
  // neighbouring letters, which Arabic joining depends on, and makes the cluster values
  // paragraph-local indices.
  hb_buffer_add_utf32(buffer, pass.Text(), static_cast<int>(pass.paragraphSize), run.begin,
                      static_cast<int>(run.end - run.begin));
  hb_buffer_set_direction(buffer, (run.level & 1) != 0 ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  hb_buffer_set_script(buffer, work.scripts[run.begin]);
  hb_buffer_set_language(buffer, pass.language);
  unsigned flags = HB_BUFFER_FLAG_REMOVE_DEFAULT_IGNORABLES;
  // The begin and end flags are set only at the real paragraph edges, not at edges between runs.
  if (run.begin == 0) flags |= HB_BUFFER_FLAG_BOT;
  if (run.end == pass.paragraphSize) flags |= HB_BUFFER_FLAG_EOT;
  hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>(flags));
  hb_shape(font.native().hbFont, buffer, nullptr, 0);

  unsigned count = 0;
  const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
  const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
  run.glyphBegin = static_cast<std::uint32_t>(work.glyphs.size());
  const float perUnit = 1.0f / static_cast<float>(font.UnitsPerEm());
  for (unsigned g = 0; g < count; ++g) {
    const std::uint32_t cluster = infos[g].cluster;
    // Size is looked up per glyph because runs are not split where the size changes.
    const int size = pass.SizeAt(cluster);
    // Positions are taken as font units: at 32 pixels and 1000 units per em, an advance of 500
    // becomes 16 pixels.
    const float scale = static_cast<float>(size) * perUnit;
    ShapedGlyph glyph;
    glyph.font = work.faces[run.begin];
    glyph.glyph = infos[g].codepoint;
    glyph.cluster = cluster;
    glyph.advance = static_cast<float>(positions[g].x_advance) * scale;
    glyph.offsetX = static_cast<float>(positions[g].x_offset) * scale;
    glyph.offsetY = static_cast<float>(positions[g].y_offset) * scale;
    glyph.pixelSize = static_cast<std::uint16_t>(size);
    work.glyphs.push_back(glyph);
    // A cluster may yield several glyphs; their advances add up on its first code point, which is
    // where BreakLines reads the width.
    work.advance[cluster] += glyph.advance;
    work.clusterStart[cluster] = 1;
  }
  run.glyphEnd = static_cast<std::uint32_t>(work.glyphs.size());
}

void ShapeParagraph(Pass& pass) {
  TextLayouter::Work& work = pass.work;
  const std::uint32_t n = pass.paragraphSize;
  work.runs.clear();
  work.glyphs.clear();
  work.advance.assign(n, 0.0f);
  work.clusterStart.assign(n, 0);
  // Splits the paragraph into maximal uniform runs. Colour and size are not compared, so a colour
  // tag in the middle of a word does not interrupt kerning or joining.
  for (std::uint32_t i = 0; i < n;) {
    ShapedRun run;
    run.begin = i;
    run.level = work.levels[i];
    while (++i < n && work.levels[i] == run.level && work.faces[i] == work.faces[run.begin] &&
           work.scripts[i] == work.scripts[run.begin]) {
    }
    run.end = i;
    ShapeRun(pass, run);
    work.runs.push_back(run);
  }
  work.breakBefore.assign(n, 0);
  for (std::uint32_t i = 1; i < n; ++i) {
    // Requiring a cluster start keeps a ligature, or a letter with its marks, from being divided
    // between two lines.
    work.breakBefore[i] = work.clusterStart[i] != 0 && CanBreakBetween(pass.Text()[i - 1], pass.Text()[i]);
  }
}

// Puts the line's runs in visual order: from the highest level down to the lowest odd one,
// every stretch of runs at that level or above is reversed. Glyphs inside a run already come
// out of HarfBuzz in visual order.
void OrderRunsVisually(TextLayouter::Work& work) {
  std::vector<std::uint32_t>& order = work.lineRuns;
  // With no odd level on the line, lowestOdd stays at its maximum and the loop below does not run.
  FriBidiLevel highest = 0, lowestOdd = std::numeric_limits<FriBidiLevel>::max();
  for (const std::uint32_t r : order) {
    highest = std::max(highest, work.runs[r].level);
    if ((work.runs[r].level & 1) != 0) lowestOdd = std::min(lowestOdd, work.runs[r].level);
  }
  // Runs A B C D with levels 0 1 2 1: level 2 reverses C alone, then level 1 reverses B C D,
  // giving A D C B.
  for (int level = highest; level >= lowestOdd && level > 0; --level) {
    for (std::size_t i = 0; i < order.size();) {
      if (work.runs[order[i]].level < level) {
        ++i;
        continue;
      }
      std::size_t j = i;
      while (j < order.size() && work.runs[order[j]].level >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  }
}

float AlignedLeft(HorizontalAlign align, float boxWidth, float lineWidth) {
  switch (align) {
    case HorizontalAlign::Center:
      return std::round((boxWidth - lineWidth) * 0.5f);
    case HorizontalAlign::Right:
      return std::round(boxWidth - lineWidth);
    case HorizontalAlign::Left:
      break;
  }
  return 0.0f;
}

// Adds one quad, rasterizing the glyph into the atlas if it is not there yet. Glyphs without ink,
// such as spaces, add none, but the caller still advances the pen.
void PlaceGlyph(Pass& pass, const ShapedGlyph& glyph, float penX, float baseline) {
  const AtlasGlyph& entry = pass.atlas.GetOrRasterize({glyph.font, glyph.glyph, glyph.pixelSize}, pass.fonts);
  if (entry.rect.Empty()) return;
  GlyphQuad quad;
  // The pen is rounded before the whole-pixel bearings are applied, so bitmap pixels land exactly
  // on screen pixels. Screen y grows downwards while HarfBuzz offsets and bearingY point up, hence
  // the subtractions.
  quad.screen = {std::round(penX + glyph.offsetX) + static_cast<float>(entry.bearingX),
                 std::round(baseline - glyph.offsetY) - static_cast<float>(entry.bearingY),
                 static_cast<float>(entry.rect.width), static_cast<float>(entry.rect.height)};
  quad.uv = pass.atlas.Uv(entry);
  quad.page = entry.page;
  quad.color = pass.RunAt(glyph.cluster).color;
  quad.font = glyph.font;
  quad.glyph = glyph.glyph;
  quad.sourceOffset = pass.work.sourceOffset[pass.paragraphBegin + glyph.cluster];
  pass.out.quads.push_back(quad);
}

// Lays out the code points [begin, end) of the paragraph as one line.
void EmitLine(Pass& pass, std::uint32_t begin, std::uint32_t end) {
  TextLayouter::Work& work = pass.work;
  int size = 0;
  float width = 0;
  for (std::uint32_t i = begin; i < end; ++i) {
    size = std::max(size, pass.SizeAt(i));
    width += work.advance[i];
  }
  // An empty paragraph has no code point to take a size from, so a blank line gets the height of
  // the style's size.
  if (size == 0) size = begin < pass.paragraphSize ? pass.SizeAt(begin) : pass.style.pixelSize;
  // Metrics come from the style's font at the line's largest size, so a fallback face does not
  // alter the line spacing.
  const FontMetrics metrics = pass.fonts.Get(pass.style.font).Metrics(static_cast<float>(size));
  // The first baseline lies one ascent below the top. Later ones step by the line height times the
  // spacing: a height of 40 and a spacing of 1.5 move it by 60.
  work.baseline = work.firstLine ? metrics.ascent : work.baseline + metrics.LineHeight() * pass.style.lineSpacing;
  work.firstLine = false;
  work.lastDescent = metrics.descent;

  TextLine line;
  line.firstQuad = static_cast<std::uint32_t>(pass.out.quads.size());
  line.left = AlignedLeft(pass.style.horizontal, pass.box.width, width);
  line.baseline = work.baseline;
  line.width = width;

  work.lineRuns.clear();
  for (std::uint32_t r = 0; r < work.runs.size(); ++r) {
    // Selects runs overlapping the line. A run that continues on the next line is picked for both,
    // and the cluster test below keeps only this line's glyphs.
    if (work.runs[r].end > begin && work.runs[r].begin < end) work.lineRuns.push_back(r);
  }
  OrderRunsVisually(work);
  float pen = line.left;
  for (const std::uint32_t r : work.lineRuns) {
    for (std::uint32_t g = work.runs[r].glyphBegin; g < work.runs[r].glyphEnd; ++g) {
      const ShapedGlyph& glyph = work.glyphs[g];
      if (glyph.cluster < begin || glyph.cluster >= end) continue;
      // Glyph 0 is the font's "not defined" glyph. This is counted while measuring too.
      if (glyph.glyph == 0 && !IsBreakSpace(pass.Text()[glyph.cluster])) ++pass.out.missingGlyphs;
      if (pass.emitQuads) PlaceGlyph(pass, glyph, pen, line.baseline);
      pen += glyph.advance;
    }
  }
  line.quadCount = static_cast<std::uint32_t>(pass.out.quads.size()) - line.firstQuad;
  pass.out.lines.push_back(line);
  pass.out.width = std::max(pass.out.width, width);
}

// Greedy line filling: a line takes characters until the next one would cross the box's right
// edge, then ends at the last break opportunity (or, for a word wider than the box, right there).
// Spaces at a break hang past the edge and are dropped.
void BreakLines(Pass& pass) {
  const TextLayouter::Work& work = pass.work;
  const std::uint32_t n = pass.paragraphSize;
  // An infinite width turns wrapping off, both when the style asks for it and when the box has no
  // width.
  const float maxWidth =
      pass.style.wrap && pass.box.width > 0 ? pass.box.width + kFitTolerance : std::numeric_limits<float>::infinity();
  // Still emits a line, so consecutive line breaks leave blank lines and an empty text is one line
  // high.
  if (n == 0) {
    EmitLine(pass, 0, 0);
    return;
  }
  std::uint32_t lineStart = 0;
  while (lineStart < n) {
    std::uint32_t end = n, next = n;
    // contentEnd is one past the last non-space character. breakContentEnd saves its value at the
    // break, so the spaces between the two are left out of the line.
    std::uint32_t contentEnd = lineStart, breakAt = 0, breakContentEnd = 0;
    float width = 0;
    for (std::uint32_t i = lineStart; i < n; ++i) {
      // A break counts only once the line has visible content; otherwise leading spaces could
      // produce an empty line.
      if (i > lineStart && work.breakBefore[i] && contentEnd > lineStart) {
        breakAt = i;
        breakContentEnd = contentEnd;
      }
      const char32_t cp = pass.Text()[i];
      if (IsBreakSpace(cp)) {
        width += work.advance[i];
        continue;
      }
      // Box width 50, "aaa bbb" at 10 per character: the second "b" would reach 60, so the line
      // ends at 3 and the next starts at 4. The first character is accepted whatever its width,
      // which guarantees progress.
      if (i > lineStart && work.advance[i] > 0 && width + work.advance[i] > maxWidth) {
        if (breakAt > lineStart) {
          end = breakContentEnd;
          next = breakAt;
        } else {
          end = next = i;
        }
        break;
      }
      width += work.advance[i];
      contentEnd = i + 1;
    }
    EmitLine(pass, lineStart, end);
    lineStart = next;
  }
}

void LayoutParagraph(Pass& pass) {
  if (pass.paragraphSize > 0) {
    // The order matters: shaping splits runs by the levels, scripts and faces that the three steps
    // before it compute.
    ResolveBidi(pass);
    ResolveScripts(pass);
    ChooseFaces(pass);
    ShapeParagraph(pass);
  } else {
    pass.work.runs.clear();
    pass.work.glyphs.clear();
  }
  BreakLines(pass);
}

void FinishBlock(Pass& pass) {
  TextLayout& out = pass.out;
  out.height = pass.work.baseline + pass.work.lastDescent;
  // A box 100 high and a block 40 high give 30 for Middle and 60 for Bottom. A block taller than
  // its box gets a negative offset and sticks out at the top.
  float top = 0;
  if (pass.style.vertical == VerticalAlign::Middle) top = std::round((pass.box.height - out.height) * 0.5f);
  if (pass.style.vertical == VerticalAlign::Bottom) top = std::round(pass.box.height - out.height);
  for (GlyphQuad& quad : out.quads) quad.screen.y += top;
  for (TextLine& line : out.lines) line.baseline += top;
  // A box dimension of 0 or less means no limit in that direction.
  const bool widthFits = pass.box.width <= 0 || out.width <= pass.box.width + kFitTolerance;
  const bool heightFits = pass.box.height <= 0 || out.height <= pass.box.height + kFitTolerance;
  out.fits = widthFits && heightFits;
}

}  // namespace

TextLayouter::TextLayouter(FontLibrary& fonts, GlyphAtlas& atlas)
    : fonts_(fonts), atlas_(atlas), work_(std::make_unique<Work>()) {}

TextLayouter::~TextLayouter() = default;

void TextLayouter::Layout(std::string_view text, const TextStyle& style, BoxSize box, TextLayout& out) {
  Run(text, style, box, true, out);
}

// Creates no quads and so never touches the atlas's glyphs; lines, size and fit come out as in
// Layout.
void TextLayouter::Measure(std::string_view text, const TextStyle& style, BoxSize box, TextLayout& out) {
  Run(text, style, box, false, out);
}

int TextLayouter::LayoutBestFit(std::string_view text, const TextStyle& style, BoxSize box, int minPixelSize,
                                TextLayout& out) {
  TextStyle trial = style;
  int high = std::max(1, style.pixelSize);
  // Keeps the minimum between 1 and the starting size, so the search range is valid even for a
  // minimum above the style's size.
  int low = std::clamp(minPixelSize, 1, high);
  trial.pixelSize = high;
  Measure(text, trial, box, out);
  if (!out.fits) {
    // Largest size that fits, by bisection; `low` is used even when it does not fit.
    --high;
    while (low < high) {
      // Rounding up is needed for termination: with low 10 and high 11 it tries 11, whereas
      // rounding down would retry 10 forever.
      const int middle = (low + high + 1) / 2;
      trial.pixelSize = middle;
      Measure(text, trial, box, out);
      if (out.fits) {
        low = middle;
      } else {
        high = middle - 1;
      }
    }
    trial.pixelSize = low;
  }
  // The trials only measured, so the chosen size is laid out once more to create the quads.
  // out.fits tells whether even the minimum was too large.
  Layout(text, trial, box, out);
  return trial.pixelSize;
}

void TextLayouter::Run(std::string_view text, const TextStyle& style, BoxSize box, bool emitQuads, TextLayout& out) {
  out.quads.clear();
  out.lines.clear();
  out.width = out.height = 0;
  out.pixelSize = style.pixelSize;
  out.missingGlyphs = 0;
  out.fits = true;
  // Lets the holder compare against the atlas later and notice that a Clear() has made the UVs
  // stale.
  out.atlasRevision = atlas_.Revision();
  // Checked before the font is looked up or a glyph key is built. On failure the output stays
  // empty and fits is false.
  if (!style.font.Valid() || style.font.value >= fonts_.FontCount() || style.pixelSize <= 0 ||
      style.pixelSize > kMaxPixelSize) {
    LogTextWarning("text laid out without a usable font or with pixel size " + std::to_string(style.pixelSize) +
                   " (1.." + std::to_string(kMaxPixelSize) + "); nothing drawn");
    out.fits = false;
    return;
  }

  const hb_language_t language =
      style.language.empty() ? HB_LANGUAGE_INVALID
                             : hb_language_from_string(style.language.data(), static_cast<int>(style.language.size()));
  Pass pass{fonts_, atlas_, *work_, style, box, emitQuads, out, language};
  PrepareText(pass, text);
  // Work outlives the call, so the vertical position must be reset or this text would start below
  // the previous one.
  work_->firstLine = true;
  work_->baseline = work_->lastDescent = 0;

  const auto total = static_cast<std::uint32_t>(work_->cps.size());
  std::uint32_t begin = 0;
  // Runs one step past the end so that the last paragraph is laid out without a separator after
  // it. "a\n" therefore gives two paragraphs, the second one empty.
  for (std::uint32_t i = 0; i <= total; ++i) {
    if (i < total && !IsParagraphSeparator(work_->cps[i])) continue;
    pass.paragraphBegin = begin;
    pass.paragraphSize = i - begin;
    LayoutParagraph(pass);
    begin = i + 1;
  }
  FinishBlock(pass);
}

}  // namespace qm::text
