/*
 * Turns a user id into a lower-case hex HMAC-SHA-256 under the key given at construction; the same
 * id and key give the same text, so the result can serve as a lookup key.
 */
#include "server/IdHash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <stdexcept>

namespace qm::server {

IdHasher::IdHasher(std::string key) : key_(std::move(key)) {
  if (key_.size() < kMinIdKeyBytes) {
    throw std::invalid_argument("the id hash key must be at least " + std::to_string(kMinIdKeyBytes) + " characters");
  }
}

std::string IdHasher::Hash(std::string_view idUser) const {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (!HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
            reinterpret_cast<const unsigned char*>(idUser.data()), idUser.size(), digest, &length)) {
    throw std::runtime_error("HMAC-SHA-256 failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  // Two characters per byte: the 32-byte digest becomes 64 characters.
  std::string out(length * 2, '0');
  for (unsigned int i = 0; i < length; ++i) {
    // The high half goes first, so byte 0xA7 is written "a7".
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 15];
  }
  return out;
}

}  // namespace qm::server
