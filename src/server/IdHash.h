#pragma once
// The device id is the player's only credential, so the server keeps only a keyed hash of it
// (HMAC-SHA-256, hex): a copy of the database alone cannot be turned back into ids that post as
// those players. The key comes from the server's settings and is never logged.
#include <string>
#include <string_view>

namespace qm::server {

inline constexpr size_t kMinIdKeyBytes = 32;

class IdHasher {
 public:
  // Throws std::invalid_argument when the key is shorter than kMinIdKeyBytes.
  explicit IdHasher(std::string key);
  std::string Hash(std::string_view idUser) const;

 private:
  std::string key_;
};

}  // namespace qm::server
