#pragma once
// Triangle meshes: positions, normals, vertex colours and texture coordinates, shared by every
// renderer that shows them (std::shared_ptr). Triangles are front-facing when their corners run
// counter-clockwise as seen from the side the normal points to. The world is left-handed (x right,
// y up, z forward), so for a front face glm::cross(b - a, c - a) points to its back; MeshBuilder
// takes care of the winding.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace qm {

// 8-bit RGBA packed as r | g << 8 | b << 16 | a << 24 (the byte order GL reads).
uint32_t PackColor(const Color& c);
Color UnpackColor(uint32_t rgba);

struct Vertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  uint32_t color = 0xffffffffu;
  Vec2 uv{0.0f};
};

class Mesh {
 public:
  Mesh();
  std::vector<Vertex> vertices;
  std::vector<uint32_t> indices;  // three per triangle

  // Call after changing vertices or indices, so cached GPU copies are refreshed.
  void MarkChanged();
  unsigned version() const { return version_; }
  // A number no other mesh of this process has, for caches keyed by mesh.
  uint64_t id() const { return id_; }
  const Bounds& bounds() const { return bounds_; }
  size_t triangleCount() const { return indices.size() / 3; }

 private:
  unsigned version_ = 0;
  uint64_t id_;
  Bounds bounds_;
};

// Texture coordinates from the positions, for the repeating procedural textures: each vertex is
// projected on the axis plane its normal leans to most (x and y for faces toward z, z and y for
// faces toward x, x and z for faces up or down), one repeat per `tileSize` units, so a texture
// keeps its scale across faces and meshes of any size. Marks the mesh changed.
void BoxProjectUvs(Mesh& mesh, float tileSize);

// Ambient occlusion where a model meets the ground: vertex colours darken toward `floorY`,
// `darkest` (0..1, the share of the colour kept) at the floor and none from `floorY + reach` up.
// Baked once into the vertex colours, so it costs nothing per frame. Marks the mesh changed.
void ShadeContactEdges(Mesh& mesh, float floorY, float reach, float darkest);

// Accumulates geometry with a current transform and colour, then builds a Mesh.
class MeshBuilder {
 public:
  // Geometry added from now on is transformed by the matrix (normals by its inverse transpose).
  void SetTransform(const Mat4& m);
  const Mat4& transform() const { return transform_; }
  void SetColor(const Color& c) { color_ = PackColor(c); }

  // Adds a vertex (transformed) and returns its index.
  uint32_t AddVertex(const Vec3& position, const Vec3& normal, Vec2 uv = {0, 0});
  // Triangle of existing vertices, wound so its front faces the side `outward` points to.
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& outward);
  // Flat-shaded triangle and quad (corners in order around the face); the face points to the side
  // of the given outward direction, or, when outward is zero, to the side from which the corners
  // run counter-clockwise.
  void AddFlatTriangle(const Vec3& a, const Vec3& b, const Vec3& c, Vec3 outward = Vec3(0.0f));
  void AddFlatQuad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, Vec3 outward = Vec3(0.0f));
  // Appends another mesh through the current transform; keeps its colours unless recolour.
  void Append(const Mesh& mesh, bool recolour = false);

  size_t vertexCount() const { return vertices_.size(); }
  std::shared_ptr<Mesh> Build() const;
  void Clear();

 private:
  Vec3 TransformedNormal(const Vec3& n) const;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  Mat4 transform_{1.0f};
  glm::mat3 normalMatrix_{1.0f};
  bool mirrored_ = false;  // the transform flips handedness, so windings must be flipped back
  uint32_t color_ = 0xffffffffu;
};

}  // namespace qm
