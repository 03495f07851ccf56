#pragma once

#include <stdexcept>
#include <string>

namespace qm {

// Raised when a platform service cannot start: an unusable data folder, a second game on the same
// folder, a malformed settings file, a bad override on the command line. The message is written for
// the player and names what is wrong; the host prints it and exits with status 1.
class PlatformError : public std::runtime_error {
 public:
  explicit PlatformError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace qm
