#pragma once
// The addresses the menu dialogs open in the player's browser (the rating link, the privacy
// policy and the share page), through the platform's opener, which takes http, https and the
// game's own local pages only. Every attempt is the event `browser` {what, url, ok, error}; a refusal is also a warning.
#include <string>
#include <string_view>

namespace qm {

// The names under which the host adds the game's own pages to the browser opener.
inline constexpr std::string_view kPrivacyPolicyPage = "privacy policy";
inline constexpr std::string_view kSharePage = "share";

// False, with the reason logged, when the address was refused or the opener did not start.
bool OpenInBrowser(std::string_view what, std::string_view url);
// Modules::linkChange followed by Modules::linkStoreGame.
std::string RatingAddress();
// Modules::linkPrivacyPolicy, or the page shipped with the game when that is empty.
std::string PrivacyPolicyAddress();
// The sharing page with `text` as its form-encoded query field "text": Modules::linkShare, or the
// page shipped with the game when that is empty ("?text=" or, after a query, "&text=").
// Empty when there is no page to open.
std::string ShareAddress(std::string_view text);

}  // namespace qm
