#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
namespace qm::gl {

// Meshes, batches and particles. The world bend is applied in camera space, before projection:
// see WorldBend in RenderSettings.h for the formula.
//
// The picture is fill-bound on software rasterizers, so everything that does not change across a
// triangle is worked out per vertex: the material and vertex colours, the light and the fog
// factor. The models are flat-shaded (a face's corners share one normal), so per-vertex light is
// exact per face. The fog factor is affine in camera space and perspective-correct interpolation
// reproduces it exactly; it is clamped per pixel so triangles that cross the fog's start or end
// stay right.
//
// Light: the key light (the scene's directional Light) in soft toon bands, plus a hemispheric
// fill, the sky's colour on faces turned up and the ground's on faces turned down, plus, on
// materials that ask for it, a rim of light where the surface turns away from the eye:
//   key  = max(n . -L, 0), banded: b = bands * key; key = (floor(b) + smoothstep(0.4, 0.6, fract(b))) / bands
//   fill = mix(groundFill, skyFill, n.y * 0.5 + 0.5)
//   rim  = rimColor * rimStrength * (1 - max(n . toEye, 0))^2
//   colour = material x vertex colour x (fill + light x key) + rim
inline constexpr const char* kStandardVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec4 uBend;      // bend x, bend y, bias x, bias y
uniform float uBendScale; // 0: no bend for this material
uniform vec4 uColor;
uniform float uUseVertexColor;
uniform float uLit;
uniform vec3 uLightDirection;  // the way the light travels, world space
uniform vec3 uLightColor;
uniform vec3 uAmbient;        // the fill from the sky
uniform vec3 uGroundAmbient;  // the fill from below
uniform float uToonBands;     // 0: smooth
uniform vec3 uCameraPosition;
uniform vec3 uRimColor;
uniform float uRim;           // the material's rim strength; 0: none
uniform float uFogOn;
uniform vec2 uFogRange;  // start, end
out vec4 vColor;  // material colour x vertex colour x light
out vec2 vUv;
out float vFog;   // share of the surface's own colour, unclamped
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vec4 view = uView * world;
  float dx = max(view.z - uBend.z, 0.0);
  float dy = max(view.z - uBend.w, 0.0);
  view.x += uBend.x * uBendScale * dx * dx;
  view.y += uBend.y * uBendScale * dy * dy;
  vec4 c = uColor * mix(vec4(1.0), aColor, uUseVertexColor);
  if (uLit > 0.5) {
    vec3 n = normalize(uNormalMatrix * aNormal);
    float key = max(dot(n, -uLightDirection), 0.0);
    if (uToonBands > 0.5) {
      float b = key * uToonBands;
      float band = floor(b);
      key = (band + smoothstep(0.4, 0.6, b - band)) / uToonBands;
    }
    vec3 fill = mix(uGroundAmbient, uAmbient, n.y * 0.5 + 0.5);
    c.rgb *= fill + uLightColor * key;
    if (uRim > 0.0) {
      float away = 1.0 - max(dot(n, normalize(uCameraPosition - world.xyz)), 0.0);
      c.rgb += uRimColor * (uRim * away * away);
    }
  }
  vColor = c;
  float span = max(uFogRange.y - uFogRange.x, 1e-4);
  vFog = uFogOn > 0.5 ? (uFogRange.y - view.z) / span : 1.0;
  vUv = aUv;
  gl_Position = uProjection * view;
}
)";

// The fragment stage comes in two builds: with the material's texture, and without one (most of
// the scene), which then samples nothing.
inline constexpr const char* kStandardFragmentTextured = "#define TEXTURED\n";
inline constexpr const char* kStandardFragmentPlain = "";
inline constexpr const char* kStandardFragment = R"(
precision highp float;
in vec4 vColor;
in vec2 vUv;
in float vFog;
uniform sampler2D uTexture;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
#ifdef TEXTURED
  vec4 c = vColor * texture(uTexture, vUv);
#else
  vec4 c = vColor;
#endif
  c.rgb = mix(uFogColor, c.rgb, clamp(vFog, 0.0, 1.0));
  fragColor = c;
}
)";

// The procedural sky: a full-screen triangle at the far plane, drawn after the opaque geometry
// with the depth test, so only the pixels nothing covers pay for it. The view direction is affine
// across the screen (the sky's camera turns but does not move), so the corners work it out, turned
// by the sky's rotation, and each pixel only normalises the interpolated direction and reads the
// clouds from their picture.
inline constexpr const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInverseViewProjection;  // of the camera's rotation only
uniform float uRotation;              // degrees about the vertical axis
out vec3 vDirection;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vec4 farP = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vec3 dir = farP.xyz / farP.w;
  float a = radians(uRotation);
  // Turning the sky by +a about y is looking up the direction turned by -a.
  vDirection = vec3(cos(a) * dir.x - sin(a) * dir.z, dir.y, sin(a) * dir.x + cos(a) * dir.z);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

inline constexpr const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDirection;
uniform vec3 uTopColor;
uniform vec3 uHorizonColor;
uniform vec3 uBottomColor;
uniform vec3 uCloudColor;
uniform float uCloudAmount;
uniform sampler2D uClouds;  // the clouds' noise, see SkyClouds.h
uniform float uCloudScale;  // from the plane the sky looks up to the noise picture
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vDirection);
  float e = dir.y;
  vec3 c = e >= 0.0 ? mix(uHorizonColor, uTopColor, sqrt(e)) : mix(uHorizonColor, uBottomColor, sqrt(-e));
  if (e > 0.0 && uCloudAmount > 0.0) {
    vec2 uv = dir.xz / (e + 0.2) * 1.5;
    float n = texture(uClouds, uv * uCloudScale + 0.5).a;
    float cover = smoothstep(1.0 - uCloudAmount, 1.0 - uCloudAmount + 0.25, n) * smoothstep(0.0, 0.25, e);
    c = mix(c, uCloudColor, cover * 0.85);
  }
  fragColor = vec4(c, 1.0);
}
)";

// The 2D canvas: pixels (origin bottom left) to clip space.
inline constexpr const char* kCanvasVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* kCanvasFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = vColor * texture(uTexture, vUv); }
)";

}  // namespace qm::gl
