#include "content/models/track/TrackModels.h"

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/MeshKit.h"
#include "content/models/track/ModelParts.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Ambience.h"

namespace qm::content::models {

namespace detail {

// Every track model draws with vertex colours through one lit material.
const MaterialPtr& TrackMaterial() {
  static const MaterialPtr m = Material::Lit(Color(1, 1, 1, 1), "Track");
  return m;
}

std::shared_ptr<Mesh> Cached(const MeshKey& key, const std::function<void(MeshBuilder&)>& build) {
  static std::map<MeshKey, std::shared_ptr<Mesh>> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  MeshBuilder b;
  build(b);
  return cache.emplace(key, b.Build()).first->second;
}

void Show(GameObject& parent, const std::shared_ptr<Mesh>& mesh) {
  GameObject& o = parent.engine().CreateObject("Mesh", &parent);
  o.AddComponent<MeshRenderer>(mesh, TrackMaterial());
}

}  // namespace detail

namespace {

using detail::Cached;
using detail::Show;

constexpr float kPi = 3.14159265f;

const std::array<Color, 3> kGroundColours{Color(0.42f, 0.40f, 0.38f), Color(0.36f, 0.38f, 0.40f),
                                          Color(0.70f, 0.55f, 0.38f)};
const std::array<Color, 3> kBlockColours{Color(0.65f, 0.65f, 0.62f), Color(0.80f, 0.30f, 0.18f),
                                         Color(0.62f, 0.45f, 0.30f)};
const std::array<Color, 5> kTrainColours{Color(0.20f, 0.45f, 0.75f), Color(0.85f, 0.70f, 0.15f),
                                         Color(0.75f, 0.22f, 0.20f), Color(0.25f, 0.60f, 0.35f),
                                         Color(0.55f, 0.55f, 0.60f)};

int Theme(int theme) { return theme < 0 ? 0 : theme % 3; }

}  // namespace

namespace {
// Sleepers and rails of one lane centred at x.
void AddLaneRails(MeshBuilder& b, float x, float length) {
  b.SetColor(Color(0.35f, 0.25f, 0.18f));
  for (float z = -0.5f * length + 1.0f; z < 0.5f * length; z += 2.0f) AddBox(b, {x, 0.05f, z}, {2.6f, 0.1f, 0.5f});
  b.SetColor(Color(0.75f, 0.75f, 0.78f));
  for (float side : {-0.75f, 0.75f}) AddBox(b, {x + side, 0.18f, 0}, {0.12f, 0.16f, length});
}
}  // namespace

void AddGround(GameObject& parent, float length, int theme) {
  const int t = Theme(theme);
  Show(parent, Cached({"ground", length, static_cast<float>(t), 0}, [&](MeshBuilder& b) {
         b.SetColor(kGroundColours[t]);
         AddBox(b, {0, -0.5f, 0}, {15.0f, 1.0f, length});
         for (int lane = -1; lane <= 1; ++lane) AddLaneRails(b, 5.0f * lane, length);
       }));
}

void AddLaneGround(GameObject& parent, float length, int theme, bool givesWay) {
  const int t = Theme(theme);
  Show(parent, Cached({givesWay ? "floorPiece" : "laneGround", length, static_cast<float>(t), 0}, [&](MeshBuilder& b) {
         // A piece that gives way is a paler slab with dark seams across it, so it reads as loose.
         const Color base = kGroundColours[t];
         b.SetColor(givesWay ? Color(0.55f + 0.4f * base.r, 0.5f + 0.4f * base.g, 0.45f + 0.4f * base.b) : base);
         AddBox(b, {0, -0.5f, 0}, {5.0f, 1.0f, length});
         if (givesWay) {
           b.SetColor(Color(0.12f, 0.1f, 0.1f));
           for (float z = -0.5f * length + 2.5f; z < 0.5f * length; z += 5.0f)
             AddBox(b, {0, 0.01f, z}, {5.0f, 0.04f, 0.25f});
           for (float side : {-2.45f, 2.45f}) AddBox(b, {side, 0.01f, 0}, {0.1f, 0.04f, length});
         }
         AddLaneRails(b, 0.0f, length);
       }));
}

void AddBarrierJump(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"jump", s.x, s.y, s.z}, [&](MeshBuilder& b) {
         b.SetColor(Color(0.3f, 0.3f, 0.32f));
         for (float side : {-1.0f, 1.0f}) AddBox(b, {side * (0.5f * s.x - 0.15f), 0, 0}, {0.2f, s.y, 0.2f});
         const int stripes = 6;
         for (int i = 0; i < stripes; ++i) {
           b.SetColor(i % 2 ? Color(0.95f, 0.95f, 0.95f) : Color(0.85f, 0.15f, 0.12f));
           AddBox(b, {-0.5f * s.x + (i + 0.5f) * s.x / stripes, 0.25f * s.y, 0}, {s.x / stripes, 0.45f * s.y, 0.15f});
         }
       }));
}

void AddBarrierRoll(GameObject& parent, const Vec3& s, float clearance) {
  // The object is the board overhead: its centre is half-way up the board.
  Show(parent, Cached({"roll", s.x, s.y, clearance}, [&](MeshBuilder& b) {
         b.SetColor(Color(0.3f, 0.3f, 0.32f));
         const float bottom = -0.5f * s.y - clearance;
         for (float side : {-1.0f, 1.0f})
           AddBox(b, {side * (0.5f * s.x - 0.15f), 0.5f * (bottom + 0.5f * s.y), 0},
                  {0.25f, 0.5f * s.y - bottom, 0.25f});
         b.SetColor(Color(0.95f, 0.75f, 0.10f));
         AddBox(b, {0, -0.5f * s.y + 0.5f, 0}, {s.x, 1.0f, 0.2f});
         b.SetColor(Color(0.15f, 0.35f, 0.70f));
         AddBox(b, {0, 0.5f, 0}, {s.x - 0.4f, s.y - 1.0f, 0.15f});
       }));
}

void AddBlock(GameObject& parent, const Vec3& s, int theme) {
  const int t = Theme(theme);
  Show(parent, Cached({"block", s.x, s.y, s.z + 100.0f * t}, [&](MeshBuilder& b) {
         b.SetColor(kBlockColours[t]);
         AddBox(b, {0, 0, 0}, s);
         b.SetColor(Color(0.2f, 0.2f, 0.2f));
         AddBox(b, {0, 0.5f * s.y - 0.1f, 0}, {s.x + 0.05f, 0.2f, s.z + 0.05f});
       }));
}

void AddTrain(GameObject& parent, const Vec3& s, bool oncoming) {
  const int colour = static_cast<int>(s.z * 7.0f + (oncoming ? 3 : 0)) % static_cast<int>(kTrainColours.size());
  Show(parent, Cached({oncoming ? "oncoming" : "train", s.x, s.z, static_cast<float>(colour)}, [&](MeshBuilder& b) {
         const float h = s.y;
         b.SetColor(Color(0.15f, 0.15f, 0.17f));
         AddBox(b, {0, -0.5f * h + 0.4f, 0}, {s.x - 0.4f, 0.8f, s.z - 0.4f});  // wheels and frame
         b.SetColor(kTrainColours[static_cast<size_t>(colour)]);
         AddBox(b, {0, 0.4f, 0}, {s.x, h - 0.8f, s.z});
         b.SetColor(Color(0.75f, 0.85f, 0.95f));
         for (float side : {-1.0f, 1.0f})
           for (float z = -0.5f * s.z + 2.0f; z < 0.5f * s.z - 1.5f; z += 3.0f)
             AddBox(b, {side * 0.5f * s.x, 0.9f, z + 0.75f}, {0.06f, 1.2f, 1.8f});
         AddBox(b, {0, 0.9f, -0.5f * s.z}, {s.x - 1.0f, 1.4f, 0.06f});  // the front window
         b.SetColor(Color(0.85f, 0.85f, 0.88f));
         AddBox(b, {0, 0.5f * h - 0.1f, 0}, {s.x - 0.6f, 0.2f, s.z - 1.0f});
       }));
}

void AddHeadlights(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"headlights", s.x, 0, 0}, [&](MeshBuilder& b) {
         b.SetColor(Color(1.0f, 0.95f, 0.6f));
         for (float side : {-1.0f, 1.0f}) AddBox(b, {side * 0.3f * s.x, 0, 0}, {0.5f, 0.4f, 0.1f});
       }));
}

void AddRamp(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"ramp", s.x, s.y, s.z}, [&](MeshBuilder& b) {
         b.SetColor(Color(0.55f, 0.50f, 0.45f));
         AddBox(b, {0, 0, 0}, s);
         b.SetColor(Color(0.9f, 0.8f, 0.2f));
         for (float z = -0.5f * s.z + 1.0f; z < 0.5f * s.z; z += 2.0f)
           AddBox(b, {0, 0.5f * s.y + 0.02f, z}, {s.x - 0.4f, 0.04f, 0.3f});
       }));
}

void AddWall(GameObject& parent, const Vec3& s, int theme) {
  const int t = Theme(theme);
  Show(parent, Cached({"wall", s.y, s.z, static_cast<float>(t)}, [&](MeshBuilder& b) {
         b.SetColor(kBlockColours[t]);
         AddBox(b, {0, 0, 0}, s);
         b.SetColor(Color(0.3f, 0.3f, 0.3f));
         for (float z = -0.5f * s.z + 2.5f; z < 0.5f * s.z; z += 5.0f) AddBox(b, {0, 0, z}, {s.x + 0.1f, s.y, 0.3f});
       }));
}

void AddCones(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"cones", s.x, s.y, 0}, [&](MeshBuilder& b) {
         for (int i = -1; i <= 1; ++i) {
           b.SetColor(Color(1.0f, 0.45f, 0.05f));
           AddCone(b, {i * s.x / 3.0f, -0.5f * s.y, 0}, 0.35f, s.y, 8);
         }
       }));
}

void AddPuddle(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"puddle", s.x, s.z, 0}, [&](MeshBuilder& b) {
         b.SetColor(Color(0.55f, 0.42f, 0.28f));
         AddBox(b, {0, 0, 0}, {s.x, 0.06f, s.z + 1.0f});
       }));
}

void AddPlatform(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"platform", s.x, s.y, s.z}, [&](MeshBuilder& b) {
         for (float z = -0.5f * s.z + 0.5f; z < 0.5f * s.z; z += 1.0f) {
           b.SetColor(static_cast<int>(z + 100) % 2 ? Color(0.62f, 0.45f, 0.25f) : Color(0.55f, 0.38f, 0.20f));
           AddBox(b, {0, 0, z}, {s.x, s.y, 0.96f});
         }
       }));
}

void AddTunnelPart(GameObject& parent, const Vec3& s) {
  Show(parent, Cached({"tunnel", s.x, s.y, s.z}, [&](MeshBuilder& b) {
         b.SetColor(Color(0.40f, 0.38f, 0.36f));
         AddBox(b, {0, 0, 0}, s);
       }));
}

void AddCoin(GameObject& parent) { AddPickup(parent, TypeItems::coin); }

namespace {
using DecoBuilder = void (*)(MeshBuilder&, int theme);
struct Deco {
  std::string_view name;
  DecoBuilder build;
};
const std::array<Deco, 11> kDecorations{{
    // The lamp and the rotor of these two are parts of their own, added by AddLivingParts.
    {"trafficlight",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.22f, 0.22f, 0.24f));
       AddBox(b, {0, 2.5f, 0}, {0.2f, 5.0f, 0.2f});
       AddBox(b, {0, 5.2f, 0}, {0.7f, 2.0f, 0.6f});
     }},
    {"windmill",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.92f, 0.92f, 0.9f));
       AddPrism(b, {0, 0, 0}, 0.6f, 0.3f, 16.0f, 8);
       AddBox(b, {0, 16.2f, 0.3f}, {0.9f, 0.9f, 1.6f});
     }},
    {"lamp",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.25f, 0.25f, 0.28f));
       AddBox(b, {0, 3.0f, 0}, {0.2f, 6.0f, 0.2f});
       AddBox(b, {0, 6.0f, 0}, {1.4f, 0.15f, 0.3f});
       b.SetColor(Color(1.0f, 0.95f, 0.7f));
       AddBox(b, {0.6f, 5.85f, 0}, {0.4f, 0.15f, 0.3f});
     }},
    {"building",
     [](MeshBuilder& b, int theme) {
       const float h = 14.0f + 6.0f * theme;
       b.SetColor(kBlockColours[static_cast<size_t>(theme)]);
       AddBox(b, {0, 0.5f * h, 0}, {10.0f, h, 12.0f});
       b.SetColor(Color(0.55f, 0.70f, 0.85f));
       for (float y = 2.0f; y < h - 1.0f; y += 3.0f)
         for (float z = -4.5f; z <= 4.5f; z += 3.0f) AddBox(b, {5.0f, y, z}, {0.1f, 1.4f, 1.6f});
     }},
    {"tree",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.40f, 0.28f, 0.15f));
       AddPrism(b, {0, 0, 0}, 0.25f, 0.2f, 2.0f, 6);
       b.SetColor(Color(0.20f, 0.55f, 0.25f));
       AddCone(b, {0, 1.8f, 0}, 1.6f, 4.0f, 7);
     }},
    {"sign",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.3f, 0.3f, 0.3f));
       AddBox(b, {0, 2.0f, 0}, {0.2f, 4.0f, 0.2f});
       b.SetColor(Color(0.15f, 0.55f, 0.25f));
       AddBox(b, {0, 4.5f, 0}, {0.15f, 1.6f, 3.0f});
     }},
    {"crane",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.95f, 0.65f, 0.10f));
       for (float x : {-2.0f, 2.0f})
         for (float z : {-2.0f, 2.0f}) AddBox(b, {x, 9.0f, z}, {0.5f, 18.0f, 0.5f});
       AddBox(b, {6.0f, 18.5f, 0}, {20.0f, 1.0f, 1.5f});
       b.SetColor(Color(0.3f, 0.3f, 0.3f));
       AddBox(b, {12.0f, 14.0f, 0}, {0.1f, 8.0f, 0.1f});
     }},
    {"container",
     [](MeshBuilder& b, int theme) {
       for (int i = 0; i < 3; ++i) {
         b.SetColor(kTrainColours[static_cast<size_t>((i + theme) % 5)]);
         AddBox(b, {0, 1.3f + 2.6f * i, 0}, {2.5f, 2.5f, 12.0f});
       }
     }},
    {"rock",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.62f, 0.42f, 0.30f));
       AddPrism(b, {0, 0, 0}, 3.0f, 1.8f, 3.5f, 6);
       AddPrism(b, {0.5f, 3.5f, 0.3f}, 1.8f, 0.6f, 1.5f, 5);
     }},
    {"cactus",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.25f, 0.55f, 0.30f));
       AddPrism(b, {0, 0, 0}, 0.35f, 0.35f, 3.5f, 8);
       AddBox(b, {0.6f, 2.0f, 0}, {0.9f, 0.3f, 0.3f});
       AddPrism(b, {0.9f, 2.0f, 0}, 0.2f, 0.2f, 1.2f, 6);
     }},
    {"fence",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.7f, 0.7f, 0.72f));
       for (float z = -5.0f; z <= 5.0f; z += 2.5f) AddBox(b, {0, 0.75f, z}, {0.1f, 1.5f, 0.1f});
       AddBox(b, {0, 1.3f, 0}, {0.05f, 0.1f, 10.0f});
       AddBox(b, {0, 0.6f, 0}, {0.05f, 0.1f, 10.0f});
     }},
}};
}  // namespace

namespace {

struct Lights {
  MaterialPtr red, yellow, green, off;
};
const Lights& TrafficLightMaterials() {
  static const Lights lights{
      Material::Unlit(Color(1.0f, 0.15f, 0.1f), "LightRed"), Material::Unlit(Color(1.0f, 0.8f, 0.1f), "LightYellow"),
      Material::Unlit(Color(0.2f, 1.0f, 0.35f), "LightGreen"), Material::Unlit(Color(0.3f, 0.3f, 0.3f), "LightOff")};
  return lights;
}

// A lit lens facing the runner (-z), in the traffic light's head.
GameObject& AddLamp(GameObject& parent) {
  static const std::shared_ptr<Mesh> lens = [] {
    MeshBuilder b;
    AddBox(b, {0, 5.2f, -0.32f}, {0.45f, 0.45f, 0.05f});
    return b.Build();
  }();
  GameObject& lamp = parent.engine().CreateObject("Lamp", &parent);
  lamp.AddComponent<MeshRenderer>(lens, TrafficLightMaterials().off);
  return lamp;
}

// Three blades in the rotor's own xy plane, so turning about its z spins them facing the track.
GameObject& AddRotor(GameObject& parent) {
  static const std::shared_ptr<Mesh> blades = [] {
    MeshBuilder b;
    b.SetColor(Color(0.95f, 0.95f, 0.93f));
    for (int i = 0; i < 3; ++i) {
      const float a = 2.0f * kPi * static_cast<float>(i) / 3.0f;
      const Vec3 dir{std::cos(a), std::sin(a), 0.0f};
      b.SetTransform(glm::translate(Mat4(1.0f), dir * 3.2f) * glm::rotate(Mat4(1.0f), a, Vec3(0.0f, 0.0f, 1.0f)));
      AddBox(b, Vec3(0.0f), {6.4f, 0.5f, 0.15f});
    }
    b.SetTransform(Mat4(1.0f));
    return b.Build();
  }();
  GameObject& rotor = parent.engine().CreateObject("Rotor", &parent);
  rotor.transform().SetLocalPosition({0.0f, 16.2f, -0.6f});
  rotor.AddComponent<MeshRenderer>(blades, detail::TrackMaterial());
  return rotor;
}

// The moving parts of a decoration: a traffic light's changing lamp, a windmill's turning rotor.
void AddLivingParts(GameObject& deco, std::string_view name) {
  if (name == "trafficlight") {
    const Lights& lights = TrafficLightMaterials();
    auto& fence = AddLamp(deco).AddComponent<ChangeLightFence>();
    fence.lightRed = lights.red;
    fence.lightYellow = lights.yellow;
    fence.lightGreen = lights.green;
  } else if (name == "windmill") {
    AddRotor(deco).AddComponent<RotateQuads>().speedRotate = 60.0f;
  }
}

}  // namespace

bool HasDecoration(std::string_view name) {
  for (const Deco& d : kDecorations)
    if (d.name == name) return true;
  return false;
}

bool AddDecoration(GameObject& parent, std::string_view name, int theme) {
  const int t = Theme(theme);
  for (const Deco& d : kDecorations) {
    if (d.name != name) continue;
    Show(parent, Cached({std::string(name), static_cast<float>(t), 0, 0}, [&](MeshBuilder& b) { d.build(b, t); }));
    AddLivingParts(parent, name);
    return true;
  }
  return false;
}

MaterialPtr AddCity(GameObject& parent) {
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder b;
    // A fixed pattern of tower blocks, 40 to 160 m out on both sides, 0 to 420 m ahead.
    unsigned seed = 12345u;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    for (float side : {-1.0f, 1.0f}) {
      for (float z = -40.0f; z < 420.0f; z += 14.0f) {
        for (int row = 0; row < 3; ++row) {
          const float x = side * (42.0f + 40.0f * row + 10.0f * next());
          const float h = 18.0f + 50.0f * next() + 15.0f * row;
          const float shade = 0.45f + 0.25f * next();
          b.SetColor(Color(shade * 0.85f, shade * 0.9f, shade));
          AddBox(b, {x, 0.5f * h - 2.0f, z + 5.0f * next()}, {10.0f + 8.0f * next(), h, 10.0f + 4.0f * next()});
        }
      }
    }
    // The land the city stands on, a little below the track deck so the track reads as raised.
    b.SetColor(Color(0.33f, 0.36f, 0.30f));
    AddBox(b, {0, -2.1f, 190.0f}, {360.0f, 0.2f, 520.0f});
    return b.Build();
  }();
  // A material of its own: the balloon ride fades the city out (ChangeHeightFog) and nothing else.
  MaterialPtr material = Material::Lit(Color(1, 1, 1, 1), "FakeCity");
  parent.engine().CreateObject("Mesh", &parent).AddComponent<MeshRenderer>(mesh, material);
  return material;
}

}  // namespace qm::content::models
