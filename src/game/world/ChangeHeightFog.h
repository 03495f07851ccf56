#pragma once
// The haze of a balloon ride: while enabled (from lift-off to landing) the fog closes in and the
// city backdrop fades out as the runner climbs, so the world below can change unseen. ResetValue
// puts the normal fog and the opaque city back. Sits on the main camera.
#include "engine/core/Component.h"
#include "engine/core/EventLog.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace qm {

class ChangeHeightFog : public ComponentOf<ChangeHeightFog> {
 public:
  float maxHeight = 50.0f;        // from this height up the fog is at its closest
  Vec2 fogOrigin{70.0f, 130.0f};  // normal fog start and end distance
  Vec2 fogMinValue{0.0f, 30.0f};  // closest fog start and end distance
  MaterialPtr matBGFakeCity;      // the backdrop city's material
  Color colorOrigin{1.0f, 1.0f, 1.0f, 1.0f};

  void Awake() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  // The fog and the city's colour for a runner at that height.
  void ApplyHeight(float height);
  void ResetValue();
  Json DumpState() const;

 private:
  void SetCityColor(const Color& color);
  DumpSection dump_;
};

}  // namespace qm
