/*
 * Derives the view and projection matrices from the transform and the public fields on each call,
 * so there is no cached state to refresh, and registers the camera with the renderer while it is
 * enabled.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"

namespace qm {

Mat4 Camera::ViewMatrix() const {
  const Transform& t = transform();
  // Rotation and position only: a scaled camera object must not scale the picture.
  const Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
  return glm::inverse(world);
}

Mat4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(glm::radians(fieldOfView), aspect > 0 ? aspect : 1.0f, nearClip, farClip);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 targetSize) const {
  const Vec2 vpSize{viewport.width * targetSize.x, viewport.height * targetSize.y};
  const Vec2 vpOrigin{viewport.x * targetSize.x, viewport.y * targetSize.y};
  const Vec4 view = ViewMatrix() * Vec4(world, 1.0f);
  const Vec4 clip = ProjectionMatrix(vpSize.x / vpSize.y) * view;
  // clip.w equals view.z here, so a negative returned z marks a point behind the camera, whose x
  // and y come out mirrored.
  const Vec3 ndc = Vec3(clip) / clip.w;
  return {vpOrigin.x + (ndc.x * 0.5f + 0.5f) * vpSize.x, vpOrigin.y + (ndc.y * 0.5f + 0.5f) * vpSize.y, view.z};
}

void Camera::OnEnable() {
  if (Renderer* r = Renderer::Find(engine())) r->Register(*this);
}

void Camera::OnDisable() {
  // Also reached from OnDestroy and the destructor, so it must do nothing when no renderer holds
  // the camera.
  if (renderSlot.renderer) renderSlot.renderer->Unregister(*this);
}

}  // namespace qm
