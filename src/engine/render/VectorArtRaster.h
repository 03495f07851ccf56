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

 private:
  void DrawRow(int py);

  VectorArt art_;
  int samplesPerAxis_;
  PixelImage image_;
  int nextRow_ = 0;
  std::vector<const VectorArt::Shape*> near_;  // shapes whose bounds meet the pixel
};

}  // namespace qm
