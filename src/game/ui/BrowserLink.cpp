/*
 * Builds the addresses for rating, privacy policy and sharing from the configured links, and opens
 * an address in the browser. The privacy and share links fall back to the game's local pages when
 * empty. Building an address opens nothing; the caller passes the result to OpenInBrowser.
 */
#include "game/ui/BrowserLink.h"

#include "engine/core/EventLog.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/WebClient.h"
#include "game/core/Modules.h"

namespace qm {

bool OpenInBrowser(std::string_view what, std::string_view url) {
  const Browser::Result result = Platform::Current().browser().Open(url);
  if (!result.ok) log::Warning("cannot open the " + std::string(what) + ": " + result.error);
  if (EventLog::enabled()) {
    EventLog::Emit(
        "browser",
        {{"what", std::string(what)}, {"url", std::string(url)}, {"ok", result.ok}, {"error", result.error}});
  }
  return result.ok;
}

std::string RatingAddress() { return Modules::linkChange + Modules::linkStoreGame; }

std::string PrivacyPolicyAddress() {
  if (!Modules::linkPrivacyPolicy.empty()) return Modules::linkPrivacyPolicy;
  return Platform::Current().browser().LocalPageAddress(kPrivacyPolicyPage);
}

std::string ShareAddress(std::string_view text) {
  std::string page = Modules::linkShare;
  if (page.empty()) page = Platform::Current().browser().LocalPageAddress(kSharePage);
  // Checked before the query is added, so that a missing page stays an empty string callers can
  // test for.
  if (page.empty()) return {};
  // A link that already has a query, such as one ending in "?id=5", is continued with '&'.
  page += page.find('?') == std::string::npos ? '?' : '&';
  return page + WebClient::EncodeForm({{"text", std::string(text)}});
}

}  // namespace qm
