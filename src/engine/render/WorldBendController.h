#pragma once
// The global controller of the world bend (RenderSettings::bend): a component whose four values
// are the bend every bent material reads. While its object is shown the world bends; hidden or
// switched off, the world is straight again.
#include "engine/core/Component.h"
#include "engine/render/RenderSettings.h"

namespace qm {

class WorldBendController : public ComponentOf<WorldBendController> {
 public:
  void OnEnable() override { Bend().enabled = true; }
  void OnDisable() override { Bend().enabled = false; }

  float bendX() const { return Bend().bendX; }
  float bendY() const { return Bend().bendY; }
  float biasX() const { return Bend().biasX; }
  float biasY() const { return Bend().biasY; }
  void SetBendX(float v) { Bend().bendX = v; }
  void SetBendY(float v) { Bend().bendY = v; }
  void SetBiasX(float v) { Bend().biasX = v; }
  void SetBiasY(float v) { Bend().biasY = v; }
  const WorldBend& bend() const { return Bend(); }

 private:
  WorldBend& Bend() const;
};

}  // namespace qm
