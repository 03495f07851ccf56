/*
 * Works out the corners and outward directions of simple solids and appends them as triangles and
 * quads to a MeshBuilder that the caller owns. Each face is handed over with a vector pointing out
 * of the solid, because corner order alone does not tell the outer side here. The cylinder's wall,
 * the sphere and the capsule add indexed vertices with radial normals, while the other faces go
 * through the AddFlat calls. AddCone is a case of AddPrism, and AddExtrusion takes its caps from
 * TriangulatePolygon. No state is kept here between calls.
 */
#include "content/models/MeshKit.h"

#include <algorithm>
#include <cmath>

namespace qm::content {

namespace {
constexpr float kTau = 6.28318530718f;

// Angle 0 lies on +x and a quarter turn on +z. With radius 1 and y 0 the result has length 1, so
// callers also use it as a sideways normal.
Vec3 Ring(float angle, float radius, float y) { return {std::cos(angle) * radius, y, std::sin(angle) * radius}; }
}  // namespace

void AddBox(MeshBuilder& b, Vec3 center, Vec3 size) {
  const Vec3 h = size * 0.5f;
  const Vec3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  for (int a = 0; a < 3; ++a) {
    // The next two axes in cyclic order span the face: n = y gives u = z and v = x. Each dot
    // product then picks one component of the half size.
    const Vec3 n = axes[a], u = axes[(a + 1) % 3], v = axes[(a + 2) % 3];
    const float hn = glm::dot(h, n), hu = glm::dot(h, u), hv = glm::dot(h, v);
    for (float s : {-1.0f, 1.0f}) {
      const Vec3 c = center + n * (s * hn);
      // The corners run round the face in the same order for both signs of s, so only n * s says
      // which side is outside.
      b.AddFlatQuad(c - u * hu - v * hv, c + u * hu - v * hv, c + u * hu + v * hv, c - u * hu + v * hv, n * s);
    }
  }
}

void AddBevelledBox(MeshBuilder& b, Vec3 center, Vec3 size, float bevel) {
  // The limit keeps the flat faces from vanishing: size 0.3 x 0.6 x 0.9 with bevel 0.2 is held to
  // e = 0.1, so in.x is 0.05 and a strip 0.1 wide remains across x.
  const float maxBevel = std::min({size.x, size.y, size.z}) / 3.0f;
  const float e = std::clamp(bevel, 0.0f, maxBevel);
  // Without a cut the edge and corner polygons would have no area.
  if (e <= 0.0f) {
    AddBox(b, center, size);
    return;
  }
  const Vec3 h = size * 0.5f;
  const Vec3 in = h - Vec3(e);  // the inner box whose faces are pushed out by e
  // The 8 corners of the cut box lie at in + e along each face normal; every face, edge and
  // corner is one flat polygon between them.
  auto P = [&](float sx, float sy, float sz, int axis) {
    Vec3 p{sx * in.x, sy * in.y, sz * in.z};
    // Only the chosen axis gets e back, so each corner of the uncut box yields three points, one
    // on each face meeting there. Faces, edges and corners all take their points from here, which
    // closes the surface without gaps.
    p[axis] += (axis == 0 ? sx : axis == 1 ? sy : sz) * e;
    return center + p;
  };
  // Faces.
  for (int axis = 0; axis < 3; ++axis) {
    for (float s : {-1.0f, 1.0f}) {
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      Vec3 c[4];
      // The sign pairs walk round the face; listed row by row they would make the quad cross
      // itself.
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int k = 0; k < 4; ++k) {
        float sg[3];
        sg[axis] = s;
        sg[u] = su[k];
        sg[v] = sv[k];
        c[k] = P(sg[0], sg[1], sg[2], axis);
      }
      Vec3 n(0.0f);
      n[axis] = s;
      b.AddFlatQuad(c[0], c[1], c[2], c[3], n);
    }
  }
  // Edges: between the faces of two axes, along the third.
  for (int along = 0; along < 3; ++along) {
    const int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
    for (float s1 : {-1.0f, 1.0f})
      for (float s2 : {-1.0f, 1.0f}) {
        auto corner = [&](float sAlong, int axis) {
          float sg[3];
          sg[along] = sAlong;
          sg[a1] = s1;
          sg[a2] = s2;
          return P(sg[0], sg[1], sg[2], axis);
        };
        // The cut is equally deep on both axes, so the diagonal between the two face normals is
        // perpendicular to the strip.
        Vec3 n(0.0f);
        n[a1] = s1;
        n[a2] = s2;
        // Two points on the a1 face, then two on the a2 face in reverse, keep the strip from
        // twisting.
        b.AddFlatQuad(corner(-1, a1), corner(1, a1), corner(1, a2), corner(-1, a2), n);
      }
  }
  // Corners.
  for (float sx : {-1.0f, 1.0f})
    for (float sy : {-1.0f, 1.0f})
      for (float sz : {-1.0f, 1.0f})
        b.AddFlatTriangle(P(sx, sy, sz, 0), P(sx, sy, sz, 1), P(sx, sy, sz, 2), {sx, sy, sz});
}

void AddCylinder(MeshBuilder& b, Vec3 base, float radius, float height, int sides, bool caps) {
  // With two sides n0 and n1 would be opposite, and their sum below would give no outward
  // direction.
  sides = std::max(sides, 3);
  for (int i = 0; i < sides; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
    const Vec3 p0 = base + Ring(a0, radius, 0), p1 = base + Ring(a1, radius, 0);
    const Vec3 n0 = Ring(a0, 1, 0), n1 = Ring(a1, 1, 0);
    // Each side has its own four vertices, but neighbours use the same radial normal where they
    // meet, so the wall shades as round.
    const uint32_t i0 = b.AddVertex(p0, n0), i1 = b.AddVertex(p1, n1);
    const uint32_t i2 = b.AddVertex(p1 + Vec3(0, height, 0), n1), i3 = b.AddVertex(p0 + Vec3(0, height, 0), n0);
    const Vec3 out = (n0 + n1) * 0.5f;
    b.AddTriangle(i0, i1, i2, out);
    b.AddTriangle(i0, i2, i3, out);
    if (caps) {
      b.AddFlatTriangle(base + Vec3(0, height, 0), p0 + Vec3(0, height, 0), p1 + Vec3(0, height, 0), {0, 1, 0});
      b.AddFlatTriangle(base, p0, p1, {0, -1, 0});
    }
  }
}

void AddCone(MeshBuilder& b, Vec3 base, float radius, float height, int sides) {
  // The zero top radius selects the branch of AddPrism that draws each side as one triangle.
  AddPrism(b, base, radius, 0.0f, height, sides);
}

void AddPrism(MeshBuilder& b, Vec3 base, float bottomRadius, float topRadius, float height, int sides) {
  sides = std::max(sides, 3);
  const Vec3 top = base + Vec3(0, height, 0);
  for (int i = 0; i < sides; ++i) {
    const float a0 = kTau * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = kTau * static_cast<float>(i + 1) / static_cast<float>(sides);
    const Vec3 b0 = base + Ring(a0, bottomRadius, 0), b1 = base + Ring(a1, bottomRadius, 0);
    const Vec3 out = Ring(a0, 1, 0) + Ring(a1, 1, 0);  // away from the axis: the side's outer face
    // At a point t0 and t1 would coincide, so the side becomes a triangle and no top cap is
    // needed.
    if (topRadius > 0.0f) {
      const Vec3 t0 = top + Ring(a0, topRadius, 0), t1 = top + Ring(a1, topRadius, 0);
      b.AddFlatQuad(b0, b1, t1, t0, out);
      b.AddFlatTriangle(top, t0, t1, {0, 1, 0});
    } else {
      b.AddFlatTriangle(b0, b1, top, out);
    }
    b.AddFlatTriangle(base, b0, b1, {0, -1, 0});
  }
}

void AddSphere(MeshBuilder& b, Vec3 center, float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  // The builder may already hold other shapes, so indices start from its current count. The
  // arithmetic below relies on each AddVertex call taking the next index.
  const uint32_t first = static_cast<uint32_t>(b.vertexCount());
  for (int r = 0; r <= rings; ++r) {
    const float phi = 3.14159265f * static_cast<float>(r) / static_cast<float>(rings);  // 0 at the top
    // The last column repeats the first one's positions with u = 1, so the texture does not run
    // backwards across the closing segment.
    for (int s = 0; s <= segments; ++s) {
      const float theta = kTau * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.AddVertex(center + n * radius, n, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings});
    }
  }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s);
      // The vertex straight below a: with 7 segments a row holds 8 vertices, so c = a + 8.
      const uint32_t c = a + row;
      const float phi = 3.14159265f * (static_cast<float>(r) + 0.5f) / static_cast<float>(rings);
      const float theta = kTau * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
      const Vec3 out{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      // At the top pole a and a + 1 are the same point, and at the bottom pole c and c + 1 are, so
      // the triangle without area is left out. With 3 rings and 7 segments that makes 7 + 14 + 7 =
      // 28 triangles.
      if (r > 0) b.AddTriangle(a, a + 1, c, out);
      if (r < rings - 1) b.AddTriangle(a + 1, c + 1, c, out);
    }
}

void AddCapsule(MeshBuilder& b, Vec3 base, float radius, float height, int segments) {
  segments = std::max(segments, 3);
  // Height 1 and radius 0.25 leave a straight part of 0.5. A height below the diameter leaves
  // none, and the result is a full sphere, taller than asked.
  const float body = std::max(height - 2 * radius, 0.0f);
  // A cap spans a quarter circle, hence a quarter of the segments: 12 give 3 bands, while 7 give
  // 1, raised to 2.
  const int half = std::max(segments / 4, 2);  // bands per cap
  const uint32_t first = static_cast<uint32_t>(b.vertexCount());
  // Rows from the top pole to the bottom pole; the two equators repeat so the body is straight.
  std::vector<std::pair<float, float>> rows;  // (phi, y of the centre of its hemisphere)
  // The upper hemisphere's centre is lifted by body, which puts the top pole at radius + body +
  // radius, the full height.
  for (int r = 0; r <= half; ++r) rows.emplace_back(1.5707963f * static_cast<float>(r) / half, body);
  for (int r = 0; r <= half; ++r) rows.emplace_back(1.5707963f * (1.0f + static_cast<float>(r) / half), 0.0f);
  for (const auto& [phi, centreY] : rows)
    for (int s = 0; s <= segments; ++s) {
      const float theta = kTau * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      b.AddVertex(base + Vec3(0, radius + centreY, 0) + n * radius, n);
    }
  const uint32_t row = static_cast<uint32_t>(segments + 1);
  const int rowCount = static_cast<int>(rows.size());
  for (int r = 0; r + 1 < rowCount; ++r)
    for (int s = 0; s < segments; ++s) {
      const uint32_t a = first + static_cast<uint32_t>(r) * row + static_cast<uint32_t>(s), c = a + row;
      const float theta = kTau * (static_cast<float>(s) + 0.5f) / static_cast<float>(segments);
      // In the straight band both rows have a quarter turn as phi, so the mean makes out exactly
      // sideways.
      const float phi = 0.5f * (rows[static_cast<size_t>(r)].first + rows[static_cast<size_t>(r + 1)].first);
      const Vec3 out{std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)};
      if (r > 0) b.AddTriangle(a, a + 1, c, out);
      if (r < rowCount - 2) b.AddTriangle(a + 1, c + 1, c, out);
    }
}

std::vector<int> TriangulatePolygon(const std::vector<Vec2>& outline) {
  std::vector<int> idx;
  for (int i = 0; i < static_cast<int>(outline.size()); ++i)
    if (idx.empty() || glm::distance(outline[static_cast<size_t>(idx.back())], outline[static_cast<size_t>(i)]) > 1e-6f)
      idx.push_back(i);
  // An outline closed by repeating its first corner loses that repeat here.
  if (idx.size() > 1 &&
      glm::distance(outline[static_cast<size_t>(idx.front())], outline[static_cast<size_t>(idx.back())]) <= 1e-6f)
    idx.pop_back();
  std::vector<int> out;
  if (idx.size() < 3) return out;
  float area = 0;
  // The sum is twice the signed area: a unit square gives 2 counter-clockwise and -2 clockwise.
  for (size_t i = 0; i < idx.size(); ++i) {
    const Vec2 a = outline[static_cast<size_t>(idx[i])], c = outline[static_cast<size_t>(idx[(i + 1) % idx.size()])];
    area += a.x * c.y - c.x * a.y;
  }
  if (area < 0) std::reverse(idx.begin(), idx.end());  // work counter-clockwise
  auto cross = [](Vec2 o, Vec2 a, Vec2 c) { return (a.x - o.x) * (c.y - o.y) - (a.y - o.y) * (c.x - o.x); };
  // An upper bound on passes; each pass also either removes a corner or leaves the loop.
  size_t guard = idx.size() * idx.size();
  while (idx.size() > 3 && guard-- > 0) {
    bool clipped = false;
    for (size_t i = 0; i < idx.size(); ++i) {
      const size_t ip = (i + idx.size() - 1) % idx.size(), in = (i + 1) % idx.size();
      const Vec2 a = outline[static_cast<size_t>(idx[ip])], p = outline[static_cast<size_t>(idx[i])],
                 c = outline[static_cast<size_t>(idx[in])];
      if (cross(a, p, c) <= 1e-9f) continue;  // reflex or flat corner
      bool inside = false;
      for (size_t k = 0; k < idx.size() && !inside; ++k) {
        if (k == ip || k == i || k == in) continue;
        const Vec2 q = outline[static_cast<size_t>(idx[k])];
        // Points on the ear's border count as inside, so a corner that merely touches it blocks
        // the cut.
        inside = cross(a, p, q) >= 0 && cross(p, c, q) >= 0 && cross(c, a, q) >= 0;
      }
      if (inside) continue;
      // For a counter-clockwise unit square the first ear is {3, 0, 1}, and corners 1, 2, 3 remain
      // as the last triangle.
      out.insert(out.end(), {idx[ip], idx[i], idx[in]});
      // Erasing shifts the positions ip, i and in refer to, so the scan starts afresh.
      idx.erase(idx.begin() + static_cast<long>(i));
      clipped = true;
      break;
    }
    if (!clipped) break;  // not a simple polygon: keep what was found
  }
  if (idx.size() == 3) out.insert(out.end(), {idx[0], idx[1], idx[2]});
  return out;
}

void AddExtrusion(MeshBuilder& b, const std::vector<Vec2>& outline, float depth) {
  const std::vector<int> tris = TriangulatePolygon(outline);
  // Without caps the sides are skipped too, so no open tube is left.
  if (tris.empty()) return;
  const float hz = depth * 0.5f;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const Vec2 p[3] = {outline[static_cast<size_t>(tris[i])], outline[static_cast<size_t>(tris[i + 1])],
                       outline[static_cast<size_t>(tris[i + 2])]};
    b.AddFlatTriangle({p[0], hz}, {p[1], hz}, {p[2], hz}, {0, 0, 1});
    b.AddFlatTriangle({p[0], -hz}, {p[1], -hz}, {p[2], -hz}, {0, 0, -1});
  }
  // Sides, each facing away from the outline's inside.
  float area = 0;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], c = outline[(i + 1) % outline.size()];
    area += a.x * c.y - c.x * a.y;
  }
  // The sides walk the outline as given, not the reordered triangles, so its winding must be found
  // again.
  const float turn = area >= 0 ? 1.0f : -1.0f;
  for (size_t i = 0; i < outline.size(); ++i) {
    const Vec2 a = outline[i], c = outline[(i + 1) % outline.size()];
    const Vec2 edge = c - a;
    // This is the 1e-6 duplicate distance of TriangulatePolygon, squared; such an edge has no
    // usable direction.
    if (glm::dot(edge, edge) < 1e-12f) continue;
    // The bottom edge (1, 0) of a counter-clockwise square gives (0, -1), downward and out; a
    // clockwise outline needs the flip by turn.
    const Vec3 out = Vec3(edge.y, -edge.x, 0) * turn;  // right of a counter-clockwise edge
    b.AddFlatQuad({a, -hz}, {c, -hz}, {c, hz}, {a, hz}, out);
  }
}

std::shared_ptr<Mesh> BoxMesh(Vec3 size, const Color& color) {
  // A builder of its own keeps any caller's transform and colour out of the mesh.
  MeshBuilder b;
  b.SetColor(color);
  AddBox(b, Vec3(0.0f), size);
  return b.Build();
}

}  // namespace qm::content
