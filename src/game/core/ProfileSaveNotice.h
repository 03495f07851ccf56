#pragma once
// Tells the player when the profile cannot be written (a full disk, a read-only file): a small
// notice in their language over whatever page is shown, once for each run of failed saves
// (SaveLoadData::FailureRuns), for a few seconds. The game goes on; the store keeps the unsaved
// values and writes them with the next save that succeeds, and nothing saved before is lost.
//
// The component sits on an object that stays shown (the notice's canvas) and shows or hides
// `panel`; it lets presses through, so a run goes on under it.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace qm {

class ProfileSaveNotice : public ComponentOf<ProfileSaveNotice> {
 public:
  Ref<GameObject> panel;
  Ref<ui::Text> message;
  float showSeconds = 6.0f;  // real seconds: a paused game shows it for as long

  void Update() override;
  void RemapRefs(RefRemapper& remap) override {
    remap(panel);
    remap(message);
  }

  bool Showing() const;

 private:
  void Show();

  int toldRuns_ = 0;  // runs of failures already told
  float shownFor_ = 0.0f;
};

}  // namespace qm
