// The decoration beside the track (by name, from the track files) and the backdrop city.
#include <array>
#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "content/models/MeshKit.h"
#include "content/models/track/ModelParts.h"
#include "content/models/track/TrackModels.h"
#include "engine/core/Engine.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/Ambience.h"

namespace qm::content::models {

namespace {

using detail::At;
using detail::Cached;
using detail::Hash01;
using detail::kPi;
using detail::Shade;
using detail::Show;
using detail::Turned;

constexpr Vec3 kY{0, 1, 0};

int Theme(int theme) { return theme < 0 ? 0 : theme % 3; }

const Color kDarkMetal{0.22f, 0.22f, 0.25f};
const Color kGlass{0.22f, 0.34f, 0.48f};
const Color kLitWindow{1.0f, 0.86f, 0.52f};
const Color kWhite{0.95f, 0.95f, 0.95f};
const std::array<Color, 3> kFacades{Color(0.82f, 0.72f, 0.58f), Color(0.78f, 0.36f, 0.24f), Color(0.85f, 0.62f, 0.42f)};
const std::array<Color, 5> kSignColours{Color(0.90f, 0.20f, 0.25f), Color(0.15f, 0.55f, 0.85f),
                                        Color(0.98f, 0.75f, 0.15f), Color(0.25f, 0.70f, 0.40f),
                                        Color(0.70f, 0.30f, 0.80f)};
const std::array<Color, 5> kContainerColours{Color(0.20f, 0.45f, 0.75f), Color(0.85f, 0.70f, 0.15f),
                                             Color(0.75f, 0.22f, 0.20f), Color(0.25f, 0.60f, 0.35f),
                                             Color(0.55f, 0.55f, 0.60f)};

// A lump of foliage: a low-poly ball in one of a few greens.
void Foliage(MeshBuilder& b, Vec3 centre, float radius, uint32_t seed) {
  const Color green(0.22f, 0.55f, 0.24f);
  b.SetColor(Shade(green, 0.8f + 0.4f * Hash01(seed)));
  AddSphere(b, centre, radius, 3, 7);
}

// A shop front on the face at x = +5 (towards the track): an awning, a sign board and a window.
void ShopFront(MeshBuilder& b, float z, uint32_t seed) {
  const Color sign = kSignColours[static_cast<size_t>(seed % kSignColours.size())];
  b.SetColor(kGlass);
  AddBox(b, {5.02f, 1.5f, z}, {0.06f, 2.2f, 4.0f});
  b.SetColor(sign);
  AddBox(b, {5.1f, 3.3f, z}, {0.2f, 0.8f, 4.6f});
  b.SetColor(kWhite);  // letters on the board, as light bars
  for (int i = 0; i < 4; ++i)
    AddBox(b, {5.22f, 3.3f + 0.12f * static_cast<float>(i % 2), z - 1.5f + static_cast<float>(i)}, {0.04f, 0.3f, 0.6f});
  b.SetColor(Shade(sign, 0.75f));
  b.SetTransform(Turned({5.6f, 2.75f, z}, -20.0f, {0, 0, 1}));
  AddBox(b, {0, 0, 0}, {1.3f, 0.08f, 4.2f});
  b.SetTransform(Mat4(1.0f));
}

// A building 10 m wide (x) and 12 m deep with its front at x = +5 (the track side when a
// decoration stands at -x unturned, or at +x turned by 180): floors of windows on the front and
// on the face the runner comes towards (-z), a cornice and parapet, a shop on the ground floor and
// a water tank or roof box.
void Building(MeshBuilder& b, int theme) {
  const float h = 14.0f + 6.0f * static_cast<float>(theme);
  const Color facade = kFacades[static_cast<size_t>(theme)];
  const uint32_t seed = 91u + static_cast<uint32_t>(theme) * 1000u;
  b.SetColor(facade);
  AddBox(b, {0, 0.5f * h, 0}, {10.0f, h, 12.0f});
  b.SetColor(Shade(facade, 0.7f));
  AddBox(b, {0, 0.3f, 0}, {10.1f, 0.6f, 12.1f});  // the plinth
  int n = 0;
  for (float y = 5.5f; y < h - 1.5f; y += 3.0f) {
    b.SetColor(Shade(facade, 0.85f));
    AddBox(b, {0, y - 1.0f, 0}, {10.12f, 0.18f, 12.12f});  // the floor's band
    for (float z = -4.5f; z <= 4.6f; z += 3.0f, ++n) {
      b.SetColor(Hash01(seed + static_cast<uint32_t>(n)) < 0.3f ? kLitWindow : kGlass);
      AddBox(b, {5.0f, y, z}, {0.1f, 1.4f, 1.5f});
    }
    b.SetColor(Shade(facade, 1.15f));
    AddBox(b, {5.06f, y - 0.75f, 0}, {0.12f, 0.1f, 11.0f});  // one sill along the floor's windows
    for (float x = -3.0f; x <= 3.1f; x += 3.0f, ++n) {
      b.SetColor(Hash01(seed + static_cast<uint32_t>(n)) < 0.3f ? kLitWindow : kGlass);
      AddBox(b, {x, y, -6.0f}, {1.5f, 1.4f, 0.1f});
    }
  }
  ShopFront(b, -2.5f, seed);
  // Roof: a cornice round the top, a parapet, and a box or tank on it.
  b.SetColor(Shade(facade, 1.12f));
  AddBox(b, {0, h + 0.15f, 0}, {10.4f, 0.3f, 12.4f});
  b.SetColor(Shade(facade, 0.8f));
  AddBox(b, {0, h + 0.5f, 0}, {9.6f, 0.5f, 11.6f});
  if (theme == 0) {
    b.SetColor(Color(0.45f, 0.32f, 0.22f));
    AddCylinder(b, {-2.0f, h + 1.6f, 2.0f}, 1.1f, 2.2f, 8);
    b.SetColor(kDarkMetal);
    for (float x : {-2.7f, -1.3f}) AddBox(b, {x, h + 1.2f, 2.0f}, {0.12f, 0.8f, 0.12f});
    AddCone(b, {-2.0f, h + 3.8f, 2.0f}, 1.2f, 0.7f, 8);
  } else {
    b.SetColor(Color(0.55f, 0.57f, 0.60f));
    AddBox(b, {-1.5f, h + 1.2f, 1.0f}, {3.0f, 1.2f, 3.0f});
  }
}

// A station platform along z with its edge at x = 0 and the platform on the -x side: a concrete
// deck with a yellow safety line, a canopy on posts, a bench, a name board and two lamps.
void Station(MeshBuilder& b, int theme) {
  constexpr float kLength = 20.0f, kWidth = 3.2f, kHeight = 1.0f;
  const Color roof = kSignColours[static_cast<size_t>(theme + 1) % kSignColours.size()];
  b.SetColor(Color(0.70f, 0.69f, 0.66f));
  AddBox(b, {-0.5f * kWidth, 0.5f * kHeight, 0}, {kWidth, kHeight, kLength});
  b.SetColor(Color(0.98f, 0.82f, 0.15f));
  AddBox(b, {-0.3f, kHeight + 0.005f, 0}, {0.25f, 0.01f, kLength});
  b.SetColor(Color(0.55f, 0.54f, 0.52f));
  AddBox(b, {-0.04f, kHeight - 0.06f, 0}, {0.1f, 0.12f, kLength});  // the edge stones
  b.SetColor(kDarkMetal);
  for (float z = -7.5f; z <= 7.6f; z += 5.0f) AddBox(b, {-2.2f, kHeight + 1.6f, z}, {0.16f, 3.2f, 0.16f});
  b.SetColor(roof);
  b.SetTransform(Turned({-1.6f, kHeight + 3.35f, 0}, -8.0f, {0, 0, 1}));
  AddBevelledBox(b, {0, 0, 0}, {3.8f, 0.22f, 16.5f}, 0.06f);
  b.SetTransform(Mat4(1.0f));
  // The bench and the name board hung under the canopy.
  b.SetColor(Color(0.55f, 0.35f, 0.20f));
  AddBox(b, {-2.6f, kHeight + 0.45f, 2.5f}, {0.5f, 0.08f, 2.4f});
  AddBox(b, {-2.85f, kHeight + 0.75f, 2.5f}, {0.06f, 0.5f, 2.4f});
  b.SetColor(kDarkMetal);
  for (float z : {1.5f, 3.5f}) AddBox(b, {-2.6f, kHeight + 0.2f, z}, {0.4f, 0.4f, 0.08f});
  b.SetColor(Color(0.12f, 0.30f, 0.65f));
  AddBox(b, {-1.2f, kHeight + 2.6f, -2.5f}, {0.08f, 0.6f, 3.0f});
  b.SetColor(kWhite);
  for (int i = 0; i < 5; ++i) AddBox(b, {-1.14f, kHeight + 2.6f, -3.6f + 0.55f * static_cast<float>(i)}, {0.04f, 0.3f, 0.35f});
  b.SetColor(kDarkMetal);
  for (float z : {-9.0f, 9.0f}) {
    AddPrism(b, {-2.6f, kHeight, z}, 0.08f, 0.06f, 3.2f, 6);
    b.SetColor(kLitWindow);
    AddBox(b, {-2.6f, kHeight + 3.25f, z}, {0.35f, 0.2f, 0.35f});
    b.SetColor(kDarkMetal);
  }
}

// A concrete wall panel 8 m long, its face towards +x, with spray paint on it.
void GraffitiPanel(MeshBuilder& b, int theme) {
  constexpr float kLength = 8.0f, kHeight = 3.2f;
  const Color concrete = Shade(Color(0.66f, 0.64f, 0.60f), 0.95f + 0.05f * static_cast<float>(theme));
  b.SetColor(concrete);
  AddBox(b, {0, 0.5f * kHeight, 0}, {0.4f, kHeight, kLength});
  b.SetColor(Shade(concrete, 0.7f));
  for (float z : {-kLength / 4, 0.0f, kLength / 4}) AddBox(b, {0, 0.5f * kHeight, z}, {0.44f, kHeight, 0.08f});
  b.SetColor(Shade(concrete, 1.1f));
  AddBox(b, {0, kHeight + 0.06f, 0}, {0.5f, 0.12f, kLength + 0.1f});
  b.SetTransform(At({0, 0.5f * kHeight, 0}));
  detail::SprayPaint(b, 0.2f, 1.0f, kLength + 2.0f, kHeight, 211u + static_cast<uint32_t>(theme));
  b.SetTransform(Mat4(1.0f));
}

using DecoBuilder = void (*)(MeshBuilder&, int theme);
struct Deco {
  std::string_view name;
  DecoBuilder build;
};
const std::array<Deco, 16> kDecorations{{
    // The lamp and the rotor of these two are parts of their own, added by AddLivingParts.
    {"trafficlight",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.22f, 0.22f, 0.24f));
       AddBox(b, {0, 2.5f, 0}, {0.2f, 5.0f, 0.2f});
       AddBevelledBox(b, {0, 5.2f, 0}, {0.7f, 2.0f, 0.6f}, 0.08f);
       b.SetColor(Color(0.12f, 0.12f, 0.13f));
       for (float dy : {-0.55f, 0.0f, 0.55f}) AddBox(b, {0, 5.2f + dy + 0.25f, -0.42f}, {0.55f, 0.06f, 0.25f});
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
       AddPrism(b, {0, 0, 0}, 0.2f, 0.2f, 0.5f, 6);
       AddPrism(b, {0, 0.5f, 0}, 0.1f, 0.07f, 5.6f, 6);
       AddBox(b, {0.35f, 6.0f, 0}, {0.9f, 0.12f, 0.16f});
       AddBevelledBox(b, {0.7f, 5.92f, 0}, {0.6f, 0.16f, 0.34f}, 0.04f);
       b.SetColor(Color(1.0f, 0.95f, 0.7f));
       AddBox(b, {0.7f, 5.82f, 0}, {0.45f, 0.06f, 0.25f});
     }},
    {"building", Building},
    {"tree",
     [](MeshBuilder& b, int theme) {
       b.SetColor(Color(0.40f, 0.28f, 0.15f));
       AddPrism(b, {0, 0, 0}, 0.25f, 0.18f, 2.6f, 6);
       const uint32_t seed = 7u + static_cast<uint32_t>(theme);
       Foliage(b, {0, 3.4f, 0}, 1.5f, seed);
       Foliage(b, {0.8f, 2.8f, 0.4f}, 1.0f, seed + 1);
       Foliage(b, {-0.7f, 2.9f, -0.5f}, 1.1f, seed + 2);
       Foliage(b, {0.1f, 4.4f, -0.2f}, 0.9f, seed + 3);
     }},
    {"bush",
     [](MeshBuilder& b, int theme) {
       const uint32_t seed = 17u + static_cast<uint32_t>(theme);
       Foliage(b, {0, 0.5f, 0}, 0.8f, seed);
       Foliage(b, {0.7f, 0.4f, 0.3f}, 0.6f, seed + 1);
       Foliage(b, {-0.6f, 0.35f, -0.2f}, 0.55f, seed + 2);
       b.SetColor(Color(0.95f, 0.55f, 0.70f));  // a few flowers
       for (int i = 0; i < 3; ++i) AddBox(b, {-0.4f + 0.4f * static_cast<float>(i), 1.1f - 0.1f * static_cast<float>(i % 2), -0.55f}, {0.12f, 0.12f, 0.12f});
     }},
    {"sign",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.3f, 0.3f, 0.3f));
       AddBox(b, {0, 2.0f, 0}, {0.2f, 4.0f, 0.2f});
       b.SetColor(Color(0.15f, 0.55f, 0.25f));
       AddBevelledBox(b, {0, 4.5f, 0}, {0.15f, 1.6f, 3.0f}, 0.05f);
       b.SetColor(kWhite);
       AddBox(b, {-0.09f, 4.5f, 0}, {0.03f, 1.3f, 2.7f});
       b.SetColor(Color(0.15f, 0.55f, 0.25f));
       AddBox(b, {-0.11f, 4.5f, 0}, {0.03f, 1.1f, 2.5f});
       b.SetColor(kWhite);  // an arrow on the face towards -x
       b.SetTransform(Turned({-0.135f, 4.5f, 0}, 90.0f, kY));
       AddExtrusion(b, {{-1.0f, -0.1f}, {0.2f, -0.1f}, {0.2f, -0.3f}, {0.7f, 0}, {0.2f, 0.3f}, {0.2f, 0.1f}, {-1.0f, 0.1f}}, 0.03f);
       b.SetTransform(Mat4(1.0f));
     }},
    {"crane",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.95f, 0.65f, 0.10f));
       for (float x : {-2.0f, 2.0f})
         for (float z : {-2.0f, 2.0f}) AddBox(b, {x, 9.0f, z}, {0.5f, 18.0f, 0.5f});
       for (float y = 3.0f; y < 18.0f; y += 5.0f)  // the tower's bracing
         for (float z : {-2.0f, 2.0f}) AddBox(b, {0, y, z}, {4.0f, 0.25f, 0.25f});
       AddBox(b, {6.0f, 18.5f, 0}, {20.0f, 1.0f, 1.5f});
       b.SetColor(Color(0.35f, 0.35f, 0.38f));
       AddBox(b, {-3.0f, 18.0f, 0}, {2.5f, 2.0f, 2.0f});  // the counterweight
       b.SetColor(Color(0.85f, 0.85f, 0.80f));
       AddBox(b, {0.5f, 17.0f, 0}, {1.6f, 1.6f, 1.8f});  // the cabin
       b.SetColor(Color(0.3f, 0.3f, 0.3f));
       AddBox(b, {12.0f, 14.0f, 0}, {0.1f, 8.0f, 0.1f});
     }},
    {"container",
     [](MeshBuilder& b, int theme) {
       for (int i = 0; i < 3; ++i) {
         const Color c = kContainerColours[static_cast<size_t>((i + theme) % 5)];
         b.SetColor(c);
         AddBox(b, {0, 1.3f + 2.6f * static_cast<float>(i), 0}, {2.5f, 2.5f, 12.0f});
         b.SetColor(Shade(c, 0.75f));  // corrugation ribs on the long sides
         for (float z = -5.5f; z <= 5.6f; z += 1.0f)
           AddBox(b, {0, 1.3f + 2.6f * static_cast<float>(i), z}, {2.56f, 2.3f, 0.12f});
       }
     }},
    {"rock",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.62f, 0.42f, 0.30f));
       AddPrism(b, {0, 0, 0}, 3.0f, 1.8f, 3.5f, 6);
       b.SetColor(Color(0.70f, 0.50f, 0.36f));
       AddPrism(b, {0.5f, 3.5f, 0.3f}, 1.8f, 0.6f, 1.5f, 5);
       b.SetColor(Color(0.55f, 0.36f, 0.26f));
       AddPrism(b, {-2.4f, 0, -1.5f}, 1.2f, 0.5f, 1.4f, 5);
     }},
    {"cactus",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.25f, 0.55f, 0.30f));
       AddPrism(b, {0, 0, 0}, 0.35f, 0.3f, 3.5f, 8);
       AddBox(b, {0.6f, 2.0f, 0}, {0.9f, 0.3f, 0.3f});
       AddPrism(b, {0.9f, 2.0f, 0}, 0.2f, 0.18f, 1.2f, 6);
       AddBox(b, {-0.5f, 1.4f, 0}, {0.7f, 0.25f, 0.25f});
       AddPrism(b, {-0.75f, 1.4f, 0}, 0.17f, 0.15f, 0.9f, 6);
     }},
    {"fence",
     [](MeshBuilder& b, int) {
       b.SetColor(Color(0.7f, 0.7f, 0.72f));
       for (float z = -5.0f; z <= 5.0f; z += 2.5f) AddBox(b, {0, 0.75f, z}, {0.1f, 1.5f, 0.1f});
       AddBox(b, {0, 1.3f, 0}, {0.05f, 0.1f, 10.0f});
       AddBox(b, {0, 0.6f, 0}, {0.05f, 0.1f, 10.0f});
       b.SetColor(Color(0.80f, 0.82f, 0.84f));
       AddBox(b, {0, 0.95f, 0}, {0.01f, 0.8f, 10.0f});
     }},
    {"station", Station},
    {"signal", [](MeshBuilder& b, int) { detail::SignalHead(b, {0, 0, 0}); }},
    {"graffiti", GraffitiPanel},
    {"billboard",
     [](MeshBuilder& b, int theme) {
       // A poster board on two legs, its face towards +x.
       b.SetColor(kDarkMetal);
       for (float z : {-2.0f, 2.0f}) AddBox(b, {0, 2.0f, z}, {0.2f, 4.0f, 0.2f});
       b.SetColor(kWhite);
       AddBox(b, {0.1f, 5.0f, 0}, {0.2f, 2.6f, 6.2f});
       const Color a = kSignColours[static_cast<size_t>(theme) % kSignColours.size()];
       const Color c = kSignColours[static_cast<size_t>(theme + 2) % kSignColours.size()];
       b.SetColor(a);
       AddBox(b, {0.22f, 5.0f, -1.2f}, {0.04f, 2.3f, 3.6f});
       b.SetColor(c);
       b.SetTransform(Turned({0.25f, 5.0f, 1.7f}, 90.0f, kY));
       AddExtrusion(b, {{0, 0.9f}, {0.3f, 0.3f}, {0.9f, 0.2f}, {0.4f, -0.2f}, {0.6f, -0.9f}, {0, -0.5f}, {-0.6f, -0.9f},
                        {-0.4f, -0.2f}, {-0.9f, 0.2f}, {-0.3f, 0.3f}},
                    0.04f);
       b.SetTransform(Mat4(1.0f));
     }},
}};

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

std::vector<std::string_view> DecorationNames() {
  std::vector<std::string_view> names;
  for (const Deco& d : kDecorations) names.push_back(d.name);
  return names;
}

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

namespace {

// One tower of the backdrop at `base` (the middle of its foot), w x h x d. The near row gets bands
// of windows round it, a cornice and now and then a roof sign, the middle row a cornice; the
// farthest row is a plain hazy block, so the rows part from each other as the camera moves.
void CityTower(MeshBuilder& b, Vec3 base, Vec3 size, int row, float shade, uint32_t seed) {
  const Color facade = row == 0   ? Color(0.80f * shade, 0.72f * shade, 0.62f * shade)
                       : row == 1 ? Color(0.62f * shade, 0.66f * shade, 0.74f * shade)
                                  : Color(0.52f * shade, 0.58f * shade, 0.70f * shade);
  b.SetColor(facade);
  AddBox(b, base + Vec3(0, 0.5f * size.y, 0), size);
  if (row == 2) return;
  if (row == 0) {
    b.SetColor(Color(0.40f, 0.52f, 0.66f));
    for (float y = 5.0f; y < size.y - 2.0f; y += 6.0f)
      AddBox(b, base + Vec3(0, y, 0), {size.x + 0.2f, 1.6f, size.z + 0.2f});
  }
  b.SetColor(Shade(facade, 1.15f));
  AddBox(b, base + Vec3(0, size.y + 0.2f, 0), {size.x + 0.5f, 0.4f, size.z + 0.5f});
  if (row == 0 && Hash01(seed) < 0.35f) {
    b.SetColor(kSignColours[static_cast<size_t>(seed % kSignColours.size())]);
    AddBox(b, base + Vec3(0, size.y + 2.0f, 0), {0.4f, 3.0f, 0.7f * size.z});
  }
}

}  // namespace

MaterialPtr AddCity(GameObject& parent) {
  static const std::shared_ptr<Mesh> mesh = [] {
    MeshBuilder b;
    // A fixed pattern of tower blocks in three rows, 40 to 160 m out on both sides, 0 to 420 m
    // ahead.
    unsigned seed = 12345u;
    auto next = [&seed] {
      seed = seed * 1664525u + 1013904223u;
      return static_cast<float>((seed >> 8) & 0xffff) / 65535.0f;
    };
    uint32_t tower = 0;
    for (float side : {-1.0f, 1.0f}) {
      for (float z = -40.0f; z < 420.0f; z += 14.0f) {
        for (int row = 0; row < 3; ++row, ++tower) {
          const float x = side * (42.0f + 40.0f * static_cast<float>(row) + 10.0f * next());
          const float h = 18.0f + 50.0f * next() + 15.0f * static_cast<float>(row);
          const float shade = 0.8f + 0.25f * next();
          const Vec3 size{10.0f + 8.0f * next(), h, 10.0f + 4.0f * next()};
          CityTower(b, {x, -2.0f, z + 5.0f * next()}, size, row, shade, tower);
        }
      }
    }
    // The land the city stands on, a little below the track deck so the track reads as raised. It
    // is laid in strips 30 m deep: the world bend moves each corner by its depth ahead, and one slab
    // 520 m long would bend only at its far corners and tilt up over the track in between.
    constexpr float kStrip = 30.0f;
    const Color land(0.33f, 0.36f, 0.30f);
    uint32_t n = 0;
    for (float z = -70.0f + 0.5f * kStrip; z < 450.0f; z += kStrip, ++n) {
      b.SetColor(Shade(land, 0.94f + 0.12f * Hash01(n)));
      AddBox(b, {0, -2.1f, z}, {360.0f, 0.2f, kStrip});
    }
    return b.Build();
  }();
  // A material of its own: the balloon ride fades the city out (ChangeHeightFog) and nothing else.
  MaterialPtr material = Material::Lit(Color(1, 1, 1, 1), "FakeCity");
  parent.engine().CreateObject("Mesh", &parent).AddComponent<MeshRenderer>(mesh, material);
  return material;
}

}  // namespace qm::content::models
