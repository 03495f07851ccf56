#pragma once
// The challenge dialog of the main page: today's word from the score server ("/GetChallenge.php",
// table "ChallengeTavix"). The flow is RecordDialog's.
#include "game/missions/RecordDialog.h"

namespace qm {

class ChallengeController : public RecordDialog {
 public:
  Ref<ui::Text> textValueText;  // the word

  ChallengeController();
  ChallengeController(const ChallengeController&) = default;

  // Accepts the offered challenge.
  void GetNewChallenge() { AcceptOffer(); }
  void SetValueContent(const std::string& dataString) override;

  std::unique_ptr<Component> CloneComponent() const override { return std::make_unique<ChallengeController>(*this); }
  void RemapRefs(RefRemapper& remap) override;
};

}  // namespace qm
