/*
 * Builds triangle geometry on the CPU and keeps a mesh's bounds and version in step with its
 * vertices. MeshBuilder passes incoming positions and normals through its current transform,
 * settles the winding, and copies the result into a new Mesh. BoxProjectUvs and ShadeContactEdges
 * then rewrite the vertices of a mesh in place. These paths finish with MarkChanged; code that
 * edits the public vectors directly has to call it itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace qm {

namespace {
// Atomic, so meshes constructed on different threads still get different ids.
std::atomic<uint64_t> gNextMeshId{1};

// Clamping first keeps a bright channel from spilling into its neighbour's bits; 0.5 gives 127.5,
// which rounds to 128.
uint32_t ToByte(float v) { return static_cast<uint32_t>(std::lround(Clamp01(v) * 255.0f)); }
}  // namespace

uint32_t PackColor(const Color& c) { return ToByte(c.r) | ToByte(c.g) << 8 | ToByte(c.b) << 16 | ToByte(c.a) << 24; }

Color UnpackColor(uint32_t v) {
  return {static_cast<float>(v & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
          static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>(v >> 24) / 255.0f};
}

Mesh::Mesh() : id_(gNextMeshId++) {}

void Mesh::MarkChanged() {
  // Raised before the empty check, so removing all geometry also counts as a change.
  ++version_;
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a real vertex keeps the origin out of the box: x values 5 and 7 give 5..7, not
  // 0..7.
  Vec3 lo = vertices[0].position, hi = lo;
  for (const Vertex& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void MeshBuilder::SetTransform(const Mat4& m) {
  transform_ = m;
  const glm::mat3 linear(m);
  // Keeps normals perpendicular under uneven scale: scaling x by 2 turns the direction (1, 1, 0)
  // into (0.5, 1, 0).
  normalMatrix_ = glm::transpose(glm::inverse(linear));
  mirrored_ = glm::determinant(linear) < 0.0f;
}

Vec3 MeshBuilder::TransformedNormal(const Vec3& n) const {
  const Vec3 t = normalMatrix_ * n;
  const float len = glm::length(t);
  // A zero-length normal becomes straight up instead of dividing by zero.
  return len > 1e-12f ? t / len : Vec3(0, 1, 0);
}

uint32_t MeshBuilder::AddVertex(const Vec3& position, const Vec3& normal, Vec2 uv) {
  Vertex v;
  v.position = Vec3(transform_ * Vec4(position, 1.0f));
  v.normal = TransformedNormal(normal);
  v.color = color_;
  v.uv = uv;
  vertices_.push_back(v);
  return static_cast<uint32_t>(vertices_.size() - 1);
}

void MeshBuilder::AddTriangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward) {
  // Work on the transformed corners, so any transform (mirrors included) keeps faces outward.
  const Vec3& pa = vertices_[a].position;
  const Vec3& pb = vertices_[b].position;
  const Vec3& pc = vertices_[c].position;
  const Vec3 out = TransformedNormal(outward);
  // Left-handed world: the corners run counter-clockwise seen from the side -cross points to.
  const Vec3 frontNormal = -glm::cross(pb - pa, pc - pa);
  if (glm::dot(frontNormal, out) >= 0.0f) {
    indices_.insert(indices_.end(), {a, b, c});
  } else {
    // Swapping two corners reverses the winding.
    indices_.insert(indices_.end(), {a, c, b});
  }
}

void MeshBuilder::AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec3 outward) {
  Vec3 n = -glm::cross(b - a, c - a);
  if (glm::dot(outward, outward) > 0.0f && glm::dot(n, outward) < 0.0f) n = -n;
  if (glm::dot(n, n) < 1e-20f) return;  // degenerate
  n = glm::normalize(n);
  const uint32_t ia = AddVertex(a, n, {0, 0});
  const uint32_t ib = AddVertex(b, n, {1, 0});
  const uint32_t ic = AddVertex(c, n, {1, 1});
  // n is still untransformed here: AddVertex and AddTriangle each apply the normal matrix
  // themselves.
  AddTriangle(ia, ib, ic, n);
}

void MeshBuilder::AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec3 outward) {
  // The cross product of the diagonals still gives a normal when two neighbouring corners
  // coincide, where one from two edges could vanish.
  Vec3 n = -glm::cross(c - a, d - b);
  if (glm::dot(outward, outward) > 0.0f && glm::dot(n, outward) < 0.0f) n = -n;
  if (glm::dot(n, n) < 1e-20f) return;
  n = glm::normalize(n);
  const uint32_t ia = AddVertex(a, n, {0, 0});
  const uint32_t ib = AddVertex(b, n, {1, 0});
  const uint32_t ic = AddVertex(c, n, {1, 1});
  const uint32_t id = AddVertex(d, n, {0, 1});
  AddTriangle(ia, ib, ic, n);
  AddTriangle(ia, ic, id, n);
}

void MeshBuilder::Append(const Mesh& mesh, bool recolour) {
  // Appended indices count from here: with 4 vertices present, the mesh's index 0 becomes 4.
  const uint32_t base = static_cast<uint32_t>(vertices_.size());
  for (const Vertex& v : mesh.vertices) {
    Vertex t;
    t.position = Vec3(transform_ * Vec4(v.position, 1.0f));
    t.normal = TransformedNormal(v.normal);
    t.color = recolour ? color_ : v.color;
    t.uv = v.uv;
    vertices_.push_back(t);
  }
  // An incomplete last triple is ignored: 7 indices yield two triangles.
  for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1], c = base + mesh.indices[i + 2];
    // With no outward direction to test against, the source winding is kept and only a mirroring
    // transform swaps it.
    if (mirrored_)
      indices_.insert(indices_.end(), {a, c, b});
    else
      indices_.insert(indices_.end(), {a, b, c});
  }
}

std::shared_ptr<Mesh> MeshBuilder::Build() const {
  auto mesh = std::make_shared<Mesh>();
  mesh->vertices = vertices_;
  mesh->indices = indices_;
  mesh->MarkChanged();
  return mesh;
}

// The transform and colour stay in force for whatever is added next.
void MeshBuilder::Clear() {
  vertices_.clear();
  indices_.clear();
}

}  // namespace qm

namespace qm {

void BoxProjectUvs(Mesh& mesh, float tileSize) {
  const float k = tileSize > 0.0f ? 1.0f / tileSize : 1.0f;
  for (Vertex& v : mesh.vertices) {
    const Vec3 a = glm::abs(v.normal);
    const Vec3& p = v.position;
    if (a.y >= a.x && a.y >= a.z)
      v.uv = Vec2(p.x, p.z) * k;
    else if (a.x >= a.z)
      v.uv = Vec2(p.z, p.y) * k;
    else
      v.uv = Vec2(p.x, p.y) * k;
  }
  mesh.MarkChanged();
}

void ShadeContactEdges(Mesh& mesh, float floorY, float reach, float darkest) {
  const float keep = std::clamp(darkest, 0.0f, 1.0f);
  for (Vertex& v : mesh.vertices) {
    // With floorY 0, reach 2 and darkest 0.4, a vertex at height 0.5 has t = 0.25 and keeps 0.4 +
    // 0.6 x 0.25 = 0.55 of its colour. The factor multiplies the stored colour, so a second call
    // darkens again.
    const float t = reach > 0.0f ? std::clamp((v.position.y - floorY) / reach, 0.0f, 1.0f) : 1.0f;
    const float shade = keep + (1.0f - keep) * t;
    Color c = UnpackColor(v.color);
    c.r *= shade;
    c.g *= shade;
    c.b *= shade;
    v.color = PackColor(c);
  }
  mesh.MarkChanged();
}

}  // namespace qm
