#pragma once
// The FreeType and HarfBuzz objects behind a Font. Only the text engine's own sources include
// this; users of the engine see Font and FontLibrary only.

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include "engine/text/FontLibrary.h"

namespace qm::text {

struct Font::Native {
  // The font file is mapped once by HarfBuzz; FreeType reads the same memory.
  hb_blob_t* blob = nullptr;
  hb_face_t* hbFace = nullptr;
  hb_font_t* hbFont = nullptr;  // scaled to units per em: shaping results are in font units
  FT_Face ftFace = nullptr;
  int unitsPerEm = 1000;
  int currentPixelSize = -1;                   // last size given to FreeType, to skip redundant calls
  float ascent = 0, descent = 0, lineGap = 0;  // font units, descent positive

  ~Native();
};

}  // namespace qm::text
