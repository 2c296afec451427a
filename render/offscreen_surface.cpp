#include "render/offscreen_surface.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <sys/resource.h>
#include <unistd.h>

#include <bit>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

#include "render/gl_frame.h"
#include "render/guard_band.h"

namespace trimbol {

struct OffscreenSurface::Egl {
  EGLDisplay display = EGL_NO_DISPLAY;
  EGLSurface surface = EGL_NO_SURFACE;
  EGLContext context = EGL_NO_CONTEXT;
  std::vector<std::uint32_t> bottomUp;    // OpenGL's row order
  std::vector<std::uint32_t> background;  // the same, for DrawOverBackground

  ~Egl() {
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglTerminate(display);
  }
};

namespace {

std::string EglFailure(const char* step) {
  char code[16];
  std::snprintf(code, sizeof code, "0x%04X", static_cast<unsigned>(eglGetError()));
  return std::string(step) + " failed (EGL error " + code + ")";
}

// Exactly 8 bits a channel and no multisampling, as the window's surface: EGL sorts deeper
// colours first, and a 10-bit buffer both costs a conversion on every read and rounds
// colours differently. With 8 bits of alpha the buffer is llvmpipe's BGRA, which reads back
// as a plain copy; without, the read fills in the alpha pixel by pixel at twice the cost.
bool ChooseConfig(EGLDisplay display, EGLConfig* chosen) {
  const EGLint attributes[] = {EGL_SURFACE_TYPE,
                               EGL_PBUFFER_BIT,
                               EGL_RENDERABLE_TYPE,
                               EGL_OPENGL_BIT,
                               EGL_RED_SIZE,
                               8,
                               EGL_GREEN_SIZE,
                               8,
                               EGL_BLUE_SIZE,
                               8,
                               EGL_SAMPLES,
                               0,
                               EGL_NONE};
  EGLint count = 0;
  if (!eglChooseConfig(display, attributes, nullptr, 0, &count) || count < 1) return false;
  std::vector<EGLConfig> configs(static_cast<std::size_t>(count));
  if (!eglChooseConfig(display, attributes, configs.data(), count, &count)) return false;
  const auto size = [&](EGLConfig config, EGLint attribute) {
    EGLint value = 0;
    eglGetConfigAttrib(display, config, attribute, &value);
    return value;
  };
  bool found = false;
  for (const EGLConfig config : configs) {
    if (size(config, EGL_RED_SIZE) != 8 || size(config, EGL_GREEN_SIZE) != 8 ||
        size(config, EGL_BLUE_SIZE) != 8) {
      continue;
    }
    if (!found || size(config, EGL_ALPHA_SIZE) == 8) *chosen = config;
    found = true;
    if (size(config, EGL_ALPHA_SIZE) == 8) break;
  }
  return found;
}

// What a picture costs beyond Mesa's threads, per pixel: the pbuffer's colour and depth, the
// read-back and background copies here, and the caller's frame and encoder buffers.
constexpr std::uint64_t kBytesPerPixel = 32;
constexpr std::uint64_t kSpareBytes = 64ull << 20;
constexpr std::uint64_t kMegabyte = 1ull << 20;

// Address space left under the process's limit, or nothing when there is no limit.
std::optional<std::uint64_t> FreeAddressSpace() {
  rlimit limit{};
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::nullopt;
  std::uint64_t pages = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%" SCNu64, &pages) != 1) pages = 0;
    std::fclose(statm);
  }
  const std::uint64_t used = pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  return used >= limit.rlim_cur ? 0 : limit.rlim_cur - used;
}

}  // namespace

std::unique_ptr<OffscreenSurface> OffscreenSurface::Create(int width, int height,
                                                           std::string* error, Failure* failure,
                                                           PictureAspect aspect) {
  if (failure != nullptr) *failure = Failure::NoOpenGL;
  if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
    *error = "the picture must be 1 to " + std::to_string(kMaxSide) + " pixels on a side";
    return nullptr;
  }
  auto egl = std::make_unique<Egl>();
  // Surfaceless: no X server, no Wayland compositor, no device node needed.
  egl->display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0;
  EGLint minor = 0;
  if (egl->display == EGL_NO_DISPLAY || !eglInitialize(egl->display, &major, &minor)) {
    *error = EglFailure("opening Mesa's surfaceless EGL display");
    egl->display = EGL_NO_DISPLAY;
    return nullptr;
  }
  if (!eglBindAPI(EGL_OPENGL_API)) {
    *error = EglFailure("choosing desktop OpenGL");
    return nullptr;
  }
  EGLConfig config = nullptr;
  if (!ChooseConfig(egl->display, &config)) {
    *error = EglFailure("finding an 8-bit RGB pbuffer configuration");
    return nullptr;
  }
  const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
  egl->surface = eglCreatePbufferSurface(egl->display, config, surfaceAttributes);
  if (egl->surface == EGL_NO_SURFACE) {
    *error = EglFailure("making a pbuffer of the picture's size");
    return nullptr;
  }
  // No attributes: a compatibility context, where the fixed-function calls exist.
  egl->context = eglCreateContext(egl->display, config, EGL_NO_CONTEXT, nullptr);
  if (egl->context == EGL_NO_CONTEXT) {
    *error = EglFailure("making an OpenGL context");
    return nullptr;
  }
  // Mesa allocates the pbuffer when the context first becomes current, and does not live
  // through a failed allocation there: under an address-space limit the room is checked first,
  // now that its threads have taken theirs.
  const std::uint64_t needed =
      static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * kBytesPerPixel +
      kSpareBytes;
  if (const std::optional<std::uint64_t> free = FreeAddressSpace(); free && *free < needed) {
    *error = "not enough memory for a " + std::to_string(width) + "x" + std::to_string(height) +
             " picture: the address-space limit leaves " + std::to_string(*free / kMegabyte) +
             " MB, it needs about " + std::to_string(needed / kMegabyte) + " MB";
    if (failure != nullptr) *failure = Failure::NoMemory;
    return nullptr;
  }
  if (!eglMakeCurrent(egl->display, egl->surface, egl->surface, egl->context)) {
    *error = EglFailure("making the context current");
    return nullptr;
  }
  const PanelViewport view = FitView(width, height, aspect);
  // OpenGL counts rows from the bottom.
  glViewport(view.x, height - view.y - view.height, view.width, view.height);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  egl->bottomUp.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  return std::unique_ptr<OffscreenSurface>(
      new OffscreenSurface(width, height, view, std::move(egl)));
}

OffscreenSurface::OffscreenSurface(int width, int height, PanelViewport view,
                                   std::unique_ptr<Egl> egl)
    : width_(width), height_(height), view_(view), egl_(std::move(egl)) {}

OffscreenSurface::~OffscreenSurface() = default;

void OffscreenSurface::SetLook(float ground, float lineWidth) {
  ground_ = ground;
  lineWidth_ = lineWidth;
}

void OffscreenSurface::Draw(std::span<const SceneCommand> commands) {
  BeginGlFrame(lineWidth_, ground_);
  DrawGlCommands(CutToGuardBand(commands, cut_));
  EndGlFrame();
}

void OffscreenSurface::SetBackground(std::span<const SceneCommand> commands) {
  Draw(commands);
  egl_->background.resize(egl_->bottomUp.size());
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, egl_->background.data());
}

void OffscreenSurface::DrawOverBackground(std::span<const SceneCommand> commands) {
  BeginGlFrame(lineWidth_, ground_);
  // The copy covers the whole picture whatever the view: for it the viewport is the whole
  // picture, whose corner -1, -1 is window pixel 0, 0 under the identity matrices.
  glViewport(0, 0, width_, height_);
  glRasterPos2f(-1.0f, -1.0f);
  glDrawPixels(width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, egl_->background.data());
  glViewport(view_.x, height_ - view_.y - view_.height, view_.width, view_.height);
  DrawGlCommands(CutToGuardBand(commands, cut_));
  EndGlFrame();
}

void OffscreenSurface::ReadPixels(std::span<std::uint32_t> pixels) {
  // BGRA bytes are 0xAARRGGBB words on a little-endian machine.
  static_assert(std::endian::native == std::endian::little);
  glReadPixels(0, 0, width_, height_, GL_BGRA, GL_UNSIGNED_BYTE, egl_->bottomUp.data());
  const auto width = static_cast<std::size_t>(width_);
  for (std::size_t y = 0; y < static_cast<std::size_t>(height_); ++y) {
    std::memcpy(pixels.data() + y * width,
                egl_->bottomUp.data() + (static_cast<std::size_t>(height_) - 1 - y) * width,
                width * sizeof(std::uint32_t));
  }
}

}  // namespace trimbol
