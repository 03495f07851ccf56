/*
 * Parses the race requests (join, state update, view, recorded run and snapshot) into checked
 * structs or a Refusal. ParseRaceRequest checks path and method, then hands a snapshot to its own
 * parser, because its body is a JPEG and not a form. The other bodies are decoded into Fields and
 * passed to the parser for their path. Joins and recordings carry the player's identity, while
 * updates, views and snapshots carry only a token. Field rules shared with the score protocol come
 * from its public checks.
 */
#include "server/RaceProtocol.h"

#include <cctype>

namespace qm::server {

namespace {

Refusal Refuse(int status, std::string reason) { return Refusal{status, std::move(reason)}; }

// Owns the decoded fields; the pointers Required returns are valid only while this object lives.
class Fields {
 public:
  explicit Fields(FormFields decoded) : fields_(std::move(decoded.fields)) {}

  // Sets `error` (once) when the field is missing.
  const std::string* Required(std::string_view name, std::string& error) const {
    for (const auto& [key, value] : fields_) {
      if (key == name) return &value;
    }
    // Only the first missing field is reported, so callers can request several and test `error`
    // once.
    if (error.empty()) error = "missing field '" + std::string(name) + "'";
    return nullptr;
  }

 private:
  std::vector<std::pair<std::string, std::string>> fields_;
};

std::string CheckTableField(const Fields& form) {
  std::string error;
  const std::string* table = form.Required("table", error);
  if (!table) return error;
  return *table == kTableName ? std::string() : "unknown table";
}

// The player's identity fields, shared by a join and a recording.
std::string ReadPlayer(const Fields& form, std::string& idUser, std::string& name, std::string& country) {
  std::string error;
  const std::string* id = form.Required("idUser", error);
  const std::string* nameField = form.Required("name", error);
  const std::string* countryField = form.Required("country", error);
  // Guards the dereferences below: with no error, all three pointers are set.
  if (!error.empty()) return error;
  if (std::string e = CheckDeviceId(*id); !e.empty()) return e;
  if (std::string e = CheckName(*nameField); !e.empty()) return e;
  if (std::string e = CheckCountry(*countryField); !e.empty()) return e;
  // The outputs are written only after every check has passed, so a failed read leaves them
  // untouched.
  idUser = *id;
  name = *nameField;
  country = *countryField;
  return {};
}

ParsedRaceRequest ParseJoin(const Fields& form) {
  if (std::string e = CheckTableField(form); !e.empty()) return Refuse(400, e);
  RaceJoin join;
  if (std::string e = ReadPlayer(form, join.idUser, join.name, join.country); !e.empty()) return Refuse(400, e);
  std::string error;
  const std::string* room = form.Required("room", error);
  const std::string* match = form.Required("match", error);
  if (!error.empty()) return Refuse(400, error);
  if (std::string e = CheckRoom(*room); !e.empty()) return Refuse(400, e);
  // Only these two exact words get past here, so the choice below can treat anything but "country"
  // as a friend match.
  if (*match != "country" && *match != "friend") return Refuse(400, "match must be 'country' or 'friend'");
  join.room = *room;
  join.match = *match == "country" ? RaceMatch::Country : RaceMatch::Friend;
  return join;
}

// Reads and checks the token that stands in for the player's identity fields; `out` is set only on
// success.
std::string ReadToken(const Fields& form, std::string& out) {
  std::string error;
  const std::string* token = form.Required("token", error);
  if (!token) return error;
  if (std::string e = CheckToken(*token); !e.empty()) return e;
  out = *token;
  return {};
}

// Needs no table field, unlike a join or a recording: the token, score and crash flag are the
// whole request.
ParsedRaceRequest ParseUpdate(const Fields& form) {
  RaceUpdate update;
  if (std::string e = ReadToken(form, update.token); !e.empty()) return Refuse(400, e);
  std::string error;
  const std::string* score = form.Required("score", error);
  const std::string* crashed = form.Required("crashed", error);
  if (!error.empty()) return Refuse(400, error);
  if (!ParseBoundedInteger(*score, 0, kMaxScore, update.score)) {
    return Refuse(400, "score must be an integer from 0 to " + std::to_string(kMaxScore));
  }
  if (*crashed != "0" && *crashed != "1") return Refuse(400, "crashed must be 0 or 1");
  // Only "0" or "1" can reach this line, so a false flag always means "0" was sent.
  update.crashed = *crashed == "1";
  return update;
}

ParsedRaceRequest ParseView(const Fields& form) {
  RaceView view;
  if (std::string e = ReadToken(form, view.token); !e.empty()) return Refuse(400, e);
  return view;
}

ParsedRaceRequest ParseRecordingPost(const Fields& form) {
  if (std::string e = CheckTableField(form); !e.empty()) return Refuse(400, e);
  RunRecording run;
  if (std::string e = ReadPlayer(form, run.idUser, run.name, run.country); !e.empty()) return Refuse(400, e);
  std::string error;
  const std::string* seconds = form.Required("seconds", error);
  if (!seconds) return Refuse(400, error);
  // ParseRecording fills run.seconds only when the entire list is valid.
  if (std::string e = ParseRecording(*seconds, run.seconds); !e.empty()) return Refuse(400, e);
  return run;
}

// The snapshot travels as the raw JPEG body; its seat is named in the query.
ParsedRaceRequest ParseSnapshot(const RawRequest& raw) {
  // An exact comparison: a different case or an added parameter is refused with 415.
  if (raw.contentType != "image/jpeg") return Refuse(415, "send the snapshot as image/jpeg");
  FormFields query = DecodeForm(raw.query);
  if (!query.error.empty()) return Refuse(400, query.error);
  RaceSnapshot snapshot;
  // The temporary Fields lives until ReadToken returns, which is long enough because the token is
  // copied into the snapshot.
  if (std::string e = ReadToken(Fields(std::move(query)), snapshot.token); !e.empty()) return Refuse(400, e);
  // Tested here as well as in CheckSnapshot so that an oversized body gets status 413 instead of
  // the 400 used for a bad image.
  if (raw.body.size() > kMaxSnapshotBytes) {
    return Refuse(413, "a snapshot is at most " + std::to_string(kMaxSnapshotBytes) + " bytes");
  }
  if (std::string e = CheckSnapshot(raw.body); !e.empty()) return Refuse(400, e);
  // Copies the bytes, since the request holds only a view of the body.
  snapshot.jpeg = std::string(raw.body);
  return snapshot;
}

// Reads two bytes, high byte first, as JPEG stores its numbers: FF D8 gives 0xFFD8. The caller
// must make sure that at + 1 is inside the data. The unsigned casts stop bytes from 0x80 up from
// turning negative.
int Word(std::string_view bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) << 8 | static_cast<unsigned char>(bytes[at + 1]);
}

// The three excluded markers share the range but carry tables or extensions, so reading a size
// from them would give nonsense.
bool IsFrameMarker(int marker) {
  // SOF0-SOF15 except DHT (C4), JPG (C8) and DAC (CC).
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

}  // namespace

bool IsRacePath(std::string_view path) {
  for (std::string_view p : {kRaceJoinPath, kRaceStatePath, kRaceSnapshotPath, kRaceViewPath, kRaceRunPath}) {
    if (p == path) return true;
  }
  return false;
}

ParsedRaceRequest ParseRaceRequest(const RawRequest& raw) {
  if (!IsRacePath(raw.path)) return Refuse(404, "no such page");
  if (raw.method != "POST") return Refuse(405, "use POST");
  // Branches off before the form's size and type checks, which do not apply to an image.
  if (raw.path == kRaceSnapshotPath) return ParseSnapshot(raw);
  if (raw.body.size() > kMaxRaceBodyBytes) return Refuse(413, "body too large");
  if (!IsFormBody(raw.contentType)) return Refuse(415, "send a URL-encoded form");
  FormFields decoded = DecodeForm(raw.body);
  if (!decoded.error.empty()) return Refuse(400, decoded.error);
  const Fields form(std::move(decoded));
  if (raw.path == kRaceJoinPath) return ParseJoin(form);
  if (raw.path == kRaceStatePath) return ParseUpdate(form);
  if (raw.path == kRaceViewPath) return ParseView(form);
  // IsRacePath has limited the path to five values and four are handled above, so this is the run
  // path. A path added to that list without its own branch would be parsed as a recording.
  return ParseRecordingPost(form);
}

// Checks the outer markers and the size stated in the frame header; the picture data itself is not
// decoded.
std::string CheckSnapshot(std::string_view jpeg) {
  if (jpeg.size() > kMaxSnapshotBytes) return "the snapshot is too large";
  // Four bytes are enough for both the start marker and the end marker, so the two Word reads stay
  // in bounds.
  if (jpeg.size() < 4 || Word(jpeg, 0) != 0xFFD8) return "the snapshot is not a JPEG";
  if (Word(jpeg, jpeg.size() - 2) != 0xFFD9) return "the snapshot's JPEG is cut short";
  // Walk the marker segments up to the frame header, which holds the picture's size.
  size_t at = 2;
  // Four bytes are needed for a segment's marker and its length.
  while (at + 4 <= jpeg.size()) {
    if (static_cast<unsigned char>(jpeg[at]) != 0xFF) return "the snapshot's JPEG is malformed";
    const int marker = static_cast<unsigned char>(jpeg[at + 1]);
    const size_t length = static_cast<size_t>(Word(jpeg, at + 2));
    // The length counts its own two bytes but not the marker, so a value below 2 is impossible and
    // the segment ends at at + 2 + length.
    if (length < 2 || at + 2 + length > jpeg.size()) return "the snapshot's JPEG is malformed";
    if (IsFrameMarker(marker)) {
      // Eight bytes cover the length, precision, height, width and component count, which keeps
      // the reads at offsets 5 and 7 inside the segment.
      if (length < 8) return "the snapshot's JPEG is malformed";
      const int height = Word(jpeg, at + 5);
      const int width = Word(jpeg, at + 7);
      if (width != kSnapshotWidth || height != kSnapshotHeight) {
        return "a snapshot is " + std::to_string(kSnapshotWidth) + " x " + std::to_string(kSnapshotHeight) +
               " pixels, not " + std::to_string(width) + " x " + std::to_string(height);
      }
      return {};
    }
    // Compressed picture data follows the scan marker DA and cannot be walked as segments, so the
    // frame header must have come before it.
    if (marker == 0xDA || marker == 0xD9) break;
    // Moves to the next marker: a segment at 2 with length 16 is followed by one at 20.
    at += 2 + length;
  }
  return "the snapshot's JPEG has no frame header";
}

std::string CheckRoom(std::string_view room) {
  if (room.empty() || room.size() > kMaxRoomCharacters) return "a room name is 1-24 characters";
  for (unsigned char c : room) {
    // The loop variable is unsigned because isalnum is undefined for negative char values.
    if (!std::isalnum(c) && c != '_' && c != '-') return "a room name holds only letters, digits, '_' and '-'";
  }
  return {};
}

// Accepts lower-case digits only, so a token has a single valid spelling.
std::string CheckToken(std::string_view token) {
  if (token.size() != kTokenCharacters) return "token must be 32 hex digits";
  for (char c : token) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return "token must be 32 hex digits";
  }
  return {};
}

// Joins the values with commas, {0, 5, 9} giving "0,5,9". An empty list gives an empty text, which
// ParseRecording does not accept.
std::string FormatRecording(const std::vector<int64_t>& seconds) {
  std::string out;
  for (size_t i = 0; i < seconds.size(); ++i) {
    if (i) out += ',';
    out += std::to_string(seconds[i]);
  }
  return out;
}

// Reads a comma-separated list of running scores and replaces `out` only when the whole list is
// valid. "0,5,5" passes because equal neighbours are allowed; "5,3" does not.
std::string ParseRecording(std::string_view text, std::vector<int64_t>& out) {
  std::vector<int64_t> seconds;
  size_t start = 0;
  // The bound includes text.size() so that an empty text or a trailing comma yields one last empty
  // piece, which the integer check refuses. After the final piece `start` is one past the size and
  // the loop ends.
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    int64_t value = 0;
    if (!ParseBoundedInteger(text.substr(start, end - start), 0, kMaxScore, value)) {
      return "seconds must be scores from 0 to " + std::to_string(kMaxScore) + " separated by ','";
    }
    if (!seconds.empty() && value < seconds.back()) return "seconds must never decrease";
    // Tested before the value is added, so the list never grows past the limit.
    if (seconds.size() == kMaxRunSeconds) return "a recording holds at most 1200 seconds";
    seconds.push_back(value);
    start = end + 1;
  }
  out = std::move(seconds);
  return {};
}

}  // namespace qm::server
