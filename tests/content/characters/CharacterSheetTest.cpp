// The seven characters drawn side by side through the GL renderer (offscreen), standing in their
// menu pose and running: each shows as its own figure, soles on the ground line, as tall on the
// picture as its meshes are. With QM_CHARACTER_SHEET set to a folder the pictures are also written
// there as PNGs, to look at the characters while changing them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "../GlSheetFixture.h"
#include "CharacterChecks.h"
#include "content/characters/Characters.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Png.h"
#include "engine/render/Window.h"

namespace qm::content {
namespace {

constexpr int kWidth = 700, kHeight = 220;
constexpr float kSpacing = 1.9f;

struct Figure {
  int left = kWidth, right = -1, top = kHeight, bottom = -1;
};

class CharacterSheetTest : public test::GlSheetFixture<kWidth, kHeight> {
 protected:
  void SetUp() override {
    GlSheetFixture::SetUp();
    if (HasFatalFailure()) return;
    GameObject& cam = engine_.CreateObject("Camera");
    cam.transform().SetPosition({0, 1.0f, 22.0f});
    cam.transform().SetEulerAngles({0, 180, 0});
    camera_ = &cam.AddComponent<Camera>();
    camera_->clearFlags = CameraClear::SolidColor;
    camera_->backgroundColor = kBackground;
    camera_->fieldOfView = 12;
    GameObject& light = engine_.CreateObject("Light");
    light.transform().SetEulerAngles({45, 150, 0});
    light.AddComponent<Light>();
    for (int i = 0; i < kCharacterCount; ++i) {
      figures_[i] = &BuildCharacter(engine_, i);
      figures_[i]->transform().SetPosition({(static_cast<float>(i) - 3.0f) * kSpacing, 0, 0});
    }
  }

  // Poses every character with its clip of that field at a share of its length, facing `yaw`,
  // draws the sheet and finds each figure on it (the camera looks back at them, so the first
  // character is drawn on the right).
  std::vector<Figure> Draw(const char* field, float at, float yaw, const std::string& name) {
    for (int i = 0; i < kCharacterCount; ++i) {
      anim::ClipPtr clip;
      CharacterClipsOf(i).ForEach([&](std::string_view f, const anim::ClipPtr& c) {
        if (f == field && !clip) clip = c;
      });
      test::Pose(*figures_[i], *clip, clip->length * at);
      figures_[i]->transform().SetEulerAngles({0, yaw, 0});
    }
    const PixelImage image = DrawSheet("QM_CHARACTER_SHEET", name);
    std::vector<Figure> found(kCharacterCount);
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const uint8_t* p = image.At(x, y);
        const Color c{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        if (std::abs(c.r - kBackground.r) + std::abs(c.g - kBackground.g) + std::abs(c.b - kBackground.b) < 0.06f)
          continue;
        const Vec3 world = Unproject(x);
        const int i = static_cast<int>(std::lround(world.x / kSpacing + 3.0f));
        if (i < 0 || i >= kCharacterCount) continue;
        Figure& f = found[static_cast<size_t>(i)];
        f.left = std::min(f.left, x), f.right = std::max(f.right, x);
        f.top = std::min(f.top, y), f.bottom = std::max(f.bottom, y);
      }
    return found;
  }
  // The world x a picture column shows on the plane of the figures (z = 0).
  Vec3 Unproject(int column) const {
    const float half = std::tan(glm::radians(camera_->fieldOfView * 0.5f)) * 22.0f;
    const float aspect = static_cast<float>(kWidth) / kHeight;
    const float u = (static_cast<float>(column) + 0.5f) / kWidth * 2.0f - 1.0f;
    return {-u * half * aspect, 0, 0};  // the camera looks toward -z: its right is -x
  }
  // Picture rows per world unit on the plane of the figures, and the row of the ground.
  float RowsPerUnit() const { return kHeight / (2.0f * std::tan(glm::radians(camera_->fieldOfView * 0.5f)) * 22.0f); }
  float GroundRow() const { return kHeight * 0.5f + 1.0f * RowsPerUnit(); }

  Camera* camera_ = nullptr;
  GameObject* figures_[kCharacterCount] = {};
  static constexpr Color kBackground{0.55f, 0.7f, 0.85f, 1};
};

TEST_F(CharacterSheetTest, EachCharacterStandsOnTheGroundAsTallAsItsMeshes) {
  const struct {
    const char* field;
    float at, yaw;
    const char* name;
  } views[] = {{"aniIdleMenu", 0.0f, 0.0f, "idle-front"},
               {"aniRunNormal", 0.25f, 90.0f, "run-side"},
               {"aniActionMenu", 0.3f, 20.0f, "action"},
               {"aniRunSkis", 0.0f, 150.0f, "board-back"}};
  for (const auto& v : views) {
    SCOPED_TRACE(v.name);
    const std::vector<Figure> found = Draw(v.field, v.at, v.yaw, v.name);
    for (int i = 0; i < kCharacterCount; ++i) {
      SCOPED_TRACE(CharacterProfiles()[i].name);
      const Figure& f = found[static_cast<size_t>(i)];
      ASSERT_GE(f.right, f.left) << "not drawn";
      const test::Extent e = test::MeshExtent(*figures_[i]);
      EXPECT_NEAR(f.bottom, GroundRow() - e.low * RowsPerUnit(), 3.0f);
      EXPECT_NEAR(static_cast<float>(f.bottom - f.top + 1), (e.high - e.low) * RowsPerUnit(), 4.0f);
    }
  }
}

}  // namespace
}  // namespace qm::content
