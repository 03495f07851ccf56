#pragma once
// Checks on built meshes shared by the model tests.
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/render/Mesh.h"

namespace qm::content::test {

// Positions rounded to `steps` per metre, so corners computed along different faces meet.
using PointKey = std::tuple<long, long, long>;
inline PointKey Quantise(const Vec3& p, float steps = 1e4f) {
  return {std::lround(p.x * steps), std::lround(p.y * steps), std::lround(p.z * steps)};
}

// The corners of a mesh welded by position: corners closer than 1/steps share one number, so
// corners computed along different faces meet even where rounding would split them.
inline std::vector<int> WeldedCorners(const Mesh& m, float steps) {
  std::map<PointKey, std::vector<int>> cells;  // welded points by the cell they fall in
  std::vector<Vec3> points;
  std::vector<int> ids;
  ids.reserve(m.vertices.size());
  for (const Vertex& v : m.vertices) {
    const Vec3 p = v.position * steps;
    const PointKey cell{std::lround(std::floor(p.x)), std::lround(std::floor(p.y)), std::lround(std::floor(p.z))};
    int found = -1;
    for (long dx = -1; dx <= 1 && found < 0; ++dx)
      for (long dy = -1; dy <= 1 && found < 0; ++dy)
        for (long dz = -1; dz <= 1 && found < 0; ++dz) {
          auto it = cells.find({std::get<0>(cell) + dx, std::get<1>(cell) + dy, std::get<2>(cell) + dz});
          if (it == cells.end()) continue;
          for (int id : it->second)
            if (glm::length(points[static_cast<size_t>(id)] - p) < 1.0f) {
              found = id;
              break;
            }
        }
    if (found < 0) {
      found = static_cast<int>(points.size());
      points.push_back(p);
      cells[cell].push_back(found);
    }
    ids.push_back(found);
  }
  return ids;
}

// Every edge, by position, is used once in each direction: the surface is closed and all its
// triangles wind the same way round. Returns the edges that break this (0 for a closed mesh).
inline int UnpairedEdges(const Mesh& m, float steps = 1e4f) {
  const std::vector<int> corner = WeldedCorners(m, steps);
  std::map<std::pair<int, int>, int> edges;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3)
    for (int k = 0; k < 3; ++k) {
      const int a = corner[m.indices[i + k]], b = corner[m.indices[i + (k + 1) % 3]];
      if (a == b) continue;
      ++edges[{a, b}];
      --edges[{b, a}];
    }
  int unpaired = 0;
  for (const auto& [edge, n] : edges) unpaired += n != 0 ? 1 : 0;
  return unpaired;
}

}  // namespace qm::content::test
