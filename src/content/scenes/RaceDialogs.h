#pragma once
// The online race's objects in the "MainGame" scene, handed to the page's fields:
//
//   NetworkManager       NetworkManager, SendViewEnemyNew   the multiplayer layer's object
//   Main Camera/SnapshotCamera   60 x 80 picture of the run for the opponent (shown while racing)
//   ContainUIPlay/PanelViewEnemy RunEffectViewEnemy          panelViewEnemy: opponent, view, result
//   FindOpponentsBox     MessageFindOpponents               findOpponentsBox: quick race, rooms
//   RoomBox              ButtonRoom x 4                     roomBox
//   NetworkBox                                              networkBox: waiting for the room
//   ResultOnlineBox      MessageResultOnline                resultOnlineBox, with the result stage
//   StudioResultOnline   ColorBGWinLose                     parentResultOnline (far below the track)
#include "content/scenes/MainPageLayout.h"
#include "engine/core/Engine.h"

namespace qm::content {

// After the page, the run camera and the menu dialogs exist.
void AddRaceObjects(Engine& engine, MainPageScene& scene, GameObject& sceneRoot);

}  // namespace qm::content
