#include "content/icons/Flags.h"

#include <cmath>
#include <stdexcept>

#include "engine/ui/IconLibrary.h"
#include "game/text/AllLanguages.h"

namespace qm::content {

namespace {

constexpr float kPi = 3.14159265358979323846f;
// Inner radius of a regular five-pointed star for an outer radius of 1.
constexpr float kStarInner = 0.381966f;

constexpr Color Rgb(int hex) {
  return Color(static_cast<float>((hex >> 16) & 0xFF) / 255.0f, static_cast<float>((hex >> 8) & 0xFF) / 255.0f,
               static_cast<float>(hex & 0xFF) / 255.0f, 1.0f);
}

constexpr Color kWhite = Rgb(0xFFFFFF);
constexpr Color kBlack = Rgb(0x000000);

float Degrees(float radians) { return radians * 180.0f / kPi; }
Vec2 Normalized(Vec2 v) { return v / std::sqrt(v.x * v.x + v.y * v.y); }

// Clockwise angle from straight up of the direction from `from` to `to` (y down).
float HeadingTo(Vec2 from, Vec2 to) { return Degrees(std::atan2(to.x - from.x, -(to.y - from.y))); }

// Three horizontal stripes of equal height.
VectorArt Tricolour(float width, float height, Color top, Color middle, Color bottom) {
  VectorArt art(width, height);
  const float third = height / 3.0f;
  art.Rect(0, 0, width, third, top)
      .Rect(0, third, width, third, middle)
      .Rect(0, 2 * third, width, height - 2 * third, bottom);
  return art;
}

// The United Kingdom's flag stands for English, in its 3:5 form: blue field, white saltire with
// the red saltire offset on it (each red arm on the same turning side of its white arm), white
// bordered red cross.
VectorArt UnitedKingdom() {
  constexpr Color kBlue = Rgb(0x012169), kRed = Rgb(0xC8102E);
  constexpr float w = 50, h = 30;
  const Vec2 centre{w / 2, h / 2};
  VectorArt art(w, h);
  art.Rect(0, 0, w, h, kBlue);
  const Vec2 corners[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  for (int i = 0; i < 2; ++i) {
    const Vec2 a = corners[i], b = corners[i + 2];
    const Vec2 along = Normalized(b - a);
    art.Band(a - along * 4.0f, b + along * 4.0f, 6, kWhite);
  }
  for (const Vec2& corner : corners) {
    const Vec2 out = Normalized(corner - centre);
    const Vec2 side{out.y, -out.x};
    const Vec2 end = corner + out * 4.0f;
    art.Polygon({centre, end, end + side * 2.0f, centre + side * 2.0f}, kRed);
  }
  art.Rect(w / 2 - 5, 0, 10, h, kWhite).Rect(0, h / 2 - 5, w, 10, kWhite);
  art.Rect(w / 2 - 3, 0, 6, h, kRed).Rect(0, h / 2 - 3, w, 6, kRed);
  return art;
}

VectorArt France() {
  VectorArt art(3, 2);
  art.Rect(0, 0, 1, 2, Rgb(0x002395)).Rect(1, 0, 1, 2, kWhite).Rect(2, 0, 1, 2, Rgb(0xED2939));
  return art;
}

VectorArt Spain() {
  VectorArt art(3, 2);
  art.Rect(0, 0, 3, 2, Rgb(0xAA151B)).Rect(0, 0.5f, 3, 1, Rgb(0xF1BF00));
  return art;
}

// Green and red fields with a yellow armillary ring and a white shield with five blue squares
// where they meet.
VectorArt Portugal() {
  constexpr Color kGreen = Rgb(0x046A38), kRed = Rgb(0xDA291C), kYellow = Rgb(0xFFE100), kBlue = Rgb(0x002D72);
  VectorArt art(3, 2);
  const float split = 1.2f;
  const Vec2 centre{split, 1.0f};
  art.Rect(0, 0, split, 2, kGreen).Rect(split, 0, 3 - split, 2, kRed);
  art.Circle(centre, 0.52f, kYellow);
  art.HalfDisc(centre, 0.44f, 270, kGreen).HalfDisc(centre, 0.44f, 90, kRed);
  art.Band(centre - Vec2(0.44f, 0), centre + Vec2(0.44f, 0), 0.06f, kYellow);
  art.Band(centre + Vec2(-0.4f, -0.18f), centre + Vec2(0.4f, 0.18f), 0.05f, kYellow);
  art.Band(centre + Vec2(-0.4f, 0.18f), centre + Vec2(0.4f, -0.18f), 0.05f, kYellow);
  // Shield: red border, white inside, rounded bottom.
  const auto shield = [&](float halfWidth, float top, float straight, Color color) {
    art.Rect(centre.x - halfWidth, centre.y + top, 2 * halfWidth, straight, color);
    art.HalfDisc({centre.x, centre.y + top + straight}, halfWidth, 180, color);
  };
  shield(0.26f, -0.3f, 0.3f, kRed);
  shield(0.19f, -0.23f, 0.23f, kWhite);
  const float q = 0.06f;
  for (const Vec2 at : {Vec2(0, -0.1f), Vec2(-0.1f, 0.02f), Vec2(0, 0.02f), Vec2(0.1f, 0.02f), Vec2(0, 0.14f)}) {
    art.Rect(centre.x + at.x - q / 2, centre.y + at.y - q / 2, q, q, kBlue);
  }
  return art;
}

// Arabic: a plain design of ours, a green field with one white horizontal bar, no script.
VectorArt ArabicGreen() {
  VectorArt art(3, 2);
  art.Rect(0, 0, 3, 2, Rgb(0x006C35));
  art.Band({0.55f, 1.42f}, {2.45f, 1.42f}, 0.11f, kWhite);
  return art;
}

VectorArt Japan() {
  VectorArt art(3, 2);
  art.Rect(0, 0, 3, 2, kWhite).Circle({1.5f, 1}, 0.6f, Rgb(0xBC002D));
  return art;
}

// White field, red and blue circle in the middle, four black trigrams on the diagonals.
VectorArt Korea() {
  constexpr Color kRed = Rgb(0xCD2E3A), kBlue = Rgb(0x0047A0);
  constexpr float w = 3, h = 2;
  const Vec2 centre{w / 2, h / 2};
  const float radius = h / 4;
  // The circle's dividing line lies along the diagonal from the top-left to the bottom-right.
  const float tilt = Degrees(std::atan2(h, w));
  const auto turned = [&](Vec2 p) {
    const float a = tilt * kPi / 180.0f;
    return Vec2(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a));
  };
  VectorArt art(w, h);
  art.Rect(0, 0, w, h, kWhite);
  art.HalfDisc(centre, radius, tilt, kRed).HalfDisc(centre, radius, 180 + tilt, kBlue);
  art.Circle(centre + turned({-radius / 2, 0}), radius / 2, kRed);
  art.Circle(centre + turned({radius / 2, 0}), radius / 2, kBlue);

  const float bar = h / 24, gap = h / 48, length = h / 4, brk = h / 24;
  const float inner = radius + h / 8;
  // Bars from the one nearest the circle outward; true = solid, false = broken.
  struct Trigram {
    Vec2 corner;
    bool bars[3];
  };
  const Trigram trigrams[] = {
      {{0, 0}, {true, true, true}},     // top left: three solid bars
      {{w, 0}, {false, true, false}},   // top right
      {{0, h}, {true, false, true}},    // bottom left
      {{w, h}, {false, false, false}},  // bottom right: three broken bars
  };
  for (const Trigram& t : trigrams) {
    const Vec2 out = Normalized(t.corner - centre);
    const Vec2 across{-out.y, out.x};
    const float angle = Degrees(std::atan2(across.y, across.x));
    for (int i = 0; i < 3; ++i) {
      const Vec2 mid = centre + out * (inner + bar / 2 + static_cast<float>(i) * (bar + gap));
      if (t.bars[i]) {
        art.RotatedRect(mid, {length, bar}, angle, kBlack);
      } else {
        const float half = (length - brk) / 2;
        const float offset = brk / 2 + half / 2;
        art.RotatedRect(mid + across * offset, {half, bar}, angle, kBlack);
        art.RotatedRect(mid - across * offset, {half, bar}, angle, kBlack);
      }
    }
  }
  return art;
}

// Red field, a large yellow star and an arc of four small ones turned towards it.
VectorArt China() {
  constexpr Color kRed = Rgb(0xEE1C25), kYellow = Rgb(0xFFFF00);
  VectorArt art(30, 20);
  art.Rect(0, 0, 30, 20, kRed);
  const Vec2 big{5, 5};
  art.Star(big, 3, 3 * kStarInner, 5, 0, kYellow);
  for (const Vec2 small : {Vec2(10, 2), Vec2(12, 4), Vec2(12, 7), Vec2(10, 9)}) {
    art.Star(small, 1, kStarInner, 5, HeadingTo(small, big), kYellow);
  }
  return art;
}

VectorArt Vietnam() {
  VectorArt art(3, 2);
  art.Rect(0, 0, 3, 2, Rgb(0xDA251D)).Star({1.5f, 1}, 0.6f, 0.6f * kStarInner, 5, 0, Rgb(0xFFFF00));
  return art;
}

}  // namespace

VectorArt FlagArt(std::string_view code) {
  if (code == "EN") return UnitedKingdom();
  if (code == "RU") return Tricolour(3, 2, kWhite, Rgb(0x0039A6), Rgb(0xD52B1E));
  if (code == "FR") return France();
  if (code == "DE") return Tricolour(5, 3, kBlack, Rgb(0xDD0000), Rgb(0xFFCE00));
  if (code == "ES") return Spain();
  if (code == "PT") return Portugal();
  if (code == "SA") return ArabicGreen();
  if (code == "JP") return Japan();
  if (code == "KR") return Korea();
  if (code == "CN") return China();
  if (code == "VN") return Vietnam();
  throw std::invalid_argument("no flag for the language code '" + std::string(code) + "'");
}

std::string FlagIconName(std::string_view code) { return "Flag" + std::string(code); }

std::vector<std::string> RegisterFlagIcons(Engine& engine) {
  ui::IconLibrary& library = ui::IconLibrary::Of(engine);
  std::vector<std::string> names;
  names.reserve(AllLanguages::languageCount);
  for (const std::string_view code : AllLanguages::listLangShort) {
    std::string name = FlagIconName(code);
    library.Register(name, RasterizeVectorArt(FlagArt(code), kFlagIconWidth, kFlagIconHeight));
    names.push_back(std::move(name));
  }
  return names;
}

}  // namespace qm::content
