#pragma once
// Builders of low-poly shapes with vertex colours. Each adds to a MeshBuilder in the builder's
// current transform and colour, so a model is a few calls with SetTransform/SetColor between them.
// Shapes stand on the xz plane or sit around a centre as each says; y is up.
#include <memory>
#include <vector>

#include "engine/render/Mesh.h"

namespace qm::content {

// Box centred on `center`.
void AddBox(MeshBuilder& b, Vec3 center, Vec3 size);
// Box whose edges and corners are cut by `bevel` (at most a third of the smallest side).
void AddBevelledBox(MeshBuilder& b, Vec3 center, Vec3 size, float bevel);
// Upright cylinder: its base circle is centred on `base`; `sides` at least 3.
void AddCylinder(MeshBuilder& b, Vec3 base, float radius, float height, int sides, bool caps = true);
// Upright cone with its base circle centred on `base`; flat-sided (AddPrism with a point on top).
void AddCone(MeshBuilder& b, Vec3 base, float radius, float height, int sides);
// Upright prism with flat sides (low-poly cylinder, tapered post or rock) standing on `base`: its
// bottom and top corners lie `bottomRadius` and `topRadius` from the axis; a top radius of 0 makes a
// pyramid. Both ends are closed. `sides` at least 3.
void AddPrism(MeshBuilder& b, Vec3 base, float bottomRadius, float topRadius, float height, int sides);
// Sphere of `rings` bands (at least 2) and `segments` around (at least 3).
void AddSphere(MeshBuilder& b, Vec3 center, float radius, int rings, int segments);
// Upright capsule standing on `base`, `height` tall overall (at least 2 x radius).
void AddCapsule(MeshBuilder& b, Vec3 base, float radius, float height, int segments);
// A flat outline in the xy plane (a simple polygon, either winding) extruded along z from
// -depth/2 to +depth/2, with flat caps.
void AddExtrusion(MeshBuilder& b, const std::vector<Vec2>& outline, float depth);

// A ready mesh of one shape and colour.
std::shared_ptr<Mesh> BoxMesh(Vec3 size, const Color& color);

// Triangles of a simple polygon by ear clipping (indices into the outline); empty when the
// outline has fewer than three distinct corners.
std::vector<int> TriangulatePolygon(const std::vector<Vec2>& outline);

}  // namespace qm::content
