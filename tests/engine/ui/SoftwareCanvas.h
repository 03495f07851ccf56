/*
 * Renders quads into a float RGBA picture in memory, blending each one in as soon as it is drawn.
 * Textures are created first and looked up by id for every covered pixel, and the top of the clip
 * stack limits what later quads may touch. Drawing and At use coordinates with y up while rows are
 * stored top down, so both turn y into row height - 1 - y. Call Clear before drawing when the
 * background matters: the picture starts at zero in all four channels.
 */
#pragma once
// A CPU canvas for tests: keeps textures, fills the triangles of every quad (0-1-2 and 0-2-3,
// texture coordinates interpolated per corner, nearest texel, v = 0 at the bottom pixel row) with
// alpha blending and clipping, and writes the picture as PNG. Header only, so test binaries of
// other folders can look at what the UI draws.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Canvas2D.h"

namespace qm::test {

class SoftwareCanvas final : public Canvas2D {
 public:
  struct Texture {
    int width = 0, height = 0;
    PixelFormat format = PixelFormat::Rgba8;
    std::vector<std::uint8_t> pixels;
  };

  // A fractional size is cut to whole pixels, so 480.9 gives a width of 480.
  explicit SoftwareCanvas(Vec2 size) : width_(static_cast<int>(size.x)), height_(static_cast<int>(size.y)) {
    pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 0.0f);
  }

  // Pixels are tightly packed, 4 bytes each for Rgba8 and 1 otherwise; null leaves the texture
  // zeroed, ready for UpdateTexture. Ids count up from 1 because Sample takes id 0 to mean no
  // texture.
  TextureId CreateTexture(int w, int h, PixelFormat format, const void* pixels) override {
    Texture t{w, h, format, {}};
    const size_t bytes = static_cast<size_t>(w) * h * (format == PixelFormat::Rgba8 ? 4 : 1);
    t.pixels.resize(bytes);
    if (pixels) std::memcpy(t.pixels.data(), pixels, bytes);
    textures_[next_] = std::move(t);
    return next_++;
  }
  // The source is packed at width w while the target row is t.width long, hence the copy row by
  // row. In a one-byte texture 100 wide, x = 10 and y = 2 start at byte 210. The rectangle must
  // lie inside the texture; an unknown id is ignored and not counted.
  void UpdateTexture(TextureId id, int x, int y, int w, int h, const void* pixels) override {
    auto it = textures_.find(id);
    if (it == textures_.end()) return;
    Texture& t = it->second;
    const size_t bpp = t.format == PixelFormat::Rgba8 ? 4 : 1;
    const auto* src = static_cast<const std::uint8_t*>(pixels);
    for (int row = 0; row < h; ++row)
      std::memcpy(&t.pixels[((y + row) * static_cast<size_t>(t.width) + x) * bpp], src + row * w * bpp, w * bpp);
    ++updates_;
  }
  void DestroyTexture(TextureId id) override { textures_.erase(id); }
  Vec2 size() const override { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Each entry is already cut by the ones below it, so Triangle needs to look only at the last.
  void PushClip(const RectF& rect) override { clips_.push_back(clips_.empty() ? rect : clips_.back().Intersect(rect)); }
  void PopClip() override {
    if (!clips_.empty()) clips_.pop_back();
  }

  // The alpha of c is not used; the picture becomes opaque.
  void Clear(Color c) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
      pixels_[i] = c.r;
      pixels_[i + 1] = c.g;
      pixels_[i + 2] = c.b;
      pixels_[i + 3] = 1.0f;
    }
  }

  // Off: quads are accepted and dropped (frames nobody looks at cost nothing).
  bool rasterize = true;

  void Draw(const Quad2D& q) override {
    if (!rasterize) return;
    // Texture corners in the order of q.corners, so index i means the same corner for position,
    // colour and texture coordinate.
    const Vec2 uv[4] = {q.uvMin, {q.uvMax.x, q.uvMin.y}, q.uvMax, {q.uvMin.x, q.uvMax.y}};
    Triangle(q, uv, 0, 1, 2);
    Triangle(q, uv, 0, 2, 3);
  }

  // Pixel at (x, y) with y up, as drawn.
  Color At(int x, int y) const {
    // The position must lie inside the picture. With a height of 800, y = 0 reads stored row 799.
    const size_t i = (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4;
    return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
  }
  // The pointer stays valid while other textures are added, until this one is destroyed.
  const Texture* FindTexture(TextureId id) const {
    auto it = textures_.find(id);
    return it == textures_.end() ? nullptr : &it->second;
  }
  int updates() const { return updates_; }

  std::vector<std::uint8_t> Rgba8() const {
    std::vector<std::uint8_t> out(pixels_.size());
    // Blending works on unclamped floats, so values are limited here before rounding: 0.5 becomes
    // 127.5 and then 128. Rows stay top down.
    for (size_t i = 0; i < pixels_.size(); ++i)
      out[i] = static_cast<std::uint8_t>(std::lround(std::clamp(pixels_[i], 0.0f, 1.0f) * 255.0f));
    return out;
  }

 private:
  // Twice the signed area of a, b, p, positive when the three run counter-clockwise with y up:
  // (0,0), (2,0), (0,2) gives 4.
  static float Edge(Vec2 a, Vec2 b, Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

  Color Sample(const Quad2D& q, Vec2 uv) const {
    // White leaves the quad's own colours unchanged when they are multiplied.
    if (q.texture == 0) return {1, 1, 1, 1};
    auto it = textures_.find(q.texture);
    if (it == textures_.end()) return {1, 0, 1, 1};  // a missing texture shows magenta
    const Texture& t = it->second;
    // The clamp matters at the far edge: uv.x = 1 in a texture 4 wide gives 4, which becomes texel
    // 3.
    const int x = std::clamp(static_cast<int>(uv.x * t.width), 0, t.width - 1);
    // v = 0 is the picture's bottom row; pixel rows are stored top down.
    const int y = std::clamp(static_cast<int>((1.0f - uv.y) * t.height), 0, t.height - 1);
    const size_t i = static_cast<size_t>(y) * t.width + x;
    // One-byte texels carry coverage only, so the ink takes its colour from the quad.
    if (t.format == PixelFormat::Alpha8) return {1, 1, 1, t.pixels[i] / 255.0f};
    const std::uint8_t* p = &t.pixels[i * 4];
    if (q.alphaTexture) return {1, 1, 1, p[3] / 255.0f};
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }

  void Triangle(const Quad2D& q, const Vec2* uv, int a, int b, int c) {
    const Vec2 pa = q.corners[a], pb = q.corners[b], pc = q.corners[c];
    const float area = Edge(pa, pb, pc);
    // A triangle without area covers nothing, and the weights below divide by it.
    if (std::fabs(area) < 1e-6f) return;
    RectF box{0, 0, static_cast<float>(width_), static_cast<float>(height_)};
    if (!clips_.empty()) box = box.Intersect(clips_.back());
    const int x0 =
        std::max(static_cast<int>(std::floor(std::min({pa.x, pb.x, pc.x}))), static_cast<int>(std::floor(box.x)));
    const int x1 = std::min(static_cast<int>(std::ceil(std::max({pa.x, pb.x, pc.x}))),
                            static_cast<int>(std::ceil(box.x + box.width)));
    const int y0 =
        std::max(static_cast<int>(std::floor(std::min({pa.y, pb.y, pc.y}))), static_cast<int>(std::floor(box.y)));
    const int y1 = std::min(static_cast<int>(std::ceil(std::max({pa.y, pb.y, pc.y}))),
                            static_cast<int>(std::ceil(box.y + box.height)));
    for (int y = std::max(0, y0); y < std::min(height_, y1); ++y) {
      for (int x = std::max(0, x0); x < std::min(width_, x1); ++x) {
        const Vec2 p{x + 0.5f, y + 0.5f};
        // The loop bounds are rounded outwards, so the pixel centre decides at fractional clip
        // edges: with a clip from x = 10.6, pixel 10 is visited but its centre 10.5 is rejected.
        if (!box.Contains(p)) continue;
        // Each weight is the share of the area opposite its corner, and the three sum to 1.
        // Dividing by the signed area makes them positive inside for either winding, so flipped
        // quads are drawn too.
        const float w0 = Edge(pb, pc, p) / area, w1 = Edge(pc, pa, p) / area, w2 = Edge(pa, pb, p) / area;
        if (w0 < 0 || w1 < 0 || w2 < 0) continue;
        const Vec2 t = uv[a] * w0 + uv[b] * w1 + uv[c] * w2;
        const Color& ca = q.colors[a];
        const Color& cb = q.colors[b];
        const Color& cc = q.colors[c];
        Color col{ca.r * w0 + cb.r * w1 + cc.r * w2, ca.g * w0 + cb.g * w1 + cc.g * w2,
                  ca.b * w0 + cb.b * w1 + cc.b * w2, ca.a * w0 + cb.a * w1 + cc.a * w2};
        const Color s = Sample(q, t);
        col = {col.r * s.r, col.g * s.g, col.b * s.b, col.a * s.a};
        float* d = &pixels_[(static_cast<size_t>(height_ - 1 - y) * width_ + x) * 4];
        // Source over destination with straight alpha: red 1 at alpha 0.25 over red 0 leaves 0.25.
        d[0] = d[0] * (1 - col.a) + col.r * col.a;
        d[1] = d[1] * (1 - col.a) + col.g * col.a;
        d[2] = d[2] * (1 - col.a) + col.b * col.a;
        d[3] = 1.0f;
      }
    }
  }

  int width_, height_;
  std::vector<float> pixels_;  // RGBA rows top down
  std::unordered_map<TextureId, Texture> textures_;
  TextureId next_ = 1;
  std::vector<RectF> clips_;
  int updates_ = 0;
};

}  // namespace qm::test
