#pragma once
// Looking at a posed character: a clip applied at a time, the figure's extent in its root's space,
// the lowest sole, and the bones' local poses for comparing two moments.
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "content/characters/CharacterPose.h"
#include "content/characters/CharacterRig.h"
#include "content/models/Figure.h"
#include "engine/anim/ClipSampler.h"
#include "engine/render/MeshRenderer.h"

namespace qm::content::test {

inline void Pose(GameObject& root, const anim::AnimationClip& clip, float time) {
  anim::ClipBinding binding;
  binding.Apply(root, clip, time);
}

// Lowest and highest point of every mesh below `under` (the whole figure by default), in the
// root's space.
struct Extent {
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
};
inline Extent MeshExtent(GameObject& root, GameObject* under = nullptr) {
  Extent e;
  const Mat4 toRoot = root.transform().worldToLocalMatrix();
  for (MeshRenderer* r : (under ? under : &root)->GetComponentsInChildren<MeshRenderer>(true)) {
    const Mat4 m = toRoot * r->transform().localToWorldMatrix();
    for (const Vertex& v : r->mesh->vertices) {
      const float y = Vec3(m * Vec4(v.position, 1.0f)).y;
      e.low = std::min(e.low, y);
      e.high = std::max(e.high, y);
    }
  }
  return e;
}
inline float LowestSolePoint(GameObject& root) {
  return std::min(MeshExtent(root, FindBone(root, bone::kFootL)).low,
                  MeshExtent(root, FindBone(root, bone::kFootR)).low);
}

struct BonePoses {
  std::vector<Quat> rotations;
  std::vector<Vec3> positions;
};
inline BonePoses Read(GameObject& root) {
  BonePoses p;
  for (const std::string& path : PoseChannels())
    p.rotations.push_back(root.FindPath(path)->transform().localRotation());
  p.rotations.push_back(root.FindPath(bonepath::kBoard)->transform().localRotation());
  p.positions.push_back(root.FindPath(bonepath::kHips)->transform().localPosition());
  p.positions.push_back(root.FindPath(bonepath::kBoard)->transform().localPosition());
  return p;
}
// Largest angle (degrees) between matching bone rotations, and largest distance between places.
struct PoseGap {
  float degrees = 0;
  float distance = 0;
};
inline PoseGap Gap(const BonePoses& a, const BonePoses& b) {
  PoseGap g;
  for (size_t i = 0; i < a.rotations.size(); ++i) {
    const float d = std::min(1.0f, std::abs(glm::dot(a.rotations[i], b.rotations[i])));
    g.degrees = std::max(g.degrees, glm::degrees(2.0f * std::acos(d)));
  }
  for (size_t i = 0; i < a.positions.size(); ++i)
    g.distance = std::max(g.distance, glm::distance(a.positions[i], b.positions[i]));
  return g;
}
inline BonePoses PoseAt(GameObject& root, const anim::AnimationClip& clip, float time) {
  Pose(root, clip, time);
  return Read(root);
}

}  // namespace qm::content::test
