// Track files: the input stands in for the first shipped track file beside the others, is parsed
// and checked as at start-up (route checks included), and its segments are built when it passes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <vector>

#include "content/Assets.h"
#include "content/tracks/TrackBuilder.h"
#include "content/tracks/TrackFormat.h"
#include "engine/core/Engine.h"

namespace tracks = qm::content::tracks;

namespace {

tracks::TrackLibrary ShippedButTheFirst() {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(qm::content::AssetsDir() / "tracks"))
    if (entry.path().extension() == ".track") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  tracks::TrackLibrary library;
  for (size_t i = 1; i < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    tracks::ParseTrackText(library, text.str(), files[i].filename().string());
  }
  return library;
}

const tracks::TrackLibrary& Shipped() {
  static const tracks::TrackLibrary library = ShippedButTheFirst();
  return library;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  tracks::TrackLibrary library = Shipped();
  const size_t shippedSegments = library.segments.size();
  try {
    tracks::ParseTrackText(library, std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.track");
    tracks::ValidateTrackLibrary(library, tracks::Tuning().chainLength);
  } catch (const tracks::TrackError& refused) {
    if (std::string_view(refused.what()).empty()) std::abort();  // a refusal always says why
    return 0;
  }
  qm::Engine engine;
  for (size_t i = shippedSegments; i < library.segments.size(); ++i) {
    tracks::BuildSegment(engine, library.segments[i], nullptr);
  }
  return 0;
}
