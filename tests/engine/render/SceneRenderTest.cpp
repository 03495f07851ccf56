// Offscreen pictures of small scenes, read back as pixels.
#include <gtest/gtest.h>

#include <cstring>

#include "GlFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/SkyClouds.h"

namespace qm::test {
namespace {

class SceneRenderTest : public GlTest {};

TEST_F(SceneRenderTest, LitBoxIsWhereTheCameraPutsIt) {
  Camera& cam = AddCamera();
  GameObject& lightObject = engine_->CreateObject("Light");
  lightObject.AddComponent<Light>().color = {1, 1, 1, 1};  // shines along +z, onto the faces we see
  renderer_->settings().ambientLight = {0.2f, 0.2f, 0.2f, 1};
  const Vec3 at{1.5f, 1.0f, 10.0f};
  AddBox(at, Vec3(1.0f), Material::Lit({1, 0, 0, 1}));

  const PixelImage image = Draw();
  const Vec3 expected = cam.WorldToScreenPoint(at - Vec3(0, 0, 0.5f), {kWidth, kHeight});
  Vec2 centre;
  int count = 0;
  ASSERT_TRUE(Centroid(image, {0, 0, 0, 1}, centre, &count));
  EXPECT_NEAR(centre.x, expected.x, 1.0f);
  EXPECT_NEAR(centre.y, kHeight - expected.y, 1.0f);
  // +x is to the right of the picture and +y up.
  EXPECT_GT(centre.x, kWidth / 2.0f);
  EXPECT_LT(centre.y, kHeight / 2.0f);
  // The face toward the camera takes the full light: ambient 0.2 + light 1, clamped to 1.
  const Color c = PixelAt(image, static_cast<int>(centre.x), static_cast<int>(centre.y));
  EXPECT_GT(c.r, 0.95f);
  EXPECT_LT(c.g, 0.05f);
}

TEST_F(SceneRenderTest, LightFromBehindLeavesOnlyAmbient) {
  AddCamera();
  GameObject& lightObject = engine_->CreateObject("Light");
  lightObject.transform().SetEulerAngles({0, 180, 0});  // shines toward the camera
  lightObject.AddComponent<Light>().color = {1, 1, 1, 1};
  renderer_->settings().ambientLight = {0.25f, 0.25f, 0.25f, 1};
  AddBox({0, 0, 8}, Vec3(2.0f), Material::Lit({1, 1, 1, 1}));
  const PixelImage image = Draw();
  const Color c = PixelAt(image, kWidth / 2, kHeight / 2);
  EXPECT_NEAR(c.r, 0.25f, 0.02f);
}

// Seen from any side, the face toward the camera is the one drawn (windings face outward), so
// a light that travels with the view lights it fully.
TEST_F(SceneRenderTest, EveryFaceOfABoxFacesOutward) {
  const struct {
    Vec3 cameraEuler;
    const char* side;
  } views[] = {{{0, 0, 0}, "front"},   {{0, 180, 0}, "back"}, {{0, 90, 0}, "left"},
               {{0, 270, 0}, "right"}, {{90, 0, 0}, "top"},   {{270, 0, 0}, "bottom"}};
  renderer_->settings().ambientLight = {0.1f, 0.1f, 0.1f, 1};
  AddBox({0, 0, 0}, Vec3(1.0f), Material::Lit({1, 1, 1, 1}));
  Camera& cam = AddCamera();
  Light& light = engine_->CreateObject("Light").AddComponent<Light>();
  light.color = {1, 1, 1, 1};
  for (const auto& v : views) {
    cam.transform().SetEulerAngles(v.cameraEuler);
    cam.transform().SetPosition(-cam.transform().forward() * 5.0f);
    light.transform().SetRotation(cam.transform().rotation());
    const PixelImage image = Draw();
    const Color c = PixelAt(image, kWidth / 2, kHeight / 2);
    EXPECT_GT(c.r, 0.9f) << v.side;
  }
}

TEST_F(SceneRenderTest, MirroredObjectsStillShowTheirOuterFaces) {
  AddCamera();
  engine_->CreateObject("Light").AddComponent<Light>().color = {1, 1, 1, 1};
  renderer_->settings().ambientLight = {0.1f, 0.1f, 0.1f, 1};
  AddBox({0, 0, 6}, {-1.5f, 1.5f, 1.5f}, Material::Lit({1, 1, 1, 1}));
  EXPECT_GT(PixelAt(Draw(), kWidth / 2, kHeight / 2).r, 0.9f);
}

TEST_F(SceneRenderTest, FogBlendsTowardTheFogColourWithDistance) {
  AddCamera();
  RenderSettings& rs = renderer_->settings();
  rs.fog = true;
  rs.fogColor = {0, 0, 1, 1};
  rs.fogStartDistance = 10;
  rs.fogEndDistance = 50;
  auto red = Material::Unlit({1, 0, 0, 1});
  GameObject& box = AddBox({0, 0, 0}, Vec3(1.0f), red);
  const struct {
    float frontDepth;
    float red;
  } cases[] = {{5, 1.0f}, {10, 1.0f}, {30, 0.5f}, {40, 0.25f}, {50, 0.0f}, {80, 0.0f}};
  for (const auto& c : cases) {
    // Keep the box the same size on screen: scale it with its distance.
    const float s = c.frontDepth * 0.2f;
    box.transform().SetLocalScale(Vec3(s));
    box.transform().SetPosition({0, 0, c.frontDepth + s * 0.5f});
    const Color px = PixelAt(Draw(), kWidth / 2, kHeight / 2);
    EXPECT_NEAR(px.r, c.red, 0.02f) << "front face at " << c.frontDepth;
    EXPECT_NEAR(px.b, 1.0f - c.red, 0.02f) << "front face at " << c.frontDepth;
  }
  // A material that ignores fog keeps its colour.
  red->fog = false;
  EXPECT_NEAR(PixelAt(Draw(), kWidth / 2, kHeight / 2).r, 1.0f, 0.01f);
}

TEST_F(SceneRenderTest, PositiveBendMovesFarGeometryRightAndUp) {
  Camera& cam = AddCamera();
  auto white = Material::Unlit({1, 1, 1, 1});
  GameObject& box = AddBox({0, 0, 20.5f}, Vec3(1.0f), white);
  Vec2 straight;
  ASSERT_TRUE(Centroid(Draw(), {0, 0, 0, 1}, straight));

  WorldBend& bend = renderer_->settings().bend;
  bend.bendX = 30.0f;
  bend.bendY = 10.0f;
  bend.biasX = 10.0f;
  bend.biasY = 0.0f;
  Vec2 bent;
  ASSERT_TRUE(Centroid(Draw(), {0, 0, 0, 1}, bent));
  // The front face sits at depth 20: x moves by 30 * 0.001 * (20 - 10)^2 = 3, y by 10 * 0.001 * 20^2 = 4.
  const Vec2 offset = bend.OffsetAt(20.0f);
  EXPECT_FLOAT_EQ(offset.x, 3.0f);
  EXPECT_FLOAT_EQ(offset.y, 4.0f);
  const Vec3 expected = cam.WorldToScreenPoint({offset.x, offset.y, 20.0f}, {kWidth, kHeight});
  EXPECT_NEAR(bent.x, expected.x, 1.0f);
  EXPECT_NEAR(bent.y, kHeight - expected.y, 1.0f);
  EXPECT_GT(bent.x, straight.x + 3);
  EXPECT_LT(bent.y, straight.y - 3);  // up: toward the top row

  // Geometry nearer than the bias does not move along that axis.
  box.transform().SetPosition({0, 0, 5.5f});
  bend.bendY = 0.0f;
  Vec2 near, nearStraight;
  ASSERT_TRUE(Centroid(Draw(), {0, 0, 0, 1}, near));
  bend.bendX = 0.0f;
  ASSERT_TRUE(Centroid(Draw(), {0, 0, 0, 1}, nearStraight));
  EXPECT_NEAR(near.x, nearStraight.x, 0.01f);

  // Materials without the bend, and a switched-off bend, stay straight.
  box.transform().SetPosition({0, 0, 20.5f});
  bend.bendX = 30.0f;
  white->worldBend = false;
  Vec2 unbent;
  ASSERT_TRUE(Centroid(Draw(), {0, 0, 0, 1}, unbent));
  EXPECT_NEAR(unbent.x, straight.x, 0.01f);
  white->worldBend = true;
  bend.enabled = false;
  ASSERT_TRUE(Centroid(Draw(), {0, 0, 0, 1}, unbent));
  EXPECT_NEAR(unbent.x, straight.x, 0.01f);
}

TEST_F(SceneRenderTest, CullingMaskHidesALayer) {
  Camera& cam = AddCamera();
  AddBox({-1.5f, 0, 8}, Vec3(1.0f), Material::Unlit({1, 0, 0, 1}), 0);
  AddBox({1.5f, 0, 8}, Vec3(1.0f), Material::Unlit({0, 1, 0, 1}), 3);
  const auto redAndGreen = [&](const PixelImage& img) {
    bool red = false, green = false;
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        const Color c = PixelAt(img, x, y);
        red |= c.r > 0.9f;
        green |= c.g > 0.9f;
      }
    return std::pair{red, green};
  };
  EXPECT_EQ(redAndGreen(Draw()), std::pair(true, true));
  cam.cullingMask = ~(1u << 3);
  EXPECT_EQ(redAndGreen(Draw()), std::pair(true, false));
  cam.cullingMask = 1u << 3;
  EXPECT_EQ(redAndGreen(Draw()), std::pair(false, true));
}

TEST_F(SceneRenderTest, RenderTargetHoldsWhatItsCameraSees) {
  // Two cameras with one view: one draws the screen, the other a target of the screen's size.
  Camera& screenCam = AddCamera({0, 1, 0});
  Camera& targetCam = AddCamera({0, 1, 0});
  auto target = std::make_shared<RenderTexture>(kWidth, kHeight);
  targetCam.targetTexture = target;
  targetCam.depth = -1;
  screenCam.transform().SetEulerAngles({10, 0, 0});
  targetCam.transform().SetEulerAngles({10, 0, 0});
  engine_->CreateObject("Light").AddComponent<Light>();
  AddBox({-1, 0, 6}, Vec3(1.0f), Material::Lit({1, 0.2f, 0.2f, 1}));
  AddBox({1.5f, -0.5f, 9}, {1, 2, 1}, Material::Lit({0.2f, 0.9f, 0.3f, 1}));
  const PixelImage screen = Draw();
  PixelImage picture;
  ASSERT_TRUE(renderer_->ReadPixels(*target, 0, 0, kWidth, kHeight, picture));
  ASSERT_EQ(picture.width, kWidth);
  ASSERT_EQ(picture.height, kHeight);
  int differing = 0;
  for (size_t i = 0; i < picture.rgba.size(); i += 4)
    for (int k = 0; k < 3; ++k) differing += std::abs(picture.rgba[i + k] - screen.rgba[i + k]) > 2 ? 1 : 0;
  EXPECT_EQ(differing, 0);

  // A 60 x 80 style part read: rows come from the top of the rectangle.
  PixelImage part;
  ASSERT_TRUE(renderer_->ReadPixels(*target, 10, 4, 30, 20, part));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x)
      ASSERT_EQ(std::memcmp(part.At(x, y), screen.At(10 + x, kHeight - 4 - 20 + y), 3), 0) << x << "," << y;

  // Outside the target there is nothing to read.
  EXPECT_FALSE(renderer_->ReadPixels(*target, 80, 0, 30, 10, part));
  EXPECT_FALSE(renderer_->ReadPixels(*target, 0, 0, 0, 10, part));
}

TEST_F(SceneRenderTest, CamerasDrawInOrderOfDepthAndDepthOnlyKeepsColours) {
  Camera& back = AddCamera();
  back.backgroundColor = {0, 0, 1, 1};
  back.depth = 0;
  Camera& front = AddCamera();
  front.depth = 1;
  front.clearFlags = CameraClear::DepthOnly;
  front.cullingMask = 1u << 4;
  back.cullingMask = 1u;
  AddBox({0, 0, 5}, Vec3(1.0f), Material::Unlit({1, 0, 0, 1}), 4);
  const PixelImage img = Draw();
  EXPECT_GT(PixelAt(img, kWidth / 2, kHeight / 2).r, 0.95f);  // the later camera's box
  EXPECT_GT(PixelAt(img, 2, 2).b, 0.95f);                     // over the earlier camera's colour
  // Swapping the order lets the solid clear hide the box.
  back.depth = 2;
  EXPECT_LT(PixelAt(Draw(), kWidth / 2, kHeight / 2).r, 0.05f);
}

TEST_F(SceneRenderTest, TransparentSurfacesBlendBackToFront) {
  AddCamera();
  auto farRed = Material::Transparent({1, 0, 0, 0.5f});
  auto nearGreen = Material::Transparent({0, 1, 0, 0.5f});
  AddBox({0, 0, 6}, {1, 1, 0.1f}, nearGreen);
  AddBox({0, 0, 9}, {3, 3, 0.1f}, farRed);
  const Color c = PixelAt(Draw(), kWidth / 2, kHeight / 2);
  // Red first (0.5 red), then green over it: 0.25 red, 0.5 green.
  EXPECT_NEAR(c.r, 0.25f, 0.03f);
  EXPECT_NEAR(c.g, 0.5f, 0.03f);
}

TEST_F(SceneRenderTest, SkyTurnsWithItsRotationProperty) {
  Camera& cam = AddCamera();
  cam.clearFlags = CameraClear::Skybox;
  cam.transform().SetEulerAngles({-20, 0, 0});  // look a little up, into the clouds
  auto sky = MakeSkyMaterial();
  sky->SetFloat("_CloudAmount", 0.7f);
  renderer_->settings().skybox = sky;
  const PixelImage a = Draw();
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
  sky->SetFloat("_Rotation", 40.0f);
  const PixelImage b = Draw();
  sky->SetFloat("_Rotation", 400.0f);
  const PixelImage c = Draw();
  int changed = 0, changedFull = 0;
  for (size_t i = 0; i < a.rgba.size(); ++i) {
    changed += std::abs(a.rgba[i] - b.rgba[i]) > 8 ? 1 : 0;
    changedFull += std::abs(b.rgba[i] - c.rgba[i]) > 2 ? 1 : 0;
  }
  EXPECT_GT(changed, static_cast<int>(a.rgba.size() / 20));
  EXPECT_EQ(changedFull, 0);  // a whole turn more shows the same sky
  // The top of the picture is nearer the zenith colour than the bottom.
  const Color top = PixelAt(a, 1, 0), horizon = PixelAt(Draw(), 1, kHeight - 1);
  EXPECT_GT(top.b - top.r, horizon.b - horizon.r - 0.3f);
}

// The view direction through the centre of a pixel (y from the top), and the cloud noise and the
// share of cloud colour the sky shows there, worked out on the CPU the way the sky's programs do.
Vec3 PixelDirection(const Camera& camera, float x, float y) {
  const Mat4 projection = camera.ProjectionMatrix(static_cast<float>(GlTest::kWidth) / GlTest::kHeight);
  const Mat4 rotationOnly = glm::inverse(glm::mat4_cast(camera.transform().rotation()));
  const Vec4 ndc{(x + 0.5f) / GlTest::kWidth * 2.0f - 1.0f, 1.0f - (y + 0.5f) / GlTest::kHeight * 2.0f, 1.0f, 1.0f};
  const Vec4 far = glm::inverse(projection * rotationOnly) * ndc;
  return glm::normalize(Vec3(far) / far.w);
}
float CloudNoiseSeen(Vec3 dir) { return SkyCloudNoise(Vec2(dir.x, dir.z) / (dir.y + 0.2f) * 1.5f); }
float CloudShareSeen(Vec3 dir, float amount) {
  if (dir.y <= 0.0f) return 0.0f;
  const float cover =
      glm::smoothstep(1.0f - amount, 1.25f - amount, CloudNoiseSeen(dir)) * glm::smoothstep(0.0f, 0.25f, dir.y);
  return cover * 0.85f;
}

TEST_F(SceneRenderTest, SkyShowsTheCloudNoiseOfTheDirectionEachPixelLooksAt) {
  Camera& cam = AddCamera();
  cam.clearFlags = CameraClear::Skybox;
  cam.transform().SetEulerAngles({-70, 25, 0});  // up, where the clouds are, and a little aside
  auto sky = MakeSkyMaterial();
  for (const char* name : {"_TopColor", "_HorizonColor", "_BottomColor"}) sky->SetColor(name, {0, 0, 0, 1});
  sky->SetColor("_CloudColor", {1, 0, 0, 1});
  renderer_->settings().skybox = sky;
  // The cloud cover's ramp centred on the noise in the middle of the picture, so the pixels around
  // it show the noise itself rather than clear sky or whole cloud.
  const float amount = 0.875f - CloudNoiseSeen(PixelDirection(cam, kWidth / 2.0f - 0.5f, kHeight / 2.0f - 0.5f));
  sky->SetFloat("_CloudAmount", amount);
  const PixelImage image = Draw();
  int partlyCloudy = 0;
  for (int y = 2; y < kHeight; y += 6) {
    for (int x = 2; x < kWidth; x += 6) {
      const float expected = CloudShareSeen(PixelDirection(cam, static_cast<float>(x), static_cast<float>(y)), amount);
      EXPECT_NEAR(PixelAt(image, x, y).r, expected, 0.06f) << "at " << x << ", " << y;
      partlyCloudy += expected > 0.1f && expected < 0.75f ? 1 : 0;
    }
  }
  EXPECT_GT(partlyCloudy, 10) << "too few of the pixels looked at show the noise";

  sky->SetFloat("_CloudAmount", 0.0f);
  EXPECT_LT(PixelAt(Draw(), kWidth / 2, kHeight / 2).r, 0.01f) << "no clouds without a cloud amount";
}

TEST_F(SceneRenderTest, SharedMaterialsBatchIntoFewDrawCalls) {
  AddCamera({0, 8, -10}).transform().SetEulerAngles({25, 0, 0});
  engine_->CreateObject("Light").AddComponent<Light>();
  MaterialPtr materials[4] = {Material::Lit({1, 0, 0, 1}), Material::Lit({0, 1, 0, 1}), Material::Lit({0, 0, 1, 1}),
                              Material::Lit({1, 1, 0, 1})};
  // Four track-segment-sized groups of 60 boxes.
  for (int segment = 0; segment < 4; ++segment) {
    GameObject& group = engine_->CreateObject("Segment");
    group.transform().SetPosition({0, 0, segment * 30.0f});
    for (int i = 0; i < 60; ++i) {
      GameObject& b = AddBox({static_cast<float>(i % 6) - 3.0f, 0.5f, static_cast<float>(i / 6) * 3.0f}, Vec3(0.8f),
                             materials[(segment + i) % 4]);
      b.transform().SetParent(&group.transform(), false);
    }
  }
  Draw();
  EXPECT_EQ(renderer_->stats().drawCalls, 4);
  EXPECT_EQ(renderer_->stats().triangles, 240 * 12);
}

TEST_F(SceneRenderTest, ParticlesShowAsQuads) {
  AddCamera();
  GameObject& o = engine_->CreateObject("Sparks");
  o.transform().SetPosition({0, 0, 6});
  ParticleSystem& ps = o.AddComponent<ParticleSystem>();
  ps.rateOverTime = 0;
  ps.startSpeed = {0, 0};
  ps.startSize = {2, 2};
  ps.startLifetime = {5, 5};
  ps.bursts = {{0.0f, 1}};
  ps.startColor = {1, 0.5f, 0, 1};
  const PixelImage img = Draw();
  ASSERT_EQ(ps.particleCount(), 1u);
  const Color c = PixelAt(img, kWidth / 2, kHeight / 2);
  EXPECT_GT(c.r, 0.9f);
  EXPECT_NEAR(c.g, 0.5f, 0.06f);
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST_F(SceneRenderTest, HiddenAndDisabledRenderersAreNotDrawn) {
  AddCamera();
  GameObject& box = AddBox({0, 0, 5}, Vec3(1.0f), Material::Unlit({1, 1, 1, 1}));
  EXPECT_EQ(renderer_->stats().drawCalls, 0);
  Draw();
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
  box.SetActive(false);
  Draw();
  EXPECT_EQ(renderer_->stats().drawCalls, 0);
  box.SetActive(true);
  box.GetComponent<MeshRenderer>()->SetEnabled(false);
  Draw();
  EXPECT_EQ(renderer_->stats().drawCalls, 0);
  box.GetComponent<MeshRenderer>()->SetEnabled(true);
  engine_->Destroy(box);
  Draw();
  EXPECT_EQ(renderer_->stats().drawCalls, 0);
}

TEST_F(SceneRenderTest, LargeMeshesDrawFromTheirOwnBuffers) {
  AddCamera();
  MeshBuilder b;
  b.SetColor({0, 1, 0, 1});
  // A grid of many small quads: more vertices than are streamed.
  for (int i = 0; i < 1000; ++i) {
    const float x = static_cast<float>(i % 40) * 0.1f - 2.0f, y = static_cast<float>(i / 40) * 0.1f - 1.25f;
    b.AddFlatQuad({x, y, 0}, {x + 0.1f, y, 0}, {x + 0.1f, y + 0.1f, 0}, {x, y + 0.1f, 0}, {0, 0, -1});
  }
  auto mesh = b.Build();
  ASSERT_GT(mesh->vertices.size(), GlRenderer::kStreamVertexLimit);
  GameObject& o = engine_->CreateObject("Grid");
  o.transform().SetPosition({0, 0, 4});
  o.AddComponent<MeshRenderer>(mesh, Material::Unlit({1, 1, 1, 1}));
  const PixelImage img = Draw();
  EXPECT_GT(PixelAt(img, kWidth / 2, kHeight / 2).g, 0.95f);
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
  // Moving it uses the same buffers with a new model matrix.
  o.transform().SetPosition({-30, 0, 4});
  EXPECT_LT(PixelAt(Draw(), kWidth / 2, kHeight / 2).g, 0.05f);
}

}  // namespace
}  // namespace qm::test
