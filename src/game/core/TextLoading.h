#pragma once
// An animated "Loading" caption: the caption followed by none to three full stops, one more each
// second, until the object is hidden or the animation is started again.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace qm {

class TextLoading : public ComponentOf<TextLoading> {
 public:
  Ref<ui::Text> textLoading;
  std::string originText = "Loading";
  int numDots = 0;

  static constexpr float kFirstStep = 0.25f;
  static constexpr float kStep = 1.0f;
  static constexpr int kMaxDots = 3;

  // Starts (or restarts) the animation with the caption of the current language.
  void CallStart();
  void OnDisable() override;

 private:
  void UpdateText();
  QM_DELAYED_CALL(TextLoading, UpdateText);
};

}  // namespace qm
