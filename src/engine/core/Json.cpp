/*
 * Stores, writes and parses JSON values. Reading is forgiving: a wrong type, missing key or index
 * past the end gives an empty or null value, while writable access turns the value into the
 * container that was asked for. Dump walks the tree recursively into one string. Parse runs a
 * recursive descent Parser whose methods share the position pos_ and report errors by throwing,
 * which Document turns into an empty result.
 */
#include "engine/core/Json.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace qm {

namespace {
// Shared result of failed lookups. It lets operator[] return a reference, and chained lookups
// through missing keys simply end in null.
const Json kNull;
}

Json::Json(std::initializer_list<std::pair<const char*, Json>> fields) {
  Object o;
  o.reserve(fields.size());
  for (const auto& [k, v] : fields) o.emplace_back(k, v);
  value_ = std::move(o);
}

bool Json::AsBool() const { return IsBool() ? std::get<bool>(value_) : false; }
double Json::AsNumber() const { return IsNumber() ? std::get<double>(value_) : 0.0; }
const std::string& Json::AsString() const {
  static const std::string empty;
  return IsString() ? std::get<std::string>(value_) : empty;
}
const Json::Array& Json::AsArray() const {
  static const Array empty;
  return IsArray() ? std::get<Array>(value_) : empty;
}
// Any value that is not an array is dropped and replaced by an empty one, which is how Push can
// start from a null value. The writable AsObject does the same for Set.
Json::Array& Json::AsArray() {
  if (!IsArray()) value_ = Array{};
  return std::get<Array>(value_);
}
const Json::Object& Json::AsObject() const {
  static const Object empty;
  return IsObject() ? std::get<Object>(value_) : empty;
}
Json::Object& Json::AsObject() {
  if (!IsObject()) value_ = Object{};
  return std::get<Object>(value_);
}

// Keys are searched linearly and keep their insertion order; setting an existing key changes its
// value in place. The returned reference may become invalid when a later key is added, since the
// entries can move.
Json& Json::Set(std::string key, Json value) {
  Object& o = AsObject();
  for (auto& [k, v] : o) {
    if (k == key) {
      v = std::move(value);
      return v;
    }
  }
  o.emplace_back(std::move(key), std::move(value));
  return o.back().second;
}

const Json* Json::Find(std::string_view key) const {
  if (!IsObject()) return nullptr;
  for (const auto& [k, v] : std::get<Object>(value_))
    if (k == key) return &v;
  return nullptr;
}

const Json& Json::operator[](std::string_view key) const {
  const Json* j = Find(key);
  return j ? *j : kNull;
}

const Json& Json::operator[](size_t index) const {
  if (!IsArray()) return kNull;
  const Array& a = std::get<Array>(value_);
  return index < a.size() ? a[index] : kNull;
}

size_t Json::Size() const {
  if (IsArray()) return std::get<Array>(value_).size();
  if (IsObject()) return std::get<Object>(value_).size();
  return 0;
}

void Json::Push(Json value) { AsArray().push_back(std::move(value)); }

void AppendJsonString(std::string& out, std::string_view s) {
  out.push_back('"');
  for (unsigned char c : s) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out.push_back(static_cast<char>(c));
        }
    }
  }
  out.push_back('"');
}

// JSON has no NaN or infinity, so both become null. Whole numbers below 1e15 in size are written
// without an exponent or decimal point: 3.0 gives "3". Everything else keeps nine significant
// digits, so 1234567.891234 gives "1234567.89" and does not read back exactly.
static void AppendNumber(std::string& out, double d) {
  if (!std::isfinite(d)) {
    out += "null";
    return;
  }
  char buf[32];
  if (d == std::floor(d) && std::abs(d) < 1e15) {
    std::snprintf(buf, sizeof buf, "%.0f", d);
  } else {
    std::snprintf(buf, sizeof buf, "%.9g", d);
  }
  out += buf;
}

// The cases follow the order of the variant's alternatives: null, bool, number, string, array,
// object. Changing that order means changing these numbers too.
void Json::DumpTo(std::string& out) const {
  switch (value_.index()) {
    case 0:
      out += "null";
      break;
    case 1:
      out += std::get<bool>(value_) ? "true" : "false";
      break;
    case 2:
      AppendNumber(out, std::get<double>(value_));
      break;
    case 3:
      AppendJsonString(out, std::get<std::string>(value_));
      break;
    case 4: {
      out.push_back('[');
      bool first = true;
      for (const Json& v : std::get<Array>(value_)) {
        if (!first) out.push_back(',');
        first = false;
        v.DumpTo(out);
      }
      out.push_back(']');
      break;
    }
    case 5: {
      out.push_back('{');
      bool first = true;
      for (const auto& [k, v] : std::get<Object>(value_)) {
        if (!first) out.push_back(',');
        first = false;
        AppendJsonString(out, k);
        out.push_back(':');
        v.DumpTo(out);
      }
      out.push_back('}');
      break;
    }
  }
}

std::string Json::Dump() const {
  std::string s;
  DumpTo(s);
  return s;
}

namespace {

class Parser {
 public:
  explicit Parser(std::string_view t) : text_(t) {}

  // Accepts exactly one value with optional white space around it; "1 2" fails at offset 2. The
  // error text is written only on failure and only when the caller passed a string for it.
  std::optional<Json> Document(std::string* error) {
    try {
      Json v = Value();
      Skip();
      if (pos_ != text_.size()) Fail("trailing characters");
      return v;
    } catch (const std::runtime_error& e) {
      if (error) *error = e.what();
      return std::nullopt;
    }
  }

 private:
  [[noreturn]] void Fail(const char* what) {
    throw std::runtime_error(std::string(what) + " at offset " + std::to_string(pos_));
  }
  void Skip() {
    while (pos_ < text_.size() &&
           (text_[pos_] == ' ' || text_[pos_] == '\n' || text_[pos_] == '\r' || text_[pos_] == '\t'))
      ++pos_;
  }
  // Moves pos_ only on a full match, so callers can try one word after another. Near the end of
  // the text substr returns a shorter view, which simply does not match.
  bool Eat(std::string_view word) {
    if (text_.substr(pos_, word.size()) == word) {
      pos_ += word.size();
      return true;
    }
    return false;
  }
  Json Value() {
    Skip();
    if (pos_ >= text_.size()) Fail("unexpected end");
    const char c = text_[pos_];
    if (c == '{') return ObjectValue();
    if (c == '[') return ArrayValue();
    if (c == '"') return Json(String());
    if (Eat("true")) return Json(true);
    if (Eat("false")) return Json(false);
    if (Eat("null")) return Json();
    return Number();
  }
  // Objects and arrays recurse; a bound on their nesting keeps hostile text from using up the stack.
  class Nested {
   public:
    explicit Nested(Parser& parser) : parser_(parser) {
      // A throw here skips the destructor, so depth_ stays raised; that does not matter because
      // parsing ends and Parse makes a new Parser for each text.
      if (++parser_.depth_ > Json::kMaxParseDepth) parser_.Fail("nesting deeper than the limit");
    }
    ~Nested() { --parser_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

   private:
    Parser& parser_;
  };
  Json ObjectValue() {
    const Nested nested(*this);
    ++pos_;
    Json o = Json::MakeObject();
    Skip();
    if (Eat("}")) return o;
    for (;;) {
      Skip();
      // This also rejects a trailing comma: after "," in {"a":1,} the next character is "}", not a
      // quote.
      if (pos_ >= text_.size() || text_[pos_] != '"') Fail("expected key");
      std::string key = String();
      Skip();
      if (!Eat(":")) Fail("expected ':'");
      // Appended without looking for an earlier entry, unlike Set. With a repeated key both
      // entries stay, and Find returns the first.
      o.AsObject().emplace_back(std::move(key), Value());
      Skip();
      if (Eat("}")) return o;
      if (!Eat(",")) Fail("expected ',' or '}'");
    }
  }
  Json ArrayValue() {
    const Nested nested(*this);
    ++pos_;
    Json a = Json::MakeArray();
    Skip();
    if (Eat("]")) return a;
    for (;;) {
      a.Push(Value());
      Skip();
      if (Eat("]")) return a;
      if (!Eat(",")) Fail("expected ',' or ']'");
    }
  }
  // Writes a code point as one to four UTF-8 bytes: the first byte carries the length mark and top
  // bits, each later one six more bits. For 0x20AC the three-byte branch gives E2 82 AC.
  static void AppendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  // Reads exactly four hex digits in either case, shifting four bits per digit: "00e9" gives 0xE9.
  // The length is checked first, so the loop cannot run past the text.
  unsigned Hex4() {
    if (pos_ + 4 > text_.size()) Fail("bad escape");
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      v <<= 4;
      if (h >= '0' && h <= '9')
        v |= unsigned(h - '0');
      else if (h >= 'a' && h <= 'f')
        v |= unsigned(h - 'a' + 10);
      else if (h >= 'A' && h <= 'F')
        v |= unsigned(h - 'A' + 10);
      else
        Fail("bad escape");
    }
    return v;
  }
  // Called with pos_ on the opening quote and returns with it just past the closing one. Text that
  // ends first, even right after a backslash, leaves the loop and fails.
  std::string String() {
    ++pos_;
    std::string s;
    while (pos_ < text_.size()) {
      const char c = text_[pos_++];
      if (c == '"') return s;
      if (c != '\\') {
        s.push_back(c);
        continue;
      }
      if (pos_ >= text_.size()) break;
      const char e = text_[pos_++];
      switch (e) {
        case 'n':
          s.push_back('\n');
          break;
        case 't':
          s.push_back('\t');
          break;
        case 'r':
          s.push_back('\r');
          break;
        case 'b':
          s.push_back('\b');
          break;
        case 'f':
          s.push_back('\f');
          break;
        case 'u': {
          unsigned cp = Hex4();
          if (cp >= 0xD800 && cp < 0xDC00 && Eat("\\u")) {
            const unsigned lo = Hex4();
            // Joins a surrogate pair, ten bits from each half. For D83D and DE00 that is 0x10000 +
            // 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          AppendUtf8(s, cp);
          break;
        }
        default:
          // Covers the quote, backslash and slash, which stand for themselves; other letters after
          // a backslash are kept as they are.
          s.push_back(e);
      }
    }
    Fail("unterminated string");
  }
  // Collects characters that may belong to a number and leaves the grammar to strtod. It must use
  // up all of them, so "1-2" fails because strtod stops at the minus. The copy supplies the
  // terminating zero that strtod needs and a string_view lacks.
  Json Number() {
    const size_t start = pos_;
    while (pos_ < text_.size() &&
           (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-' || text_[pos_] == '+' ||
            text_[pos_] == '.' || text_[pos_] == 'e' || text_[pos_] == 'E'))
      ++pos_;
    if (start == pos_) Fail("unexpected character");
    const std::string num(text_.substr(start, pos_ - start));
    char* end = nullptr;
    const double d = std::strtod(num.c_str(), &end);
    if (end != num.c_str() + num.size()) Fail("bad number");
    return Json(d);
  }

  std::string_view text_;
  size_t pos_ = 0;
  int depth_ = 0;
};

}  // namespace

std::optional<Json> Json::Parse(std::string_view text, std::string* error) { return Parser(text).Document(error); }

}  // namespace qm
