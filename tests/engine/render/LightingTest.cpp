// The standard program's light: the key light in toon bands, the hemispheric fill and the rim.
#include <gtest/gtest.h>

#include <cmath>

#include "GlFixture.h"
#include "engine/render/RenderSettings.h"

namespace qm::test {
namespace {

class LightingTest : public GlTest {
 protected:
  Color Centre(const PixelImage& image) { return PixelAt(image, kWidth / 2, kHeight / 2); }
};

// With no key light a face shows the fill of the side it turns to: the sky's from above, the
// ground's from below, half of each from the side.
TEST_F(LightingTest, FillComesFromTheSkyAboveAndTheGroundBelow) {
  RenderSettings& rs = renderer_->settings();
  rs.ambientLight = {0.2f, 0.4f, 0.8f, 1};
  rs.groundAmbientLight = Color{0.6f, 0.4f, 0.0f, 1};
  AddBox({0, 0, 0}, Vec3(1.0f), Material::Lit({1, 1, 1, 1}));
  Camera& cam = AddCamera();
  const struct {
    Vec3 cameraEuler;
    Color expected;
    const char* face;
  } views[] = {{{90, 0, 0}, {0.2f, 0.4f, 0.8f, 1}, "top"},
               {{270, 0, 0}, {0.6f, 0.4f, 0.0f, 1}, "bottom"},
               {{0, 0, 0}, {0.4f, 0.4f, 0.4f, 1}, "side"}};
  for (const auto& v : views) {
    cam.transform().SetEulerAngles(v.cameraEuler);
    cam.transform().SetPosition(-cam.transform().forward() * 5.0f);
    const Color c = Centre(Draw());
    EXPECT_LT(ColorDistance(c, v.expected), 0.03f) << v.face << ": " << c.r << " " << c.g << " " << c.b;
  }
  rs.groundAmbientLight.reset();  // an even fill
  cam.transform().SetEulerAngles({270, 0, 0});
  cam.transform().SetPosition({0, -5, 0});
  EXPECT_LT(ColorDistance(Centre(Draw()), {0.2f, 0.4f, 0.8f, 1}), 0.03f);
}

// The key light on a face toward the camera, turned so that n . -L is the given value: smooth, it
// shows as it is; in three soft bands it settles on a third, two thirds or all of the light, and
// only the middle of a step blends.
TEST_F(LightingTest, ToonBandsStepTheKeyLight) {
  RenderSettings& rs = renderer_->settings();
  rs.ambientLight = {0, 0, 0, 1};
  AddCamera();
  AddBox({0, 0, 4}, Vec3(2.0f), Material::Lit({1, 1, 1, 1}));
  GameObject& sun = engine_->CreateObject("Sun");
  sun.AddComponent<Light>().color = {1, 1, 1, 1};
  const struct {
    float key;
    int bands;
    float expected;
  } cases[] = {{0.45f, 0, 0.45f}, {0.45f, 3, 1.0f / 3}, {0.62f, 3, 2.0f / 3}, {0.97f, 3, 1.0f},
               {0.10f, 3, 0.0f},  {0.50f, 3, 0.5f},     {0.15f, 2, 0.0f},     {0.80f, 2, 1.0f}};
  for (const auto& c : cases) {
    rs.toonBands = c.bands;
    sun.transform().SetEulerAngles({0, glm::degrees(std::acos(c.key)), 0});
    EXPECT_NEAR(Centre(Draw()).r, c.expected, 0.02f) << "key " << c.key << " in " << c.bands << " bands";
  }
}

// A plate seen edge-on glows with the rim colour; one seen face-on, or without rim strength,
// stays dark.
TEST_F(LightingTest, RimLightsSurfacesSeenEdgeOn) {
  RenderSettings& rs = renderer_->settings();
  rs.ambientLight = {0, 0, 0, 1};
  rs.rimColor = {0.5f, 1.0f, 1.0f, 1};
  AddCamera();
  auto material = Material::Lit({1, 1, 1, 1});
  GameObject& plate = AddBox({0, 0, 3}, {3, 3, 0.02f}, material);
  const struct {
    float turn;
    float rim;
    float minGreen, maxGreen;
  } cases[] = {{75, 1.0f, 0.45f, 0.75f}, {75, 0.0f, 0.0f, 0.02f}, {0, 1.0f, 0.0f, 0.05f}};
  for (const auto& c : cases) {
    plate.transform().SetEulerAngles({0, c.turn, 0});
    material->rimLight = c.rim;
    const Color px = Centre(Draw());
    EXPECT_GE(px.g, c.minGreen) << "turned " << c.turn << ", rim " << c.rim;
    EXPECT_LE(px.g, c.maxGreen) << "turned " << c.turn << ", rim " << c.rim;
    EXPECT_NEAR(px.r, px.g * 0.5f, 0.03f) << "in the rim's colour";
  }
}

}  // namespace
}  // namespace qm::test
