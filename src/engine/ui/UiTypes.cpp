/*
 * Implements the arithmetic behind the UI's value types: inverting 2D maps, turning anchors into
 * fractions and converting colours.
 */
#include "engine/ui/UiTypes.h"

#include <algorithm>
#include <cmath>

namespace qm::ui {

bool Affine2::Unapply(Vec2 p, Vec2& local) const {
  const float det = axisX.x * axisY.y - axisY.x * axisX.y;
  // The determinant is the divisor below; near 0 there is no inverse, and local is left untouched.
  if (std::fabs(det) < 1e-12f) return false;
  const Vec2 d = p - origin;
  local.x = (d.x * axisY.y - axisY.x * d.y) / det;
  local.y = (axisX.x * d.y - d.x * axisX.y) / det;
  return true;
}

Affine2 Affine2::FromMatrix(const Mat4& m) {
  // glm matrices are indexed by column first, so m[3] holds the translation.
  return {Vec2(m[0][0], m[0][1]), Vec2(m[1][0], m[1][1]), Vec2(m[3][0], m[3][1])};
}

// Relies on the enum's order, three per row: MiddleRight is 5, so x is 0.5 * (5 % 3) = 1 and y is
// 0.5 * (5 / 3) = 0.5.
float AnchorX(TextAnchor a) { return 0.5f * static_cast<float>(static_cast<int>(a) % 3); }
float AnchorY(TextAnchor a) { return 0.5f * static_cast<float>(static_cast<int>(a) / 3); }

Color Multiply(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color FromTextColor(text::TextColor c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

text::TextColor ToTextColor(const Color& c) {
  // Clamped first, as values outside 0 to 1 would wrap in a byte; 0.5 gives 127.5, which rounds to
  // 128.
  auto q = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

}  // namespace qm::ui
