#pragma once
// What the game says to the score server and how it reads the answers. Pure functions over text,
// so every reply reader can be fuzzed and tested without a network.
//
// Requests are URL-encoded form posts whose fields go out in a fixed order; "Null" stands for an
// empty value. Replies are plain text: a post is accepted only by the exact reply "Done"; a table
// is "null" or empty (no data) or rows separated by line feeds, each "name;avatar;score[;...]".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Picture.h"
#include "engine/platform/WebClient.h"

namespace qm::score {

inline constexpr std::string_view kTableName = "useQuillmarsh";
inline constexpr std::string_view kNull = "Null";
// Rows asked for per table; a reply with more is cut to this many (the server was asked for no
// more, and every row starts an avatar download).
inline constexpr int kRowLimit = 30;
// Avatars are shown from the picture's lower-left corner, at most this many pixels each way.
inline constexpr int kAvatarSize = 128;

// The value, or "Null" when it is empty.
std::string OrNull(std::string_view value);

struct PostFields {
  std::string deviceId;
  std::string name;
  std::string avatar;
  float bestScore = 0.0f;
  std::string country;
  int win = 0;
  int lose = 0;
  int fail = 0;
};
Form PostScoreForm(const PostFields& fields);
Form TableForm();                                 // world and multiplayer tables
Form CountryTableForm(std::string_view country);  // the country table

// Exactly "Done"; any other text, another case included, is a refused post.
bool IsPostAccepted(std::string_view reply);

struct TableRow {
  int index = 0;  // line number from 0; the rank shown is index + 1
  std::string name;
  std::string avatar;  // a picture address or "Null"
  std::string score;   // shown as sent
  bool alternate() const { return index % 2 == 1; }
};

struct TableReply {
  bool hasData = false;        // false for "null", an empty body or a malformed reply
  std::vector<TableRow> rows;  // in rank order, empty lines skipped
  std::string error;           // why a reply with content was refused; empty otherwise
};
// A row with fewer than three fields makes the whole reply malformed (error names the line):
// showing part of a broken table would rank players wrongly.
TableReply ParseTableReply(std::string_view text);

// The lower-left corner of a picture (rows from the top), at most kAvatarSize square.
Picture AvatarCrop(const Picture& picture);

}  // namespace qm::score
