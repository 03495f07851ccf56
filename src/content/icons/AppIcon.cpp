/*
 * Composes the app icon from vector shapes and writes it to disk as a PNG, drawing it only when no
 * regular file of that name is in the folder yet.
 */
#include "content/icons/AppIcon.h"

#include <system_error>

#include "engine/render/Png.h"
#include "game/services/HouseAdArt.h"

namespace qm::content {

namespace {

// Shapes of `art` drawn again on top of `base`.
void Over(VectorArt& base, const VectorArt& art) {
  // Coordinates are copied unscaled, so `art` must be laid out for the same field as `base`.
  for (const VectorArt::Shape& shape : art.shapes()) {
    if (shape.kind == VectorArt::Shape::Kind::Ellipse) {
      base.Ellipse(shape.center, shape.radii, shape.color);
    } else {
      base.Polygon(shape.points, shape.color);
    }
  }
}

}  // namespace

VectorArt AppIconArt() {
  const Color tile(0.07f, 0.11f, 0.19f);
  VectorArt art(100, 100);
  // A tile with rounded corners.
  art.Rect(12, 0, 76, 100, tile).Rect(0, 12, 100, 76, tile);
  // The two crossed rectangles leave a 12 by 12 gap in each corner, which these discs round off.
  for (Vec2 corner : {Vec2{12, 12}, Vec2{88, 12}, Vec2{12, 88}, Vec2{88, 88}}) art.Circle(corner, 12, tile);
  art.Circle({50, 50}, 40, Color(0.91f, 0.42f, 0.2f));
  Over(art, house_art::Runner(Color(0.2f, 0.45f, 0.9f)));
  return art;
}

bool EnsureAppIcon(const std::filesystem::path& folder, const std::string& name, std::string* error) {
  const std::filesystem::path file = folder / (name + ".png");
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec)) return true;
  std::filesystem::create_directories(folder, ec);
  // Judged by `ec`, because create_directories also returns false when the folder already exists.
  if (ec) {
    if (error) *error = "cannot make " + folder.string() + ": " + ec.message();
    return false;
  }
  return WritePng(file.string(), RasterizeVectorArt(AppIconArt(), kAppIconPixels, kAppIconPixels), error);
}

}  // namespace qm::content
