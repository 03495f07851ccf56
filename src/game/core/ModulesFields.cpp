/*
 * Builds one table with a row for each listed static member of Modules, pairing its name and type
 * tag with an untyped pointer, and serves both reading and writing from it. A read goes from All
 * or Find to Read, which casts the pointer back according to the tag. A write goes through
 * CheckSet, which looks up, test-parses and range-checks the text, and then through Set, which
 * parses again and stores. Ranges come from a second list, and compile-time checks keep the two in
 * step. The table holds pointers, not values, so a read sees the current state.
 */
#include "game/core/ModulesFields.h"

#include <cmath>
#include <iomanip>
#include <limits>
#include <optional>
#include <sstream>
#include <type_traits>
#include <vector>

#include "engine/core/EventLog.h"
#include "engine/core/Script.h"
#include "game/core/Modules.h"
#include "game/text/LangText.h"

namespace qm {

namespace {

// Turns a C++ type into its tag at compile time, with nullopt for a type outside the list. Read
// and Assign cast by this tag alone, so a new type needs a branch here and a matching case in
// Read, plus one in Assign and Settable if scripts may set it.
template <class T>
constexpr std::optional<ModulesFieldType> TypeOf() {
  if constexpr (std::is_same_v<T, int>)
    return ModulesFieldType::Int;
  else if constexpr (std::is_same_v<T, float>)
    return ModulesFieldType::Float;
  else if constexpr (std::is_same_v<T, bool>)
    return ModulesFieldType::Bool;
  else if constexpr (std::is_same_v<T, std::string>)
    return ModulesFieldType::Text;
  else if constexpr (std::is_same_v<T, GamePhase>)
    return ModulesFieldType::Phase;
  else if constexpr (std::is_same_v<T, std::vector<std::string>>)
    return ModulesFieldType::TextList;
  else if constexpr (std::is_same_v<T, std::vector<float>>)
    return ModulesFieldType::NumberList;
  else if constexpr (std::is_same_v<T, Vec2>)
    return ModulesFieldType::Vector2;
  else if constexpr (std::is_same_v<T, Color>)
    return ModulesFieldType::Colour;
  else
    return std::nullopt;
}

// Counts and scores stay below a billion, so what a run adds to them cannot overflow an int.
constexpr double kMaxCount = 999'999'999;

// Both ends are inclusive. They are doubles because a double holds every 32-bit int and every
// float exactly, so one comparison serves both field types.
struct FieldRange {
  std::string_view name;
  double lowest, highest;
};

constexpr FieldRange kRanges[] = {
#define QM_RANGE(name, lowest, highest) {#name, static_cast<double>(lowest), static_cast<double>(highest)},
#include "game/core/ModulesFieldRanges.inc"
#undef QM_RANGE
};

// Returns a pointer into the static array, or null when no row has the name. Being constexpr lets
// the static_asserts below use the same lookup as the runtime check.
constexpr const FieldRange* RangeOf(std::string_view name) {
  for (const FieldRange& r : kRanges)
    if (r.name == name) return &r;
  return nullptr;
}

template <class T>
constexpr bool kIsNumber = std::is_same_v<T, int> || std::is_same_v<T, float>;

// The names of the number fields a script may set, "" for every other row.
constexpr std::string_view kNumberFields[] = {
#define QM_FIELD(type, name, ...) kIsNumber<type> ? std::string_view(#name) : std::string_view(),
#define QM_CONST(type, name, ...)
#define QM_REF(type, name)
#include "game/core/ModulesFieldList.inc"
#undef QM_FIELD
#undef QM_CONST
#undef QM_REF
};

// Skips the empty names, which stand for rows that are neither int nor float. Constants expand to
// nothing in kNumberFields, so they need no range.
constexpr bool EveryNumberFieldHasARange() {
  for (std::string_view name : kNumberFields)
    if (!name.empty() && RangeOf(name) == nullptr) return false;
  return true;
}

constexpr bool EveryRangeNamesANumberField() {
  for (const FieldRange& r : kRanges) {
    bool found = false;
    for (std::string_view name : kNumberFields) found = found || name == r.name;
    // Written as a negated <= so that an end that is not a number is refused along with swapped
    // ends.
    if (!found || !(r.lowest <= r.highest)) return false;
  }
  return true;
}

static_assert(EveryNumberFieldHasARange(), "every int and float QM_FIELD needs a QM_RANGE row");
static_assert(EveryRangeNamesANumberField(), "a QM_RANGE row names no int or float QM_FIELD, or its ends are swapped");

// For a constant row T is deduced as const, so the const is stripped both to find the tag and to
// fit the common void pointer. After that only the constant flag protects the field: Assign does
// not look at it, and writing to a const object would be undefined behaviour.
template <class T>
void Add(std::vector<ModulesField>& out, std::string_view name, T& field, bool constant) {
  constexpr auto type = TypeOf<std::remove_const_t<T>>();
  static_assert(type.has_value(), "a QM_FIELD or QM_CONST row needs a type the registry knows (else use QM_REF)");
  out.push_back({name, *type, const_cast<std::remove_const_t<T>*>(&field), constant});
}

// Rows come out in the order of the field list. QM_REF expands to nothing, so those members can be
// neither dumped nor set.
std::vector<ModulesField> BuildTable() {
  std::vector<ModulesField> table;
#define QM_FIELD(type, name, ...) Add(table, #name, Modules::name, false);
#define QM_CONST(type, name, ...) Add(table, #name, Modules::name, true);
#define QM_REF(type, name)
#include "game/core/ModulesFieldList.inc"
#undef QM_FIELD
#undef QM_CONST
#undef QM_REF
  return table;
}

const char* TypeWord(ModulesFieldType type) {
  switch (type) {
    case ModulesFieldType::Int:
      return "an integer";
    case ModulesFieldType::Float:
      return "a number";
    case ModulesFieldType::Bool:
      return "true or false";
    case ModulesFieldType::Text:
      return "a text";
    case ModulesFieldType::Phase:
      return "a phase name (menu, start, play, pause, flyScene, over, bonusEffect, stop) or 0 to 7";
    default:
      return "a list";
  }
}

std::optional<bool> ParseBool(std::string_view v) {
  if (v == "true" || v == "1") return true;
  if (v == "false" || v == "0") return false;
  return std::nullopt;
}

std::optional<int> ParseInt32(std::string_view v) {
  const auto n = ParseInteger(v);
  // Checks the range before narrowing, so 2147483648, one past the largest int, is refused instead
  // of wrapping to a negative number.
  if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(*n);
}

std::optional<float> ParseFloat(std::string_view v) {
  const auto d = ParseNumber(v);
  // A double beyond the float range, such as 1e39, must be stopped here because converting it to
  // float is undefined.
  if (!d || std::abs(*d) > std::numeric_limits<float>::max()) return std::nullopt;
  return static_cast<float>(*d);
}

// Parses and, with apply, stores the value; false when it does not parse for the field's type.
bool Assign(const ModulesField& f, std::string_view value, bool apply) {
  switch (f.type) {
    case ModulesFieldType::Int: {
      const auto v = ParseInt32(value);
      if (v && apply) *static_cast<int*>(f.value) = *v;
      return v.has_value();
    }
    case ModulesFieldType::Float: {
      const auto v = ParseFloat(value);
      if (v && apply) *static_cast<float*>(f.value) = *v;
      return v.has_value();
    }
    case ModulesFieldType::Bool: {
      const auto v = ParseBool(value);
      if (v && apply) *static_cast<bool*>(f.value) = *v;
      return v.has_value();
    }
    // Every text is acceptable, the empty one included, so this case cannot fail.
    case ModulesFieldType::Text:
      if (apply) *static_cast<std::string*>(f.value) = std::string(value);
      return true;
    case ModulesFieldType::Phase: {
      const auto v = ParseStatusGame(value);
      if (v && apply) *static_cast<GamePhase*>(f.value) = *v;
      return v.has_value();
    }
    default:
      return false;
  }
}

std::string FormatBound(double value) {
  std::ostringstream text;
  // The default six digits would print 999999999 as 1e+09; ten digits show it in full.
  text << std::setprecision(10) << value;
  return text.str();
}

// Returns an empty text when the value fits or the type has no range. Call it only after Assign
// has accepted the value, because the parse result is dereferenced without a test.
std::string OutOfRange(const ModulesField& f, std::string_view value) {
  if (f.type != ModulesFieldType::Int && f.type != ModulesFieldType::Float) return {};
  const FieldRange* range = RangeOf(f.name);
  const double v = *ParseNumber(value);  // Assign has parsed it already
  // The comparison uses the parsed double, before any rounding to float. A value that is not a
  // number fails both comparisons and is refused.
  if (range != nullptr && v >= range->lowest && v <= range->highest) return {};
  return "set: '" + std::string(f.name) + "' must be " + FormatBound(range ? range->lowest : 0) + " to " +
         FormatBound(range ? range->highest : 0) + ", not " + std::string(value);
}

}  // namespace

// The table is built on the first call and never changes afterwards, so the span and the pointers
// from Find stay valid until the process ends.
std::span<const ModulesField> ModulesFields::All() {
  static const std::vector<ModulesField> table = BuildTable();
  return table;
}

const ModulesField* ModulesFields::Find(std::string_view name) {
  for (const ModulesField& f : All())
    if (f.name == name) return &f;
  return nullptr;
}

// Must agree with the cases in Assign. A type allowed here without a case there would be reported
// as a value that does not parse.
bool ModulesFields::Settable(ModulesFieldType type) {
  switch (type) {
    case ModulesFieldType::Int:
    case ModulesFieldType::Float:
    case ModulesFieldType::Bool:
    case ModulesFieldType::Text:
    case ModulesFieldType::Phase:
      return true;
    default:
      return false;
  }
}

// Each cast relies on the tag Add derived from the member's real type. A phase is given by name
// rather than number, and vectors and colours become arrays of their components in a fixed order.
Json ModulesFields::Read(const ModulesField& f) {
  switch (f.type) {
    case ModulesFieldType::Int:
      return Json(*static_cast<const int*>(f.value));
    case ModulesFieldType::Float:
      return Json(*static_cast<const float*>(f.value));
    case ModulesFieldType::Bool:
      return Json(*static_cast<const bool*>(f.value));
    case ModulesFieldType::Text:
      return Json(*static_cast<const std::string*>(f.value));
    case ModulesFieldType::Phase:
      return Json(StatusGameName(*static_cast<const GamePhase*>(f.value)));
    case ModulesFieldType::TextList: {
      Json list = Json::MakeArray();
      for (const std::string& s : *static_cast<const std::vector<std::string>*>(f.value)) list.Push(s);
      return list;
    }
    case ModulesFieldType::NumberList: {
      Json list = Json::MakeArray();
      for (float v : *static_cast<const std::vector<float>*>(f.value)) list.Push(v);
      return list;
    }
    case ModulesFieldType::Vector2: {
      const Vec2& v = *static_cast<const Vec2*>(f.value);
      return Json(Json::Array{Json(v.x), Json(v.y)});
    }
    case ModulesFieldType::Colour: {
      const Color& c = *static_cast<const Color*>(f.value);
      return Json(Json::Array{Json(c.r), Json(c.g), Json(c.b), Json(c.a)});
    }
  }
  return Json();
}

Json ModulesFields::Dump() {
  Json out = Json::MakeObject();
  for (const ModulesField& f : All()) out.Set(std::string(f.name), Read(f));
  return out;
}

// The order matters: the pointer is tested before use, constants and lists are turned away before
// parsing, and the range check needs a value that has parsed. Passing false to Assign keeps this a
// dry run.
std::string ModulesFields::CheckSet(std::string_view name, std::string_view value) {
  const ModulesField* f = Find(name);
  if (!f) return "set: no field of Modules is named '" + std::string(name) + "'";
  if (f->constant) return "set: '" + std::string(name) + "' is a constant";
  if (!Settable(f->type)) return "set: '" + std::string(name) + "' is a list; only numbers, texts and flags can be set";
  if (!Assign(*f, value, false))
    return "set: '" + std::string(value) + "' is not " + TypeWord(f->type) + " for '" + std::string(name) + "'";
  return OutOfRange(*f, value);
}

std::string ModulesFields::Set(std::string_view name, std::string_view value) {
  std::string problem = CheckSet(name, value);
  // Find cannot return null here, because CheckSet has just found the same name.
  if (problem.empty()) Assign(*Find(name), value, true);
  return problem;
}

void ModulesFields::RegisterScriptCommands() {
  ScriptCommand set;
  set.name = "set";
  set.minArgs = 2;
  set.maxArgs = 2;
  set.usage = "a field name of Modules and its value";
  set.headlessOnly = true;
  // Validation uses the dry run, so checking a script leaves the game state untouched. Both
  // lambdas index two arguments without testing the size, which is why the minimum and maximum are
  // both 2.
  set.validate = [](const ScriptCommand::Args& a) { return CheckSet(a[0], a[1]); };
  set.run = [](const ScriptCommand::Args& a) {
    Set(a[0], a[1]);
    if (EventLog::enabled()) EventLog::Emit("set", {{"field", a[0]}});
  };
  ScriptCommands::Register(std::move(set));
  // The global state lives as long as the process, and so does its section.
  static const DumpSection modulesDump("modules", [] { return Dump(); });
}

}  // namespace qm
