#pragma once
// The web leaderboard at "/": the world table and one country's table as a plain HTML page that
// reads well on a phone and on a desktop, in the browser's language when it is one of the game's
// eleven (English otherwise). Every stored text is escaped; the page runs no scripts.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Protocol.h"

namespace qm::server {

inline constexpr size_t kPageLanguageCount = 11;

// The index of the language to show (0 = English): an explicit ?lang= tag first, then the
// Accept-Language header's tags by their weights.
size_t PickPageLanguage(std::string_view explicitTag, std::string_view acceptLanguage);
// The page's BCP 47 tag for a language index.
std::string_view PageLanguageTag(size_t language);

// The country to show: ?country= when given, else the region of the first Accept-Language tag
// that has one ("de-AT" -> "AT"); empty when neither names one.
std::string PickPageCountry(std::string_view explicitCountry, std::string_view acceptLanguage);

std::string EscapeHtml(std::string_view text);

struct PageContent {
  size_t language = 0;
  std::vector<TableRow> world;
  std::string country;  // empty: no country table
  std::optional<std::vector<TableRow>> countryRows;
};

std::string RenderLeaderboardPage(const PageContent& content);

}  // namespace qm::server
