#pragma once
// The field registry of the global state: every number, text, flag and list of them, by name. The
// state dump lists them all; a headless script's "set NAME VALUE" changes a number, text or flag, so
// a scenario can put the game into a state before the player could reach it.
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Json.h"

namespace qm {

enum class ModulesFieldType { Int, Float, Bool, Text, Phase, TextList, NumberList, Vector2, Colour };

struct ModulesField {
  std::string_view name;
  ModulesFieldType type;
  void* value;    // the static field itself
  bool constant;  // never written, also not by "set"
};

class ModulesFields {
 public:
  static std::span<const ModulesField> All();
  static const ModulesField* Find(std::string_view name);
  // Whether a field of this type can be set from a script.
  static bool Settable(ModulesFieldType type);

  static Json Read(const ModulesField& field);
  // Every field by name, in declaration order.
  static Json Dump();

  // An empty text when "set name value" would be accepted, else what is wrong with it.
  static std::string CheckSet(std::string_view name, std::string_view value);
  // Sets the field; returns what is wrong (and changes nothing) when CheckSet would refuse it.
  static std::string Set(std::string_view name, std::string_view value);

  // Registers the "set" script command (headless runs only) and the "modules" dump section.
  static void RegisterScriptCommands();
};

}  // namespace qm
