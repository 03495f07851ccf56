#pragma once
// A perspective camera. It looks down its object's +z with +x to the right of the picture and +y
// up. Cameras draw in order of depth (lower first) into the screen or their target texture, and
// show only objects whose layer is in their culling mask.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/render/Canvas2D.h"
#include "engine/render/RenderSlot.h"
#include "engine/render/RenderTexture.h"

namespace qm {

enum class CameraClear {
  Skybox,      // the render settings' sky, or the background colour when there is none
  SolidColor,  // the background colour
  DepthOnly,   // keep the colours drawn by earlier cameras
  Nothing,
};

class Camera : public ComponentOf<Camera> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  CameraClear clearFlags = CameraClear::Skybox;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  LayerMask cullingMask = kAllLayers;  // bit n: show layer n (Layers::Bit, Layers::Mask)
  float depth = 0.0f;
  RenderTexturePtr targetTexture;  // none: the screen
  RectF viewport{0, 0, 1, 1};      // part of the target, in fractions of its size

  bool Sees(int layer) const { return Layers::Contains(cullingMask, layer); }

  // World to camera space: x right, y up, z the distance along the view (positive ahead).
  Mat4 ViewMatrix() const;
  // Camera space to clip space (left-handed, depth -1..1), for a picture of the given aspect.
  Mat4 ProjectionMatrix(float aspect) const;
  // Where a world point lands in a target of the given pixel size (origin bottom left, y up);
  // z is the camera-space depth. Ignores the world bend.
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 targetSize) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  ~Camera() override { OnDisable(); }

  RenderSlot renderSlot;
};

}  // namespace qm
