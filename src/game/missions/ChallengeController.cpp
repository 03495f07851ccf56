/*
 * Supplies the challenge side of the shared record dialog: a binding that points at the
 * challenge's global fields, functions and captions, plus the step that shows the word. The
 * constructor hands the binding to RecordDialog, and one parser backs both the reply check and the
 * display.
 */
#include "game/missions/ChallengeController.h"

#include "game/core/Modules.h"
#include "game/missions/MissionRecords.h"

namespace qm {

namespace {

// Keeps only the parser's error text, which stays empty for a record that passes.
std::string CheckChallenge(std::string_view reply) { return ParseChallengeRecord(reply).error; }

const RecordBinding kChallenge{
    .event = "challenge",
    .table = "ChallengeTavix",
    .dataUse = &Modules::dataChallengeUse,
    .dataNew = &Modules::dataChallengeNew,
    .dataOld = &Modules::dataChallengeOld,
    .newToday = &Modules::newChallenge,
    .autoGet = &Modules::autoGetChallenge,
    .endpoint = &Modules::linkGetChallenge,
    .save = &Modules::SaveDataChallenge,
    .reset = &Modules::ResetChallenge,
    .check = &CheckChallenge,
    .textTitle = &AllLanguages::menuChallenge,
    .textInfo = &AllLanguages::menuTitleChallenge,
    .textNote = &AllLanguages::menuNoteChallenge,
    .textNoContent = &AllLanguages::menuNoChallenge,
};

}  // namespace

ChallengeController::ChallengeController() : RecordDialog(kChallenge) {}

void ChallengeController::SetValueContent(const std::string& dataString) {
  const Checked<ChallengeRecord> checked = ParseChallengeRecord(dataString);
  if (!checked) return;  // only checked records reach the dialog
  if (ui::Text* t = textValueText.get()) t->SetText(checked.record->word);
}

void ChallengeController::RemapRefs(RefRemapper& remap) {
  // The base class remaps its own references; this override adds the one field declared here.
  RecordDialog::RemapRefs(remap);
  remap(textValueText);
}

}  // namespace qm
