// Every pickup, mission item and a row of letter tokens drawn through the GL renderer (offscreen)
// as the runner sees them, from -z: each shows in its own cell of the sheet. With QM_PICKUP_SHEET
// set to a folder the picture is also written there, to look at the models while changing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "../GlSheetFixture.h"
#include "content/models/track/PickupModels.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/Window.h"

namespace qm::content::models {
namespace {

constexpr int kColumns = 10, kRows = 3;
constexpr int kCell = 72;
constexpr int kWidth = kColumns * kCell, kHeight = kRows * kCell;
constexpr float kSpacing = 3.0f;    // metres between models
constexpr float kDistance = 40.0f;  // of the camera from the models
constexpr Color kBackground{0.55f, 0.7f, 0.85f, 1};

class PickupSheetTest : public test::GlSheetFixture<kWidth, kHeight> {
 protected:
  void SetUp() override {
    GlSheetFixture::SetUp();
    if (HasFatalFailure()) return;
    GameObject& cam = engine_.CreateObject("Camera");
    cam.transform().SetPosition({0, 0, -kDistance});
    auto& camera = cam.AddComponent<Camera>();
    camera.clearFlags = CameraClear::SolidColor;
    camera.backgroundColor = kBackground;
    // The sheet's height is kRows cells of kSpacing metres at the models' distance.
    camera.fieldOfView = glm::degrees(2.0f * std::atan(0.5f * kRows * kSpacing / kDistance));
    GameObject& light = engine_.CreateObject("Light");
    light.transform().SetEulerAngles({35, 30, 0});
    light.AddComponent<Light>();
  }

  // The model's cell, left to right and top to bottom as the picture shows it.
  GameObject& Cell(int index) {
    const int column = index % kColumns, row = index / kColumns;
    GameObject& o = engine_.CreateObject("Cell" + std::to_string(index));
    o.transform().SetPosition({(static_cast<float>(column) - 0.5f * (kColumns - 1)) * kSpacing,
                               (0.5f * (kRows - 1) - static_cast<float>(row)) * kSpacing, 0});
    o.transform().SetEulerAngles({0, 20, 0});  // a little turned, as they spin
    return o;
  }
};

TEST_F(PickupSheetTest, EveryModelShowsInItsCellSeenFromTheRunner) {
  std::vector<std::string> names;
  for (int i = 0; i < kTypeItemsCount; ++i) {
    AddPickup(Cell(static_cast<int>(names.size())), static_cast<TypeItems>(i));
    names.emplace_back(TypeItemsName(static_cast<TypeItems>(i)));
  }
  for (int i = 0; i < kMissionItemCount; ++i) {
    AddMissionItem(Cell(static_cast<int>(names.size())), i);
    names.push_back("mission item " + std::to_string(i));
  }
  for (char letter : std::string("QUILL")) {
    AddLetterToken(Cell(static_cast<int>(names.size())), letter);
    names.push_back(std::string("letter ") + letter);
  }
  const PixelImage image = DrawSheet("QM_PICKUP_SHEET", "pickups");
  std::vector<int> drawn(names.size(), 0);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) {
      const uint8_t* p = image.At(x, y);
      const float diff = std::abs(p[0] / 255.0f - kBackground.r) + std::abs(p[1] / 255.0f - kBackground.g) +
                         std::abs(p[2] / 255.0f - kBackground.b);
      const size_t cell = static_cast<size_t>((y / kCell) * kColumns + x / kCell);
      if (diff > 0.06f && cell < drawn.size()) ++drawn[cell];
    }
  // Tunnel signs hang 6 m up, out of their cell: only the rest is looked for.
  for (size_t i = 0; i < names.size(); ++i) {
    if (names[i] == "startTunner" || names[i] == "endTunner") continue;
    EXPECT_GT(drawn[i], kCell * kCell / 60) << names[i] << " is missing from its cell";
  }
}

}  // namespace
}  // namespace qm::content::models
