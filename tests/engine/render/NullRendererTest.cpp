// Headless runs without pictures, and what every renderer shares.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "engine/render/Renderer.h"

namespace qm {
namespace {

// Find only looks, while Of adds a renderer on the first call and returns the same one afterwards,
// so the null check must come first.
TEST(NullRendererTest, OfAddsOneNullRendererWithARecordingCanvas) {
  Engine engine;
  EXPECT_EQ(Renderer::Find(engine), nullptr);
  Renderer& r = Renderer::Of(engine);
  EXPECT_EQ(&Renderer::Of(engine), &r);
  EXPECT_FALSE(r.drawsPixels());
  EXPECT_NE(dynamic_cast<RecordingCanvas2D*>(&r.canvas()), nullptr);
  // The recording shows the frame just drawn and is cleared as the next one begins.
  auto& canvas = static_cast<RecordingCanvas2D&>(r.canvas());
  engine.Frame(0.02);
  canvas.Draw(Quad2D{});
  EXPECT_EQ(canvas.drawn().size(), 1u);
  engine.Frame(0.02);
  EXPECT_TRUE(canvas.drawn().empty());
}

// After the first frame the counts are read straight after SetActive, Clone and DestroyImmediate,
// so registration has to follow at once and not wait for another frame. The clone of an active box
// registers too, giving two, and the two removals empty the list.
TEST(NullRendererTest, ComponentsRegisterWhileEnabledAndAreAdoptedByALateRenderer) {
  Engine engine;
  GameObject& cam = engine.CreateObject("Camera");
  cam.AddComponent<Camera>();
  GameObject& box = engine.CreateObject("Box");
  box.AddComponent<MeshRenderer>();
  // No renderer yet: added later, it adopts what is already enabled.
  Renderer& r = Renderer::Of(engine);
  engine.Frame(0.02);
  EXPECT_EQ(r.cameras().size(), 1u);
  EXPECT_EQ(r.meshRenderers().size(), 1u);
  box.SetActive(false);
  EXPECT_TRUE(r.meshRenderers().empty());
  box.SetActive(true);
  EXPECT_EQ(r.meshRenderers().size(), 1u);
  GameObject& copy = engine.Clone(box);
  EXPECT_EQ(r.meshRenderers().size(), 2u);
  engine.DestroyImmediate(copy);
  engine.DestroyImmediate(box);
  EXPECT_TRUE(r.meshRenderers().empty());
}

TEST(NullRendererTest, TheFirstEnabledLightLightsTheScene) {
  Engine engine;
  Renderer& r = Renderer::Of(engine);
  Light& a = engine.CreateObject("A").AddComponent<Light>();
  Light& b = engine.CreateObject("B").AddComponent<Light>();
  EXPECT_EQ(r.mainLight(), &a);
  a.SetEnabled(false);
  EXPECT_EQ(r.mainLight(), &b);
  // Enabling again puts a behind b: the order goes from a, b to b and then b, a, so the one
  // enabled longest stays the main light.
  a.SetEnabled(true);
  EXPECT_EQ(r.mainLight(), &b);
}

TEST(NullRendererTest, ScreenshotsFailWithAReason) {
  Engine engine;
  Renderer& r = Renderer::Of(engine);
  std::vector<Renderer::ScreenshotResult> results;
  r.onScreenshot = [&](const Renderer::ScreenshotResult& s) { results.push_back(s); };
  r.RequestScreenshot("/tmp/never.png");
  // The request is answered during the frame: the refusal arrives once through the callback and
  // the pending state ends, so a caller waiting on either can go on.
  engine.Frame(0.02);
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0].ok);
  EXPECT_NE(results[0].error.find("draws no pictures"), std::string::npos);
  EXPECT_FALSE(r.screenshotPending());
}

TEST(NullRendererTest, ScreenshotCommandWantsAPngFileName) {
  // Registered before parsing, so that the cases test the argument check and not an unknown
  // command.
  Renderer::RegisterScriptCommands();
  const struct {
    const char* script;
    bool ok;
  } cases[] = {{"1 screenshot out.png\n", true},
               {"1 screenshot \"/tmp/a b.png\"\n", true},
               {"1 screenshot out.jpg\n", false},
               {"1 screenshot\n", false},
               {"1 screenshot a.png b.png\n", false}};
  for (const auto& c : cases) {
    const ScriptParseResult r = ParseScript(c.script);
    EXPECT_EQ(r.ok(), c.ok) << c.script << r.error;
    if (!c.ok) {
      // With position 0, rfind is a starts-with test: the message must open with the script's line
      // number.
      EXPECT_EQ(r.error.rfind("script:1: ", 0), 0u) << r.error;
    }
  }
}

TEST(NullRendererTest, FogAndBendFormulas) {
  RenderSettings rs;
  rs.fog = true;
  rs.fogStartDistance = 70;
  rs.fogEndDistance = 130;
  EXPECT_FLOAT_EQ(rs.FogVisibility(50), 1.0f);
  // Visibility falls linearly from start to end: (130 - 100) / (130 - 70) = 0.5.
  EXPECT_FLOAT_EQ(rs.FogVisibility(100), 0.5f);
  EXPECT_FLOAT_EQ(rs.FogVisibility(200), 0.0f);
  rs.fogStartDistance = rs.fogEndDistance = 30;  // a zero-length fog is a wall
  EXPECT_FLOAT_EQ(rs.FogVisibility(29), 1.0f);
  EXPECT_FLOAT_EQ(rs.FogVisibility(31), 0.0f);
  WorldBend b;
  b.bendX = -2;
  b.biasX = 10;
  b.bendY = 1;
  EXPECT_FLOAT_EQ(b.OffsetAt(5).x, 0.0f);  // nearer than the x bias
  EXPECT_FLOAT_EQ(b.OffsetAt(5).y, 0.025f);
  // The bend grows with the square of the distance past the bias: 30 - 10 = 20, squared 400, times
  // 0.001 and -2 gives -0.8. No y bias is set above, so there 5 squared gives 0.025.
  EXPECT_FLOAT_EQ(b.OffsetAt(30).x, -2 * 0.001f * 400);
  b.enabled = false;
  EXPECT_EQ(b.OffsetAt(30), Vec2(0, 0));
}

}  // namespace
}  // namespace qm
