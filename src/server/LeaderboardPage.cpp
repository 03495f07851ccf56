/*
 * Chooses the language and country for the web leaderboard and builds its HTML as one string. Both
 * choices prefer the explicit query value and otherwise go through the tags that AcceptedTags
 * splits out of the Accept-Language header. A language is an index shared by the text, primary
 * subtag and page tag tables, so their order must stay the same. RenderLeaderboardPage writes the
 * frame and the form and calls AppendTable for each table; texts and player names go through
 * EscapeHtml on the way.
 */
#include "server/LeaderboardPage.h"

#include <array>
#include <cctype>
#include <charconv>

namespace qm::server {

namespace {

using PageText = std::array<std::string_view, kPageLanguageCount>;

// Each QM_PAGE_TEXT entry of the included file becomes a member that is initialised with its texts
// in language order, so kTexts needs no further setup.
struct PageTexts {
#define QM_PAGE_TEXT(key, ...) PageText key{__VA_ARGS__};
#include "server/PageTexts.inc"
#undef QM_PAGE_TEXT
};
const PageTexts kTexts;

// Primary subtags in table order; Chinese comes as "zh", "zh-Hans", "zh-CN", ...
constexpr std::array<std::string_view, kPageLanguageCount> kPrimary = {"en", "ru", "fr", "de", "es", "pt",
                                                                       "ar", "ja", "ko", "zh", "vi"};
// Same order as kPrimary; only Chinese differs, because the page names the script it is written
// in.
constexpr std::array<std::string_view, kPageLanguageCount> kTags = {"en", "ru", "fr", "de",      "es", "pt",
                                                                    "ar", "ja", "ko", "zh-Hans", "vi"};

std::string Lower(std::string_view text) {
  std::string out(text);
  // The cast to unsigned char matters: std::tolower is undefined for negative values, which bytes
  // above 127 may have as plain char.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::optional<size_t> LanguageOfTag(std::string_view tag) {
  const std::string lower = Lower(tag);
  // Takes all up to the first '-' or '_', or the whole tag when there is none: "zh_CN" becomes
  // "zh" and gives index 9. The view points into lower, which therefore has to be a named string.
  const std::string_view primary = std::string_view(lower).substr(0, lower.find_first_of("-_"));
  for (size_t i = 0; i < kPrimary.size(); ++i) {
    if (primary == kPrimary[i]) return i;
  }
  return std::nullopt;
}

// The tag is a view into the header, so the header text must outlive the list.
struct WeightedTag {
  std::string_view tag;
  double weight;
};

// "de-AT,de;q=0.9,en;q=0.5" in the order given, with the weights.
std::vector<WeightedTag> AcceptedTags(std::string_view header) {
  std::vector<WeightedTag> tags;
  size_t start = 0;
  // At most 16 tags are kept, which bounds the work for a very long header.
  while (start < header.size() && tags.size() < 16) {
    size_t end = header.find(',', start);
    if (end == std::string_view::npos) end = header.size();
    std::string_view item = header.substr(start, end - start);
    start = end + 1;
    double weight = 1.0;
    if (const size_t semicolon = item.find(';'); semicolon != std::string_view::npos) {
      std::string_view parameter = Trim(item.substr(semicolon + 1));
      item = item.substr(0, semicolon);
      if (parameter.starts_with("q=")) {
        parameter.remove_prefix(2);
        const auto [ptr, ec] = std::from_chars(parameter.data(), parameter.data() + parameter.size(), weight);
        // A weight that cannot be read counts as 0, which drops the tag below, just as an explicit
        // q=0 does. A tag without a q parameter keeps 1.0.
        if (ec != std::errc()) weight = 0.0;
      }
    }
    item = Trim(item);
    if (!item.empty() && weight > 0.0) tags.push_back({item, weight});
  }
  return tags;
}

// The id is written as it stands and must be a plain word; the heading is escaped here, so callers
// pass it raw.
void AppendTable(std::string& html, std::string_view id, std::string_view heading, const std::vector<TableRow>& rows,
                 size_t language) {
  html += "<section id=\"";
  html += id;
  html += "\"><h2>";
  html += EscapeHtml(heading);
  html += "</h2>";
  if (rows.empty()) {
    html += "<p class=\"empty\">" + EscapeHtml(kTexts.empty[language]) + "</p></section>";
    return;
  }
  html += "<table><thead><tr><th>" + EscapeHtml(kTexts.rank[language]) + "</th><th>" +
          EscapeHtml(kTexts.name[language]) + "</th><th>" + EscapeHtml(kTexts.score[language]) +
          "</th></tr></thead><tbody>";
  for (size_t i = 0; i < rows.size(); ++i) {
    // The rank is the position in rows, so the rows must arrive sorted, and equal scores still get
    // different ranks.
    html += "<tr><td class=\"rank\">" + std::to_string(i + 1) + "</td><td class=\"name\">" + EscapeHtml(rows[i].name) +
            "</td><td class=\"score\">" + std::to_string(rows[i].value) + "</td></tr>";
  }
  html += "</tbody></table></section>";
}

// Cells are aligned with start and end rather than left and right, so the tables mirror themselves
// when the page is right-to-left.
constexpr std::string_view kStyle =
    "body{margin:0;font-family:'Noto Sans',system-ui,sans-serif;background:#0f2a3a;color:#f4f7f9}"
    "h1{margin:0;padding:16px;font-size:1.5rem;text-align:center;background:#12405a}"
    "form{display:flex;gap:8px;justify-content:center;align-items:center;padding:12px;flex-wrap:wrap}"
    "input{width:4em;font-size:1rem;text-transform:uppercase}button,input{padding:6px 10px;font-size:1rem}"
    "main{display:flex;flex-wrap:wrap;gap:16px;justify-content:center;padding:0 8px 24px}"
    "section{flex:1 1 320px;max-width:560px;background:#173b50;border-radius:8px;padding:8px 12px}"
    "h2{font-size:1.1rem;margin:8px 0;text-align:center;color:#ffd54a}"
    "table{width:100%;border-collapse:collapse}th,td{padding:6px 4px;text-align:start}"
    "tbody tr:nth-child(even){background:#1f4a63}td.rank,td.score{white-space:nowrap}"
    "td.score,th:last-child{text-align:end}td.name{overflow-wrap:anywhere}.empty{text-align:center;opacity:.8}";

}  // namespace

size_t PickPageLanguage(std::string_view explicitTag, std::string_view acceptLanguage) {
  if (!explicitTag.empty()) {
    // An unknown explicit tag is not an error; the header decides instead.
    if (std::optional<size_t> language = LanguageOfTag(explicitTag)) return *language;
  }
  std::optional<size_t> best;
  double bestWeight = 0.0;
  for (const WeightedTag& tag : AcceptedTags(acceptLanguage)) {
    const std::optional<size_t> language = LanguageOfTag(tag.tag);
    // Only a greater weight replaces the choice, so the earlier of two equal tags wins. For
    // "xx,fr;q=0.8,en;q=0.9" the unknown xx is passed over, fr leads with 0.8 and en then takes
    // over with 0.9.
    if (language && tag.weight > bestWeight) {
      best = language;
      bestWeight = tag.weight;
    }
  }
  return best.value_or(0);
}

std::string_view PageLanguageTag(size_t language) { return kTags[language < kTags.size() ? language : 0]; }

std::string PickPageCountry(std::string_view explicitCountry, std::string_view acceptLanguage) {
  // Returned unchanged, with neither its length nor its case adjusted.
  if (!explicitCountry.empty()) return std::string(explicitCountry);
  for (const WeightedTag& tag : AcceptedTags(acceptLanguage)) {
    // The region is the first two-letter subtag after the language ("zh-Hans-CN" -> "CN").
    size_t start = tag.tag.find_first_of("-_");
    // Here start is the separator before a subtag and end the one after it; npos in end means the
    // last subtag and ends the loop.
    while (start != std::string_view::npos) {
      const size_t end = tag.tag.find_first_of("-_", start + 1);
      const std::string_view part = tag.tag.substr(start + 1, end == std::string_view::npos ? end : end - start - 1);
      // Script subtags such as "Hans" fail on length, and so do numeric regions such as "419".
      if (part.size() == 2 && std::isalpha(static_cast<unsigned char>(part[0])) &&
          std::isalpha(static_cast<unsigned char>(part[1]))) {
        std::string region(part);
        for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return region;
      }
      start = end;
    }
  }
  return {};
}

// Replaces both kinds of quotes too, so the result fits attribute values as well as element text.
// Each input character is handled once, so the '&' of an inserted entity is not escaped again, but
// calling this twice on a text would do so.
std::string EscapeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string RenderLeaderboardPage(const PageContent& content) {
  const size_t lang = content.language < kPageLanguageCount ? content.language : 0;
  std::string html = "<!DOCTYPE html><html lang=\"";
  html += PageLanguageTag(lang);
  // Index 6 is Arabic in kTags; this number must change if the language order does.
  html += lang == 6 ? "\" dir=\"rtl\">" : "\" dir=\"ltr\">";
  html += "<head><meta charset=\"utf-8\"><meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">";
  html += "<title>Quillmarsh - " + EscapeHtml(kTexts.title[lang]) + "</title><style>";
  html += kStyle;
  html += "</style></head><body><h1>Quillmarsh - " + EscapeHtml(kTexts.title[lang]) + "</h1>";
  // The form reloads the page by GET. The hidden lang field carries the current language along,
  // which would otherwise be chosen anew from the header.
  html += "<form method=\"get\" action=\"/\"><label for=\"country-code\">" + EscapeHtml(kTexts.pickCountry[lang]) +
          "</label><input id=\"country-code\" name=\"country\" maxlength=\"2\" pattern=\"[A-Za-z]{2}\" value=\"" +
          EscapeHtml(content.country) + "\"><input type=\"hidden\" name=\"lang\" value=\"" +
          std::string(PageLanguageTag(lang)) + "\"><button type=\"submit\">" + EscapeHtml(kTexts.show[lang]) +
          "</button></form><main>";
  AppendTable(html, "world", kTexts.world[lang], content.world, lang);
  // Rows that are present but empty still give a section, with the "empty" text; missing rows
  // leave the section out.
  if (!content.country.empty() && content.countryRows) {
    AppendTable(html, "country", std::string(kTexts.country[lang]) + " " + content.country, *content.countryRows, lang);
  }
  html += "</main></body></html>";
  return html;
}

}  // namespace qm::server
