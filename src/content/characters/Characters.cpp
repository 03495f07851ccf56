/*
 * Holds the table of playable characters and, for each, a look: body factors, colours, motion
 * style and a function that draws hair, clothes and props. Looks are built once and shared; a
 * character's look feeds both the figure and the measurements its clips are made from, so the two
 * agree. Building a character creates the figure and gives its root a clip player with the whole
 * clip set, which is made on first use and kept. The character's index ties the table, the looks
 * and the clip sets together, while body codes link characters to item placements scaled to each
 * figure.
 */
#include "content/characters/Characters.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/characters/CharacterRig.h"
#include "content/models/Figure.h"
#include "content/models/MeshKit.h"
#include "engine/anim/ClipPlayer.h"
#include "game/runner/HeroController.h"

namespace qm::content {
namespace {

// Profile heights (135 to 190 cm) drawn a little closer together, so the youngest still reads at
// the size a runner is seen and the tallest still rolls under a high barrier.
constexpr float FigureHeight(float cm) { return 1.45f + (cm - 135.0f) / 55.0f * 0.45f; }

// The row number is the character index. The look functions read their heights by fixed row
// numbers and LookOf lists them in this order, so moving a row means changing both. The last
// column compresses the one before it: 145 gives 1.45 + 10 / 55 * 0.45, about 1.53, and 190 gives
// 1.90.
constexpr std::array<CharacterProfile, kCharacterCount> kProfiles{{
    {"Max", "001", "N01", 0, 0.0f, 145.0f, FigureHeight(145.0f)},
    {"Stella", "002", "N02", 1, 8000.0f, 140.0f, FigureHeight(140.0f)},
    {"Tadita", "003", "N03", 2, 12000.0f, 150.0f, FigureHeight(150.0f)},
    {"Akio", "004", "N04", 3, 18000.0f, 160.0f, FigureHeight(160.0f)},
    {"Runubis", "005", "N05", 4, 30000.0f, 190.0f, FigureHeight(190.0f)},
    {"Rock Star", "006", "N06", 5, 40000.0f, 180.0f, FigureHeight(180.0f)},
    {"Kiki", "007", "N07", 6, 50000.0f, 135.0f, FigureHeight(135.0f)},
}};

// Shape, colours and dress describe the figure; the motion style only goes into the clips. The
// dress is called again for each figure built and once more for measuring, so it must draw the
// same parts every time.
struct Look {
  BodyShape shape;
  BodyColors colors;
  MotionStyle motion;
  Dress dress;
};

Mat4 At(Vec3 p) { return glm::translate(Mat4(1.0f), p); }
// Multiplies on the right, so the turn happens about the point m has already moved to. In nested
// calls the outer turn acts on the geometry first.
Mat4 Turn(Mat4 m, float degrees, Vec3 axis) { return glm::rotate(m, glm::radians(degrees), axis); }
// Darkens the colour but leaves its alpha alone.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// ---------------------------------------------------------------- shared accessories

// Hair over the crown and down the back of the head.
void HairCap(BodyParts& parts, const Color& hair, float backDown = 0.6f) {
  // Sizes come from the measured head, so the same hair fits heads of different proportions.
  const RigMeasures& m = parts.measures();
  const float hw = m.headWidth * 0.5f, hh = m.headHeight, hd = m.headDepth * 0.5f;
  MeshBuilder& b = parts.At(bone::kHead);
  b.SetColor(hair);
  AddBevelledBox(b, {0, hh * 0.93f, -0.01f}, {2 * hw + 0.024f, hh * 0.24f, 2 * hd + 0.02f}, 0.03f);
  // The slab hangs from the crown and ends at 1 - backDown of the head's height: 0.6 covers the
  // skull from 1.0 down to 0.4.
  AddBevelledBox(b, {0, hh * (1.0f - backDown * 0.5f), -hd - 0.004f}, {2 * hw + 0.02f, hh * backDown, 0.035f}, 0.012f);
}

// `depth` is a share of the head's height. The fringe runs from 0.93 - 0.9 * depth to 0.93 + 0.1 *
// depth, so the default 0.18 spans about 0.77 to 0.95.
void Bangs(BodyParts& parts, const Color& hair, float depth = 0.18f) {
  const RigMeasures& m = parts.measures();
  MeshBuilder& b = parts.At(bone::kHead);
  b.SetColor(hair);
  AddBevelledBox(b, {0, m.headHeight * (0.93f - depth * 0.4f), m.headDepth * 0.5f + 0.006f},
                 {m.headWidth * 0.95f, m.headHeight * depth, 0.025f}, 0.008f);
}

// A flared skirt hung from the pelvis.
void Skirt(BodyParts& parts, const Color& color, float length, float flare) {
  const RigMeasures& m = parts.measures();
  MeshBuilder& b = parts.At(bone::kHips);
  b.SetColor(color);
  // The flare multiplies the hip width plus a fixed margin of 0.1, so the hem follows the figure:
  // hips of 0.105 with a flare of 1.45 give a radius of about 0.30.
  const float radius = (m.hipWidth + 0.1f) * flare;
  // The cone is 2.6 times as tall as the skirt is long, so its narrow upper part vanishes inside
  // the torso and only the flared part shows. It moves with the pelvis and not with the legs.
  AddCone(b, {0, -length, 0}, radius, length * 2.6f, 10);
}

// A ring around a limb at a height below its joint.
void Band(BodyParts& parts, const char* bone, float y, float radius, float height, const Color& color) {
  // y is in design units from the bone's joint, so callers pass a negative share of the limb's
  // length. At without a second argument also clears any turn set earlier on that bone.
  MeshBuilder& b = parts.At(bone);
  b.SetColor(color);
  AddCylinder(b, {0, y, 0}, radius, height, 10);
}

// ---------------------------------------------------------------- the seven

Look MaxLook() {
  Look l;
  // The factors are in BodyShape's order: height, head, legs, torso, arms, shoulders, hips, chest,
  // limbs. Here the crown comes to about 1.796 design units, so the scale is 1.532 / 1.796, about
  // 0.85.
  l.shape = {kProfiles[0].height, 1.18f, 0.93f, 0.95f, 0.95f, 0.95f, 1.0f, 0.92f, 0.9f};
  BodyColors& c = l.colors;
  // Colours not named in a look keep BodyColors' defaults; here these are the eyes and the soles.
  c.skin = c.hands = {0.96f, 0.8f, 0.66f, 1};
  c.shirt = c.upperArms = c.forearms = {0.12f, 0.52f, 0.85f, 1};  // a hoodie
  c.trousers = c.thighs = c.shins = {0.22f, 0.3f, 0.52f, 1};      // jeans
  c.shoes = {0.9f, 0.18f, 0.14f, 1};
  l.motion = {1.05f, 1.0f, 1.1f, 1.1f, 0.0f, false, MenuAction::Warmup};
  // The colour is captured by value because the dress outlives this function's local look; a
  // reference would dangle.
  l.dress = [hoodie = c.shirt](BodyParts& parts) {
    const RigMeasures& m = parts.measures();
    const float hw = m.headWidth * 0.5f, hh = m.headHeight, hd = m.headDepth * 0.5f;
    const Color hair{0.42f, 0.25f, 0.12f, 1}, cap{0.88f, 0.12f, 0.12f, 1};
    HairCap(parts, hair, 0.5f);
    MeshBuilder& head = parts.At(bone::kHead);
    head.SetColor(hair);
    AddBevelledBox(head, {0.02f, hh * 0.86f, hd + 0.005f}, {hw * 1.5f, hh * 0.14f, 0.03f}, 0.01f);
    head.SetColor(cap);  // worn backwards: the peak over the neck
    AddCylinder(head, {0, hh * 0.88f, -0.005f}, hw * 1.1f, 0.075f, 12);
    // The peak reaches from 0.005 inside the back of the skull to 0.125 behind it, so it joins the
    // head without a gap.
    AddBevelledBox(head, {0, hh * 0.9f, -hd - 0.06f}, {hw * 1.5f, 0.02f, 0.13f}, 0.006f);
    head.SetColor({1, 1, 1, 1});
    AddBox(head, {0, hh * 0.88f + 0.04f, hd * 0.95f}, {0.05f, 0.035f, 0.02f});
    MeshBuilder& torso = parts.At(bone::kTorso);
    torso.SetColor(Shade(hoodie, 0.8f));
    AddBevelledBox(torso, {0, m.torso * 0.92f, -m.chestDepth * 0.45f}, {m.chestWidth * 0.62f, 0.11f, 0.12f}, 0.03f);
    // The pocket covers 0.215 to 0.385 of the torso. The deeper chest box starts at 0.42, so the
    // pocket can lie against the shallower lower box; moved up, it would sink into the chest.
    AddBox(torso, {0, m.torso * 0.3f, m.chestDepth * 0.47f}, {m.chestWidth * 0.55f, m.torso * 0.17f, 0.012f});
    torso.SetColor({0.95f, 0.95f, 0.95f, 1});
    // The drawstrings' back faces are 0.001 in front of the chest, which avoids two surfaces in
    // the same plane.
    for (float x : {-0.035f, 0.035f})
      AddBox(torso, {x, m.torso * 0.78f, m.chestDepth * 0.5f + 0.006f}, {0.012f, 0.1f, 0.01f});
  };
  return l;
}

Look StellaLook() {
  Look l;
  l.shape = {kProfiles[1].height, 1.2f, 0.93f, 0.92f, 0.95f, 0.85f, 1.0f, 0.85f, 0.85f};
  BodyColors& c = l.colors;
  // Bare skin is made by giving a limb the skin's colour; the body has no separate geometry for
  // clothed and bare limbs.
  c.skin = c.forearms = c.hands = c.shins = {0.98f, 0.82f, 0.7f, 1};
  c.shirt = c.upperArms = {0.95f, 0.38f, 0.6f, 1};
  c.trousers = c.thighs = {0.38f, 0.52f, 0.78f, 1};  // long denim shorts
  c.shoes = {0.52f, 0.3f, 0.82f, 1};
  l.motion = {1.0f, 1.0f, 1.0f, 1.0f, 8.0f, false, MenuAction::Ollie};
  l.dress = [](BodyParts& parts) {
    const RigMeasures& m = parts.measures();
    const float hh = m.headHeight, hd = m.headDepth * 0.5f;
    const Color hair{0.97f, 0.8f, 0.35f, 1};
    HairCap(parts, hair, 0.55f);
    Bangs(parts, hair, 0.16f);
    // Ponytail, hanging down the back from a pink band.
    MeshBuilder& tail = parts.At(bone::kHead, Turn(At({0, hh * 0.78f, -hd - 0.03f}), -155, {1, 0, 0}));
    // Turned -155 degrees about x, the capsule's upward axis points down and slightly back: its
    // length of 0.3 falls about 0.27 and trails about 0.13 behind the head.
    tail.SetColor(hair);
    AddCapsule(tail, {0, 0, 0}, 0.05f, 0.3f, 8);
    // This is the same builder as the ponytail's, with its transform reset to the plain head. The
    // tail must be finished before this call.
    MeshBuilder& band = parts.At(bone::kHead);
    band.SetColor({0.95f, 0.3f, 0.55f, 1});
    AddCylinder(band, {0, hh * 0.72f, -hd - 0.03f}, 0.055f, 0.05f, 8);
    MeshBuilder& torso = parts.At(bone::kTorso);
    torso.SetColor({0.98f, 0.96f, 0.9f, 1});
    // Slightly wider and deeper than the chest box, so the stripe shows on all sides instead of
    // lying inside the shirt.
    AddBox(torso, {0, m.torso * 0.62f, 0}, {m.chestWidth * 1.02f, 0.05f, m.chestDepth * 1.04f});
    for (const char* shin : {rig::kShinL, rig::kShinR}) {
      MeshBuilder& knee = parts.At(shin);
      knee.SetColor({0.2f, 0.2f, 0.24f, 1});
      // The pad spans from 0.095 below the knee joint to 0.015 above it. Being on the shin bone,
      // it swings with the lower leg when the knee bends.
      AddBevelledBox(knee, {0, -0.04f, 0.045f}, {0.14f, 0.11f, 0.06f}, 0.02f);
      knee.SetColor({0.97f, 0.97f, 0.97f, 1});
      AddCylinder(knee, {0, -m.shin + 0.01f, 0}, 0.066f, 0.1f, 8);  // socks
    }
    for (const char* fore : {rig::kForearmL, rig::kForearmR})
      Band(parts, fore, -m.forearm * 0.9f, 0.055f, 0.05f, {0.3f, 0.8f, 0.7f, 1});
  };
  return l;
}

Look TaditaLook() {
  Look l;
  l.shape = {kProfiles[2].height, 1.15f, 1.0f, 0.95f, 1.0f, 0.86f, 1.05f, 0.86f, 0.85f};
  BodyColors& c = l.colors;
  c.skin = c.upperArms = c.forearms = c.hands = c.thighs = c.shins = {0.62f, 0.42f, 0.3f, 1};
  c.shirt = {0.1f, 0.66f, 0.36f, 1};
  // The pelvis has the skirt's yellow, so no other colour shows under the skirt when the legs
  // move.
  c.trousers = {0.99f, 0.8f, 0.1f, 1};
  c.shoes = {0.98f, 0.85f, 0.3f, 1};
  c.soles = {0.55f, 0.35f, 0.2f, 1};
  l.motion = {1.0f, 1.05f, 0.9f, 1.2f, 6.0f, false, MenuAction::Samba};
  l.dress = [](BodyParts& parts) {
    const RigMeasures& m = parts.measures();
    const float hw = m.headWidth * 0.5f, hh = m.headHeight, hd = m.headDepth * 0.5f;
    const Color hair{0.17f, 0.09f, 0.05f, 1};
    MeshBuilder& head = parts.At(bone::kHead);
    head.SetColor(hair);  // a cloud of curls
    // Each curl is placed in shares of the head's half width, height and half depth, so the cloud
    // keeps its form when the head factor changes. Negative z is the back of the head; the two
    // curls with positive z frame the forehead.
    const Vec3 curls[] = {{0, 1.02f, -0.2f},     {-0.7f, 0.9f, -0.3f}, {0.7f, 0.9f, -0.3f},   {-0.85f, 0.55f, -0.5f},
                          {0.85f, 0.55f, -0.5f}, {0, 0.75f, -0.85f},   {-0.5f, 0.35f, -0.8f}, {0.5f, 0.35f, -0.8f},
                          {-0.45f, 1.0f, 0.35f}, {0.45f, 1.0f, 0.35f}, {0, 0.3f, -0.95f},     {-0.9f, 0.2f, -0.3f},
                          {0.9f, 0.2f, -0.3f}};
    // With this head the top curl reaches about 0.36 above the Head bone, while the scale counts a
    // crown of only 0.31. Hair like this adds to the visible height but leaves the scale alone.
    for (const Vec3& k : curls) AddSphere(head, {k.x * hw, k.y * hh, k.z * hd}, hw * 0.55f, 4, 8);
    head.SetColor({0.92f, 0.15f, 0.25f, 1});  // a flower over the ear
    // Positive x puts the flower on the figure's right side.
    AddSphere(head, {hw * 0.95f, hh * 0.78f, hd * 0.4f}, 0.04f, 3, 6);
    head.SetColor({1.0f, 0.82f, 0.2f, 1});
    for (float x : {-1.0f, 1.0f}) AddCylinder(head, {x * (hw + 0.015f), hh * 0.22f, 0}, 0.022f, 0.01f, 8);
    Skirt(parts, {0.99f, 0.8f, 0.1f, 1}, 0.2f, 1.45f);
    MeshBuilder& torso = parts.At(bone::kTorso);
    torso.SetColor({0.99f, 0.8f, 0.1f, 1});
    AddBox(torso, {0, m.torso * 0.95f, 0}, {m.chestWidth * 1.02f, 0.035f, m.chestDepth * 1.04f});
    for (const char* fore : {rig::kForearmL, rig::kForearmR})
      for (float y : {-0.85f, -0.95f}) Band(parts, fore, y * m.forearm, 0.052f, 0.02f, {1.0f, 0.82f, 0.2f, 1});
  };
  return l;
}

Look AkioLook() {
  Look l;
  l.shape = {kProfiles[3].height, 1.1f, 1.0f, 1.0f, 1.0f, 1.05f, 1.0f, 1.0f, 1.0f};
  BodyColors& c = l.colors;
  c.skin = c.hands = {0.95f, 0.8f, 0.62f, 1};
  c.shirt = c.upperArms = c.forearms = c.trousers = c.thighs = c.shins = {0.96f, 0.96f, 0.93f, 1};  // the gi
  c.shoes = {0.1f, 0.1f, 0.12f, 1};
  c.soles = {0.3f, 0.3f, 0.3f, 1};
  l.motion = {1.1f, 0.9f, 1.15f, 0.9f, 0.0f, false, MenuAction::Kata};
  l.dress = [](BodyParts& parts) {
    const RigMeasures& m = parts.measures();
    const float hw = m.headWidth * 0.5f, hh = m.headHeight, hd = m.headDepth * 0.5f;
    const Color hair{0.06f, 0.06f, 0.08f, 1}, red{0.85f, 0.1f, 0.12f, 1}, belt{0.08f, 0.08f, 0.08f, 1};
    HairCap(parts, hair, 0.45f);
    // Spikes, swept back.
    for (int i = 0; i < 5; ++i) {
      // Five spikes spread evenly from -0.84 to 0.84 of the head's half width, the middle one at x
      // = 0.
      const float x = (static_cast<float>(i) - 2.0f) * hw * 0.42f;
      // The turn about z grows with the distance from the middle: the outermost x of about 0.097
      // gives 11.6 degrees, leaning outward on either side. The turn of -35 degrees about x then
      // sweeps each spike back.
      MeshBuilder& spike =
          parts.At(bone::kHead, Turn(Turn(At({x, hh * 0.98f, -0.02f}), -35, {1, 0, 0}), -x * 120, {0, 0, 1}));
      spike.SetColor(hair);
      AddCone(spike, {0, 0, 0}, 0.045f, 0.12f, 6);
    }
    // Needed after the spikes: without this call the headband would inherit the last spike's place
    // and turn.
    MeshBuilder& head = parts.At(bone::kHead);
    head.SetColor(red);  // headband and its tails
    AddBox(head, {0, hh * 0.76f, 0}, {2 * hw + 0.02f, 0.04f, 2 * hd + 0.02f});
    // A positive turn about x swings what hangs below the knot backward, so the tails stand away
    // from the neck.
    MeshBuilder& tails = parts.At(bone::kHead, Turn(At({0, hh * 0.76f, -hd - 0.01f}), 35, {1, 0, 0}));
    tails.SetColor(red);
    AddBox(tails, {-0.025f, -0.08f, 0}, {0.03f, 0.16f, 0.008f});
    AddBox(tails, {0.025f, -0.07f, 0}, {0.03f, 0.14f, 0.008f});
    MeshBuilder& torso = parts.At(bone::kTorso);
    torso.SetColor(belt);
    AddBox(torso, {0, 0.02f, 0}, {m.chestWidth * 0.9f, 0.055f, m.chestDepth * 0.98f});
    AddBox(torso, {0, 0.01f, m.chestDepth * 0.5f}, {0.06f, 0.06f, 0.03f});
    // The belt's ends hang below the waist joint but belong to the Torso bone, so they follow the
    // chest and not the pelvis when the waist turns.
    AddBox(torso, {-0.03f, -0.09f, m.chestDepth * 0.5f + 0.01f}, {0.03f, 0.16f, 0.01f});
    AddBox(torso, {0.035f, -0.085f, m.chestDepth * 0.5f + 0.01f}, {0.03f, 0.15f, 0.01f});
    for (float side : {-1.0f, 1.0f}) {  // lapels meeting in a V
      MeshBuilder& lapel = parts.At(
          bone::kTorso, Turn(At({side * 0.05f, m.torso * 0.72f, m.chestDepth * 0.5f + 0.004f}), side * 28, {0, 0, 1}));
      lapel.SetColor({0.8f, 0.8f, 0.78f, 1});
      AddBox(lapel, {0, 0, 0}, {0.035f, m.torso * 0.5f, 0.01f});
    }
    for (const char* fore : {rig::kForearmL, rig::kForearmR})
      Band(parts, fore, -m.forearm * 0.55f, 0.068f, m.forearm * 0.6f, {0.96f, 0.96f, 0.93f, 1});  // wide sleeves
  };
  return l;
}

Look RunubisLook() {
  Look l;
  l.shape = {kProfiles[4].height, 1.0f, 1.08f, 1.05f, 1.05f, 1.15f, 1.05f, 1.12f, 1.15f};
  BodyColors& c = l.colors;
  // The whole body takes the fur's colour; clothing comes from the pelvis colour and the dress.
  c.skin = c.shirt = c.upperArms = c.forearms = c.hands = c.thighs = c.shins = {0.13f, 0.12f, 0.14f, 1};
  c.eyes = {1.0f, 0.78f, 0.15f, 1};
  c.trousers = {0.95f, 0.93f, 0.86f, 1};  // the kilt
  c.shoes = {0.85f, 0.65f, 0.2f, 1};
  c.soles = {0.5f, 0.35f, 0.15f, 1};
  l.motion = {1.15f, 0.9f, 0.9f, 0.8f, 4.0f, true, MenuAction::Guard};
  l.dress = [](BodyParts& parts) {
    const RigMeasures& m = parts.measures();
    const float hw = m.headWidth * 0.5f, hh = m.headHeight, hd = m.headDepth * 0.5f;
    const Color fur{0.13f, 0.12f, 0.14f, 1}, gold{0.95f, 0.74f, 0.2f, 1}, blue{0.12f, 0.3f, 0.75f, 1};
    MeshBuilder& head = parts.At(bone::kHead);
    head.SetColor(fur);  // the jackal's snout and ears
    // The snout reaches from 0.01 inside the face to 0.15 in front of it, and the black nose is
    // centred on its tip.
    AddBevelledBox(head, {0, hh * 0.3f, hd + 0.07f}, {0.1f, 0.09f, 0.16f}, 0.02f);
    head.SetColor({0.02f, 0.02f, 0.02f, 1});
    AddBox(head, {0, hh * 0.34f, hd + 0.15f}, {0.04f, 0.03f, 0.02f});
    for (float x : {-1.0f, 1.0f}) {
      // The sign of x makes the ears lean 10 degrees outward, each to its own side. They stand
      // well above the skull, which enlarges the Head bone's box but does not change the figure's
      // scale.
      MeshBuilder& ear = parts.At(bone::kHead, Turn(At({x * hw * 0.6f, hh * 0.9f, -0.03f}), -x * 10, {0, 0, 1}));
      ear.SetColor(fur);
      AddCone(ear, {0, 0, 0}, 0.055f, 0.24f, 6);
      ear.SetColor(gold);
      AddCone(ear, {0, 0, 0.018f}, 0.035f, 0.16f, 6);
      // The striped headcloth falling behind the face to the shoulders.
      MeshBuilder& cloth = parts.At(bone::kHead);
      // Four stripes, each 0.22 of the head's height, are centred at 0.85, 0.63, 0.41 and 0.19.
      // They touch without gaps from 0.96 down to 0.08, gold and blue in turn.
      for (int k = 0; k < 4; ++k) {
        cloth.SetColor(k % 2 == 0 ? gold : blue);
        AddBox(cloth, {x * (hw + 0.015f), hh * (0.85f - 0.22f * static_cast<float>(k)), -0.02f},
               {0.03f, hh * 0.22f, 2 * hd * 0.8f});
      }
    }
    MeshBuilder& torso = parts.At(bone::kTorso);  // the broad collar
    torso.SetColor(blue);
    AddBevelledBox(torso, {0, m.torso * 0.86f, 0.005f}, {m.chestWidth * 0.95f, 0.13f, m.chestDepth * 1.08f}, 0.03f);
    torso.SetColor(gold);
    // The gold layer is narrower than the blue one but deeper, so it stands out in front and
    // leaves blue visible at the sides.
    AddBevelledBox(torso, {0, m.torso * 0.9f, 0.008f}, {m.chestWidth * 0.8f, 0.07f, m.chestDepth * 1.12f}, 0.02f);
    AddBox(torso, {0, 0.02f, 0}, {m.chestWidth * 0.9f, 0.05f, m.chestDepth * 1.0f});  // belt
    Skirt(parts, {0.95f, 0.93f, 0.86f, 1}, 0.25f, 1.05f);
    // The 1.15 repeats the limb factor from this look's shape, so the rings stay just outside the
    // arm: 0.062 against 0.054, both times 1.15. Changing the factor there means changing it for
    // these rings and the wristbands below.
    for (const char* arm : {bone::kArmL, bone::kArmR})
      Band(parts, arm, -m.upperArm * 0.45f, 0.062f * 1.15f, 0.05f, gold);
    for (const char* fore : {rig::kForearmL, rig::kForearmR})
      Band(parts, fore, -m.forearm * 0.9f, 0.056f * 1.15f, 0.06f, gold);
  };
  return l;
}

Look RockStarLook() {
  Look l;
  l.shape = {kProfiles[5].height, 1.0f, 1.02f, 1.0f, 1.0f, 1.05f, 1.0f, 1.0f, 1.0f};
  BodyColors& c = l.colors;
  c.skin = c.hands = {0.94f, 0.76f, 0.6f, 1};
  c.shirt = c.upperArms = c.forearms = {0.12f, 0.12f, 0.14f, 1};  // leather jacket
  c.trousers = c.thighs = c.shins = {0.2f, 0.25f, 0.42f, 1};
  c.shoes = {0.28f, 0.16f, 0.1f, 1};
  c.soles = {0.12f, 0.1f, 0.1f, 1};
  l.motion = {1.0f, 1.1f, 1.0f, 1.0f, 0.0f, false, MenuAction::AirGuitar};
  l.dress = [](BodyParts& parts) {
    const RigMeasures& m = parts.measures();
    const float hw = m.headWidth * 0.5f, hh = m.headHeight, hd = m.headDepth * 0.5f;
    const Color hair{0.93f, 0.8f, 0.42f, 1};
    HairCap(parts, hair, 0.5f);
    MeshBuilder& head = parts.At(bone::kHead);
    head.SetColor(hair);  // long hair down to the shoulders
    // The slab starts at about 0.9 of the head's height and ends a little below the chin, at
    // -0.055. It belongs to the Head bone, so it turns with the head and does not drape over the
    // back.
    AddBevelledBox(head, {0, hh * 0.42f, -hd - 0.02f}, {2 * hw + 0.05f, hh * 0.95f, 0.06f}, 0.02f);
    for (float x : {-1.0f, 1.0f})
      AddBevelledBox(head, {x * (hw + 0.015f), hh * 0.5f, -0.03f}, {0.03f, hh * 0.8f, hd * 1.4f}, 0.01f);
    head.SetColor({0.05f, 0.05f, 0.06f, 1});  // sunglasses
    // The front of the glasses is 0.021 ahead of the skull's half depth and the pupils end at
    // 0.014, so the eyes drawn with the body disappear behind them.
    AddBox(head, {0, hh * 0.56f, hd + 0.014f}, {2 * hw * 0.95f, 0.055f, 0.014f});
    head.SetColor({0.7f, 0.55f, 0.4f, 1});  // stubble
    AddBox(head, {0, hh * 0.14f, hd + 0.002f}, {hw * 1.2f, 0.05f, 0.01f});
    MeshBuilder& torso = parts.At(bone::kTorso);
    torso.SetColor({0.82f, 0.12f, 0.14f, 1});  // the shirt under the open jacket
    AddBox(torso, {0, m.torso * 0.55f, m.chestDepth * 0.5f + 0.004f}, {m.chestWidth * 0.34f, m.torso * 0.75f, 0.01f});
    torso.SetColor({0.8f, 0.8f, 0.85f, 1});
    for (float x : {-1.0f, 1.0f})
      for (int k = 0; k < 3; ++k)
        AddBox(torso, {x * m.chestWidth * (0.28f + 0.06f * static_cast<float>(k)), m.torso * 0.96f, 0.02f},
               Vec3(0.02f));
    // The guitar slung across the back, neck up over the right shoulder.
    MeshBuilder& guitar =
        parts.At(bone::kTorso, Turn(At({0.02f, m.torso * 0.45f, -m.chestDepth * 0.5f - 0.05f}), -30, {0, 0, 1}));
    // Body, neck and headstock are all drawn under one transform, so the guitar tilts as a whole.
    // A turn of -30 degrees about z moves the top toward +x, the figure's right.
    guitar.SetColor({0.85f, 0.15f, 0.1f, 1});
    // The outline goes once around, counterclockwise seen from +z, and mirrors itself across x =
    // 0; keep both when moving a point. The points at y = 0 form the waist.
    const std::vector<Vec2> body = {{0, -0.2f},      {0.13f, -0.17f}, {0.16f, -0.08f},  {0.1f, 0.0f},
                                    {0.12f, 0.08f},  {0.08f, 0.14f},  {0, 0.12f},       {-0.08f, 0.14f},
                                    {-0.12f, 0.08f}, {-0.1f, 0.0f},   {-0.16f, -0.08f}, {-0.13f, -0.17f}};
    AddExtrusion(guitar, body, 0.05f);
    guitar.SetColor({0.35f, 0.22f, 0.12f, 1});
    // The neck runs from 0.12, the notch at the top of the outline, to 0.52, and the headstock
    // begins at 0.51, so the three pieces join.
    AddBox(guitar, {0, 0.32f, 0}, {0.045f, 0.4f, 0.03f});
    guitar.SetColor({0.1f, 0.1f, 0.1f, 1});
    AddBox(guitar, {0, 0.55f, 0}, {0.07f, 0.08f, 0.035f});
    // Replaces the guitar's transform on the Torso builder, so the whole guitar has to be drawn
    // before it. The strap's front lies 0.005 ahead of the shirt panel and stays visible across
    // it.
    MeshBuilder& strap =
        parts.At(bone::kTorso, Turn(At({0, m.torso * 0.6f, m.chestDepth * 0.5f + 0.009f}), 35, {0, 0, 1}));
    strap.SetColor({0.4f, 0.25f, 0.12f, 1});
    AddBox(strap, {0, 0, 0}, {0.035f, m.torso * 0.9f, 0.01f});
  };
  return l;
}

Look KikiLook() {
  Look l;
  l.shape = {kProfiles[6].height, 1.25f, 0.9f, 0.9f, 0.92f, 0.82f, 1.0f, 0.82f, 0.8f};
  BodyColors& c = l.colors;
  c.skin = c.forearms = c.hands = c.thighs = {0.99f, 0.86f, 0.76f, 1};
  c.shirt = {0.97f, 0.97f, 0.97f, 1};
  c.upperArms = {0.14f, 0.2f, 0.45f, 1};
  c.trousers = {0.88f, 0.14f, 0.2f, 1};
  c.shins = {0.97f, 0.97f, 0.97f, 1};  // knee socks
  c.shoes = {0.08f, 0.08f, 0.1f, 1};
  c.soles = {0.25f, 0.2f, 0.2f, 1};
  l.motion = {0.95f, 1.0f, 1.0f, 1.25f, 4.0f, false, MenuAction::Sketch};
  l.dress = [](BodyParts& parts) {
    const RigMeasures& m = parts.measures();
    const float hw = m.headWidth * 0.5f, hh = m.headHeight, hd = m.headDepth * 0.5f;
    const Color hair{0.1f, 0.08f, 0.08f, 1}, navy{0.14f, 0.2f, 0.45f, 1}, red{0.88f, 0.14f, 0.2f, 1};
    HairCap(parts, hair, 0.8f);  // a bob with a fringe
    // The fringe ends at about 0.73 of the head's height, just above the whites of the eyes, which
    // reach about 0.67. A much larger depth would cover them.
    Bangs(parts, hair, 0.22f);
    MeshBuilder& head = parts.At(bone::kHead);
    head.SetColor(hair);
    for (float x : {-1.0f, 1.0f})
      AddBevelledBox(head, {x * (hw + 0.012f), hh * 0.5f, -0.02f}, {0.03f, hh * 0.75f, hd * 1.6f}, 0.01f);
    // A turn of 14 degrees about z tips the beret toward the figure's left; the stalk is drawn
    // under the same transform and tilts with it.
    MeshBuilder& beret = parts.At(bone::kHead, Turn(At({0.01f, hh * 1.0f, -0.01f}), 14, {0, 0, 1}));
    beret.SetColor(red);
    AddCylinder(beret, {0, 0, 0}, hw * 1.2f, 0.045f, 12);
    AddCylinder(beret, {0, 0.045f, 0}, 0.01f, 0.025f, 6);
    MeshBuilder& pencil = parts.At(bone::kHead, Turn(At({hw + 0.02f, hh * 0.62f, -0.02f}), 80, {1, 0, 0}));
    pencil.SetColor({1.0f, 0.85f, 0.1f, 1});
    // Starting at -0.07 with a length of 0.14, the pencil is centred on the ear. The turn of 80
    // degrees about x lays it almost level, pointing forward.
    AddCylinder(pencil, {0, -0.07f, 0}, 0.012f, 0.14f, 6);
    MeshBuilder& torso = parts.At(bone::kTorso);
    torso.SetColor(navy);  // sailor stripes
    // The torso is two boxes of different width, 0.86 of the chest up to where the chest box
    // begins at 0.42. The stripes at 0.2 and 0.38 are therefore 0.88 wide and the two above 1.02,
    // each just outside the box it circles.
    for (float y : {0.2f, 0.38f, 0.56f, 0.74f})
      AddBox(torso, {0, m.torso * y, 0}, {(y < 0.42f ? 0.88f : 1.02f) * m.chestWidth, 0.035f, m.chestDepth * 1.04f});
    torso.SetColor(red);  // neckerchief
    AddBox(torso, {0, m.torso * 0.95f, 0.01f}, {m.chestWidth * 0.5f, 0.05f, m.chestDepth * 1.06f});
    Skirt(parts, red, 0.17f, 1.3f);
  };
  return l;
}

// All looks are built together on the first call and live until the program ends, so the returned
// reference stays valid. The order must match kProfiles. A negative index turns into a huge
// unsigned one, which at() rejects with an exception.
const Look& LookOf(int index) {
  static const std::array<Look, kCharacterCount> looks = {MaxLook(),     StellaLook(),   TaditaLook(), AkioLook(),
                                                          RunubisLook(), RockStarLook(), KikiLook()};
  return looks.at(static_cast<size_t>(index));
}

// Callers run this before they index the plain arrays, whose operator[] does not check, and it
// gives an error that names the bad index.
void CheckIndex(int index) {
  if (index < 0 || index >= kCharacterCount)
    throw std::out_of_range("no character " + std::to_string(index) + " (there are " + std::to_string(kCharacterCount) +
                            ")");
}

}  // namespace

// The span points at a constant table with static storage, so callers may keep it.
std::span<const CharacterProfile> CharacterProfiles() { return kProfiles; }

// Returns the row number used as index everywhere else, or -1 when no row has this id;
// BuildCharacter would throw on that -1.
int CharacterIndexById(std::string_view idHero) {
  for (int i = 0; i < kCharacterCount; ++i)
    if (kProfiles[static_cast<size_t>(i)].idHero == idHero) return i;
  return -1;
}

// Same search over the body codes, which CharacterItemSetups also writes into its entries.
int CharacterIndexByBody(std::string_view codeBody) {
  for (int i = 0; i < kCharacterCount; ++i)
    if (kProfiles[static_cast<size_t>(i)].codeBody == codeBody) return i;
  return -1;
}

// Clips are made for one character when first asked for, and later calls return the same set. If
// building throws, the slot stays empty and the next call tries again.
const CharacterClips& CharacterClipsOf(int index) {
  CheckIndex(index);
  static std::array<std::unique_ptr<const CharacterClips>, kCharacterCount> sets;
  auto& set = sets[static_cast<size_t>(index)];
  if (!set) {
    const Look& look = LookOf(index);
    // Measures the dressed figure and not the bare one, so hats, skirts and props count when poses
    // look for the body's lowest point.
    set = std::make_unique<const CharacterClips>(
        BuildCharacterClips(look.motion, MeasureBody(look.shape, look.colors, look.dress)));
  }
  return *set;
}

// The root gets the profile's name and the clip player. The player sits there because clip paths
// such as "Hips/Torso" start below the root. Figures of the same character share their clips
// through ClipPtr.
GameObject& BuildCharacter(Engine& engine, int index, GameObject* parent) {
  CheckIndex(index);
  const Look& look = LookOf(index);
  GameObject& root = BuildRig(engine, look.shape, look.colors, look.dress, parent,
                              std::string(kProfiles[static_cast<size_t>(index)].name));
  auto& player = root.AddComponent<anim::ClipPlayer>();
  for (const anim::ClipPtr& clip : CharacterClipsOf(index).All()) player.AddClip(clip);
  return root;
}

// An unknown code gives null before anything is created, unlike BuildCharacter, which throws for a
// bad index.
GameObject* BuildCharacterByBody(Engine& engine, std::string_view codeBody, GameObject* parent) {
  const int index = CharacterIndexByBody(codeBody);
  return index < 0 ? nullptr : &BuildCharacter(engine, index, parent);
}

// The profile holds string views, so the texts are copied into strings the hero owns. Name and
// height are not passed on here.
void AssignCharacterProfile(HeroController& hero, const CharacterProfile& profile) {
  hero.idHero = std::string(profile.idHero);
  hero.codeBody = std::string(profile.codeBody);
  hero.costHero = profile.costHero;
  hero.noteHero = profile.noteHero;
}

// Gives one entry per character for each place whose item matches, so the magnet yields seven. A
// name missing from the table gives an empty list and no error.
std::vector<SetupItemBody> CharacterItemSetups(std::string_view nameItem) {
  struct Place {
    std::string_view item;
    const char* bone;
    Vec3 point;  // design units
    Vec3 angle;
  };
  // Models are drawn for an adult figure, upright and facing +z; the magnet points along the arm
  // held forward, the parasol up the arm held overhead.
  static constexpr Place kPlaces[] = {
      {item::kShoeLeft, bone::kFootL, {0, 0, 0}, {0, 0, 0}},
      {item::kShoeRight, bone::kFootR, {0, 0, 0}, {0, 0, 0}},
      {item::kMagnet, bone::kHandR, {0, -0.06f, 0.01f}, {90, 0, 0}},
      {item::kRocket, bone::kBack, {0, 0, -0.02f}, {0, 0, 0}},
      {item::kCable, bone::kBoard, {0, 0, 0}, {0, 0, 0}},
      {item::kSkis, bone::kBoard, {0, 0, 0}, {0, 0, 0}},
      {item::kParasol, bone::kHandR, {0, -0.05f, 0}, {180, 0, 0}},
  };
  std::vector<SetupItemBody> out;
  for (const Place& place : kPlaces) {
    if (place.item != nameItem) continue;
    for (int i = 0; i < kCharacterCount; ++i) {
      // The bare figure is enough here: accessories change the bone boxes but not the scale, which
      // depends on the shape alone.
      const float s = MeasureRig(LookOf(i).shape).scale;
      // Offset and model size take the same scale, so an item fits a small hand as it does an
      // adult's. At a scale of 0.85 the magnet's offset of -0.06 becomes -0.051; the angles stay
      // as they are.
      out.emplace_back(std::string(kProfiles[static_cast<size_t>(i)].codeBody), place.bone, place.point * s,
                       place.angle, Vec3(s));
    }
  }
  return out;
}

}  // namespace qm::content
