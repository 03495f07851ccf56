#pragma once
// Models of everything the runner can pick up: one per pickup kind, one per mission item and one
// per challenge letter (a token with the letter raised on both faces). Each is built once and
// shared; a pickup model sits around its object's origin, about a metre across, facing -z (the
// runner).
#include <string>

#include "engine/core/Engine.h"
#include "game/core/TypeItems.h"

namespace qm::content::models {

// Mission item kinds the missions of the day may ask for (item index 0..kMissionItemCount-1).
inline constexpr int kMissionItemCount = 5;
// A letter token's dots: the letter covers 5 x 7 squares of this side on the token's faces.
inline constexpr float kLetterDotSize = 0.15f;
// How wide a coin is drawn: about a third of a 5 m lane, a little wider than the sphere that
// catches it, so it reads at a glance from far down the track.
inline constexpr float kCoinDiameter = 1.5f;

void AddPickup(GameObject& parent, TypeItems item);
// index 0..kMissionItemCount-1 (std::out_of_range otherwise).
void AddMissionItem(GameObject& parent, int index);
// 'A'..'Z' (std::invalid_argument otherwise).
void AddLetterToken(GameObject& parent, char letter);

// Templates of the mission items ("MissionItem/0" ...) and letters ("Letter/A" ...), the models a
// mission or challenge pickup puts in place of its own when it is placed.
std::string MissionItemTemplate(int index);
std::string LetterTemplate(char letter);
void RegisterPickupTemplates(Engine& engine);

}  // namespace qm::content::models
