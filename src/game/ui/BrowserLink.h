#pragma once
// The addresses the menu dialogs open in the player's browser (the rating link and the privacy
// policy), through the platform's opener, which takes http, https and the game's own local page
// only. Every attempt is the event `browser` {what, url, ok, error}; a refusal is also a warning.
#include <string>
#include <string_view>

namespace qm {

// False, with the reason logged, when the address was refused or the opener did not start.
bool OpenInBrowser(std::string_view what, std::string_view url);
// Modules::linkChange followed by Modules::linkStoreGame.
std::string RatingAddress();
// Modules::linkPrivacyPolicy, or the page shipped with the game when that is empty.
std::string PrivacyPolicyAddress();

}  // namespace qm
