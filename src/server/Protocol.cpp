/*
 * Turns a raw HTTP request into a checked request struct or a Refusal, and formats score rows for
 * the reply. ParseRequest finds the endpoint by path, then checks method, body size and content
 * type before DecodeForm splits the body. The fields go into a Form, which the endpoint's own
 * parser reads; the web page branches off earlier and reads the query instead. The text checks
 * share one convention: an empty string means the value passed, otherwise the string is the reason
 * sent back. No state is kept between calls.
 */
#include "server/Protocol.h"

#include <cctype>
#include <charconv>
#include <optional>
#include <tuple>

namespace qm::server {

namespace {

// Gives -1 for a character that is not a hex digit, so PercentDecode can treat a bad digit and a
// missing one alike.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes '+' and %XX, giving nullopt for a broken escape: "%41" becomes 4 * 16 + 1 = 65, 'A',
// while "%4" at the end of the text has no low digit and fails. The result can hold any byte,
// including zero, so callers must still check the value.
std::optional<std::string> PercentDecode(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      const int hi = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
      const int lo = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      // Skips the two digits; the loop's own step then passes the '%'.
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

// A field name safe to repeat in an error reply: short, printable ASCII.
bool IsPlainFieldName(std::string_view name) {
  if (name.size() >= 32) return false;
  for (unsigned char c : name)
    if (c <= 0x20 || c >= 0x7f) return false;
  return true;
}

Refusal Refuse(int status, std::string reason) { return Refusal{status, std::move(reason)}; }

// Owns the decoded fields. Pointers from Find point into this object, so they are valid only while
// the Form lives. The linear search is over a short list, since DecodeForm caps the field count,
// and names are unique because it refuses duplicates.
class Form {
 public:
  explicit Form(FormFields decoded) : fields_(std::move(decoded.fields)) {}

  const std::string* Find(std::string_view name) const {
    for (const auto& [key, value] : fields_) {
      if (key == name) return &value;
    }
    return nullptr;
  }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

// Reads one required field; sets `error` to what is wrong when it is missing.
const std::string* Required(const Form& form, std::string_view name, std::string& error) {
  const std::string* value = form.Find(name);
  // Keeps the first error, so a parser can request several fields with one error string and test
  // it once before using the pointers.
  if (!value && error.empty()) error = "missing field '" + std::string(name) + "'";
  return value;
}

std::string CheckTable(const Form& form, std::string_view expected) {
  std::string error;
  const std::string* table = Required(form, "table", error);
  if (!table) return error;
  if (*table != expected) return "unknown table";
  return {};
}

std::string CheckIdUser(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdUserBytes) return "idUser must be 1-128 characters";
  for (unsigned char c : id) {
    if (c <= 0x20 || c >= 0x7f) return "idUser must be printable ASCII without spaces";
  }
  // Tested last because "Null" passes the length and character rules. The match is exact, so
  // "null" is accepted as an id.
  if (id == kNull) return "idUser is missing";
  return {};
}

// Reads a required counter from 0 to max. On failure the returned text names the field and `out`
// keeps its old value.
std::string ReadCounter(const Form& form, std::string_view name, int64_t max, int64_t& out) {
  std::string error;
  const std::string* text = Required(form, name, error);
  if (!text) return error;
  if (!ParseBoundedInteger(*text, 0, max, out)) {
    return std::string(name) + " must be an integer from 0 to " + std::to_string(max);
  }
  return {};
}

ParsedRequest ParsePostScore(const Form& form) {
  if (std::string e = CheckTable(form, kTableName); !e.empty()) return Refuse(400, e);
  std::string error;
  const std::string* id = Required(form, "idUser", error);
  const std::string* name = Required(form, "name", error);
  const std::string* avatar = Required(form, "avatar", error);
  const std::string* country = Required(form, "country", error);
  // Must come before the checks below, which dereference all four pointers.
  if (!error.empty()) return Refuse(400, error);
  if (std::string e = CheckIdUser(*id); !e.empty()) return Refuse(400, e);
  if (std::string e = CheckName(*name); !e.empty()) return Refuse(400, e);
  if (std::string e = CheckAvatar(*avatar); !e.empty()) return Refuse(400, e);
  if (std::string e = CheckCountry(*country); !e.empty()) return Refuse(400, e);
  // Fills the first four members in declaration order; the counters start at their default of 0.
  ScorePost post{*id, *name, *avatar, *country};
  // Each tuple pairs a field name with its upper limit and the address of its member in `post`, so
  // the loop writes straight into the result. The first bad counter ends the parse and the partly
  // filled post is dropped.
  for (auto [field, max, target] :
       {std::tuple{"score", kMaxScore, &post.score}, std::tuple{"win", kMaxCounterPerPost, &post.win},
        std::tuple{"lose", kMaxCounterPerPost, &post.lose}, std::tuple{"fail", kMaxCounterPerPost, &post.fail}}) {
    if (std::string e = ReadCounter(form, field, max, *target); !e.empty()) return Refuse(400, e);
  }
  return post;
}

ParsedRequest ParseTable(const Form& form, Endpoint table) {
  if (std::string e = CheckTable(form, kTableName); !e.empty()) return Refuse(400, e);
  TableRequest request;
  request.table = table;
  // A missing limit keeps the default of 30. One that is present must be valid: an empty value,
  // "0" or "101" is refused, not clamped.
  if (const std::string* limit = form.Find("limit")) {
    int64_t value = 0;
    if (!ParseBoundedInteger(*limit, 1, kMaxLimit, value)) {
      return Refuse(400, "limit must be an integer from 1 to " + std::to_string(kMaxLimit));
    }
    request.limit = static_cast<int>(value);
  }
  // Only the country table needs this field; for the other tables a country that was sent is
  // ignored.
  if (table == Endpoint::Country) {
    std::string error;
    const std::string* country = Required(form, "country", error);
    if (!country) return Refuse(400, error);
    if (std::string e = CheckCountry(*country); !e.empty()) return Refuse(400, e);
    request.country = *country;
  }
  return request;
}

ParsedRequest ParseDayRecord(const Form& form, Endpoint kind) {
  // Anything other than Missions selects the challenge table, so callers must pass only those two
  // kinds.
  const std::string_view table = kind == Endpoint::Missions ? kMissionsTable : kChallengeTable;
  if (std::string e = CheckTable(form, table); !e.empty()) return Refuse(400, e);
  return DayRecordRequest{kind};
}

// Reads the page's optional query settings. Unknown keys are ignored, and a key that is absent
// leaves its member empty.
ParsedRequest ParsePage(const RawRequest& raw) {
  const FormFields query = DecodeForm(raw.query);
  if (!query.error.empty()) return Refuse(400, query.error);
  PageRequest page;
  // Keeps at most the first 256 bytes of the header, bounding what is copied from the client.
  page.acceptLanguage = std::string(raw.acceptLanguage.substr(0, 256));
  for (const auto& [key, pairValue] : query.fields) {
    if (key == "country") {
      std::string value = pairValue;
      // Upper-casing first lets "us" pass as "US". The cast to unsigned char is needed because
      // toupper is undefined for negative values.
      for (char& c : value) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // "Null" (any case) is the game's word for no country: the page then shows no country table.
      if (value == "NULL") value.clear();
      // An empty value, whether sent as "country=" or cleared above, means no country and skips
      // the check.
      if (!value.empty() && !CheckCountry(value).empty()) return Refuse(400, "country must be two capital letters");
      page.country = value;
    } else if (key == "lang") {
      if (pairValue.size() > 16) return Refuse(400, "lang is too long");
      page.language = pairValue;
    }
  }
  return page;
}

// Compares the media type without regard to case and allows parameters after it, such as ";
// charset=utf-8".
bool IsFormContentType(std::string_view type) {
  constexpr std::string_view kForm = "application/x-www-form-urlencoded";
  if (type.empty()) return true;
  if (type.size() < kForm.size()) return false;
  for (size_t i = 0; i < kForm.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(type[i])) != kForm[i]) return false;
  }
  // A longer type must continue with ';' or a space, so a different type that merely starts with
  // the form type is refused. The character is read only when the sizes differ, which here means
  // the type is longer.
  return type.size() == kForm.size() || type[kForm.size()] == ';' || type[kForm.size()] == ' ';
}

}  // namespace

// Splits at '&' and then at the first '=', so "a=b=c" gives the field a with value "b=c", and "a"
// alone gives an empty value. Empty pairs, as in "a=1&&b=2", are skipped. On an error `fields` may
// hold the pairs read so far, so callers must test `error` before using them.
FormFields DecodeForm(std::string_view text) {
  FormFields out;
  constexpr size_t kMaxFields = 32;
  size_t start = 0;
  while (start <= text.size() && !text.empty()) {
    size_t end = text.find('&', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view pair = text.substr(start, end - start);
    // Advanced before the empty-pair test, so that `continue` moves on to the next pair.
    start = end + 1;
    if (pair.empty()) {
      if (end == text.size()) break;
      continue;
    }
    const size_t eq = pair.find('=');
    const std::optional<std::string> key = PercentDecode(pair.substr(0, eq));
    const std::optional<std::string> value =
        PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1));
    if (!key || !value) {
      out.error = "malformed percent escape in the form";
      return out;
    }
    // Names are compared after decoding, so "%61=1&a=2" counts as a duplicate of a.
    for (const auto& [existing, unused] : out.fields) {
      if (existing == *key) {
        out.error = "field '" + (IsPlainFieldName(*key) ? *key : std::string("?")) + "' given twice";
        return out;
      }
    }
    // The 32nd field is accepted and the 33rd refused.
    if (out.fields.size() == kMaxFields) {
      out.error = "too many fields";
      return out;
    }
    out.fields.emplace_back(std::move(*key), std::move(*value));
    if (end == text.size()) break;
  }
  return out;
}

// Accepts only well-formed UTF-8. The lead byte gives the length and first bits, and each
// following byte adds six more: E2 82 AC goes 0x2, 0x82, 0x20AC. Lead bytes C0 and C1 are left out
// because they could only start overlong forms, which is why two-byte sequences need no later
// overlong test.
bool IsValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    size_t length = 0;
    uint32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xc2 && c <= 0xdf) {
      length = 2;
      cp = c & 0x1f;
    } else if (c >= 0xe0 && c <= 0xef) {
      length = 3;
      cp = c & 0x0f;
    } else if (c >= 0xf0 && c <= 0xf4) {
      length = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // A sequence cut off by the end of the text is refused before its bytes are read.
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const unsigned char cc = static_cast<unsigned char>(text[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Overlong forms, surrogates and code points past U+10FFFF.
    if ((length == 3 && cp < 0x800) || (length == 4 && (cp < 0x10000 || cp > 0x10ffff))) return false;
    if (cp >= 0xd800 && cp <= 0xdfff) return false;
    i += length;
  }
  return true;
}

// Counts the bytes that are not continuation bytes, which equals the number of code points only
// for valid UTF-8. CheckName therefore validates first.
size_t Utf8Length(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) count += (c & 0xc0) != 0x80;
  return count;
}

std::string CheckName(std::string_view name) {
  if (!IsValidUtf8(name)) return "name is not valid UTF-8";
  const size_t length = Utf8Length(name);
  if (length == 0 || length > kMaxNameCharacters) return "name must be 1-24 characters";
  // A byte scan is enough because the text is valid UTF-8: values below 0x80 are never part of a
  // longer character, and 0xc2 and 0xe2 can only be lead bytes.
  for (size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c < 0x20 || c == 0x7f) return "name contains a control character";
    if (c == ';') return "name contains ';'";
    // C1 controls (U+0080-U+009F) and the line and paragraph separators U+2028/U+2029.
    if (c == 0xc2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) < 0xa0) {
      return "name contains a control character";
    }
    if (c == 0xe2 && i + 2 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0x80 &&
        (static_cast<unsigned char>(name[i + 2]) == 0xa8 || static_cast<unsigned char>(name[i + 2]) == 0xa9)) {
      return "name contains a line break";
    }
  }
  return {};
}

// Checks the form only, not whether the code is assigned: "ZZ" passes, "us" does not.
std::string CheckCountry(std::string_view country) {
  if (country == kNull) return {};
  if (country.size() == 2 && country[0] >= 'A' && country[0] <= 'Z' && country[1] >= 'A' && country[1] <= 'Z') {
    return {};
  }
  return "country must be two capital letters or Null";
}

std::string CheckAvatar(std::string_view avatar) {
  if (avatar == kNull) return {};
  if (avatar.size() > kMaxAvatarBytes) return "avatar address is too long";
  const bool http = avatar.starts_with("http://") || avatar.starts_with("https://");
  const size_t hostStart = avatar.find("://") + 3;
  if (!http || hostStart >= avatar.size() || avatar[hostStart] == '/') {
    return "avatar must be an http or https address or Null";
  }
  for (unsigned char c : avatar) {
    // Only the printable ASCII an address is made of, and never the row separators.
    if (c <= 0x20 || c >= 0x7f || c == ';' || c == '"' || c == '<' || c == '>' || c == '\\') {
      return "avatar address contains a character an address cannot hold";
    }
  }
  return {};
}

// Leaves `out` unchanged on failure. Leading zeros are accepted within the length limit of 19
// characters, the number of digits in the largest int64_t.
bool ParseBoundedInteger(std::string_view text, int64_t min, int64_t max, int64_t& out) {
  if (text.empty() || text.size() > 19) return false;
  const char* first = text.data();
  const char* last = first + text.size();
  // Needed for "-0", which would otherwise parse as 0 and pass the range test.
  if (*first == '-' && min >= 0) return false;
  int64_t value = 0;
  const auto [end, ec] = std::from_chars(first, last, value);
  // Refuses overflow, such as nineteen nines, and trailing text, such as "4x".
  if (ec != std::errc() || end != last) return false;
  if (value < min || value > max) return false;
  out = value;
  return true;
}

// Writes rows such as "Ann;Null;42". Nothing is escaped, so names and avatars must already be free
// of ';' and line feeds, as CheckName and CheckAvatar ensure.
std::string FormatRows(const std::vector<TableRow>& rows) {
  if (rows.empty()) return "null";
  std::string out;
  out.reserve(rows.size() * 48);
  for (const TableRow& row : rows) {
    out += row.name;
    out += ';';
    out += row.avatar;
    out += ';';
    out += std::to_string(row.value);
    out += '\n';
  }
  return out;
}

ParsedRequest ParseRequest(const RawRequest& raw) {
  const EndpointInfo* info = nullptr;
  for (const EndpointInfo& e : kEndpoints) {
    if (e.path == raw.path) info = &e;
  }
  if (!info) return Refuse(404, "no such page");
  // HEAD is accepted wherever GET is, and parses to the same request.
  const bool head = raw.method == "HEAD" && info->method == "GET";
  if (raw.method != info->method && !head) return Refuse(405, "use " + std::string(info->method));
  if (info->endpoint == Endpoint::Page) return ParsePage(raw);

  // Limits the size before decoding, so the work and memory spent on a form stay bounded.
  if (raw.body.size() > kMaxBodyBytes) return Refuse(413, "body too large");
  if (!IsFormContentType(raw.contentType)) return Refuse(415, "send a URL-encoded form");
  FormFields decoded = DecodeForm(raw.body);
  // Must be tested before the Form is built, since Form keeps only the fields and drops the error.
  if (!decoded.error.empty()) return Refuse(400, decoded.error);
  const Form form(std::move(decoded));
  switch (info->endpoint) {
    case Endpoint::PostScore:
      return ParsePostScore(form);
    case Endpoint::World:
    case Endpoint::Country:
    case Endpoint::Multiplayer:
      return ParseTable(form, info->endpoint);
    case Endpoint::Missions:
    case Endpoint::Challenge:
      return ParseDayRecord(form, info->endpoint);
    // Already answered above; the case keeps every Endpoint value listed in the switch.
    case Endpoint::Page:
      break;
  }
  return Refuse(404, "no such page");
}

std::string CheckDeviceId(std::string_view idUser) { return CheckIdUser(idUser); }

bool IsFormBody(std::string_view contentType) { return IsFormContentType(contentType); }

}  // namespace qm::server
