#pragma once
// What the missions and the challenge dialogs share: fetching the record of the day from the
// score server, the three states of the dialog and its accept / drop button. The two dialogs
// differ only in the global fields they work on (RecordBinding) and in how a record is drawn
// (SetValueContent).
//
// States: no record (the empty state: textNoContent shown, the button reads Apply and closes),
// an offered record (fetched into dataNew; Apply accepts it), an active record (dataUse; Cancel
// drops it and fetches again). The first record fetched after a launch while none is active is
// accepted without a tap (autoGet); after that an offered record waits for the player.
//
// Failures: no web client or endpoint, a transport or HTTP error, the reply "null", an empty
// reply, a malformed record and the record already completed today all end in the empty state
// and are logged with the reason (the dialog's event, step "refused"). Nothing is retried until
// the next main-page reset or the next drop. Only the latest fetch counts: starting a fetch, or
// accepting a record, ends one still running, so a slow earlier reply can never replace what the
// player now sees.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/platform/WebClient.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/text/LangText.h"

namespace qm {

class Routine;

// The global fields and texts one dialog works on.
struct RecordBinding {
  const char* event;     // "mission" or "challenge"
  const char* table;     // the form field "table" the server expects
  std::string* dataUse;  // the active record (persisted through save)
  std::string* dataNew;  // the offered record
  std::string* dataOld;  // the record completed last
  bool* newToday;        // no record completed since the calendar day changed
  bool* autoGet;         // the next fetched record is accepted without a tap
  const std::string* endpoint;
  void (*save)();   // writes dataUse through
  void (*reset)();  // reloads the run counters from dataUse
  // Empty when the reply is a record this game can use, else why not.
  std::string (*check)(std::string_view reply);
  const LangText* textTitle;
  const LangText* textInfo;
  const LangText* textNote;
  const LangText* textNoContent;
};

class RecordDialog : public Component {
 public:
  // ---- Scene references
  Ref<GameObject> messageBox;     // the dialog object, with its animator
  Ref<GameObject> parentContent;  // the record's content area
  Ref<ui::Image> imageButApplyCancel;
  Color colorApply{0.18f, 0.68f, 0.30f, 1.0f};
  Color colorCancel{0.85f, 0.25f, 0.22f, 1.0f};
  float requestTime = 0.1f;  // seconds between checks of the request
  float maxTime = 10.0f;     // seconds of checks before simply waiting for it
  Ref<ui::Text> textTitle, textInfo, textNote, textNoContent, textApplyCancel;

  // Prepares the content (the main page's reset calls it with false, so the dialog is ready
  // before the player opens it): the active record, or a fetch when there is none.
  void StartShowMessage(bool updateLanguages);
  // Every text and font in the current language.
  void UpdateLanguage();
  // Drop the active record (and fetch the next), close the empty dialog, or accept the offer.
  void ButtonApplyCancelClick();
  void ButtonCloseClick();
  // The empty state: nothing to show, the button reads Apply and closes the dialog.
  void HandleFailLoad();
  // Fills the content from a record (the offered or the active one).
  virtual void SetValueContent(const std::string& dataString) = 0;

  bool fetching() const { return fetchRoutine_ != 0; }

  void RemapRefs(RefRemapper& remap) override;

 protected:
  explicit RecordDialog(const RecordBinding& binding) : binding_(binding) {}
  RecordDialog(const RecordDialog&) = default;
  // Makes the offered record the active one.
  void AcceptOffer();

 private:
  void StartFetch();
  Routine AwaitReply(WebRequest request);
  void ReadReply(const WebRequest& request);
  void Refuse(std::string_view reason);
  void ShowRecord(const std::string& record, bool active);
  void SetButton(bool active);
  void StopFetch();
  void Emit(std::string_view step, std::string_view record = {}, std::string_view reason = {}) const;

  const RecordBinding& binding_;
  int fetchRoutine_ = 0;
  bool awaiting_ = false;
};

}  // namespace qm
