/*
 * Moves a dialog between its empty, offered and active states by changing the strings that
 * RecordBinding points to. StartShowMessage shows dataUse or starts a fetch, which runs through
 * StartFetch, AwaitReply and ReadReply and ends in ShowRecord or Refuse. AcceptOffer copies
 * dataNew into dataUse, after a tap or straight from ReadReply when autoGet is set. fetchRoutine_
 * and awaiting_ describe the running fetch together, so StopFetch clears both. The binding is held
 * by reference and must outlive the dialog.
 */
#include "game/missions/RecordDialog.h"

#include "engine/anim/Animator.h"
#include "engine/core/Coroutine.h"
#include "engine/core/EventLog.h"
#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/online/ServerReply.h"
#include "game/text/AllLanguages.h"

namespace qm {

namespace {

// An unset reference is skipped. The font is set along with the text because both depend on the
// current language.
void SetLabel(const Ref<ui::Text>& text, std::string_view value, bool titleFont) {
  ui::Text* t = text.get();
  if (!t) return;
  t->SetText(std::string(value));
  t->font = titleFont ? TitleFontOf(Modules::indexLanguage) : BodyFontOf(Modules::indexLanguage);
}

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.get()) o->SetActive(shown);
}

void SetShown(const Ref<ui::Text>& text, bool shown) {
  if (ui::Text* t = text.get()) t->gameObject().SetActive(shown);
}

}  // namespace

void RecordDialog::RemapRefs(RefRemapper& remap) {
  remap(messageBox);
  remap(parentContent);
  remap(imageButApplyCancel);
  remap(textTitle);
  remap(textInfo);
  remap(textNote);
  remap(textNoContent);
  remap(textApplyCancel);
}

void RecordDialog::StartShowMessage(bool updateLanguages) {
  if (updateLanguages) UpdateLanguage();
  // The empty state comes first and stays on screen while a fetch runs; with an active record,
  // ShowRecord below replaces it at once.
  HandleFailLoad();
  if (binding_.dataUse->empty()) {
    StartFetch();
    return;
  }
  StopFetch();
  *binding_.autoGet = false;
  ShowRecord(*binding_.dataUse, true);
  binding_.reset();
}

void RecordDialog::UpdateLanguage() {
  const int language = Modules::indexLanguage;
  SetLabel(textTitle, (*binding_.textTitle)[language], true);
  SetLabel(textInfo, (*binding_.textInfo)[language], false);
  SetLabel(textNote, (*binding_.textNote)[language], false);
  SetLabel(textNoContent, (*binding_.textNoContent)[language], true);
  // The button's label is language text too, so it is chosen again from the state: Cancel with an
  // active record, otherwise Apply.
  SetButton(!binding_.dataUse->empty());
}

void RecordDialog::ButtonApplyCancelClick() {
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (!binding_.dataUse->empty()) {
    SetButton(false);
    // Copied before dataUse is emptied, because the log entry still names the dropped record.
    const std::string dropped = *binding_.dataUse;
    *binding_.dataUse = "";
    binding_.save();
    Emit("dropped", dropped);
    StartFetch();
    return;
  }
  // A refused fetch leaves dataNew as it was, so the visible empty state, not dataNew, decides
  // that this tap closes the dialog.
  const ui::Text* noContent = textNoContent.get();
  if (noContent && noContent->gameObject().activeSelf()) {
    ButtonCloseClick();
    return;
  }
  AcceptOffer();
}

void RecordDialog::ButtonCloseClick() {
  binding_.save();
  Modules::PlayAudioClipFree(Modules::audioButton, false);
  if (GameObject* box = messageBox.get())
    if (auto* animator = box->GetComponent<anim::Animator>()) animator->SetTrigger("TriClose");
}

void RecordDialog::HandleFailLoad() {
  SetButton(false);
  SetShown(textNoContent, true);
  // The content of an earlier record would otherwise show through the empty state.
  SetShown(parentContent, false);
}

void RecordDialog::AcceptOffer() {
  if (binding_.dataNew->empty()) return;  // nothing offered: the empty state closes instead
  StopFetch();
  // When ReadReply accepts by itself, ShowRecord has just set the button to Apply; this turns it
  // to Cancel.
  SetButton(true);
  *binding_.dataUse = *binding_.dataNew;
  binding_.save();
  // Must follow the assignment to dataUse, since the run counters are reloaded from it.
  binding_.reset();
  *binding_.autoGet = false;
  Emit("accepted", *binding_.dataUse);
}

void RecordDialog::StartFetch() {
  StopFetch();
  WebClient* web = CurrentWebClient();
  if (!web || binding_.endpoint->empty()) {
    Refuse(web ? "no server address" : "no web client");
    return;
  }
  // Set before the routine starts, because AwaitReply may finish inside StartCoroutine and clear
  // it. fetchRoutine_ then becomes 0 instead of the id of a finished routine, and fetching() stays
  // false.
  awaiting_ = true;
  const int id = StartCoroutine(AwaitReply(web->PostForm(*binding_.endpoint, {{"table", binding_.table}})));
  fetchRoutine_ = awaiting_ ? id : 0;  // a reply that was there at once has already been read
}

void RecordDialog::StopFetch() {
  if (fetchRoutine_ != 0) StopCoroutine(fetchRoutine_);
  fetchRoutine_ = 0;
  awaiting_ = false;
}

Routine RecordDialog::AwaitReply(WebRequest request) {
  co_await ReplyOf(request, requestTime, maxTime);
  // Both fields are cleared before ReadReply, which can reach StopFetch through AcceptOffer; with
  // fetchRoutine_ at 0, the routine does not stop itself.
  awaiting_ = false;
  fetchRoutine_ = 0;
  ReadReply(request);
}

void RecordDialog::ReadReply(const WebRequest& request) {
  if (request.HasError()) {
    Refuse(request.ErrorMessage());
    return;
  }
  const std::string reply(ReplyText(request));
  if (reply.empty() || reply == "null") {
    Refuse(reply.empty() ? "empty reply" : "the server has no record (null)");
    return;
  }
  if (const std::string problem = binding_.check(reply); !problem.empty()) {
    Refuse("malformed record \"" + reply + "\": " + problem);
    return;
  }
  // With newToday false and dataOld "A", a reply "A" is refused and "B" is offered; with newToday
  // true, "A" is offered again.
  if (!*binding_.newToday && reply == *binding_.dataOld) {
    Refuse("already completed today: " + reply);
    return;
  }
  *binding_.dataNew = reply;
  ShowRecord(reply, false);
  Emit("fetched", reply);
  if (*binding_.autoGet) AcceptOffer();
}

void RecordDialog::Refuse(std::string_view reason) {
  HandleFailLoad();
  Emit("refused", {}, reason);
}

void RecordDialog::ShowRecord(const std::string& record, bool active) {
  SetShown(textNoContent, false);
  SetShown(parentContent, true);
  SetValueContent(record);
  SetButton(active);
}

void RecordDialog::SetButton(bool active) {
  SetLabel(textApplyCancel,
           active ? AllLanguages::menuCancel[Modules::indexLanguage] : AllLanguages::menuApply[Modules::indexLanguage],
           true);
  if (ui::Image* image = imageButApplyCancel.get()) image->color = active ? colorCancel : colorApply;
}

// Empty arguments leave their field out of the entry, so a reader can tell "no record" from a
// record.
void RecordDialog::Emit(std::string_view step, std::string_view record, std::string_view reason) const {
  if (!EventLog::enabled()) return;
  Json fields = {{"step", step}};
  if (!record.empty()) fields.Set("record", record);
  if (!reason.empty()) fields.Set("reason", reason);
  EventLog::Emit(binding_.event, std::move(fields));
}

}  // namespace qm
