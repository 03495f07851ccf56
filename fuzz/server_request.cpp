// The score server's request parsing over any bytes: the input is the request line, the content
// type, the Accept-Language header and the body, one per line (the body takes the rest), so the
// seeds read as requests. Besides not crashing, a request is either refused with an error status
// and a printable reason, or every field it carries passes the checks the stores and the reply
// rows rely on; and a form decodes to the same fields once more after encoding them again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "server/LeaderboardPage.h"
#include "server/Protocol.h"

namespace {

using namespace qm::server;

void Require(bool condition) {
  if (!condition) std::abort();
}

std::string_view TakeLine(std::string_view& text) {
  const size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return line;
}

bool IsPrintable(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return false;
  return IsValidUtf8(text);
}

std::string Encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
  }
  return out;
}

void CheckRoundTrip(std::string_view body) {
  const FormFields first = DecodeForm(body);
  if (!first.error.empty()) {
    Require(IsPrintable(first.error));
    return;
  }
  std::string again;
  for (const auto& [key, value] : first.fields) again += (again.empty() ? "" : "&") + Encode(key) + "=" + Encode(value);
  const FormFields second = DecodeForm(again);
  Require(second.error.empty() && second.fields == first.fields);
}

void CheckRow(const std::string& name, const std::string& avatar) {
  const std::string row = FormatRows({{name, avatar, 1}});
  Require(row.find('\n') == row.size() - 1);
  Require(row.find(';') == name.size() && row.find(';', name.size() + 1) == name.size() + 1 + avatar.size());
}

void Check(const Refusal& refusal) {
  Require(refusal.status >= 400 && refusal.status < 500);
  Require(!refusal.reason.empty() && IsPrintable(refusal.reason));
}

void Check(const ScorePost& post) {
  Require(CheckName(post.name).empty() && CheckAvatar(post.avatar).empty() && CheckCountry(post.country).empty());
  Require(!post.idUser.empty() && post.idUser.size() <= kMaxIdUserBytes && post.idUser != kNull);
  Require(post.score >= 0 && post.score <= kMaxScore);
  for (int64_t counter : {post.win, post.lose, post.fail}) Require(counter >= 0 && counter <= kMaxCounterPerPost);
  CheckRow(post.name, post.avatar);
}

void Check(const TableRequest& request) {
  Require(request.limit >= 1 && request.limit <= kMaxLimit);
  if (request.table == Endpoint::Country) Require(CheckCountry(request.country).empty());
}

void Check(const DayRecordRequest&) {}

void Check(const PageRequest& request) {
  Require(request.country.empty() || (request.country != kNull && CheckCountry(request.country).empty()));
  Require(request.language.size() <= 16);
  Require(PickPageLanguage(request.language, request.acceptLanguage) < kPageLanguageCount);
  const std::string country = PickPageCountry(request.country, request.acceptLanguage);
  Require(country.empty() || CheckCountry(country).empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string_view requestLine = TakeLine(text);
  const size_t space = requestLine.find(' ');
  const std::string_view method = requestLine.substr(0, space);
  const std::string_view target = space == std::string_view::npos ? std::string_view() : requestLine.substr(space + 1);
  const size_t question = target.find('?');
  RawRequest raw;
  raw.method = method;
  raw.path = target.substr(0, question);
  raw.query = question == std::string_view::npos ? std::string_view() : target.substr(question + 1);
  raw.contentType = TakeLine(text);
  raw.acceptLanguage = TakeLine(text);
  raw.body = text;
  std::visit([](const auto& parsed) { Check(parsed); }, ParseRequest(raw));
  CheckRoundTrip(raw.body);
  return 0;
}
