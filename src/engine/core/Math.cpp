/*
 * Maths helpers that keep no state of their own: interpolation, stepping, rounding and conversion
 * between Euler angles and quaternions. The two conversions must agree on the rotation order, so a
 * change to one needs the matching change in the other. SmoothDamp needs memory between calls,
 * which the caller holds in velocity.
 */
#include "engine/core/Math.h"

#include <algorithm>
#include <cmath>

namespace qm {

Color Color::Lerp(const Color& from, const Color& to, float t) {
  t = Clamp01(t);
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Quat QuatFromEuler(const Vec3& degrees) {
  const Vec3 r = glm::radians(degrees);
  const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
  const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
  const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // Folds rounding noise just below a full turn to zero: -0.0001 becomes about 359.9999 above,
  // then 0 here.
  if (w >= 359.9995f) w = 0.0f;
  return w;
}

Vec3 EulerFromQuat(const Quat& qIn) {
  // Rotation matrix of qy * qx * qz; read x from m[2][1], then y and z from the remaining terms.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qIn));
  // glm is column-major: m[col][row].
  const float sinX = std::clamp(-m[2][1], -1.0f, 1.0f);
  float x = std::asin(sinX);
  float y, z;
  // The limit lies at a pitch of about 89.2 degrees; beyond it the terms read here shrink toward
  // zero and their angles turn to noise.
  if (std::abs(sinX) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
  } else {
    // Gimbal lock: fold the whole yaw/roll into y.
    y = std::atan2((sinX > 0 ? 1.0f : -1.0f) * m[1][0], m[0][0]);
    z = 0.0f;
  }
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

float MoveTowards(float current, float target, float maxDelta) {
  if (std::abs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta) {
  const Vec3 d = target - current;
  const float len = glm::length(d);
  // The zero test still matters when maxDelta is negative, as it prevents a division by zero
  // below.
  if (len <= maxDelta || len == 0.0f) return target;
  return current + d / len * maxDelta;
}

int RoundToEven(double v) {
  const double f = std::floor(v);
  const double diff = v - f;
  if (diff > 0.5) return static_cast<int>(f) + 1;
  if (diff < 0.5) return static_cast<int>(f);
  const int fi = static_cast<int>(f);
  // Also holds below zero: -2.5 has floor -3, which is odd, so the result is -2.
  return (fi % 2 == 0) ? fi : fi + 1;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
  if (dt <= 0) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  // Closed form of the damped spring's decay, expanded to third order.
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float maxChange = maxSpeed * smoothTime;
  // Limiting the distance to the target is what limits the speed; goal then stands in for a target
  // that is too far away.
  const float change = std::clamp(current - target, -maxChange, maxChange);
  const float goal = current - change;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float out = goal + (change + temp) * decay;
  // Detects arrival or overshoot from either side: moving from 0 to 10 with out at 10.2 makes both
  // tests true, so the value lands on 10 and stops.
  if ((target - current > 0.0f) == (out > target)) {
    out = target;
    velocity = 0.0f;
  }
  return out;
}

}  // namespace qm
