/*
 * Works out asset paths afresh on each call, so a changed environment variable shows at the next
 * call.
 */
#include "content/Assets.h"

#include <cstdlib>

#ifndef QM_ASSETS_DIR
#define QM_ASSETS_DIR "assets"
#endif

namespace qm::content {

std::filesystem::path AssetsDir() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("QM_ASSETS_DIR"); env && *env) return env;
  return QM_ASSETS_DIR;
}

std::filesystem::path PrivacyPolicyPage() { return AssetsDir() / "privacy" / "privacy.html"; }
std::filesystem::path SharePage() { return AssetsDir() / "share" / "share.html"; }

}  // namespace qm::content
