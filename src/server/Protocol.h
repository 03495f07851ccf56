#pragma once
// The score server's protocol as the game speaks it: form posts on fixed paths, plain-text replies
// ("Done", "null", rows of "name;avatar;value" each ending in a line feed). Parsing is a pure
// function from the request's method, path, content type and body bytes to either a checked
// request or the HTTP status and reason it is refused with, so it can be fuzzed on its own.
//
// Every field is checked before anything is stored: a name is valid UTF-8, 1-24 characters, with
// no ";" and no control characters (they would break the reply rows); a country is two capital
// letters or "Null"; an avatar is an http/https address or "Null"; scores and counters are decimal
// integers in sane ranges; duplicate fields, unknown tables and oversized bodies are refused.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace qm::server {

inline constexpr std::string_view kTableName = "useQuillmarsh";
inline constexpr std::string_view kMissionsTable = "MissionsTavix";
inline constexpr std::string_view kChallengeTable = "ChallengeTavix";
inline constexpr std::string_view kNull = "Null";

inline constexpr size_t kMaxBodyBytes = 4096;
inline constexpr size_t kMaxNameCharacters = 24;
inline constexpr size_t kMaxAvatarBytes = 512;
inline constexpr size_t kMaxIdUserBytes = 128;
inline constexpr int64_t kMaxScore = 2'000'000'000;
inline constexpr int64_t kMaxCounterPerPost = 1'000'000;
inline constexpr int kDefaultLimit = 30;
inline constexpr int kMaxLimit = 100;

enum class Endpoint { PostScore, World, Country, Multiplayer, Missions, Challenge, Page };

struct EndpointInfo {
  Endpoint endpoint;
  std::string_view path;
  std::string_view method;  // "POST" for the game's forms, "GET" for the web page
};

// Every path the server answers, declared once.
inline constexpr EndpointInfo kEndpoints[] = {
    {Endpoint::PostScore, "/PostScoreQM.php", "POST"},
    {Endpoint::World, "/GetScoreQM.php", "POST"},
    {Endpoint::Country, "/GetScoreCountryQM.php", "POST"},
    {Endpoint::Multiplayer, "/GetDataMultiplayerQM.php", "POST"},
    {Endpoint::Missions, "/GetMissions.php", "POST"},
    {Endpoint::Challenge, "/GetChallenge.php", "POST"},
    {Endpoint::Page, "/", "GET"},
};

struct ScorePost {
  std::string idUser;
  std::string name;
  std::string avatar;   // an http/https address or "Null"
  std::string country;  // two capital letters or "Null"
  int64_t score = 0;
  int64_t win = 0;
  int64_t lose = 0;
  int64_t fail = 0;
};

struct TableRequest {
  Endpoint table = Endpoint::World;  // World, Country or Multiplayer
  int limit = kDefaultLimit;
  std::string country;  // Country only: two capital letters or "Null"
};

struct DayRecordRequest {
  Endpoint kind = Endpoint::Missions;  // Missions or Challenge
};

struct PageRequest {
  std::string country;         // from ?country=, may be empty
  std::string language;        // from ?lang=, may be empty
  std::string acceptLanguage;  // the Accept-Language header
};

struct Refusal {
  int status = 400;
  std::string reason;
};

using ParsedRequest = std::variant<ScorePost, TableRequest, DayRecordRequest, PageRequest, Refusal>;

struct RawRequest {
  std::string_view method;
  std::string_view path;   // without the query
  std::string_view query;  // after "?", for the page
  std::string_view contentType;
  std::string_view acceptLanguage;
  std::string_view body;
};

ParsedRequest ParseRequest(const RawRequest& request);

// Form fields in the order they came; a malformed escape or a duplicate field is an error.
struct FormFields {
  std::vector<std::pair<std::string, std::string>> fields;
  std::string error;
};
FormFields DecodeForm(std::string_view text);

// Checks on single fields, shared with the page and the stores; each returns an empty text when
// the value is fine, otherwise what is wrong.
std::string CheckName(std::string_view name);
std::string CheckCountry(std::string_view country);
std::string CheckAvatar(std::string_view avatar);
std::string CheckDeviceId(std::string_view idUser);
bool IsValidUtf8(std::string_view text);
// True for an empty content type (older clients send none) and for a URL-encoded form.
bool IsFormBody(std::string_view contentType);
size_t Utf8Length(std::string_view text);

// A decimal integer within [min, max] with nothing else around it ("1e99", "+3", " 4" are not).
bool ParseBoundedInteger(std::string_view text, int64_t min, int64_t max, int64_t& out);

struct TableRow {
  std::string name;
  std::string avatar;
  int64_t value = 0;
};

// "name;avatar;value\n" per row, or "null" when there are none.
std::string FormatRows(const std::vector<TableRow>& rows);

}  // namespace qm::server
