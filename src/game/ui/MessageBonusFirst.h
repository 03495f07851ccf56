#pragma once
// The first-win bonus box: shown once per profile instead of the first game over
// (Modules::ShowBonusFirst, which pays the bonus). Closing it runs that game over. Its texts are
// the main page's labels (textTitleBonusFirst, ...), relabelled with the page.
#include "engine/core/Component.h"

namespace qm {

class MessageBonusFirst : public ComponentOf<MessageBonusFirst> {
 public:
  MessageBonusFirst();

  void ButtonCloseBox();

  void Update() override;  // the back key closes the box as its button does
};

// On a dialog: answers its animations' events, hiding the dialog at the end of the closing
// animation (DeactiveBox) and playing the dialog sound when it opens (PlayAudioShow).
class DeactiveMessageBox : public ComponentOf<DeactiveMessageBox> {
 public:
  DeactiveMessageBox();
  void DeactiveBox();
  void PlayAudioShow();
};

}  // namespace qm
