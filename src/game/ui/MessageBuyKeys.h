#pragma once
// The buy-keys dialog, opened by the save-me dialog when the keys do not cover a revive: it shows
// the keys needed and owned in the main page's texts (textNeedKeys, textTotalKeySave; the page
// relabels its buttons). Apply tries the revive again; Cancel (and the back key) ends the run.
// Either way the dialog goes.
#include "engine/core/Component.h"

namespace qm {

class MessageBuyKeys : public ComponentOf<MessageBuyKeys> {
 public:
  MessageBuyKeys();

  void StartShowMessage();
  void ButtonApply();
  void ButtonCancel();

  void Update() override;

 private:
  // A press on a dialog that is already going counts once.
  bool Answerable() const;
};

}  // namespace qm
