#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace qm {

// Read access to environment variables. Services take one instead of calling getenv themselves so
// tests can resolve folders and locales from a table without touching the process environment.
class Environment {
 public:
  using Lookup = std::function<std::optional<std::string>(const std::string& name)>;

  explicit Environment(Lookup lookup) : lookup_(std::move(lookup)) {}

  // The real process environment.
  static Environment Process();
  // A fixed table; names not in it are unset.
  static Environment FromMap(std::map<std::string, std::string> values);

  // The variable's value, or nothing when it is unset or set to the empty text (both mean
  // "not configured" for every variable we read).
  std::optional<std::string> Get(const std::string& name) const;

 private:
  Lookup lookup_;
};

}  // namespace qm
