#pragma once
// Checks on built meshes shared by the model tests.
#include <cmath>
#include <map>
#include <tuple>
#include <utility>

#include "engine/render/Mesh.h"

namespace qm::content::test {

// Positions rounded to `steps` per metre, so corners computed along different faces meet.
using PointKey = std::tuple<long, long, long>;
inline PointKey Quantise(const Vec3& p, float steps = 1e4f) {
  return {std::lround(p.x * steps), std::lround(p.y * steps), std::lround(p.z * steps)};
}

// Every edge, by position, is used once in each direction: the surface is closed and all its
// triangles wind the same way round. Returns the edges that break this (0 for a closed mesh).
inline int UnpairedEdges(const Mesh& m, float steps = 1e4f) {
  std::map<std::pair<PointKey, PointKey>, int> edges;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      const PointKey a = Quantise(m.vertices[m.indices[i + k]].position, steps);
      const PointKey b = Quantise(m.vertices[m.indices[i + (k + 1) % 3]].position, steps);
      if (a == b) continue;
      ++edges[{a, b}];
      --edges[{b, a}];
    }
  int unpaired = 0;
  for (const auto& [edge, n] : edges) unpaired += n != 0 ? 1 : 0;
  return unpaired;
}

}  // namespace qm::content::test
