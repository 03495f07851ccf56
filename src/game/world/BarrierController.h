#pragma once
// An obstacle on a segment. On every placement it decides whether it is shown (or an alternative
// in its place); a live vehicle drives toward the runner once it is in range, sounds its horn once
// per placement, and hides itself once it is far enough behind.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/core/ResourceRefs.h"

namespace qm {

class BarrierController : public ComponentOf<BarrierController> {
 public:
  float lengthBarrier = 0.0f;  // along z, centred on its position
  int percentShow = 100;
  float speedMove = 0.0f;       // per physics step per unit of game speed; negative: toward the runner
  Ref<GameObject> objectOther;  // shown when the obstacle is not drawn
  float farMoreHide = 0.0f;
  Ref<GameObject> listLights;
  AudioClipRef audioHorn;
  int percentPlay = 100;
  float distancePlay = 70.0f;
  bool statusPlay = false;  // the horn check has taken place for this placement
  bool startNow = false;    // drawn and live

  // Hidden obstacles hide whole; with the jetpack or the hoverbike short ones are left out.
  static constexpr float kShortBarrier = 3.0f;
  // The horn sounds only for a runner this close (strictly), vertically and sideways.
  static constexpr float kHornHeight = 7.0f;
  static constexpr float kHornSide = 5.0f;

  void CallStart();
  void ResetBarrier() { startNow = false; }

  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override {
    remap(objectOther);
    remap(listLights);
  }

  // Horns sounded by this obstacle since it was created (the event log and tests read it).
  int hornsPlayed = 0;

 private:
  float NearEnd() const;
  bool StartsInThisPhase() const;
  void Hide() { gameObject().SetActive(false); }
  void CheckHorn(float z);
};

}  // namespace qm
