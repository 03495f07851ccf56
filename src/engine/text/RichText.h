#pragma once
// Rich-text markup used by the game's texts.
//
// Understood tags (names are case-insensitive, values may be quoted with ' or "):
//   <color=NAME> ... </color>       named colour (see ParseColorName)
//   <color=#RRGGBB> <color=#RRGGBBAA> <color=#RGB> <color=#RGBA>
//   <b> ... </b>                     bold face of the same family
//   <i> ... </i>                     italic face of the same family (where one is installed)
//   <size=N> ... </size>             N pixels (1..1024)
// Tags nest. Anything else that looks like a tag (unknown name, bad value, a closing tag with
// nothing open, a '<' with no '>') is kept as plain text, so a typo in a translation shows up on
// screen instead of silently eating the text. A tag left open runs to the end of the text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/text/TextTypes.h"

namespace qm::text {

// One stretch of plain text with a single style. Offsets are byte offsets.
struct TextRun {
  std::uint32_t begin = 0;        // into RichText::text
  std::uint32_t end = 0;          // one past the last byte, into RichText::text
  std::uint32_t sourceBegin = 0;  // where `begin` came from in the marked-up source string
  TextColor color;
  std::uint16_t pixelSize = 0;  // 0: the style's size
  bool bold = false;
  bool italic = false;
};

struct RichText {
  std::string text;           // the source with every understood tag removed
  std::vector<TextRun> runs;  // cover `text` in order without gaps; empty text has no runs
};

// Parses `source` into `out`, reusing its buffers. Runs start with `baseColor`.
void ParseRichText(std::string_view source, TextColor baseColor, RichText& out);

// "red", "Green", ... -> colour; nullopt for names it does not know. Known names: red, green,
// blue, yellow, white, black, orange, purple, cyan, magenta, grey, gray, lime, aqua, brown,
// darkblue, lightblue, maroon, navy, olive, silver, teal, fuchsia.
std::optional<TextColor> ParseColorName(std::string_view name);

// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA" -> colour; nullopt for anything else.
std::optional<TextColor> ParseHexColor(std::string_view hex);

}  // namespace qm::text
