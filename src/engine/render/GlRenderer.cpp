/*
 * Draws the scene and the interface with OpenGL ES 3. Render decides whether a frame is needed,
 * DrawFrame runs the active cameras in order of depth and lays the canvas on top, and DrawCamera
 * sorts what one camera sees into commands before issuing them. Small meshes and particles are
 * moved to world space on the CPU and joined in a streamed buffer, while larger meshes keep
 * buffers of their own. GlState holds the GL objects and the lists reused from camera to camera.
 * The constructor, the destructor, DrawFrame and the read-backs make the window's context current;
 * the other GL calls rely on that.
 */
#include "engine/render/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/DriverAllocations.h"
#include "engine/render/GlCanvas2D.h"
#include "engine/render/GlShaders.h"
#include "engine/render/SkyClouds.h"

namespace qm {

namespace {

// Shaders and programs report a failed build alike: a status flag and the driver's log.
using GetStatusFn = void(GL_APIENTRY*)(GLuint, GLenum, GLint*);
using GetInfoLogFn = void(GL_APIENTRY*)(GLuint, GLsizei, GLsizei*, GLchar*);
using DeleteFn = void(GL_APIENTRY*)(GLuint);

// Unless the object's `status` is set, deletes it and throws "<kind> '<name>' <failure>: <log>".
void ThrowUnlessBuilt(GLuint object, GLenum status, GetStatusFn getStatus, GetInfoLogFn getInfoLog, DeleteFn destroy,
                      const char* kind, const char* name, const char* failure) {
  // Starts at 0, so a query that writes nothing counts as a failure.
  GLint ok = 0;
  getStatus(object, status, &ok);
  if (ok) return;
  // Zero-filled, so the text is terminated even if the driver writes nothing. A log of more than
  // 2047 characters is cut.
  char log[2048] = {};
  getInfoLog(object, sizeof log, nullptr, log);
  // The log goes with the object, so it is read first; the caller never gets the id, so the object
  // has to be deleted before the throw.
  destroy(object);
  throw std::runtime_error(std::string(kind) + " '" + name + "' " + failure + ": " + log);
}

// Returns a compiled shader that the caller must delete, or throws with nothing left behind.
GLuint Compile(GLenum type, const char* source, const char* name) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  ThrowUnlessBuilt(s, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, glDeleteShader, "shader", name,
                   "does not compile");
  return s;
}

// Builds both stages and joins them into a program the caller owns. When a step fails, the objects
// made so far are deleted before the exception leaves.
GLuint Link(const char* vertex, const char* fragment, const char* name) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex, name);
  GLuint fs = 0;
  try {
    fs = Compile(GL_FRAGMENT_SHADER, fragment, name);
  } catch (...) {
    glDeleteShader(vs);  // the vertex stage compiled; don't leave it behind
    throw;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL only marks attached shaders for deletion and frees them with the program, so their ids can
  // be dropped here whether or not the link succeeded.
  glDeleteShader(vs);
  glDeleteShader(fs);
  ThrowUnlessBuilt(p, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, glDeleteProgram, "program", name,
                   "does not link");
  return p;
}

// The textured and the plain program share these uniforms, but GL may give the same name another
// location in each, so both look up their own set.
struct StandardProgram {
  GLuint id = 0;
  GLint model, normalMatrix, view, projection, bend, bendScale;
  GLint color, texture, useVertexColor, lit, lightDirection, lightColor, ambient, groundAmbient, toonBands;
  GLint cameraPosition, rimColor, rim, fogOn, fogColor, fogRange;
  void Load(bool textured) {
    // The version directive must be the first line of the shader, so it goes before the piece
    // chosen by `textured`; the shared body follows.
    const std::string fragment = std::string("#version 300 es\n") +
                                 (textured ? gl::kStandardFragmentTextured : gl::kStandardFragmentPlain) +
                                 gl::kStandardFragment;
    id = Link(gl::kStandardVertex, fragment.c_str(), textured ? "standard textured" : "standard");
    // A uniform the compiler found unused gets location -1, and GL ignores writes to -1, so the
    // drawing code can set them all without checking.
    model = glGetUniformLocation(id, "uModel");
    normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    view = glGetUniformLocation(id, "uView");
    projection = glGetUniformLocation(id, "uProjection");
    bend = glGetUniformLocation(id, "uBend");
    bendScale = glGetUniformLocation(id, "uBendScale");
    color = glGetUniformLocation(id, "uColor");
    texture = glGetUniformLocation(id, "uTexture");
    useVertexColor = glGetUniformLocation(id, "uUseVertexColor");
    lit = glGetUniformLocation(id, "uLit");
    lightDirection = glGetUniformLocation(id, "uLightDirection");
    lightColor = glGetUniformLocation(id, "uLightColor");
    ambient = glGetUniformLocation(id, "uAmbient");
    groundAmbient = glGetUniformLocation(id, "uGroundAmbient");
    toonBands = glGetUniformLocation(id, "uToonBands");
    cameraPosition = glGetUniformLocation(id, "uCameraPosition");
    rimColor = glGetUniformLocation(id, "uRimColor");
    rim = glGetUniformLocation(id, "uRim");
    fogOn = glGetUniformLocation(id, "uFogOn");
    fogColor = glGetUniformLocation(id, "uFogColor");
    fogRange = glGetUniformLocation(id, "uFogRange");
  }
};

struct SkyProgram {
  GLuint id = 0;
  GLint inverseViewProjection, rotation, top, horizon, bottom, cloud, cloudAmount, clouds, cloudScale;
  void Load() {
    id = Link(gl::kSkyVertex, gl::kSkyFragment, "sky");
    inverseViewProjection = glGetUniformLocation(id, "uInverseViewProjection");
    rotation = glGetUniformLocation(id, "uRotation");
    top = glGetUniformLocation(id, "uTopColor");
    horizon = glGetUniformLocation(id, "uHorizonColor");
    bottom = glGetUniformLocation(id, "uBottomColor");
    cloud = glGetUniformLocation(id, "uCloudColor");
    cloudAmount = glGetUniformLocation(id, "uCloudAmount");
    clouds = glGetUniformLocation(id, "uClouds");
    cloudScale = glGetUniformLocation(id, "uCloudScale");
  }
};

struct CanvasProgram {
  GLuint id = 0;
  GLint screenSize, texture;
  void Load() {
    id = Link(gl::kCanvasVertex, gl::kCanvasFragment, "canvas");
    screenSize = glGetUniformLocation(id, "uScreenSize");
    texture = glGetUniformLocation(id, "uTexture");
  }
};

// The slot behind one TextureId. A texture of 0 marks a destroyed one; slots are not handed out
// again, so an old id cannot come to mean another picture.
struct TextureEntry {
  GLuint texture = 0;
  int width = 0;
  int height = 0;
  PixelFormat format = PixelFormat::Rgba8;
  bool mipmapped = false;  // repeating textures tile surfaces at every distance
};

// Buffers of a mesh too large to stream. version is the state of the mesh last uploaded, and
// lastUsed the frame that last drew it, by which PurgeCaches judges its age.
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  unsigned version = 0;
  GLsizei indexCount = 0;
  long long lastUsed = 0;
};

// The GL side of a render texture. owner is weak, so this cache does not keep the texture alive.
// raw is trusted only while owner has not expired, because a new render texture could be given the
// address of a freed one.
struct TargetEntry {
  std::weak_ptr<RenderTexture> owner;
  const RenderTexture* raw = nullptr;
  GLuint fbo = 0, depth = 0;
  TextureId texture = 0;
  // Set when a camera picks the target; ReadPixels refuses an entry without it.
  bool drawn = false;
};

// One thing to draw in a camera's pass.
struct DrawItem {
  // Not null in the lists: mesh renderers without a material are skipped, and particle systems
  // without one get particleMaterial. Exactly one of the two pointers below is set, and
  // appendItems branches on renderer.
  const Material* material = nullptr;
  const MeshRenderer* renderer = nullptr;
  const ParticleSystem* particles = nullptr;
  // Camera-space z of the mesh's bounds centre or of the particle system's position; larger is
  // farther away.
  float depth = 0.0f;
};

// Runs of one material in the sorted opaque list.
struct MaterialRun {
  // A half-open range of the sorted list: begin belongs to the run, end does not.
  size_t begin = 0, end = 0;
  int renderQueue = 0;
  float nearest = 0.0f;
};

// Opaque items nearest first, so the depth test rejects hidden pixels before they are shaded,
// while keeping each material's items together for batching: items are grouped by queue and
// material and sorted near to far inside a group, and the groups of a queue go nearest first.
void SortFrontToBack(std::vector<DrawItem>& items, std::vector<MaterialRun>& runs, std::vector<DrawItem>& scratch) {
  // Comparing material addresses only brings equal materials together. The order it gives the
  // groups means nothing and is replaced by the second sort.
  std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    if (a.material != b.material) return a.material < b.material;
    return a.depth < b.depth;
  });
  runs.clear();
  // Inside a group the items already run near to far, so the depth of a run's first item is its
  // nearest.
  for (size_t i = 0; i < items.size(); ++i) {
    if (i == 0 || items[i].material != items[i - 1].material)
      runs.push_back({i, i, items[i].material->renderQueue, items[i].depth});
    runs.back().end = i + 1;
  }
  // With material A at depths 5 and 9 and B at 2 and 20, B's run goes first and the list becomes
  // 2, 20, 5, 9. B's item at 20 stays ahead of A's at 5, which keeps B in one batch.
  std::stable_sort(runs.begin(), runs.end(), [](const MaterialRun& a, const MaterialRun& b) {
    if (a.renderQueue != b.renderQueue) return a.renderQueue < b.renderQueue;
    return a.nearest < b.nearest;
  });
  scratch.clear();
  for (const MaterialRun& r : runs)
    scratch.insert(scratch.end(), items.begin() + static_cast<long>(r.begin), items.begin() + static_cast<long>(r.end));
  // Swapping keeps the storage of both vectors for the next camera.
  items.swap(scratch);
}

// The offscreen picture the cameras draw into when the render scale is below 1.
struct SceneTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  glm::ivec2 size{0, 0};
};

// One draw call. A streamed command covers a range of the shared index buffer whose vertices are
// already in world space, so model, normalMatrix and mirrored keep their defaults; they are filled
// in for a mesh with its own buffers.
struct DrawCommand {
  const Material* material = nullptr;
  bool streamed = true;
  GLuint vao = 0;  // own buffers when not streamed
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  Mat4 model{1.0f};
  glm::mat3 normalMatrix{1.0f};
  bool mirrored = false;
};

// Describes Vertex to the bound vertex array. The vertex buffer must be bound as well before the
// call, since each attribute remembers the array buffer that is current when its pointer is set.
void SetVertexLayout() {
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  // The four colour bytes are normalised, so the shader gets 0 to 1: a byte of 255 arrives as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                        reinterpret_cast<void*>(offsetof(Vertex, color)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, uv)));
}

// Grows a buffer to hold `bytes` (doubling) and uploads the data.
void Upload(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacity) {
    // With 1000 bytes of room, a need for 1200 makes it 2000, and a need for 3000 makes it 3000.
    // Slowly growing scenes thus reallocate rarely.
    capacity = std::max(bytes, capacity * 2);
    glBufferData(target, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  }
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Whether a camera leaves no pixel of its target as it was: it fills the target and clears its
// colour, or clears to the sky, which covers whatever its geometry leaves.
bool PaintsWholeTarget(const Camera& camera) {
  const RectF& v = camera.viewport;
  const bool fills = v.x <= 0.0f && v.y <= 0.0f && v.x + v.width >= 1.0f && v.y + v.height >= 1.0f;
  // A Skybox camera without a usable sky falls back to its background colour in DrawCamera, so it
  // covers the target either way.
  return fills && (camera.clearFlags == CameraClear::Skybox || camera.clearFlags == CameraClear::SolidColor);
}

bool InLayerAndActive(const Component& c, const Camera& camera) {
  return c.isActiveAndEnabled() && camera.Sees(c.gameObject().layer());
}

}  // namespace

struct GlState {
  StandardProgram standard;          // materials without a texture
  StandardProgram standardTextured;  // materials with one
  SkyProgram sky;
  CanvasProgram canvas;
  std::vector<TextureEntry> textures;  // index = TextureId; 0 is white
  // Keyed by the mesh's id and not tied to its lifetime: the entry of a mesh that is gone is no
  // longer used and ages out in PurgeCaches.
  std::unordered_map<uint64_t, GpuMesh> meshes;
  std::vector<TargetEntry> targets;
  GLuint streamVao = 0, streamVbo = 0, streamIbo = 0;
  size_t streamVboCapacity = 0, streamIboCapacity = 0;
  GLuint canvasVao = 0, canvasVbo = 0, canvasIbo = 0;
  size_t canvasVboCapacity = 0, canvasIboCapacity = 0;
  GLuint skyVao = 0;
  // 0 until DrawSky makes the picture. That value is free to mean this, as id 0 belongs to the
  // white texture.
  TextureId skyClouds = 0;
  std::vector<Vertex> stream;
  std::vector<uint32_t> streamIndices;
  std::vector<DrawItem> opaque, transparent, sorted;
  std::vector<MaterialRun> runs;
  SceneTarget scene;
  std::vector<DrawCommand> commands;
  std::vector<Camera*> cameraOrder;
  std::vector<uint8_t> flipScratch;
  MaterialPtr particleMaterial;
  PixelImage screen;
  // True from the end of one DrawFrame to the start of the next; ReadScreen fails without it.
  bool screenValid = false;
  // Counts drawn frames only, so cached meshes do not age while Render skips drawing.
  long long frame = 0;
};

GlRenderer::GlRenderer(Engine& engine, Window& window)
    : Renderer(engine),
      window_(window),
      gl_(std::make_unique<GlState>()),
      canvas_(std::make_unique<GlCanvas2D>(*this)) {
  // The driver's shader compiler keeps blocks it never frees; sanitized builds do not count them.
  QM_DRIVER_ALLOCATIONS_UNCHECKED;
  // The programs, buffers and textures below are made in whichever context is current, so this
  // comes first.
  window_.MakeCurrent();
  gl_->standard.Load(false);
  gl_->standardTextured.Load(true);
  gl_->sky.Load();
  gl_->canvas.Load();

  glGenVertexArrays(1, &gl_->streamVao);
  glGenBuffers(1, &gl_->streamVbo);
  glGenBuffers(1, &gl_->streamIbo);
  // The vertex array remembers the index buffer and attribute sources set while it is bound.
  // Upload later resizes storage under the same buffer names, so this setup is needed only once.
  glBindVertexArray(gl_->streamVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->streamVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->streamIbo);
  SetVertexLayout();

  glGenVertexArrays(1, &gl_->canvasVao);
  glGenBuffers(1, &gl_->canvasVbo);
  glGenBuffers(1, &gl_->canvasIbo);
  glBindVertexArray(gl_->canvasVao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->canvasVbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->canvasIbo);
  using CV = GlCanvas2D::Vertex;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(CV), reinterpret_cast<void*>(offsetof(CV, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(CV), reinterpret_cast<void*>(offsetof(CV, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(CV), reinterpret_cast<void*>(offsetof(CV, color)));

  // Stays without attributes: DrawSky draws three vertices that read no buffer.
  glGenVertexArrays(1, &gl_->skyVao);
  glBindVertexArray(0);

  const uint8_t white[4] = {255, 255, 255, 255};
  // Has to be filled before any other texture is made, so that white gets the first slot.
  gl_->textures.emplace_back();  // id 0
  glGenTextures(1, &gl_->textures[0].texture);
  glBindTexture(GL_TEXTURE_2D, gl_->textures[0].texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default filter expects mipmaps, which this texture lacks; it would count as incomplete and
  // sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  gl_->textures[0].width = gl_->textures[0].height = 1;

  auto particle = std::make_shared<Material>("Particle");
  particle->lit = false;
  particle->fog = false;
  particle->blend = BlendMode::Additive;
  particle->doubleSided = true;
  particle->texture = softSpotTexture();
  gl_->particleMaterial = particle;
  MakeProceduralTextures();
  // Gives the canvas its size at once, so code that asks for it before the first frame does not
  // get 0 by 0.
  canvas_->BeginFrame(Vec2(window_.drawableSize()));
}

GlRenderer::~GlRenderer() {
  window_.MakeCurrent();
  // Destroyed slots hold 0 and are skipped. The colour textures of render targets are in this list
  // too, which is why the loop over targets deletes only framebuffers and depth buffers.
  for (auto& t : gl_->textures)
    if (t.texture) glDeleteTextures(1, &t.texture);
  for (auto& [id, m] : gl_->meshes) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& t : gl_->targets) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteRenderbuffers(1, &t.depth);
  }
  ReleaseSceneFramebuffer();
  const GLuint vaos[3] = {gl_->streamVao, gl_->canvasVao, gl_->skyVao};
  glDeleteVertexArrays(3, vaos);
  const GLuint buffers[4] = {gl_->streamVbo, gl_->streamIbo, gl_->canvasVbo, gl_->canvasIbo};
  glDeleteBuffers(4, buffers);
  glDeleteProgram(gl_->standard.id);
  glDeleteProgram(gl_->standardTextured.id);
  glDeleteProgram(gl_->sky.id);
  glDeleteProgram(gl_->canvas.id);
}

Canvas2D& GlRenderer::canvas() { return *canvas_; }

Vec2 GlRenderer::screenSize() { return Vec2(window_.drawableSize()); }

const char* GlRenderer::glRendererName() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

// ------------------------------------------------------------------ textures

TextureId GlRenderer::BackendCreateTexture(int w, int h, PixelFormat f, const void* px, TextureWrap wrap) {
  TextureEntry e;
  e.width = w;
  e.height = h;
  e.format = f;
  // Remembered so that BackendUpdateTexture knows to rebuild the smaller levels.
  e.mipmapped = wrap == TextureWrap::Repeat;
  glGenTextures(1, &e.texture);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  // Rows are packed without gaps. With GL's default alignment of 4, an Alpha8 picture 3 pixels
  // wide would be read as if each row took 4 bytes.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  const GLenum wrapMode = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // One mipmap level per pixel, bilinear within it: a software rasterizer pays twice for blending
  // two levels, and the step between them does not show on tiled patterns.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, e.mipmapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
  const size_t bpp = f == PixelFormat::Rgba8 ? 4 : 1;
  const size_t row = static_cast<size_t>(w) * bpp;
  // Flip rows: callers give the top row first, GL wants the bottom row first.
  const void* data = nullptr;
  // In a picture of 4 rows, row 0 goes to place 3 and row 3 to place 0.
  if (px) {
    gl_->flipScratch.resize(row * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
      std::memcpy(&gl_->flipScratch[row * static_cast<size_t>(h - 1 - y)],
                  static_cast<const uint8_t*>(px) + row * static_cast<size_t>(y), row);
    data = gl_->flipScratch.data();
  } else {
    // assign and not resize: the scratch may still hold an earlier picture, which resize would
    // leave in place instead of transparent black.
    gl_->flipScratch.assign(row * static_cast<size_t>(h), 0);
    data = gl_->flipScratch.data();
  }
  if (f == PixelFormat::Rgba8) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  } else {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, data);
    // Coverage textures read as white with the byte as alpha, so the quad's colour shows.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  }
  // Comes after the upload, since the smaller levels are computed from the full-size one.
  if (e.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
  gl_->textures.push_back(e);
  return static_cast<TextureId>(gl_->textures.size() - 1);
}

// Replaces part of a texture. Unknown or destroyed ids and rectangles that reach outside the
// texture are ignored without a message; px has to hold w * h packed pixels in the texture's own
// format.
void GlRenderer::BackendUpdateTexture(TextureId id, int x, int y, int w, int h, const void* px) {
  if (id >= gl_->textures.size() || !gl_->textures[id].texture) return;
  const TextureEntry& e = gl_->textures[id];
  if (x < 0 || y < 0 || x + w > e.width || y + h > e.height) return;
  const size_t bpp = e.format == PixelFormat::Rgba8 ? 4 : 1;
  const size_t row = static_cast<size_t>(w) * bpp;
  gl_->flipScratch.resize(row * static_cast<size_t>(h));
  for (int r = 0; r < h; ++r)
    std::memcpy(&gl_->flipScratch[row * static_cast<size_t>(h - 1 - r)],
                static_cast<const uint8_t*>(px) + row * static_cast<size_t>(r), row);
  glBindTexture(GL_TEXTURE_2D, e.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // y counts from the top but GL counts from the bottom: in a texture 100 high, 10 rows at y = 20
  // start at GL row 100 - 20 - 10 = 70.
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, e.height - y - h, w, h, e.format == PixelFormat::Rgba8 ? GL_RGBA : GL_RED,
                  GL_UNSIGNED_BYTE, gl_->flipScratch.data());
  if (e.mipmapped) glGenerateMipmap(GL_TEXTURE_2D);
}

void GlRenderer::BackendDestroyTexture(TextureId id) {
  // White must stay, as GlTexture falls back to it. Destroying an unknown id, or the same id
  // twice, does nothing.
  if (id == 0 || id >= gl_->textures.size() || !gl_->textures[id].texture) return;
  glDeleteTextures(1, &gl_->textures[id].texture);
  // The slot is emptied rather than erased, because ids are indices and later ones would shift.
  gl_->textures[id] = TextureEntry{};
}

unsigned GlRenderer::GlTexture(TextureId id) const {
  // A material or quad may still hold the id of a destroyed texture. It then draws with white,
  // where binding GL's texture 0 would give black.
  if (id < gl_->textures.size() && gl_->textures[id].texture) return gl_->textures[id].texture;
  return gl_->textures[0].texture;
}

// ------------------------------------------------------------------ frame

void GlRenderer::BeginFrame() {
  Renderer::BeginFrame();
  canvas_->BeginFrame(Vec2(window_.drawableSize()));
}

void GlRenderer::Render() {
  // Taken and reset before drawing, so one request gives one frame, and a request made while
  // drawing counts for the next call.
  const bool requested = drawRequested_;
  drawRequested_ = false;
  if (!drawEveryFrame && pendingScreenshots_.empty() && !requested) {
    // The figures of a skipped frame are zero, but the running total of drawn frames carries on.
    stats_ = RenderStats{0, 0, 0, 0, stats_.framesRendered};
    return;
  }
  DrawFrame();
  if (!pendingScreenshots_.empty()) {
    // Read before the swap, after which the back buffer's content is undefined. The waiting
    // screenshots are finished either way, with the picture or with an error.
    if (ReadScreen(gl_->screen))
      FinishScreenshots(&gl_->screen, {});
    else
      FinishScreenshots(nullptr, "the picture could not be read back");
  }
  if (presentFrames) window_.Swap();
}

void GlRenderer::PurgeCaches() {
  ++gl_->frame;
  for (auto it = gl_->meshes.begin(); it != gl_->meshes.end();) {
    // A mesh last used in frame 100 loses its buffers in frame 401. Should it appear again,
    // DrawCamera uploads it afresh.
    if (gl_->frame - it->second.lastUsed > 300) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = gl_->meshes.erase(it);
    } else {
      ++it;
    }
  }
  for (size_t i = 0; i < gl_->targets.size();) {
    TargetEntry& t = gl_->targets[i];
    if (t.owner.expired()) {
      glDeleteFramebuffers(1, &t.fbo);
      glDeleteRenderbuffers(1, &t.depth);
      DestroyTexture(t.texture);
      // The last entry fills the gap and i stays where it is, so the moved entry is checked next.
      t = gl_->targets.back();
      gl_->targets.pop_back();
    } else {
      ++i;
    }
  }
}

void GlRenderer::DrawFrame() {
  // llvmpipe compiles shader variants while drawing and keeps some of them for good.
  QM_DRIVER_ALLOCATIONS_UNCHECKED;
  window_.MakeCurrent();
  // Needs the current context, because it deletes GL objects, and runs before the cameras because
  // it moves entries of the target list.
  PurgeCaches();
  stats_ = RenderStats{0, 0, 0, 0, stats_.framesRendered};
  // Cleared before drawing starts, so a frame broken off by an exception cannot be read back as a
  // finished picture.
  gl_->screenValid = false;

  const glm::ivec2 screen = window_.drawableSize();
  sceneSize_ = ScaledSceneSize(screen, renderScale());
  // At full size the cameras draw straight into the window's framebuffer, 0, and no copy is
  // needed. SceneFramebuffer also returns 0 when it cannot build one, and the next line then goes
  // back to the full size.
  const GLuint sceneFbo = sceneSize_ == screen ? 0 : SceneFramebuffer(sceneSize_);
  if (sceneFbo == 0) sceneSize_ = screen;
  auto& order = gl_->cameraOrder;
  order.clear();
  for (Camera* c : cameras())
    if (c->isActiveAndEnabled()) order.push_back(c);
  // Stable, so cameras of equal depth keep their order from cameras().
  std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glViewport(0, 0, sceneSize_.x, sceneSize_.y);
  // The scissor and the write masks limit glClear as well, so settings left from earlier drawing
  // would leave parts uncleared.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // A software rasterizer writes every pixel of a clear: skipped when the first camera on the
  // screen paints the whole of it anyway.
  const auto onScreen = std::find_if(order.begin(), order.end(), [](const Camera* c) { return !c->targetTexture; });
  if (onScreen == order.end() || !PaintsWholeTarget(**onScreen)) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // A camera that fills a texture needs a lower depth than the one that shows it; otherwise the
  // picture shown is from the frame before.
  for (Camera* c : order) DrawCamera(*c, sceneFbo, sceneSize_);

  // The scissor would also cut the blit, which has to fill the whole window.
  glDisable(GL_SCISSOR_TEST);
  if (sceneFbo != 0) {
    // The 3D view at its reduced size, stretched over the window; the interface is drawn on top at
    // the window's full resolution.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, sceneSize_.x, sceneSize_.y, 0, 0, screen.x, screen.y, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  DrawCanvas();
  gl_->screenValid = true;
  ++stats_.framesRendered;
}

glm::ivec2 GlRenderer::ScaledSceneSize(glm::ivec2 screen, float scale) {
  // A scale above 1 does not enlarge the picture.
  if (scale >= 1.0f) return screen;
  auto side = [&](int pixels) {
    // At scale 0.5, 1080 by 1921 becomes 540 by 961, since 960.5 rounds up. At least 1 pixel is
    // kept, as a framebuffer of size 0 would not be complete.
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(pixels) * scale)));
  };
  return {side(screen.x), side(screen.y)};
}

unsigned GlRenderer::SceneFramebuffer(glm::ivec2 size) {
  SceneTarget& t = gl_->scene;
  // Asked for in every scaled frame, but storage is made anew only when the size changes.
  if (t.fbo && t.size == size) return t.fbo;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenRenderbuffers(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  // New storage replaces the old under the same names, so a resize needs no new objects.
  glBindRenderbuffer(GL_RENDERBUFFER, t.color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, t.color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    // Draw at full size rather than not at all.
    ReleaseSceneFramebuffer();
    return 0;
  }
  t.size = size;
  return t.fbo;
}

void GlRenderer::ReleaseSceneFramebuffer() {
  SceneTarget& t = gl_->scene;
  if (!t.fbo) return;
  glDeleteFramebuffers(1, &t.fbo);
  glDeleteRenderbuffers(1, &t.color);
  glDeleteRenderbuffers(1, &t.depth);
  // With the names back at 0, a second release does nothing and the next SceneFramebuffer starts
  // from scratch.
  t = SceneTarget{};
}

// Draws one camera in full: picks the target, clears its viewport, gathers and sorts what it sees,
// builds the commands, uploads the streamed geometry once, then draws opaque items, sky and
// transparent items in that order. The sky needs the finished opaque depth, and transparent items
// need the sky behind them to blend with.
void GlRenderer::DrawCamera(Camera& camera, unsigned screenFbo, glm::ivec2 screenSize) {
  // Where to draw.
  glm::ivec2 targetSize = screenSize;
  GLuint fbo = screenFbo;
  if (camera.targetTexture) {
    RenderTexture& rt = *camera.targetTexture;
    auto it = std::find_if(gl_->targets.begin(), gl_->targets.end(),
                           [&](const TargetEntry& t) { return t.raw == &rt && !t.owner.expired(); });
    if (it == gl_->targets.end()) {
      // First use of this render texture. The framebuffer is kept until PurgeCaches finds the
      // owner gone.
      TargetEntry t;
      t.owner = camera.targetTexture;
      t.raw = &rt;
      t.texture = TextureOf(rt);
      glGenFramebuffers(1, &t.fbo);
      glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, GlTexture(t.texture), 0);
      glGenRenderbuffers(1, &t.depth);
      glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
      // Nothing is cached after a failure: the camera draws nothing this time and the next frame
      // tries again.
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
        return;
      }
      gl_->targets.push_back(t);
      it = gl_->targets.end() - 1;
    }
    it->drawn = true;
    fbo = it->fbo;
    targetSize = {rt.width(), rt.height()};
  }
  const RectF& vp = camera.viewport;
  const int vx = static_cast<int>(vp.x * static_cast<float>(targetSize.x));
  const int vy = static_cast<int>(vp.y * static_cast<float>(targetSize.y));
  const int vw = static_cast<int>(vp.width * static_cast<float>(targetSize.x));
  const int vh = static_cast<int>(vp.height * static_cast<float>(targetSize.y));
  // Also keeps the aspect ratio below from dividing by zero.
  if (vw <= 0 || vh <= 0) return;
  ++stats_.camerasDrawn;
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);  // clears stay inside the viewport

  const Mat4 view = camera.ViewMatrix();
  // Taken from the viewport and not from the whole target, so a camera that fills half the screen
  // is not stretched.
  const Mat4 projection = camera.ProjectionMatrix(static_cast<float>(vw) / static_cast<float>(vh));
  const RenderSettings& rs = settings();
  // glClear leaves the depth buffer alone while depth writes are off.
  glDepthMask(GL_TRUE);
  bool skyAfterOpaque = false;
  switch (camera.clearFlags) {
    case CameraClear::Skybox:
      if (rs.skybox && rs.skybox->shader == ShaderKind::Sky) {
        // The sky covers every pixel the opaque geometry leaves, so the colour needs no clear.
        glClear(GL_DEPTH_BUFFER_BIT);
        skyAfterOpaque = true;
        break;
      }
      // Without a usable sky the background colour is cleared instead.
      [[fallthrough]];
    case CameraClear::SolidColor: {
      const Color& c = camera.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1.0f);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClear::DepthOnly:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    // Depth stays too, so this camera's objects are tested against what earlier cameras left in
    // the target.
    case CameraClear::Nothing:
      break;
  }

  // Collect what this camera sees.
  auto& opaque = gl_->opaque;
  auto& transparent = gl_->transparent;
  opaque.clear();
  transparent.clear();
  for (const MeshRenderer* r : meshRenderers()) {
    if (!r->mesh || !r->material || r->mesh->indices.empty() || !InLayerAndActive(*r, camera)) continue;
    // Commands are drawn with the standard programs only; the sky has a pass of its own.
    if (r->material->shader != ShaderKind::Standard) continue;
    // The bounds centre and not the object's origin, so a mesh modelled away from its pivot is
    // sorted by where it is seen.
    const Vec3 center = r->transform().TransformPoint(r->mesh->bounds().center);
    const DrawItem item{r->material.get(), r, nullptr, (view * Vec4(center, 1.0f)).z};
    (r->material->transparent() ? transparent : opaque).push_back(item);
  }
  for (const ParticleSystem* p : particleSystems()) {
    if (p->particleCount() == 0 || !InLayerAndActive(*p, camera)) continue;
    const Material* m = p->material ? p->material.get() : gl_->particleMaterial.get();
    // One depth for the whole system; its particles are drawn in stored order.
    DrawItem item{m, nullptr, p, (view * Vec4(p->transform().position(), 1.0f)).z};
    (m->transparent() ? transparent : opaque).push_back(item);
  }
  SortFrontToBack(opaque, gl_->runs, gl_->sorted);
  // Blending depends on what is already in the picture, so order comes before batching here. Being
  // stable, the sort keeps items of equal depth in the same order from frame to frame.
  std::stable_sort(transparent.begin(), transparent.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) return a.material->renderQueue < b.material->renderQueue;
    return a.depth > b.depth;  // far first
  });

  // Build the commands and the streamed geometry.
  auto& stream = gl_->stream;
  auto& indices = gl_->streamIndices;
  auto& commands = gl_->commands;
  stream.clear();
  indices.clear();
  commands.clear();
  // Particles are squares that face the camera: their corners are spread along its right and up
  // axes, and their normal points back towards it.
  const glm::mat3 cameraRotation = glm::mat3_cast(camera.transform().rotation());
  const Vec3 camRight = cameraRotation * Vec3(1, 0, 0);
  const Vec3 camUp = cameraRotation * Vec3(0, 1, 0);
  const Vec3 camBack = -(cameraRotation * Vec3(0, 0, 1));
  auto appendItems = [&](const std::vector<DrawItem>& items) {
    for (const DrawItem& item : items) {
      // Only the last command can grow, and only if it is streamed and has the same material.
      // Items A, A, B, A give three commands, and a large mesh in between also ends a run.
      const bool continues = !commands.empty() && commands.back().streamed &&
                             commands.back().material == item.material && !commands.back().mirrored;
      if (item.renderer) {
        const Mesh& mesh = *item.renderer->mesh;
        const Mat4& model = item.renderer->transform().localToWorldMatrix();
        const glm::mat3 linear(model);
        // A negative determinant means the transform mirrors the mesh, which reverses the winding
        // of its triangles. Scale (-1, 1, 1) gives -1.
        const bool mirrored = glm::determinant(linear) < 0.0f;
        // The inverse transpose keeps normals upright under uneven scale. With scale (2, 1, 1),
        // the surface direction (1, -1, 0) becomes (2, -1, 0) and the normal (1, 1, 0) becomes
        // (0.5, 1, 0); their dot product is still 0.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
        stats_.triangles += static_cast<int>(mesh.triangleCount());
        // Copying vertices costs more the larger the mesh is, so above the limit a mesh pays with
        // a draw call of its own instead.
        if (mesh.vertices.size() > kStreamVertexLimit) {
          GpuMesh& g = gl_->meshes[mesh.id()];
          // Uploaded at first sight and again when the version differs. A change to the mesh that
          // leaves its version as it was does not reach the picture.
          if (!g.vao || g.version != mesh.version()) {
            if (!g.vao) {
              glGenVertexArrays(1, &g.vao);
              glGenBuffers(1, &g.vbo);
              glGenBuffers(1, &g.ibo);
            }
            glBindVertexArray(g.vao);
            glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                         mesh.vertices.data(), GL_STATIC_DRAW);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                         mesh.indices.data(), GL_STATIC_DRAW);
            SetVertexLayout();
            // An index buffer binding is stored in the bound vertex array. Left bound, this one
            // would take on the streamed index buffer when Upload binds it.
            glBindVertexArray(0);
            g.version = mesh.version();
            g.indexCount = static_cast<GLsizei>(mesh.indices.size());
          }
          g.lastUsed = gl_->frame;
          DrawCommand cmd;
          cmd.material = item.material;
          cmd.streamed = false;
          cmd.vao = g.vao;
          cmd.indexCount = static_cast<uint32_t>(g.indexCount);
          cmd.model = model;
          cmd.normalMatrix = normalMatrix;
          cmd.mirrored = mirrored;
          commands.push_back(cmd);
          continue;
        }
        if (!continues) {
          DrawCommand cmd;
          cmd.material = item.material;
          cmd.firstIndex = static_cast<uint32_t>(indices.size());
          commands.push_back(cmd);
        }
        // Mesh indices count from the mesh's own first vertex. If 24 vertices are already in the
        // stream, its index 0 becomes 24.
        const uint32_t base = static_cast<uint32_t>(stream.size());
        for (const Vertex& v : mesh.vertices) {
          Vertex w;
          w.position = Vec3(model * Vec4(v.position, 1.0f));
          const Vec3 n = normalMatrix * v.normal;
          const float len2 = glm::dot(n, n);
          // A normal of almost no length cannot be scaled to 1, so the mesh's own is kept.
          w.normal = len2 > 1e-20f ? n / std::sqrt(len2) : v.normal;
          w.color = v.color;
          w.uv = v.uv;
          stream.push_back(w);
        }
        // Indices left over after the last whole triangle are dropped: 7 give 6.
        const size_t count = mesh.indices.size() - mesh.indices.size() % 3;
        for (size_t i = 0; i < count; i += 3) {
          const uint32_t a = base + mesh.indices[i], b = base + mesh.indices[i + 1], c = base + mesh.indices[i + 2];
          // Swapping two corners undoes the reversed winding, so mirrored and plain meshes can
          // share one command.
          if (mirrored)
            indices.insert(indices.end(), {a, c, b});
          else
            indices.insert(indices.end(), {a, b, c});
        }
        commands.back().indexCount += static_cast<uint32_t>(count);
      } else {
        const ParticleSystem& ps = *item.particles;
        if (!continues) {
          DrawCommand cmd;
          cmd.material = item.material;
          cmd.firstIndex = static_cast<uint32_t>(indices.size());
          commands.push_back(cmd);
        }
        const Mat4& local = ps.transform().localToWorldMatrix();
        for (const Particle& p : ps.particles()) {
          // Local particles are carried along by their object; world-space ones already hold their
          // final position.
          const Vec3 center = ps.worldSpace ? p.position : Vec3(local * Vec4(p.position, 1.0f));
          const float half = ps.SizeOf(p) * 0.5f;
          const uint32_t color = PackColor(ps.ColorOf(p));
          const Vec3 r = camRight * half, u = camUp * half;
          const uint32_t base = static_cast<uint32_t>(stream.size());
          stream.push_back({center - r - u, camBack, color, {0, 0}});
          stream.push_back({center + r - u, camBack, color, {1, 0}});
          stream.push_back({center + r + u, camBack, color, {1, 1}});
          stream.push_back({center - r + u, camBack, color, {0, 1}});
          indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
          commands.back().indexCount += 6;
          stats_.triangles += 2;
        }
      }
    }
  };
  appendItems(opaque);
  // Taken between the two calls, so it divides the commands: opaque ones lie before it,
  // transparent ones from it on, and the sky is drawn when the loop gets there.
  const size_t firstTransparent = commands.size();
  appendItems(transparent);

  // Draw.
  Upload(GL_ARRAY_BUFFER, gl_->streamVbo, gl_->streamVboCapacity, stream.data(), stream.size() * sizeof(Vertex));
  Upload(GL_ELEMENT_ARRAY_BUFFER, gl_->streamIbo, gl_->streamIboCapacity, indices.data(),
         indices.size() * sizeof(uint32_t));

  // Without an active main light its colour stays black, and the direction only has to be a valid
  // unit vector.
  Vec3 lightDir{0, -1, 0}, lightColor{0, 0, 0};
  if (const Light* light = mainLight(); light && light->isActiveAndEnabled()) {
    lightDir = glm::normalize(light->transform().forward());
    lightColor = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
  }
  const WorldBend& bend = rs.bend;
  const Vec3 eye = camera.transform().position();
  // Uniform values belong to a program, so what holds for the whole pass is set in both; the
  // commands then switch between them freely.
  for (const StandardProgram* sp : {&gl_->standard, &gl_->standardTextured}) {
    glUseProgram(sp->id);
    glUniformMatrix4fv(sp->view, 1, GL_FALSE, &view[0][0]);
    glUniformMatrix4fv(sp->projection, 1, GL_FALSE, &projection[0][0]);
    glUniform4f(sp->bend, bend.bendX, bend.bendY, bend.biasX, bend.biasY);
    glUniform3f(sp->lightDirection, lightDir.x, lightDir.y, lightDir.z);
    glUniform3f(sp->lightColor, lightColor.x, lightColor.y, lightColor.z);
    glUniform3f(sp->ambient, rs.ambientLight.r, rs.ambientLight.g, rs.ambientLight.b);
    // When no ground colour is set, both ambient uniforms get the same colour.
    const Color& ground = rs.groundAmbientLight.value_or(rs.ambientLight);
    glUniform3f(sp->groundAmbient, ground.r, ground.g, ground.b);
    glUniform1f(sp->toonBands, static_cast<float>(std::max(rs.toonBands, 0)));
    glUniform3f(sp->cameraPosition, eye.x, eye.y, eye.z);
    glUniform3f(sp->rimColor, rs.rimColor.r, rs.rimColor.g, rs.rimColor.b);
    glUniform3f(sp->fogColor, rs.fogColor.r, rs.fogColor.g, rs.fogColor.b);
    glUniform2f(sp->fogRange, rs.fogStartDistance, rs.fogEndDistance);
    glUniform1i(sp->texture, 0);
  }
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_DEPTH_TEST);
  // Of two surfaces at equal depth, the one drawn later shows.
  glDepthFunc(GL_LEQUAL);

  const Mat4 identity(1.0f);
  const glm::mat3 identity3(1.0f);
  const StandardProgram* current = nullptr;
  for (size_t i = 0; i < commands.size(); ++i) {
    // Tested before empty commands are skipped; otherwise an empty first transparent command would
    // lose the sky.
    if (i == firstTransparent && skyAfterOpaque) {
      DrawSky(camera, projection);
      // DrawSky leaves its own program in use, so the next command has to select one again.
      current = nullptr;
    }
    const DrawCommand& cmd = commands[i];
    // A streamed mesh with fewer than three indices leaves a command with nothing to draw.
    if (cmd.indexCount == 0) continue;
    const Material& m = *cmd.material;
    const StandardProgram& sp = m.texture != 0 ? gl_->standardTextured : gl_->standard;
    if (&sp != current) {
      glUseProgram(sp.id);
      current = &sp;
    }
    // Transparent surfaces are tested against the depth buffer but do not write to it, so they
    // cannot cut away one another.
    const bool isTransparent = i >= firstTransparent && m.transparent();
    glDepthMask(isTransparent ? GL_FALSE : GL_TRUE);
    if (m.blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      // Keep the picture's alpha at 1 so screenshots and targets stay opaque.
      if (m.blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
      else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    }
    if (m.doubleSided) {
      glDisable(GL_CULL_FACE);
    } else {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
      // Streamed triangles had their winding put right while they were copied. A mesh's own
      // buffers keep the original order, so here the front side is switched instead.
      glFrontFace(cmd.mirrored && !cmd.streamed ? GL_CW : GL_CCW);
    }
    glUniform4f(sp.color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(sp.useVertexColor, m.vertexColors ? 1.0f : 0.0f);
    glUniform1f(sp.lit, m.lit ? 1.0f : 0.0f);
    glUniform1f(sp.rim, m.rimLight);
    glUniform1f(sp.fogOn, rs.fog && m.fog ? 1.0f : 0.0f);
    glUniform1f(sp.bendScale, bend.enabled && m.worldBend ? WorldBend::kBendScale : 0.0f);
    glBindTexture(GL_TEXTURE_2D, GlTexture(m.texture));
    if (cmd.streamed) {
      // These vertices are already in world space; another model matrix would transform them
      // twice.
      glUniformMatrix4fv(sp.model, 1, GL_FALSE, &identity[0][0]);
      glUniformMatrix3fv(sp.normalMatrix, 1, GL_FALSE, &identity3[0][0]);
      glBindVertexArray(gl_->streamVao);
      // The last argument is an offset in bytes: a firstIndex of 36 starts at byte 144.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.firstIndex) * sizeof(uint32_t)));
    } else {
      glUniformMatrix4fv(sp.model, 1, GL_FALSE, &cmd.model[0][0]);
      glUniformMatrix3fv(sp.normalMatrix, 1, GL_FALSE, &cmd.normalMatrix[0][0]);
      glBindVertexArray(cmd.vao);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT, nullptr);
    }
    ++stats_.drawCalls;
    ++stats_.batches;
  }
  // With no transparent commands the loop does not reach firstTransparent, so the sky is drawn
  // here, even when there are no commands at all.
  if (skyAfterOpaque && firstTransparent >= commands.size()) DrawSky(camera, projection);
  // Back to the state that later clears, uploads and the canvas start from.
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glFrontFace(GL_CCW);
}

void GlRenderer::DrawSky(const Camera& camera, const Mat4& projection) {
  // DrawCamera calls this only after it has found a sky material, so the pointer is not checked
  // again.
  const Material& sky = *settings().skybox;
  // The camera's position is left out, so the sky does not shift as the camera moves.
  const Mat4 rotationOnly = glm::inverse(glm::mat4_cast(camera.transform().rotation()));
  const Mat4 inverse = glm::inverse(projection * rotationOnly);
  const SkyProgram& p = gl_->sky;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.inverseViewProjection, 1, GL_FALSE, &inverse[0][0]);
  glUniform1f(p.rotation, sky.GetFloat("_Rotation"));
  auto color3 = [&](GLint loc, const char* name, const Color& fallback) {
    const Color c = sky.GetColor(name, fallback);
    glUniform3f(loc, c.r, c.g, c.b);
  };
  color3(p.top, "_TopColor", {0.25f, 0.5f, 0.9f, 1});
  color3(p.horizon, "_HorizonColor", {0.78f, 0.88f, 0.98f, 1});
  color3(p.bottom, "_BottomColor", {0.55f, 0.6f, 0.65f, 1});
  color3(p.cloud, "_CloudColor", {1, 1, 1, 1});
  glUniform1f(p.cloudAmount, sky.GetFloat("_CloudAmount", 0.5f));
  if (!gl_->skyClouds) {
    // Made by the first sky drawn: renderers that never draw one do not pay for it.
    const std::vector<uint8_t> clouds = SkyCloudPicture(kSkyCloudPictureSize);
    gl_->skyClouds = CreateTexture(kSkyCloudPictureSize, kSkyCloudPictureSize, PixelFormat::Alpha8, clouds.data());
  }
  glUniform1i(p.clouds, 0);
  // At a distance of kSkyCloudReach the product is 0.5, half the picture's width in texture
  // coordinates.
  glUniform1f(p.cloudScale, 0.5f / kSkyCloudReach);
  glActiveTexture(GL_TEXTURE0);
  // Has to follow the creation above, which binds the texture it makes.
  glBindTexture(GL_TEXTURE_2D, GlTexture(gl_->skyClouds));
  // At the far plane behind everything drawn so far: the depth test leaves only the uncovered
  // pixels, and nothing drawn later is hidden by it.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(gl_->skyVao);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

void GlRenderer::DrawCanvas() {
  const GlCanvas2D& c = *canvas_;
  if (c.batches().empty()) return;
  const glm::ivec2 screen = window_.drawableSize();
  Upload(GL_ARRAY_BUFFER, gl_->canvasVbo, gl_->canvasVboCapacity, c.vertices().data(),
         c.vertices().size() * sizeof(GlCanvas2D::Vertex));
  Upload(GL_ELEMENT_ARRAY_BUFFER, gl_->canvasIbo, gl_->canvasIboCapacity, c.indices().data(),
         c.indices().size() * sizeof(uint32_t));
  glUseProgram(gl_->canvas.id);
  // The quads' corners are in window pixels, so the shader needs the window's size to place them.
  glUniform2f(gl_->canvas.screenSize, static_cast<float>(screen.x), static_cast<float>(screen.y));
  glUniform1i(gl_->canvas.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  // The interface covers the scene by draw order alone, whatever depth the cameras left. With
  // culling off, a quad shows whichever way its corners run.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glBindVertexArray(gl_->canvasVao);
  for (const GlCanvas2D::Batch& b : c.batches()) {
    if (b.clipped) {
      // Rounded outwards, so pixels the clip touches only partly are kept: x = 10.4 with width 5.2
      // ends at 15.6 and gives columns 10 to 15, a width of 6.
      const int x0 = static_cast<int>(std::floor(b.clip.x)), y0 = static_cast<int>(std::floor(b.clip.y));
      const int x1 = static_cast<int>(std::ceil(b.clip.x + b.clip.width));
      const int y1 = static_cast<int>(std::ceil(b.clip.y + b.clip.height));
      glEnable(GL_SCISSOR_TEST);
      // Canvas and scissor both count y from the bottom, so nothing is flipped.
      glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
    } else {
      // The batch before may have left its own rectangle in force.
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, GlTexture(b.texture));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * sizeof(uint32_t)));
    ++stats_.drawCalls;
  }
  glBindVertexArray(0);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// ------------------------------------------------------------------ read-back

namespace {
// Reads part of the bound framebuffer as RGBA with the top row first. Callers bind the framebuffer
// beforehand and check glGetError afterwards.
void ReadFlipped(int x, int y, int w, int h, PixelImage& out) {
  // Errors left by earlier calls are dropped, so the callers' check speaks only of this read.
  while (glGetError() != GL_NO_ERROR) {
  }
  out.width = w;
  out.height = h;
  out.rgba.resize(static_cast<size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.rgba.data());
  const size_t row = static_cast<size_t>(w) * 4;
  // Rows are exchanged in place: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2 stays.
  for (int r = 0; r < h / 2; ++r)
    std::swap_ranges(out.rgba.begin() + static_cast<long>(row * r), out.rgba.begin() + static_cast<long>(row * (r + 1)),
                     out.rgba.begin() + static_cast<long>(row * (h - 1 - r)));
}
}  // namespace

bool GlRenderer::ReadScreen(PixelImage& out) {
  // There is no picture before a DrawFrame has finished.
  if (!gl_->screenValid) return false;
  const glm::ivec2 s = window_.drawableSize();
  if (s.x <= 0 || s.y <= 0) return false;
  window_.MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  ReadFlipped(0, 0, s.x, s.y, out);
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;  // the window is opaque
  return glGetError() == GL_NO_ERROR;
}

bool GlRenderer::ReadPixels(RenderTexture& target, int x, int y, int width, int height, PixelImage& out) {
  // The rectangle must lie wholly inside the target, since GL leaves pixels outside it undefined.
  // x and y count from the bottom left, unlike in texture updates; only the rows of the result run
  // from the top.
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > target.width() || y + height > target.height())
    return false;
  auto it = std::find_if(gl_->targets.begin(), gl_->targets.end(),
                         [&](const TargetEntry& t) { return t.raw == &target && !t.owner.expired() && t.drawn; });
  // Creates nothing: a target that no camera has used has no framebuffer to read.
  if (it == gl_->targets.end()) return false;
  window_.MakeCurrent();
  glBindFramebuffer(GL_FRAMEBUFFER, it->fbo);
  ReadFlipped(x, y, width, height, out);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return glGetError() == GL_NO_ERROR;
}

}  // namespace qm
