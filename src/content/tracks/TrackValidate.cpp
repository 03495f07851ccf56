// Checks of a whole track library: what a single file cannot tell on its own, and whether a good
// player can get through every segment.
#include <algorithm>
#include <array>
#include <cmath>
#include <sstream>

#include "content/models/track/TrackModels.h"
#include "content/tracks/TrackFormat.h"

namespace qm::content::tracks {

namespace {

[[noreturn]] void Fail(const SourcePos& pos, const std::string& what) { throw TrackError(pos.Where() + ": " + what); }

int LaneOf(const ContentSpec& c) { return static_cast<int>(std::lround(c.x / kLaneSpacing)); }

bool InLane(const ContentSpec& c) {
  return std::abs(c.x - kLaneSpacing * LaneOf(c)) < 1.0f && std::abs(LaneOf(c)) <= 1;
}

// A lane stretch the runner cannot run through on the ground.
struct Span {
  int lane;
  float from;
  float to;
  const ContentSpec* entry;
};

// Routes through one segment, sampled along z. The runner is in one of three lanes, on the ground
// or high (on a ramp or on a train's roof); it can move one lane sideways at a time, climb only by
// a ramp and drop off a roof anywhere. From every lane open at the segment's start some route must
// lead to its end and leave two lanes to choose from there, so that any two segments in a row share
// an open lane where they meet.
class RouteCheck {
 public:
  explicit RouteCheck(const SegmentLayout& s) : s_(s) {}

  void Run() {
    Collect();
    const unsigned startLanes = GroundAt(kStep);
    if (Count(startLanes) < 2) Fail(BlockerAt(kStep), "segment " + s_.code + " must leave two lanes open at its start");
    for (int lane = -1; lane <= 1; ++lane)
      if (startLanes & Bit(lane)) Walk(lane);
  }

 private:
  static constexpr float kStep = 0.25f;
  static std::string Metres(float z) {
    std::ostringstream o;
    o << z << " m";
    return o.str();
  }
  static int Count(unsigned mask) { return ((mask & 1u) != 0) + ((mask & 2u) != 0) + ((mask & 4u) != 0); }
  static unsigned Bit(int lane) { return 1u << (lane + 1); }
  // Lanes next to the given ones, and the lanes themselves.
  static unsigned Spread(unsigned lanes) { return (lanes | (lanes << 1) | (lanes >> 1)) & 7u; }

  void Walk(int startLane) {
    unsigned ground = Bit(startLane);
    unsigned high = 0;
    // Samples strictly inside the segment: what ends exactly at its far end still counts there.
    for (int i = 2; i * kStep < s_.length - 1e-3f; ++i) {
      const float z = i * kStep;
      const unsigned groundOpen = GroundAt(z);
      const unsigned ramps = RampsAt(z);
      const unsigned highOpen = ramps | RoofsAt(z);
      const unsigned anywhere = ground | high;
      // Onto a ramp from the ground (or from beside it); along roofs and ramps; down from them.
      const unsigned nextHigh = (Spread(ground) & ramps) | (Spread(high) & highOpen);
      const unsigned nextGround = Spread(anywhere) & groundOpen & ~ramps;
      ground = nextGround;
      high = nextHigh;
      if ((ground | high) == 0)
        Fail(BlockerAt(z), "no route through segment " + s_.code + " from lane " + std::to_string(startLane) +
                               ": every way is closed at " + Metres(z));
    }
    if (Count(ground | high) < 2)
      Fail(BlockerAt(s_.length - kStep), "segment " + s_.code + " must leave two lanes open at its end (from lane " +
                                             std::to_string(startLane) + ")");
  }

  void Collect() {
    for (const ContentSpec& c : s_.contents) {
      if (!IsObstacle(c.kind) || !InLane(c)) continue;
      const int lane = LaneOf(c);
      if (c.kind == ContentKind::Train && c.form == "oncoming") {
        // It drives toward the runner: its lane is closed from the segment's start to its far end.
        blocked_.push_back({lane, 0.0f, c.farZ(), &c});
      } else if (c.kind == ContentKind::Train) {
        blocked_.push_back({lane, c.nearZ(), c.farZ(), &c});
        roofs_.push_back({lane, c.nearZ(), c.farZ(), &c});
      } else if (c.kind == ContentKind::Barrier && c.form == "block") {
        blocked_.push_back({lane, c.nearZ(), c.farZ(), &c});
      } else if (c.kind == ContentKind::Ramp) {
        ramps_.push_back({lane, c.nearZ(), c.farZ(), &c});
      }
    }
  }

  static unsigned LanesAt(const std::vector<Span>& spans, float z) {
    unsigned m = 0;
    for (const Span& b : spans)
      if (z > b.from && z < b.to) m |= Bit(b.lane);
    return m;
  }
  unsigned GroundAt(float z) const { return 7u & ~LanesAt(blocked_, z); }
  unsigned RampsAt(float z) const { return LanesAt(ramps_, z); }
  unsigned RoofsAt(float z) const {
    unsigned m = 0;
    for (const Span& b : roofs_)
      if (z >= b.from && z <= b.to) m |= Bit(b.lane);
    return m;
  }

  SourcePos BlockerAt(float z) const {
    for (const Span& b : blocked_)
      if (z >= b.from && z <= b.to) return b.entry->pos;
    return s_.pos;
  }

  const SegmentLayout& s_;
  std::vector<Span> blocked_;
  std::vector<Span> roofs_;
  std::vector<Span> ramps_;
};

// What building the segment makes: an object per entry, one per coin of a coin entry.
// What only makes sense on the bonus road stays there, and the way onto it stays off it: the chest
// counts only on the road, a floor piece would drop the runner off a normal track, and a second
// bonus-road marker on the road would start the road again from the middle of it.
void CheckBonusContents(const TrackLibrary& library, const SegmentLayout& s) {
  for (const SceneSpec& scene : library.scenes) {
    if (std::find(scene.codes.begin(), scene.codes.end(), s.code) == scene.codes.end()) continue;
    for (const ContentSpec& c : s.contents) {
      const bool bonusOnly =
          c.kind == ContentKind::Floor || (c.kind == ContentKind::Pickup && c.item == TypeItems::boxBonus);
      const bool normalOnly = c.kind == ContentKind::Pickup && c.item == TypeItems::roadBonus;
      if (bonusOnly && !scene.bonus)
        Fail(c.pos, std::string(c.kind == ContentKind::Floor ? "a floor piece" : "the bonus chest") +
                        " belongs to the bonus road, but segment " + s.code + " is listed by the normal scene " +
                        scene.name);
      if (normalOnly && scene.bonus)
        Fail(c.pos, "the bonus-road marker belongs to the normal track, but segment " + s.code +
                        " is listed by the bonus scene " + scene.name);
    }
  }
}

// The road ends with its chest: the last segment of a bonus scene holds one that always shows.
void CheckChest(const TrackLibrary& library, const SceneSpec& scene) {
  const SegmentLayout* last = library.FindSegment(scene.codes.back());
  const bool chest =
      last && std::any_of(last->contents.begin(), last->contents.end(), [](const ContentSpec& c) {
        return c.kind == ContentKind::Pickup && c.item == TypeItems::boxBonus && !c.instead && c.percentShow == 100;
      });
  if (!chest)
    Fail(scene.pos, "bonus scene " + scene.name + " must end with its chest: segment " + scene.codes.back() +
                        " needs a 'pickup boxBonus' that always shows");
}

int BuiltObjects(const SegmentLayout& segment) {
  int objects = 0;
  for (const ContentSpec& c : segment.contents) objects += c.kind == ContentKind::Coins ? c.CoinCount() : 1;
  return objects;
}

}  // namespace

void ValidateTrackLibrary(const TrackLibrary& library, int chainLength) {
  if (library.NormalScenes().size() < 2)
    throw TrackError("tracks: at least two normal scenes are needed (a balloon flight switches to another one)");
  if (library.BonusScenes().empty()) throw TrackError("tracks: no bonus scene");
  int poolObjects = 0;
  for (const SceneSpec& scene : library.scenes) {
    for (size_t i = 0; i < scene.codes.size(); ++i) {
      const SegmentLayout* segment = library.FindSegment(scene.codes[i]);
      if (!segment)
        Fail(scene.codePos[i],
             "scene " + scene.name + " lists segment '" + scene.codes[i] + "', which no file defines");
      poolObjects += BuiltObjects(*segment);
      if (poolObjects > kMaxPoolObjects)
        Fail(scene.codePos[i], "with segment " + segment->code + " the segment pool would build " +
                                   std::to_string(poolObjects) + " entries and coins, more than " +
                                   std::to_string(kMaxPoolObjects));
    }
    const size_t needed = scene.bonus ? static_cast<size_t>(chainLength) + 2 : static_cast<size_t>(chainLength);
    if (scene.codes.size() < needed)
      Fail(scene.pos, "scene " + scene.name + " has " + std::to_string(scene.codes.size()) + " segments; a " +
                          (scene.bonus ? "bonus" : "normal") + " scene needs at least " + std::to_string(needed));
    // Variants are taken from the scene's own objects.
    for (const std::string& code : scene.codes) {
      const SegmentLayout* s = library.FindSegment(code);
      for (const std::string& v : s->variants) {
        if (v == s->code) Fail(s->variantsPos, "segment " + s->code + " names itself as a variant");
        if (std::find(scene.codes.begin(), scene.codes.end(), v) == scene.codes.end())
          Fail(s->variantsPos, "variant '" + v + "' of segment " + s->code + " is not in the sequence of scene " +
                                   scene.name + ", which uses " + s->code);
      }
    }
  }
  for (const SegmentLayout& s : library.segments) {
    const bool used = std::any_of(library.scenes.begin(), library.scenes.end(), [&](const SceneSpec& scene) {
      return std::find(scene.codes.begin(), scene.codes.end(), s.code) != scene.codes.end();
    });
    if (!used) Fail(s.pos, "segment " + s.code + " is in no scene's sequence");
    for (const ContentSpec& c : s.contents)
      if (c.kind == ContentKind::Deco && !models::HasDecoration(c.form))
        Fail(c.pos, "no decoration model is called '" + c.form + "'");
    CheckBonusContents(library, s);
    RouteCheck(s).Run();
  }
  for (const SceneSpec& scene : library.scenes)
    if (scene.bonus) CheckChest(library, scene);
}

}  // namespace qm::content::tracks
