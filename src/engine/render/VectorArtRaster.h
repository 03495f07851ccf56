#pragma once
// Vector art drawn a few rows at a time: for a picture that is needed a moment from now and would
// cost a whole frame drawn at once (a 192-pixel card picture with 4 x 4 samples per pixel takes
// about 20 ms). The result is the same picture RasterizeVectorArt draws, pixel for pixel.
//
//   VectorArtRaster raster(art, 192, 192, 4);   // refuses bad sizes as RasterizeVectorArt does
//   each frame: raster.DrawRows(12);
//   when needed: PixelImage picture = raster.Finish();   // draws what is left first
#include "engine/render/VectorArt.h"

namespace qm {

class VectorArtRaster {
 public:
  VectorArtRaster(VectorArt art, int width, int height, int samplesPerAxis = 6);

  // Draws up to `rows` more rows (at least one); true once every row is drawn.
  bool DrawRows(int rows);
  bool done() const { return nextRow_ >= image_.height; }
  // The whole picture, drawing the rows still missing; the raster is empty afterwards.
  PixelImage Finish();

  struct Edge {
    Vec2 a, b;
  };

 private:
  struct CrossingRange {
    size_t first = 0, count = 0;
  };
  // Finds the polygon edges that cross each sample row of pixel row `py`.
  void FindCrossings(int py, float unitsPerPixelY);
  void DrawRow(int py);

  VectorArt art_;
  int samplesPerAxis_;
  PixelImage image_;
  int nextRow_ = 0;
  std::vector<const VectorArt::Shape*> rowShapes_;  // shapes whose bounds meet the row
  std::vector<const VectorArt::Shape*> near_;       // of those, the ones whose bounds meet the pixel
  std::vector<Edge> crossing_;                      // of the row being drawn, shape after shape
  std::vector<CrossingRange> crossingOf_;           // [sample row * shapes + shape] -> its run in crossing_
  std::vector<float> sampleY_;                      // the art's y of each sample row of that row
};

}  // namespace qm
