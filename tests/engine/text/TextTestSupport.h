#pragma once
// Shared pieces of the text engine tests: one font library for the whole test binary (loading
// fontconfig's configuration is the slow part), the eleven interface languages with a sample
// sentence each, a log catcher and a PNG writer for looking at laid-out text.

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"
#include "engine/text/TextLog.h"

namespace qm::text::testing {

FontLibrary& SharedFonts();

struct LanguageSample {
  std::string_view name;      // for test names
  std::string_view tag;       // BCP 47
  std::string_view sentence;  // UTF-8
};
const std::vector<LanguageSample>& LanguageSamples();

// Collects warnings while alive and puts the previous sink back afterwards.
class LogCatcher {
 public:
  LogCatcher();
  ~LogCatcher();
  const std::vector<std::string>& Lines() const { return lines_; }
  bool Contains(std::string_view fragment) const;

 private:
  std::vector<std::string> lines_;
  TextLogSink previous_;
};

// Draws `layout` (placed at `margin` pixels from the top-left) over a dark background into an
// RGBA image of the given size and writes it as PNG. False if the file cannot be written.
bool WriteLayoutPng(const TextLayout& layout, const GlyphAtlas& atlas, int width, int height, int margin,
                    const std::string& path);

}  // namespace qm::text::testing
