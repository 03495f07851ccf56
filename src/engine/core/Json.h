#pragma once
// A small JSON value: the event log and state dumps write it, tests read it back.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace qm {

class Json {
 public:
  using Array = std::vector<Json>;
  using Object = std::vector<std::pair<std::string, Json>>;  // keeps insertion order

  Json() = default;
  Json(std::nullptr_t) {}
  Json(bool b) : value_(b) {}
  Json(int v) : value_(static_cast<double>(v)) {}
  Json(unsigned v) : value_(static_cast<double>(v)) {}
  Json(long v) : value_(static_cast<double>(v)) {}
  Json(long long v) : value_(static_cast<double>(v)) {}
  Json(unsigned long v) : value_(static_cast<double>(v)) {}
  Json(unsigned long long v) : value_(static_cast<double>(v)) {}
  Json(float v) : value_(static_cast<double>(v)) {}
  Json(double v) : value_(v) {}
  Json(const char* s) : value_(std::string(s)) {}
  Json(std::string s) : value_(std::move(s)) {}
  Json(std::string_view s) : value_(std::string(s)) {}
  Json(Array a) : value_(std::move(a)) {}
  Json(Object o) : value_(std::move(o)) {}
  Json(std::initializer_list<std::pair<const char*, Json>> fields);

  static Json MakeArray() { return Json(Array{}); }
  static Json MakeObject() { return Json(Object{}); }

  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }
  bool IsBool() const { return std::holds_alternative<bool>(value_); }
  bool IsNumber() const { return std::holds_alternative<double>(value_); }
  bool IsString() const { return std::holds_alternative<std::string>(value_); }
  bool IsArray() const { return std::holds_alternative<Array>(value_); }
  bool IsObject() const { return std::holds_alternative<Object>(value_); }

  bool AsBool() const;
  double AsNumber() const;
  const std::string& AsString() const;
  const Array& AsArray() const;
  Array& AsArray();
  const Object& AsObject() const;
  Object& AsObject();

  // Object access: Set replaces or appends; Find returns null when the key is missing.
  Json& Set(std::string key, Json value);
  const Json* Find(std::string_view key) const;
  // Missing keys read as a shared null value, so chains like j["a"]["b"] never throw.
  const Json& operator[](std::string_view key) const;
  const Json& operator[](size_t index) const;
  size_t Size() const;
  void Push(Json value);

  std::string Dump() const;
  void DumpTo(std::string& out) const;

  // Parses a whole document; returns nullopt and fills error when the text is not JSON or nests
  // objects and arrays more than kMaxParseDepth deep.
  static constexpr int kMaxParseDepth = 200;
  static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);

  friend bool operator==(const Json& a, const Json& b) { return a.value_ == b.value_; }

 private:
  std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

void AppendJsonString(std::string& out, std::string_view s);

}  // namespace qm
