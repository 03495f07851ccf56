#pragma once
// The best-score count-up on a text: over `timeEffect` physics steps the number climbs from 0 to the
// score while the text grows and takes `colorEffect` for the first half and shrinks back for the
// second, then settles on the exact score in its own colour and size. The shown number never
// passes the score (the climb adds score / timeEffect on 2 x timeHalfEffect + 2 steps, which would
// otherwise show 110 % just before it settles).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Text.h"

namespace qm {

class EffectUpScore : public ComponentOf<EffectUpScore> {
 public:
  int timeEffect = 10;  // physics steps of the count
  int runTime = 0;
  int timeHalfEffect = 5;
  Color colorEffect{1.0f, 0.92f, 0.016f, 1.0f};
  int addSizeFont = 5;  // points
  Ref<ui::Text> myText;
  bool mesEffect = false;
  Color oldColor{1.0f, 1.0f, 1.0f, 1.0f};
  float oldSize = 20.0f;
  float stepScore = 0.0f;
  Color stepColor{0.0f, 0.0f, 0.0f, 0.0f};
  float stepSize = 0.0f;
  bool runUp = true;
  float scoreNew = 0.0f;
  float scoreRun = 0.0f;

  void Awake() override;
  void FixedUpdate() override;
  void RemapRefs(RefRemapper& remap) override { remap(myText); }

  void StartEffect(float score);

 private:
  void ShowScore(float score);
  void Remember();
  bool remembered_ = false;
  float sizeNow_ = 20.0f;  // the font size before rounding to whole points
};

}  // namespace qm
