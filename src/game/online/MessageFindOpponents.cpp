/*
 * Runs the find-opponents dialog and the room box it leads to. UpdateLanguages fills the labels of
 * both, and the button methods close one box or switch to the other. The constructor registers
 * these methods by name, so they can be reached as messages.
 */
#include "game/online/MessageFindOpponents.h"

#include <string>

#include "game/core/LanguageFont.h"
#include "game/core/Modules.h"
#include "game/text/AllLanguages.h"
#include "game/ui/DialogOpening.h"

namespace qm {

namespace {

std::string_view Localised(const LangText& key) { return key[static_cast<size_t>(Modules::indexLanguage)]; }

// The settings' label carries a second line about restarting, which does not apply here.
std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

// An unset label is skipped; the font follows the language together with the text.
void Label(const Ref<ui::Text>& label, std::string text) {
  if (ui::Text* t = label.get()) {
    t->SetText(std::move(text));
    t->font = TitleFontOf(Modules::indexLanguage);
  }
}

}  // namespace

MessageFindOpponents::MessageFindOpponents() {
  RegisterMessage("UpdateLanguages", &MessageFindOpponents::UpdateLanguages);
  RegisterMessage("ButtonRoomsClick", &MessageFindOpponents::ButtonRoomsClick);
  RegisterMessage("ButtonCloseClick", &MessageFindOpponents::ButtonCloseClick);
  RegisterMessage("ButtonCloseRoomsClick", &MessageFindOpponents::ButtonCloseRoomsClick);
}

void MessageFindOpponents::UpdateLanguages() {
  Label(textTitle, std::string(Localised(AllLanguages::menuFindOpponents)));
  const LangText& source = Modules::countryEnemy == 0 ? AllLanguages::menuFriend : AllLanguages::menuCountry;
  // FirstLine keeps the text before the first line break; without one, find returns npos and the
  // whole text stays. "A\nB" with source "C" gives "A: C".
  Label(textCompetitor, FirstLine(Localised(AllLanguages::menuCompititor)) + ": " + std::string(Localised(source)));
  Label(textButPlay, std::string(Localised(AllLanguages::menuPlay)));
  Label(textButRooms, std::string(Localised(AllLanguages::menuOnline)));
  Label(textRoomsTitle, std::string(Localised(AllLanguages::menuOnline)));
}

void MessageFindOpponents::ButtonRoomsClick() {
  CloseDialog(&gameObject());
  // The callback fills the labels again for the room box, including textRoomsTitle.
  OpenDialog(roomBox.get(), [this] { UpdateLanguages(); });
}

void MessageFindOpponents::ButtonCloseClick() { CloseDialog(&gameObject(), true); }

void MessageFindOpponents::ButtonCloseRoomsClick() { CloseDialog(roomBox.get(), true); }

}  // namespace qm
