#pragma once
// Turns the track library into what the game runs: one template per segment code ("Terrain/CODE")
// with its ground, obstacles, pickups, coins and decoration; the pool builder on the start scene's
// pool object; the chain generator with its tuning on the main camera; the city around the track.
#include "content/tracks/TrackFormat.h"
#include "engine/core/Engine.h"

namespace qm {
class TerrainController;
}

namespace qm::content::tracks {

// Tuning of the moving track (metres and seconds; a world unit is a metre).
struct TrackTuning {
  int chainLength = 4;           // segments kept shown
  float numEditSpeed = 25.6f;    // x the start speed 0.78 = 20 m/s
  float timeChangeSpeed = 2.0f;  // a speed step every 2 s ...
  float stepSpeedMove = 0.01f;   // ... of 0.01: the maximum 1.5 (38 m/s) after about 2.4 minutes
  float destanShowMore = 15.0f;  // a segment goes once its far end is 15 m behind the runner
};
const TrackTuning& Tuning();

// Object sizes shared by the templates and their models.
struct ObstacleSize {
  float width;
  float height;
};
ObstacleSize SizeOf(const ContentSpec& c);
inline constexpr float kTrainHeight = 5.5f;  // above a plain jump (5), so roofs need a ramp
inline constexpr float kTrackWidth = 15.0f;
inline constexpr float kTunnelHeight = 8.0f;

// Loads assets/tracks once and registers a template per segment code. Throws TrackError naming
// file and line for a malformed file.
void RegisterTracks(Engine& engine);
// The library RegisterTracks loaded (empty before).
const TrackLibrary& SharedTrackLibrary();

void RegisterTrackTemplates(Engine& engine, const TrackLibrary& library);
std::string TemplateName(std::string_view code);
// Builds one segment as its template does (for tests and tools); theme picks the colours of its
// scene (the scene defined in the segment's file).
GameObject& BuildSegment(Engine& engine, const SegmentLayout& segment, GameObject* parent, int theme = 0);
int ThemeOf(const TrackLibrary& library, const SegmentLayout& segment);

// Puts the pool builder for the library's scenes on the pool object.
void AddTerrainPool(GameObject& pool, const TrackLibrary& library);
// Puts the chain generator, tuned, on the main camera object.
TerrainController& AddTerrainController(GameObject& camera, const TrackLibrary& library);
// The scenery around the normal track (Modules::panelFakeCity).
GameObject& BuildFakeCity(Engine& engine, GameObject* parent);
// The main scene's part of the track: the main camera with the tuned chain generator (the main
// page's reset builds its chain on the scene's first frame) and the city; sets
// Modules::panelFakeCity. Returns the camera.
GameObject& BuildTrackInMainScene(Engine& engine, GameObject* parent);

}  // namespace qm::content::tracks
