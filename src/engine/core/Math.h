#pragma once
// Vector and rotation types of the engine. Axes: x right, y up, z forward (the run goes toward +z
// until the track is moved toward the runner). Euler angles are in degrees and apply z, then x,
// then y, so a yaw never tilts a pitched object sideways.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace qm {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
  static Color Lerp(const Color& from, const Color& to, float t);
  friend bool operator==(const Color&, const Color&) = default;
};

Quat QuatFromEuler(const Vec3& degrees);
// Euler angles (degrees, each in [0, 360)) of a rotation, the inverse of QuatFromEuler.
Vec3 EulerFromQuat(const Quat& q);

float Clamp01(float v);
float Lerp(float a, float b, float t);
float MoveTowards(float current, float target, float maxDelta);
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
// Moves current toward target like a critically damped spring that takes about smoothTime
// seconds; `velocity` carries the spring's speed from call to call. Never overshoots the target.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float deltaTime);
// Rounds to the nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int RoundToEven(double v);

}  // namespace qm
