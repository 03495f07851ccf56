/*
 * Provides what the text tests share: fonts, sample sentences, log capture and a small software
 * renderer. The fonts and samples are built on first use and kept until the program ends. The
 * renderer repeats on the CPU what drawing the quads would do, reading coverage from the atlas
 * pages and blending it in the colour of each quad, so it needs the same atlas that the layout was
 * made with.
 */
#include "TextTestSupport.h"

#include <algorithm>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace qm::text::testing {

FontLibrary& SharedFonts() {
  static FontLibrary fonts;
  return fonts;
}

const std::vector<LanguageSample>& LanguageSamples() {
  // The string views point at string literals, which live as long as the program, so samples can
  // be copied freely.
  static const std::vector<LanguageSample> samples{
      {"English", "en", "Collect coins, dodge the trains and beat your best score!"},
      {"Russian", "ru", "Собирайте монеты, уклоняйтесь от поездов и побейте свой рекорд!"},
      {"French", "fr", "Ramassez des pièces, évitez les trains et battez votre meilleur score ! Où ça ?"},
      {"German", "de", "Sammle Münzen, weiche den Zügen aus und übertriff deinen Rekord! Größe: Straße"},
      {"Spanish", "es", "¡Recoge monedas, esquiva los trenes y supera tu mejor puntuación! ¿Año?"},
      {"Portuguese", "pt", "Colete moedas, desvie dos trens e supere sua melhor pontuação! Coração, irmã"},
      {"Arabic", "ar", "اجمع العملات وتجنب القطارات وحطم أفضل نتيجة لك!"},
      {"Japanese", "ja", "コインを集めて、電車をよけて、ハイスコアを更新しよう！"},
      {"Korean", "ko", "코인을 모으고 기차를 피해서 최고 점수를 경신하세요!"},
      {"Chinese", "zh-Hans", "收集金币，躲避火车，打破你的最高纪录！"},
      {"Vietnamese", "vi", "Thu thập xu, né tàu hỏa và phá kỷ lục điểm cao nhất của bạn! Tiếng Việt"},
  };
  return samples;
}

// Installing the sink returns the one it replaces, which is kept for the destructor. The lambda
// holds this, so the catcher must stay at its address while it is installed.
LogCatcher::LogCatcher() : previous_(SetTextLogSink([this](std::string_view line) { lines_.emplace_back(line); })) {}

// Nested catchers must end in reverse order of creation, as local variables do, or an outdated
// sink would be put back.
LogCatcher::~LogCatcher() { SetTextLogSink(std::move(previous_)); }

bool LogCatcher::Contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& line) { return line.find(fragment) != std::string::npos; });
}

bool WriteLayoutPng(const TextLayout& layout, const GlyphAtlas& atlas, int width, int height, int margin,
                    const std::string& path) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
  for (std::size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = 40, rgba[i + 1] = 44, rgba[i + 2] = 52, rgba[i + 3] = 255;
  }
  for (const GlyphQuad& quad : layout.quads) {
    const AtlasPage& page = atlas.Page(quad.page);
    // Texture coordinates are fractions of the page, and adding 0.5 before the cast rounds to the
    // nearest texel. On a page 512 wide, 100/512 could come back as 99.999 and would otherwise be
    // cut to 99.
    const int u0 = static_cast<int>(quad.uv.x * static_cast<float>(page.width) + 0.5f);
    const int v0 = static_cast<int>(quad.uv.y * static_cast<float>(page.height) + 0.5f);
    const int x0 = static_cast<int>(quad.screen.x) + margin, y0 = static_cast<int>(quad.screen.y) + margin;
    for (int y = 0; y < static_cast<int>(quad.screen.height); ++y) {
      for (int x = 0; x < static_cast<int>(quad.screen.width); ++x) {
        const int px = x0 + x, py = y0 + y;
        // Glyph parts outside the image are skipped, which also keeps the index below within the
        // buffer.
        if (px < 0 || py < 0 || px >= width || py >= height) continue;
        // Glyph coverage times the colour's own alpha: full coverage with alpha 128 gives about
        // 0.502.
        const float alpha = static_cast<float>(page.At(u0 + x, v0 + y)) / 255.0f * (quad.color.a / 255.0f);
        std::uint8_t* dst = &rgba[(static_cast<std::size_t>(py) * width + px) * 4];
        const std::uint8_t src[3] = {quad.color.r, quad.color.g, quad.color.b};
        for (int c = 0; c < 3; ++c) {
          // Blends over what is already there. With that alpha, red 255 over the background's 40
          // becomes 147. The alpha byte is left at 255, so the image stays opaque.
          dst[c] =
              static_cast<std::uint8_t>(static_cast<float>(dst[c]) * (1 - alpha) + static_cast<float>(src[c]) * alpha);
        }
      }
    }
  }
  return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace qm::text::testing
