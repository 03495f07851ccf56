/*
 * Animates a text counting to a score, one step per FixedUpdate. StartEffect derives the step
 * sizes from the settings and the remembered look, then FixedUpdate adds them, takes them off
 * again and restores that look.
 */
#include "game/ui/EffectUpScore.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace qm {
namespace {

Color Scaled(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a * f}; }
Color Plus(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
Color Minus(const Color& a, const Color& b) { return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a}; }

}  // namespace

void EffectUpScore::Awake() {
  if (!myText) myText = gameObject().GetComponent<ui::Text>();
  Remember();
}

// Takes the text's own look only once; reading it again during an effect would save a half-changed
// colour and size as the original.
void EffectUpScore::Remember() {
  if (remembered_) return;
  // A count of fewer than two steps still needs a step for each half.
  timeHalfEffect = std::max(1, timeEffect / 2);
  if (ui::Text* text = myText.get()) {
    oldColor = text->color;
    oldSize = static_cast<float>(text->fontSize);
  }
  remembered_ = true;
}

void EffectUpScore::StartEffect(float score) {
  Remember();
  scoreNew = score;
  stepScore = score / static_cast<float>(std::max(1, timeEffect));
  stepColor = Scaled(Minus(colorEffect, oldColor), 1.0f / static_cast<float>(timeHalfEffect));
  stepSize = static_cast<float>(addSizeFont) / static_cast<float>(timeHalfEffect);
  scoreRun = 0.0f;
  runTime = 0;
  runUp = true;
  mesEffect = true;
  sizeNow_ = oldSize;
  if (ui::Text* text = myText.get()) {
    text->color = oldColor;
    text->fontSize = static_cast<int>(std::lround(oldSize));
  }
  ShowScore(0.0f);
}

void EffectUpScore::ShowScore(float score) {
  if (ui::Text* text = myText.get()) text->SetText(std::to_string(std::lround(score)));
}

void EffectUpScore::FixedUpdate() {
  if (!mesEffect) return;
  ui::Text* text = myText.get();
  scoreRun += stepScore;
  // With a score of 100 over 10 steps, step 11 brings scoreRun to 110 but 100 is shown. A negative
  // score counts downwards, so its limit is a max.
  ShowScore(scoreNew >= 0.0f ? std::min(scoreRun, scoreNew) : std::max(scoreRun, scoreNew));
  if (runTime < timeHalfEffect) {
    ++runTime;
    if (text) {
      text->color = runUp ? Plus(text->color, stepColor) : Minus(text->color, stepColor);
      // The fraction has to be kept: 2 points over 5 steps is 0.4 a step, which would round away
      // each time if added to the whole font size.
      sizeNow_ += runUp ? stepSize : -stepSize;
      text->fontSize = static_cast<int>(std::lround(sizeNow_));
    }
  } else if (runUp) {
    // The turn takes a step of its own: with halves of 5, steps 1 to 5 grow, step 6 turns, 7 to 11
    // shrink and 12 settles.
    runTime = 0;
    runUp = false;
  } else {
    mesEffect = false;
    ShowScore(scoreNew);
    if (text) {
      text->color = oldColor;
      text->fontSize = static_cast<int>(std::lround(oldSize));
    }
  }
}

}  // namespace qm
