#pragma once
// The find-opponent dialog (findOpponentsBox) and the room dialog (roomBox) it leads to. The
// find-opponent dialog names whom the race pairs with (the opponent source setting,
// Modules::countryEnemy) and holds the quick race (a ButtonRoom of the first room); its rooms
// button opens the room dialog with a ButtonRoom for each room. Both relabel whenever they show.
#include "engine/core/Component.h"
#include "engine/ui/Text.h"
#include "game/ui/RemapAll.h"

namespace qm {

class MessageFindOpponents : public ComponentOf<MessageFindOpponents> {
 public:
  Ref<ui::Text> textTitle;
  Ref<ui::Text> textCompetitor;  // "COMPETITOR: COUNTRY" or "...: FRIEND"
  Ref<ui::Text> textButPlay;
  Ref<ui::Text> textButRooms;
  Ref<GameObject> roomBox;
  Ref<ui::Text> textRoomsTitle;

  MessageFindOpponents();
  void RemapRefs(RefRemapper& remap) override {
    RemapAll(remap, textTitle, textCompetitor, textButPlay, textButRooms, roomBox, textRoomsTitle);
  }
  void OnEnable() override { UpdateLanguages(); }

  void UpdateLanguages();
  void ButtonRoomsClick();
  void ButtonCloseClick();
  void ButtonCloseRoomsClick();
};

}  // namespace qm
