#pragma once
// Where the data files a designer edits (assets/) are found at run time: the folder named by the
// environment variable QM_ASSETS_DIR when it is set, otherwise the source tree's assets folder the
// build was configured with.
#include <filesystem>

namespace qm::content {

std::filesystem::path AssetsDir();
// The privacy policy page the game ships, opened in the browser as a local file.
std::filesystem::path PrivacyPolicyPage();
// The page the share dialog opens with the share text in its query, to copy it from.
std::filesystem::path SharePage();

}  // namespace qm::content
