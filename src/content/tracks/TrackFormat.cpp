/*
 * Reads the text of .track files into a TrackLibrary of scenes and segments, refusing bad input
 * with a TrackError that names file and line. LoadTrackFolder lists and sorts the files, hands
 * each text to a Parser of its own that appends to the shared library, and validates the library
 * once all files are in. The parser goes line by line: a scene, sequence or segment line closes
 * the segment that is open, and other lines fill the open one. A segment reaches the library only
 * when it is closed, after the checks that need all its entries. The lookup functions at the end
 * work on the finished library.
 */
#include "content/tracks/TrackFormat.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

namespace qm::content::tracks {

// Has the same file:line form as the prefix of the parser's errors, so a message about a duplicate
// can point at the first definition in the same way.
std::string SourcePos::Where() const { return file + ":" + std::to_string(line); }

namespace {

// The position in this array is the ContentKind value: KindByName casts the index to the enum and
// ContentKindName indexes with it. A new kind must be inserted at the same place in both, or every
// name after it maps to the wrong kind.
constexpr std::array<std::string_view, 11> kKindNames{"barrier", "train", "ramp",   "wall", "slow", "platform",
                                                      "tunnel",  "coins", "pickup", "deco", "floor"};

// Indexed by TypeItems in the same way, through the cast in ItemByName. The array size is tied to
// kTypeItemsCount, so too many names fail to compile, but swapped names go unnoticed and give the
// wrong pickup.
constexpr std::array<std::string_view, kTypeItemsCount> kItemNames{
    "coin",       "key",          "sneaker",   "magnet",     "jetpack",     "trampoline", "xpoint",
    "hoverboard", "scoreBooster", "headStart", "mysteryBox", "hoverbike",   "balloon",    "missions",
    "challenge",  "nextGate",     "roadBonus", "boxBonus",   "startTunner", "endTunner"};

// The forms each kind accepts; an empty list means the kind takes no form word.
std::vector<std::string_view> FormsOf(ContentKind kind) {
  switch (kind) {
    case ContentKind::Barrier:
      return {"jump", "roll", "block"};
    case ContentKind::Train:
      return {"parked", "oncoming"};
    case ContentKind::Slow:
      return {"cones", "puddle"};
    case ContentKind::Coins:
      return {"row", "arc"};
    default:
      return {};
  }
}

// The range of every number a content line may give; a key missing here takes no number.
struct NumberRange {
  std::string_view key;
  float min;
  float max;
};
// Some rows are only the outer limit: length and scale accept 0 here but ApplyValues then demands
// a positive value, and a coin step must also be at least 0.5.
constexpr std::array<NumberRange, 11> kNumberRanges{{
    {"x", -100.0f, 100.0f},
    {"y", -20.0f, 50.0f},
    {"z", 0.0f, kMaxSegmentLength},
    {"length", 0.0f, kMaxSegmentLength},
    {"step", 0.0f, kMaxSegmentLength},
    {"height", 0.0f, 50.0f},
    {"yaw", -360.0f, 360.0f},
    {"scale", 0.0f, 20.0f},
    {"speed", -2.0f, 2.0f},
    {"far", 0.0f, 1000.0f},
    {"hornat", 0.0f, 1000.0f},
}};

// A missing key is a mistake in this code and not in a track file, hence logic_error instead of
// TrackError. Any new key read through Number needs a row in kNumberRanges first.
const NumberRange& RangeOf(std::string_view key) {
  for (const NumberRange& range : kNumberRanges)
    if (range.key == key) return range;
  throw std::logic_error("track number '" + std::string(key) + "' has no range");
}

// Streams drop trailing zeros, so a limit shows as 20 in messages where std::to_string would print
// 20.000000.
std::string FormatNumber(float value) {
  std::ostringstream s;
  s << value;
  return s.str();
}

// These kinds have an empty FormsOf list yet still need a form word. A pickup's word is then
// checked against kItemNames, while a decoration's model name is taken as written.
bool KindTakesFreeForm(ContentKind kind) { return kind == ContentKind::Pickup || kind == ContentKind::Deco; }

struct Token {
  std::string key;    // empty for a plain word
  std::string value;  // the word, or the value after '='
};

// Splits at spaces and tabs, and each word at its first '='. A '#' starts a comment only at the
// beginning of a word, so "a#b" stays one word. A blank or comment-only line gives an empty list,
// which ParseLine skips.
std::vector<Token> Tokenize(std::string_view line) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    std::string_view word = line.substr(start, i - start);
    Token t;
    if (size_t eq = word.find('='); eq != std::string_view::npos) {
      t.key = std::string(word.substr(0, eq));
      t.value = std::string(word.substr(eq + 1));
    } else {
      t.value = std::string(word);
    }
    out.push_back(std::move(t));
  }
  return out;
}

// The whole text must be a number: "12m" is refused because from_chars stops before the end.
// from_chars does not take a leading '+', so that is removed first, and it does accept "inf" and
// "nan", which the isfinite test turns away.
std::optional<float> ToFloat(std::string_view s) {
  float v = 0.0f;
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Same rules as ToFloat for whole numbers; "12.5" fails because parsing stops at the dot, and a
// value too large for int fails through the error code.
std::optional<int> ToInt(std::string_view s) {
  int v = 0;
  if (s.empty()) return std::nullopt;
  if (s.front() == '+') s.remove_prefix(1);
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::string NotACode(const std::string& word) {
  return "'" + word + "' is not a segment code (letters, digits, '-' and '_', at most " +
         std::to_string(kMaxCodeLength) + ")";
}

// Compares plain character ranges instead of calling isalnum, so the result does not depend on the
// locale and bytes outside ASCII are refused.
bool ValidCode(std::string_view code) {
  if (code.empty() || code.size() > kMaxCodeLength) return false;
  return std::all_of(code.begin(), code.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
  });
}

// Defaults of each obstacle kind: its length and how contacts with it count.
void ApplyObstacleDefaults(ContentSpec& c) {
  ObstacleSpec& o = c.obstacle;
  o.typeFalling = TypeFalling::back;
  switch (c.kind) {
    case ContentKind::Barrier:
      c.length = c.form == "block" ? 1.0f : 0.6f;
      if (c.form == "jump") o.typeFalling = TypeFalling::front;
      break;
    case ContentKind::Train:
      c.length = 20.0f;
      o.supportSkis = true;
      if (c.form == "oncoming") {
        o.speedMove = -0.2f;
        o.horn = true;
        o.lights = true;
      }
      break;
    case ContentKind::Ramp:
      c.length = 10.0f;
      o.typeBarrier = TypeBarrier::neverFall;
      break;
    case ContentKind::Wall:
      c.length = 20.0f;
      o.supportSkis = true;
      break;
    case ContentKind::Slow:
      c.length = 1.0f;
      o.typeBarrier = TypeBarrier::slowSpeed;
      break;
    case ContentKind::Platform:
      c.length = 6.0f;
      o.typeBarrier = TypeBarrier::neverFall;
      break;
    default:
      break;
  }
}

// Parses one file. The library is shared between files, so duplicate names and the limits on
// scenes and segments are checked across everything loaded so far, while the line number, the
// one-scene rule and the open segment belong to this file. A failure throws at once and leaves in
// the library whatever was stored before it.
class Parser {
 public:
  Parser(TrackLibrary& lib, std::string file) : lib_(lib), file_(std::move(file)) {}

  // The length limit is tested before the line is split into words. Text after the last newline
  // counts as a line too, and a '\r' is removed so files with Windows line ends parse alike. The
  // final FinishSegment stores the last segment, which no following line would close.
  void Run(std::string_view text) {
    size_t start = 0;
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      std::string_view line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      ++line_;
      if (line.size() > kMaxTrackLineLength)
        Fail("the line is " + std::to_string(line.size()) + " characters long, more than the " +
             std::to_string(kMaxTrackLineLength) + " a line may have");
      ParseLine(line);
      if (end == text.size()) break;
      start = end + 1;
    }
    FinishSegment();
  }

 private:
  // Names whatever line_ holds, which is why FinishSegment moves line_ before it reports an older
  // line. Being noreturn, it also lets YesNo end without a return value.
  [[noreturn]] void Fail(const std::string& what) const {
    throw TrackError(file_ + ":" + std::to_string(line_) + ": " + what);
  }
  SourcePos Here() const { return {file_, line_}; }

  // The first word decides. The three words that can stand outside a segment come first;
  // everything after the segment_ test may use the open segment without checking it again. A word
  // that is not a setting goes to Content, which reports it if it names no kind either.
  void ParseLine(std::string_view line) {
    std::vector<Token> tokens = Tokenize(line);
    if (tokens.empty()) return;
    if (!tokens[0].key.empty()) Fail("a line starts with a word, not with '" + tokens[0].key + "='");
    const std::string& word = tokens[0].value;
    if (word == "scene") return Scene(tokens);
    if (word == "sequence") return Sequence(tokens);
    if (word == "segment") return Segment(tokens);
    if (!segment_) Fail("'" + word + "' outside a segment (start one with 'segment CODE')");
    if (word == "length") return Length(tokens);
    if (word == "variants") return Variants(tokens);
    if (word == "menu") return Menu(tokens);
    Content(tokens);
  }

  void Scene(const std::vector<Token>& t) {
    FinishSegment();
    if (t.size() != 3 || !t[1].key.empty() || !t[2].key.empty()) Fail("expected 'scene NAME normal|bonus'");
    if (sceneInFile_) Fail("a second scene in one file (the first is at line " + std::to_string(sceneLine_) + ")");
    if (t[2].value != "normal" && t[2].value != "bonus")
      Fail("scene kind must be 'normal' or 'bonus', not '" + t[2].value + "'");
    for (const SceneSpec& s : lib_.scenes)
      if (s.name == t[1].value) Fail("scene '" + t[1].value + "' is already defined at " + s.pos.Where());
    if (lib_.scenes.size() >= kMaxScenes) Fail("more than " + std::to_string(kMaxScenes) + " scenes");
    SceneSpec s;
    s.pos = Here();
    s.name = t[1].value;
    s.bonus = t[2].value == "bonus";
    lib_.scenes.push_back(std::move(s));
    sceneInFile_ = true;
    sceneLine_ = line_;
  }

  // Adds to the last scene in the library, which is this file's own because a scene line must come
  // first and a file has just one. Several sequence lines continue the same list. codes and
  // codePos grow together, so an index in one fits the other. Only the spelling of a code is
  // checked here, since its segment may be defined further down or in a later file.
  void Sequence(const std::vector<Token>& t) {
    FinishSegment();
    if (!sceneInFile_) Fail("'sequence' before a 'scene' line");
    if (t.size() < 2) Fail("'sequence' needs at least one code");
    SceneSpec& s = lib_.scenes.back();
    for (size_t i = 1; i < t.size(); ++i) {
      if (!t[i].key.empty() || !ValidCode(t[i].value))
        Fail(NotACode(t[i].key.empty() ? t[i].value : t[i].key + "=" + t[i].value));
      if (s.codes.size() >= kMaxSequenceLength)
        Fail("scene " + s.name + " lists more than " + std::to_string(kMaxSequenceLength) + " segments");
      s.codes.push_back(t[i].value);
      s.codePos.push_back(Here());
    }
  }

  // Closing the previous segment first puts it into the library, so that the duplicate search and
  // the count below include it. Ids are cleared because they are unique only within a segment.
  void Segment(const std::vector<Token>& t) {
    FinishSegment();
    if (t.size() != 2 || !t[1].key.empty()) Fail("expected 'segment CODE'");
    if (!ValidCode(t[1].value)) Fail(NotACode(t[1].value));
    for (const SegmentLayout& s : lib_.segments)
      if (s.code == t[1].value) Fail("segment '" + t[1].value + "' is already defined at " + s.pos.Where());
    if (lib_.segments.size() >= kMaxSegments)
      Fail("more than " + std::to_string(kMaxSegments) + " segments in the track files");
    segment_ = SegmentLayout{};
    segment_->pos = Here();
    segment_->code = t[1].value;
    ids_.clear();
  }

  void Length(const std::vector<Token>& t) {
    if (t.size() != 2 || !t[1].key.empty()) Fail("expected 'length METRES'");
    auto v = ToFloat(t[1].value);
    if (!v || *v <= 0.0f || *v > kMaxSegmentLength)
      Fail("segment length must be a positive number of metres up to " + FormatNumber(kMaxSegmentLength) + ", not '" +
           t[1].value + "'");
    // A positive length doubles as the mark that the line was already given. It has to precede the
    // contents because CheckPlacement measures each entry against it as soon as it is read.
    if (segment_->length > 0.0f) Fail("the segment's length is given twice");
    if (!segment_->contents.empty()) Fail("'length' must come before the segment's contents");
    segment_->length = *v;
  }

  void Variants(const std::vector<Token>& t) {
    // variants CODE... chance PERCENT
    if (!segment_->variants.empty()) Fail("'variants' is given twice");
    size_t i = 1;
    // Stops at the word "chance", which therefore cannot be a variant's code. For "variants A B
    // chance 30" the loop ends at i = 3, and 3 + 2 equals the 5 words, so exactly one word, the
    // percent, may follow.
    for (; i < t.size() && t[i].value != "chance"; ++i) {
      if (!t[i].key.empty() || !ValidCode(t[i].value)) Fail(NotACode(t[i].value));
      segment_->variants.push_back(t[i].value);
    }
    if (segment_->variants.empty()) Fail("'variants' needs at least one code");
    if (i + 2 != t.size()) Fail("expected 'variants CODE... chance PERCENT'");
    auto p = ToInt(t[i + 1].value);
    if (!p || *p < 0 || *p > 100) Fail("variant chance must be a whole percent 0..100, not '" + t[i + 1].value + "'");
    segment_->percentRan = *p;
    segment_->variantsPos = Here();
  }

  void Menu(const std::vector<Token>& t) {
    if (t.size() != 2 || (t[1].value != "yes" && t[1].value != "no")) Fail("expected 'menu yes' or 'menu no'");
    segment_->supportMenu = t[1].value == "yes";
  }

  static std::optional<ContentKind> KindByName(std::string_view name) {
    for (size_t i = 0; i < kKindNames.size(); ++i)
      if (kKindNames[i] == name) return static_cast<ContentKind>(i);
    return std::nullopt;
  }

  // Reads an entry as optional "instead", kind, form word if the kind has one, then KEY=VALUE
  // pairs. Defaults are set once kind and form are known, the pairs are applied over them, and
  // only the finished entry is checked for its place and coin count and added to the segment.
  void Content(const std::vector<Token>& tokens) {
    if (segment_->length <= 0.0f) Fail("the segment needs its 'length' before its contents");
    if (segment_->contents.size() >= kMaxContentsPerSegment)
      Fail("segment " + segment_->code + " has more than " + std::to_string(kMaxContentsPerSegment) + " entries");
    size_t i = 0;
    ContentSpec c;
    c.pos = Here();
    if (tokens[i].value == "instead") {
      c.instead = true;
      if (++i >= tokens.size()) Fail("'instead' needs an entry after it");
    }
    auto kind = KindByName(tokens[i].value);
    if (!kind || !tokens[i].key.empty()) Fail("unknown line '" + tokens[i].value + "'");
    c.kind = *kind;
    ++i;
    const std::vector<std::string_view> forms = FormsOf(c.kind);
    if (!forms.empty() || KindTakesFreeForm(c.kind)) {
      if (i >= tokens.size() || !tokens[i].key.empty())
        Fail(std::string(ContentKindName(c.kind)) + " needs its form (" + FormList(c.kind) + ")");
      c.form = tokens[i].value;
      if (!forms.empty() && std::find(forms.begin(), forms.end(), c.form) == forms.end())
        Fail("unknown " + std::string(ContentKindName(c.kind)) + " form '" + c.form + "' (" + FormList(c.kind) + ")");
      ++i;
    }
    if (c.kind == ContentKind::Pickup) {
      auto item = ItemByName(c.form);
      if (!item) Fail("unknown pickup kind '" + c.form + "'");
      if (*item == TypeItems::coin) Fail("coins are laid out with 'coins row' or 'coins arc'");
      c.item = *item;
    }
    // These are the same three kinds for which KeyAllowed refuses alt=, so they take part in
    // alternatives on neither side.
    if (c.instead && (c.kind == ContentKind::Deco || c.kind == ContentKind::Tunnel || c.kind == ContentKind::Floor))
      Fail(std::string(ContentKindName(c.kind)) + " cannot be an alternative");
    if (IsObstacle(c.kind)) ApplyObstacleDefaults(c);
    // A row starts with length 0 so that ApplyValues can tell when neither a z range nor a length
    // was given; an arc has a usable default of 12 m.
    if (c.kind == ContentKind::Coins) c.length = c.form == "arc" ? 12.0f : 0.0f;
    if (c.kind == ContentKind::Tunnel) c.length = 20.0f;

    // The pairs are collected before any is applied, so they may be written in any order while
    // ApplyValues works in the order it needs. The map also reveals a key given twice.
    std::map<std::string, std::string, std::less<>> values;
    for (; i < tokens.size(); ++i) {
      if (tokens[i].key.empty()) Fail("expected KEY=VALUE, not '" + tokens[i].value + "'");
      if (!KeyAllowed(c, tokens[i].key))
        Fail("'" + tokens[i].key + "' does not apply to " + std::string(ContentKindName(c.kind)));
      if (!values.emplace(tokens[i].key, tokens[i].value).second) Fail("'" + tokens[i].key + "' is given twice");
    }
    ApplyValues(c, values);
    CheckPlacement(c);
    if (c.kind == ContentKind::Coins && c.CoinCount() > kMaxCoinsPerEntry)
      Fail("the coin " + c.form + " holds " + std::to_string(c.CoinCount()) + " coins, more than " +
           std::to_string(kMaxCoinsPerEntry));
    if (!c.id.empty()) {
      if (!ids_.emplace(c.id, line_).second)
        Fail("id '" + c.id + "' is already used at line " + std::to_string(ids_[c.id]));
    }
    segment_->contents.push_back(std::move(c));
  }

  static std::string FormList(ContentKind kind) {
    if (kind == ContentKind::Pickup) return "a pickup kind such as key or magnet";
    if (kind == ContentKind::Deco) return "a model name";
    std::string out;
    for (std::string_view f : FormsOf(kind)) out += (out.empty() ? "" : ", ") + std::string(f);
    return out;
  }

  static std::optional<TypeItems> ItemByName(std::string_view name) {
    for (size_t i = 0; i < kItemNames.size(); ++i)
      if (kItemNames[i] == name) return static_cast<TypeItems>(i);
    return std::nullopt;
  }

  // Decides by kind and form whether a key may appear at all; a key let through here must also be
  // read in ApplyValues or ApplyObstacleValues, or it would be accepted without effect. Only an
  // "instead" entry can have an id, since only such an entry is looked up by alt=.
  static bool KeyAllowed(const ContentSpec& c, std::string_view key) {
    static constexpr std::array<std::string_view, 4> placed{"lane", "x", "z", "y"};
    static constexpr std::array<std::string_view, 11> obstacle{"length", "chance", "speed", "far",     "horn", "hornat",
                                                               "lights", "skis",   "type",  "falling", "keep"};
    if (std::find(placed.begin(), placed.end(), key) != placed.end()) return true;
    if (key == "id") return c.instead;
    if (key == "alt")
      return c.kind != ContentKind::Deco && c.kind != ContentKind::Tunnel && c.kind != ContentKind::Floor;
    if (IsObstacle(c.kind)) {
      if (std::find(obstacle.begin(), obstacle.end(), key) != obstacle.end()) return true;
      return c.kind == ContentKind::Wall && key == "side";
    }
    switch (c.kind) {
      case ContentKind::Coins:
        if (key == "chance" || key == "high") return true;
        if (c.form == "row") return key == "step" || key == "length";
        return key == "length" || key == "height" || key == "count";
      case ContentKind::Pickup:
        return key == "chance" || key == "high";
      case ContentKind::Deco:
        return key == "yaw" || key == "scale" || key == "twoside";
      case ContentKind::Tunnel:
        return key == "length";
      case ContentKind::Floor:
        return key == "chance";
      default:
        return false;
    }
  }

  float Number(std::string_view key, const std::string& v) const {
    const NumberRange& range = RangeOf(key);
    auto f = ToFloat(v);
    if (!f || *f < range.min || *f > range.max)
      Fail(std::string(key) + " must be a number from " + FormatNumber(range.min) + " to " + FormatNumber(range.max) +
           ", not '" + v + "'");
    return *f;
  }
  int Percent(std::string_view key, const std::string& v) const {
    auto p = ToInt(v);
    if (!p || *p < 0 || *p > 100) Fail(std::string(key) + " must be a whole percent 0..100, not '" + v + "'");
    return *p;
  }
  bool YesNo(std::string_view key, const std::string& v) const {
    if (v == "yes") return true;
    if (v == "no") return false;
    Fail(std::string(key) + " must be yes or no, not '" + v + "'");
  }

  // The order matters: lane comes before x so that giving both is caught, and the position and
  // length are settled before the wall offset and the copy into the obstacle at the end.
  // KeyAllowed has already refused keys foreign to the kind, so most lookups need no test of the
  // kind.
  void ApplyValues(ContentSpec& c, const std::map<std::string, std::string, std::less<>>& values) {
    // Returns null for a key that was not given, which leaves the default standing. Finding by
    // string_view works only because the map compares with std::less<>.
    auto get = [&](std::string_view key) -> const std::string* {
      auto it = values.find(key);
      return it == values.end() ? nullptr : &it->second;
    };
    if (const std::string* v = get("lane")) {
      auto lane = ToInt(*v);
      if (!lane || *lane < -1 || *lane > 1) Fail("lane must be -1, 0 or 1, not '" + *v + "'");
      c.lane = *lane;
      c.hasLane = true;
      c.x = kLaneSpacing * static_cast<float>(c.lane);
    }
    if (const std::string* v = get("x")) {
      if (c.hasLane) Fail("give either lane or x, not both");
      c.x = Number("x", *v);
    }
    // A tunnel alone may leave out its position across the track.
    if (!get("lane") && !get("x") && c.kind != ContentKind::Tunnel) Fail("the entry needs a lane (or an x)");
    if (const std::string* v = get("y")) c.y = Number("y", *v);
    if (const std::string* v = get("length")) {
      c.length = Number("length", *v);
      if (c.length <= 0.0f) Fail("length must be positive");
    }
    const std::string* zv = get("z");
    if (!zv) Fail("the entry needs its distance z");
    // z is the middle of the entry, and a range sets both middle and length: z=10..30 gives z = 20
    // and length = 20. A separate length= would contradict it and is refused.
    if (size_t dots = zv->find(".."); dots != std::string::npos) {
      float from = Number("z", zv->substr(0, dots));
      float to = Number("z", zv->substr(dots + 2));
      if (to <= from) Fail("z range " + *zv + " must run from near to far");
      if (get("length")) Fail("give either a z range or a length, not both");
      c.z = 0.5f * (from + to);
      c.length = to - from;
    } else {
      c.z = Number("z", *zv);
    }
    if (c.kind == ContentKind::Coins && c.form == "row" && c.length <= 0.0f)
      Fail("a coin row needs a z range (z=FROM..TO) or a length");
    if (const std::string* v = get("id")) c.id = *v;
    if (const std::string* v = get("alt")) c.alt = *v;
    if (const std::string* v = get("chance")) {
      c.percentShow = Percent("chance", *v);
      c.obstacle.percentShow = c.percentShow;
      c.percentPlay = c.percentShow;
    }
    // A floor piece has no length= key, so its length has to come from a z range. It needs a lane
    // and not an x because FinishSegment compares floor pieces by lane.
    if (c.kind == ContentKind::Floor && (!c.hasLane || c.length <= 0.0f || get("y")))
      Fail("a floor piece covers one lane of the road: give lane= and a z range (z=FROM..TO), no y");
    if (const std::string* v = get("high")) c.high = YesNo("high", *v);
    if (const std::string* v = get("step")) {
      c.step = Number("step", *v);
      if (c.step < 0.5f) Fail("coin step must be at least 0.5 metres");
    }
    if (const std::string* v = get("height")) c.height = Number("height", *v);
    if (const std::string* v = get("count")) {
      auto n = ToInt(*v);
      if (!n || *n < 1 || *n > 50) Fail("count must be a whole number 1..50, not '" + *v + "'");
      c.count = *n;
    }
    if (const std::string* v = get("yaw")) c.yaw = Number("yaw", *v);
    if (const std::string* v = get("scale")) {
      c.scale = Number("scale", *v);
      if (c.scale <= 0.0f) Fail("scale must be positive");
    }
    if (const std::string* v = get("twoside")) c.twoSide = YesNo("twoside", *v);
    ApplyObstacleValues(c, get);
    // Copied last, so the obstacle gets the final length whether it came from the defaults,
    // length= or a z range.
    c.obstacle.lengthBarrier = c.length;
  }

  template <class Get>
  void ApplyObstacleValues(ContentSpec& c, Get&& get) {
    ObstacleSpec& o = c.obstacle;
    if (const std::string* v = get("speed")) o.speedMove = Number("speed", *v);
    if (const std::string* v = get("far")) o.farMoreHide = Number("far", *v);
    // The value is a percent and not yes or no: giving it at all switches the horn on, and horn=30
    // sets percentPlay to 30.
    if (const std::string* v = get("horn")) {
      o.horn = true;
      o.percentPlay = Percent("horn", *v);
    }
    if (const std::string* v = get("hornat")) o.distancePlay = Number("hornat", *v);
    if (const std::string* v = get("lights")) o.lights = YesNo("lights", *v);
    if (const std::string* v = get("skis")) o.supportSkis = YesNo("skis", *v);
    if (const std::string* v = get("keep")) o.neverDestroy = YesNo("keep", *v);
    if (const std::string* v = get("type")) {
      auto t = ParseTypeBarrier(*v);
      if (!t) Fail("type must be normal, alwaysFall, neverFall or slowSpeed, not '" + *v + "'");
      o.typeBarrier = *t;
    }
    if (const std::string* v = get("falling")) {
      auto f = ParseTypeFalling(*v);
      if (!f) Fail("falling must be front, back, backScene or policeCatch, not '" + *v + "'");
      o.typeFalling = *f;
    }
    // Unlike the other keys, side is required. The offset is added to the x already set from lane
    // or x: a wall with lane=-1 and side=left ends at -1 - 0.5 = -1.5 lane spacings.
    if (c.kind == ContentKind::Wall) {
      const std::string* side = get("side");
      if (!side || (*side != "left" && *side != "right")) Fail("a wall needs side=left or side=right");
      o.isWallLeft = *side == "left";
      o.isWallRight = *side == "right";
      // The wall stands at the lane's edge on that side.
      c.x += (o.isWallLeft ? -0.5f : 0.5f) * kLaneSpacing;
    }
  }

  // Decoration is judged by its point alone, whatever the size of its model. The millimetre of
  // tolerance keeps entries that end exactly at the segment's border from failing through float
  // rounding.
  void CheckPlacement(const ContentSpec& c) const {
    const float len = segment_->length;
    const float nearZ = c.kind == ContentKind::Deco ? c.z : c.nearZ();
    const float farZ = c.kind == ContentKind::Deco ? c.z : c.farZ();
    if (nearZ < -1e-3f || farZ > len + 1e-3f) {
      std::ostringstream s;
      s << ContentKindName(c.kind) << " reaches from " << nearZ << " to " << farZ << " m, outside the segment (0.."
        << len << " m)";
      Fail(s.str());
    }
    if (c.kind == ContentKind::Train && c.form == "oncoming" && c.obstacle.speedMove > 0.0f)
      Fail("an oncoming train needs a negative speed (toward the runner)");
  }

  // Makes the checks that need the whole segment, which is why alt= may name an entry further
  // down. Does nothing when no segment is open, so every line that ends a segment can call it
  // freely. line_ points at the line to blame during the checks and is restored before parsing
  // goes on.
  void FinishSegment() {
    if (!segment_) return;
    SegmentLayout& s = *segment_;
    const int saveLine = line_;
    line_ = s.pos.line;
    if (s.length <= 0.0f) Fail("segment '" + s.code + "' has no length");
    // Every alternative is shown by someone, and every alt= names an alternative of this segment.
    for (const ContentSpec& c : s.contents) {
      if (c.alt.empty()) continue;
      auto it = std::find_if(s.contents.begin(), s.contents.end(),
                             [&](const ContentSpec& o) { return o.instead && o.id == c.alt; });
      if (it == s.contents.end()) {
        line_ = c.pos.line;
        Fail("alt '" + c.alt + "' names no 'instead' entry of segment " + s.code);
      }
    }
    for (const ContentSpec& c : s.contents) {
      if (!c.instead) continue;
      if (c.id.empty()) {
        line_ = c.pos.line;
        Fail("an 'instead' entry needs an id= that another entry refers to with alt=");
      }
      bool used =
          std::any_of(s.contents.begin(), s.contents.end(), [&](const ContentSpec& o) { return o.alt == c.id; });
      if (!used) {
        line_ = c.pos.line;
        Fail("alternative '" + c.id + "' is never shown (no entry has alt=" + c.id + ")");
      }
    }
    // One lane's road is either solid or a floor piece at any point.
    for (size_t i = 0; i < s.contents.size(); ++i) {
      const ContentSpec& a = s.contents[i];
      if (a.kind != ContentKind::Floor) continue;
      // Looking only at earlier entries compares each pair once and blames the later line. Pieces
      // that merely touch are fine: 0..10 and 10..20 in one lane pass, while 0..10 and 9..20 fail.
      for (size_t j = 0; j < i; ++j) {
        const ContentSpec& b = s.contents[j];
        if (b.kind != ContentKind::Floor || b.lane != a.lane) continue;
        if (a.nearZ() < b.farZ() - 1e-3f && b.nearZ() < a.farZ() - 1e-3f) {
          line_ = a.pos.line;
          Fail("the floor piece overlaps the one at line " + std::to_string(b.pos.line) + " in lane " +
               std::to_string(a.lane));
        }
      }
    }
    line_ = saveLine;
    // The move leaves segment_ engaged but emptied, so the reset is needed; without it the next
    // call would take the leftover for an open segment.
    lib_.segments.push_back(std::move(s));
    segment_.reset();
  }

  TrackLibrary& lib_;
  std::string file_;
  // Counted from 1, as Run raises it before parsing each line.
  int line_ = 0;
  bool sceneInFile_ = false;
  int sceneLine_ = 0;
  std::optional<SegmentLayout> segment_;
  // Maps each id of the open segment to its line, for the message about a repeated id.
  std::map<std::string, int, std::less<>> ids_;
};

}  // namespace

// A row has a coin at both ends: 30 m with a step of 3 gives 10 + 1 = 11, and the small addition
// keeps a quotient such as 9.9999 from losing the last coin. An arc uses its count if given, else
// about one coin per 1.5 m and at least 3, so the default 12 m arc has 8 + 1 = 9.
int ContentSpec::CoinCount() const {
  if (form == "row") return std::max(1, static_cast<int>(std::floor(length / step + 1e-3f)) + 1);
  return count > 0 ? count : std::max(3, static_cast<int>(std::lround(length / 1.5f)) + 1);
}

std::string_view ContentKindName(ContentKind kind) { return kKindNames[static_cast<size_t>(kind)]; }

// The parser uses this to choose both the obstacle defaults and the accepted keys, so a new
// obstacle kind must be listed here as well as in ApplyObstacleDefaults.
bool IsObstacle(ContentKind kind) {
  switch (kind) {
    case ContentKind::Barrier:
    case ContentKind::Train:
    case ContentKind::Ramp:
    case ContentKind::Wall:
    case ContentKind::Slow:
    case ContentKind::Platform:
      return true;
    default:
      return false;
  }
}

// Matches upper and lower case exactly and returns null for an unknown code. The pointer leads
// into the segments vector, so adding a segment afterwards may invalidate it.
const SegmentLayout* TrackLibrary::FindSegment(std::string_view code) const {
  for (const SegmentLayout& s : segments)
    if (s.code == code) return &s;
  return nullptr;
}

// Gives indices into scenes, not copies; they hold only while the order of scenes stays the same.
std::vector<int> TrackLibrary::NormalScenes() const {
  std::vector<int> out;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (!scenes[i].bonus) out.push_back(static_cast<int>(i));
  return out;
}

std::vector<int> TrackLibrary::BonusScenes() const {
  std::vector<int> out;
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i].bonus) out.push_back(static_cast<int>(i));
  return out;
}

// Checks each segment by itself but does not call ValidateTrackLibrary, because more files may
// follow. If it throws, the library keeps what was stored up to then.
void ParseTrackText(TrackLibrary& library, std::string_view text, const std::string& fileName) {
  Parser(library, fileName).Run(text);
}

namespace {

// The size is checked before anything is read, so pointing the folder at something huge costs nothing.
std::string ReadTrackFile(const std::filesystem::path& path) {
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (ec) throw TrackError(path.string() + ": cannot be read: " + ec.message());
  if (size > kMaxTrackFileBytes)
    throw TrackError(path.string() + ": the file has " + std::to_string(size) + " bytes, more than the " +
                     std::to_string(kMaxTrackFileBytes) + " a track file may have");
  // Binary mode makes the bytes read agree with the size asked for; the '\r' this may leave is
  // removed in Parser::Run.
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TrackError(path.string() + ": cannot be read");
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // Cuts the text to what was really read, so a file that shrank in the meantime leaves no zero
  // bytes at the end.
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

}  // namespace

TrackLibrary LoadTrackFolder(const std::filesystem::path& folder, int chainLength) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec))
    throw TrackError(folder.string() + ": the track folder does not exist");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
    if (entry.is_regular_file() && entry.path().extension() == ".track") files.push_back(entry.path());
  if (ec) throw TrackError(folder.string() + ": cannot list the track folder: " + ec.message());
  // A directory is listed in no fixed order. Sorting makes the scene indices, and which of two
  // duplicates gets reported, the same on every machine.
  std::sort(files.begin(), files.end());
  TrackLibrary library;
  for (const auto& path : files) ParseTrackText(library, ReadTrackFile(path), path.filename().string());
  if (files.empty()) throw TrackError(folder.string() + ": no .track files");
  // Runs after the last file because a sequence or variants line may name a segment from any of
  // them. The library is local, so an error on the way hands the caller nothing half loaded.
  ValidateTrackLibrary(library, chainLength);
  return library;
}

}  // namespace qm::content::tracks
