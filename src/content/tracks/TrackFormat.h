#pragma once
// Track segments and terrain scenes as a designer writes them: plain text files in assets/tracks/.
//
//   # comment (also after a value)
//   scene downtown normal              a terrain scene (normal or bonus); one per file at most
//   sequence D01 D02 D03 D02b ...      its codes in order (the line may repeat; it appends)
//   segment D01                        a segment template; its lines follow until the next
//     length 60                        segment or scene line
//     variants D01b D01c chance 30     codes that may stand in for it, and the chance in percent
//     menu no                          may not stand under the runner in the menu (default yes)
//     barrier jump lane=0 z=20         contents, placed by lane (-1, 0, 1) or x, and by z, the
//     train parked lane=1 z=10..40     distance in metres from the segment's near end (a range
//     instead coins row id=c1 ...      gives the centre and the length); "instead" marks an
//                                      alternative that another entry shows with alt=ID
//     floor lane=0 z=10..20 chance=60  (bonus scenes) this stretch of the lane gives way when
//                                      touched; the rest of the road stays solid
//
// The parser reports the first problem as a TrackError "file:line: problem". Checks that need
// every file (codes defined twice, unknown codes, variants outside their scene, scene lengths,
// routes through a segment) are made by ValidateTrackLibrary.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/TypeItems.h"
#include "game/world/TypeBarrier.h"
#include "game/world/TypeFalling.h"

namespace qm::content::tracks {

// Lanes are this far apart; lane n is at x = kLaneSpacing * n.
inline constexpr float kLaneSpacing = 5.0f;

// What track files may hold at most. The bounds sit far above what the shipped tracks use and keep
// start-up quick whatever a file says: the route check samples every segment along its length,
// every coin is an object of its own, and the library checks compare codes across all files.
inline constexpr size_t kMaxTrackFileBytes = 256 * 1024;
inline constexpr size_t kMaxTrackLineLength = 1000;
inline constexpr size_t kMaxCodeLength = 32;
inline constexpr float kMaxSegmentLength = 200.0f;  // metres
inline constexpr size_t kMaxContentsPerSegment = 100;
inline constexpr int kMaxCoinsPerEntry = 100;
inline constexpr size_t kMaxSegments = 500;        // in all files together
inline constexpr size_t kMaxSequenceLength = 500;  // codes one scene lists
inline constexpr size_t kMaxScenes = 32;
// Entries and coins the segment pool builds: every code a scene lists is built once for it.
inline constexpr int kMaxPoolObjects = 10000;

class TrackError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct SourcePos {
  std::string file;
  int line = 0;
  std::string Where() const;  // "file:line"
};

enum class ContentKind {
  Barrier,   // forms: jump (low, jump over), roll (high bar, roll under), block (change lane)
  Train,     // forms: parked (run on top, reached by a ramp), oncoming (drives toward the runner)
  Ramp,      // slope up to a parked train's roof; the runner can always land on it
  Wall,      // a wall beside a lane, side=left|right; the hoverboard rides along it
  Slow,      // forms: cones, puddle: a contact only slows the runner
  Platform,  // a low block the runner can always land on
  Tunnel,    // roof over all lanes, with tunnel entry and exit markers
  Coins,     // forms: row, arc
  Pickup,    // form: the pickup kind (key, magnet, jetpack, ...)
  Deco,      // form: the model name; decoration, not reset
  Floor,     // a stretch of one lane's road that gives way under the runner (bonus scenes only)
};
std::string_view ContentKindName(ContentKind kind);
bool IsObstacle(ContentKind kind);

// The values of an obstacle's BarrierController and BarrierInformation.
struct ObstacleSpec {
  float lengthBarrier = 0.0f;
  int percentShow = 100;
  float speedMove = 0.0f;
  float farMoreHide = 0.0f;
  bool lights = false;  // headlights switched on with the horn
  bool horn = false;
  int percentPlay = 100;
  float distancePlay = 70.0f;
  bool supportSkis = false;
  TypeBarrier typeBarrier = TypeBarrier::normal;
  TypeFalling typeFalling = TypeFalling::back;
  bool isWallLeft = false;
  bool isWallRight = false;
  bool neverDestroy = false;
};

struct ContentSpec {
  SourcePos pos;
  ContentKind kind = ContentKind::Deco;
  std::string form;
  int lane = 0;  // meaningful when hasLane
  bool hasLane = false;
  float x = 0.0f;       // centre, metres from the track's middle line
  float y = 0.0f;       // height of the base above the track
  float z = 0.0f;       // centre, metres from the segment's near end
  float length = 0.0f;  // along z
  std::string id;       // name an alternative is referred to by
  std::string alt;      // id of the alternative shown when this entry is not drawn
  bool instead = false;

  ObstacleSpec obstacle;  // obstacle kinds
  // Coins and pickups.
  int percentShow = 100;
  bool high = false;    // floats at flight height
  float step = 3.0f;    // row: spacing
  float height = 3.5f;  // arc: peak above the base
  int count = 0;        // arc: number of coins (0: from the length)
  TypeItems item = TypeItems::coin;
  // Decoration.
  float yaw = 0.0f;
  float scale = 1.0f;
  bool twoSide = false;  // hidden at the lowest effects level
  // Floor pieces: the chance in percent that a touch starts one giving way (its percentPlay).
  int percentPlay = 100;

  // Coins of a row or an arc, from its length, step or count.
  int CoinCount() const;
  float nearZ() const { return z - 0.5f * length; }
  float farZ() const { return z + 0.5f * length; }
};

struct SegmentLayout {
  SourcePos pos;
  std::string code;
  float length = 0.0f;
  std::vector<std::string> variants;
  SourcePos variantsPos;
  int percentRan = 0;
  bool supportMenu = true;
  std::vector<ContentSpec> contents;
};

struct SceneSpec {
  SourcePos pos;
  std::string name;
  bool bonus = false;
  std::vector<std::string> codes;
  std::vector<SourcePos> codePos;  // where each code was listed
};

struct TrackLibrary {
  std::vector<SceneSpec> scenes;        // pool order: files by name, scenes in file order
  std::vector<SegmentLayout> segments;  // one per distinct code

  const SegmentLayout* FindSegment(std::string_view code) const;
  std::vector<int> NormalScenes() const;
  std::vector<int> BonusScenes() const;
};

// Adds the scenes and segments of one file. Throws TrackError naming file and line.
void ParseTrackText(TrackLibrary& library, std::string_view text, const std::string& fileName);

// Checks what needs every file; chainLength is the number of segments the chain keeps shown, which
// every scene must have at least (a bonus scene one more than that plus one). Throws TrackError.
void ValidateTrackLibrary(const TrackLibrary& library, int chainLength);

// Reads every "*.track" file of the folder in name order and validates the whole. Throws TrackError.
TrackLibrary LoadTrackFolder(const std::filesystem::path& folder, int chainLength);

}  // namespace qm::content::tracks
