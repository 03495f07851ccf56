/*
 * Builds the form fields sent to the score server and turns its replies and pictures into checked
 * data, keeping no state between calls. A malformed table reply yields an error and no rows, and a
 * picture with too few pixels yields an empty one.
 */
#include "game/online/ScoreProtocol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/TextFields.h"

namespace qm::score {
namespace {

std::string RoundedScore(float score) {
  if (!std::isfinite(score)) return "0";
  const double rounded = std::round(static_cast<double>(score));
  // A score of 1234.5 becomes "1235". The clamp comes before the cast because converting a double
  // outside the range of long long is undefined.
  return std::to_string(static_cast<long long>(std::clamp(rounded, -9.0e15, 9.0e15)));
}

}  // namespace

std::string OrNull(std::string_view value) { return value.empty() ? std::string(kNull) : std::string(value); }

Form PostScoreForm(const PostFields& f) {
  return {{"table", std::string(kTableName)},
          {"idUser", f.deviceId},
          {"name", f.name},
          {"avatar", OrNull(f.avatar)},
          {"score", RoundedScore(f.bestScore)},
          {"country", OrNull(f.country)},
          {"win", std::to_string(f.win)},
          {"lose", std::to_string(f.lose)},
          {"fail", std::to_string(f.fail)}};
}

Form TableForm() { return {{"table", std::string(kTableName)}, {"limit", std::to_string(kRowLimit)}}; }

Form CountryTableForm(std::string_view country) {
  Form form = TableForm();
  form.push_back({"country", OrNull(country)});
  return form;
}

bool IsPostAccepted(std::string_view reply) { return reply == "Done"; }

TableReply ParseTableReply(std::string_view text) {
  TableReply reply;
  if (text.empty() || text == "null") return reply;
  const std::vector<std::string_view> lines = SplitFields(text, '\n');
  for (size_t i = 0; i < lines.size() && reply.rows.size() < static_cast<size_t>(kRowLimit); ++i) {
    // A skipped line still counts in i, so a row after a gap keeps its line number as index. Lines
    // after the 30th row are not checked at all.
    if (lines[i].empty()) continue;
    const std::vector<std::string_view> fields = SplitFields(lines[i], ';');
    if (fields.size() < 3) {
      reply.rows.clear();
      reply.error = "table reply line " + std::to_string(i + 1) + " has " + std::to_string(fields.size()) +
                    " field(s); a row needs name;avatar;score";
      return reply;
    }
    reply.rows.push_back({static_cast<int>(i), std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
  }
  reply.hasData = !reply.rows.empty();
  return reply;
}

Picture AvatarCrop(const Picture& picture) {
  Picture crop;
  crop.width = std::min(picture.width, kAvatarSize);
  crop.height = std::min(picture.height, kAvatarSize);
  // The positive check comes first, as a negative size converted to size_t would turn huge in the
  // product.
  if (crop.width <= 0 || crop.height <= 0 ||
      picture.pixels.size() < static_cast<size_t>(picture.width) * picture.height * 4) {
    return Picture{};
  }
  crop.pixels.resize(static_cast<size_t>(crop.width) * crop.height * 4);
  // The lower part starts further down: a height of 200 gives firstRow 72, and rows 72 to 199 are
  // copied, each from its left edge.
  const int firstRow = picture.height - crop.height;
  for (int y = 0; y < crop.height; ++y) {
    const uint8_t* from = picture.pixels.data() + (static_cast<size_t>(firstRow + y) * picture.width) * 4;
    std::memcpy(crop.pixels.data() + static_cast<size_t>(y) * crop.width * 4, from,
                static_cast<size_t>(crop.width) * 4);
  }
  return crop;
}

}  // namespace qm::score
