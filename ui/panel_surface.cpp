#include "ui/panel_surface.h"

#include <GL/gl.h>

#include <QExposeEvent>
#include <QOpenGLContext>
#include <QSurfaceFormat>

#include "render/gl_frame.h"

namespace trimbol {
namespace {

// Double-buffered RGBA with no depth or stencil requirement, fixed-function pipeline.
QSurfaceFormat PanelFormat() {
  QSurfaceFormat format;
  format.setRenderableType(QSurfaceFormat::OpenGL);
  format.setProfile(QSurfaceFormat::CompatibilityProfile);
  format.setSwapBehavior(QSurfaceFormat::DoubleBuffer);
  format.setDepthBufferSize(0);
  format.setStencilBufferSize(0);
  // The timer paces the crank, not the display. A swap that waits for the compositor's frame
  // callback (Wayland) or for the vertical blank (a GPU with vsync) would block the
  // user-interface thread inside the tick and slow the crank to the display's pace.
  format.setSwapInterval(0);
  return format;
}

}  // namespace

PanelSurface::PanelSurface(QWindow* parent) : QWindow(parent) {
  setSurfaceType(QWindow::OpenGLSurface);
  setFormat(PanelFormat());
}

PanelSurface::~PanelSurface() {
  DestroySurface();
}

void PanelSurface::CreateSurface() {
  if (context_) return;
  auto context = std::make_unique<QOpenGLContext>();
  context->setFormat(requestedFormat());
  // A failed setup leaves the panel undrawn; the rest of the program works on.
  if (context->create()) context_ = std::move(context);
}

void PanelSurface::DestroySurface() {
  if (!context_) return;
  context_->doneCurrent();
  context_.reset();
}

bool PanelSurface::MakeCurrentOnWholeSurface() {
  if (!context_ || !isExposed() || !context_->makeCurrent(this)) return false;
  const qreal ratio = devicePixelRatio();
  glViewport(0, 0, static_cast<GLsizei>(width() * ratio), static_cast<GLsizei>(height() * ratio));
  return true;
}

bool PanelSurface::BeginFrame() {
  if (!MakeCurrentOnWholeSurface()) return false;
  // One logical pixel wide, as the widgets around the panel: two device pixels at 200%.
  BeginGlFrame(static_cast<GLfloat>(devicePixelRatio()));
  return true;
}

void PanelSurface::PresentFrame() {
  EndGlFrame();
  context_->swapBuffers(this);
  ++framesPresented_;
}

void PanelSurface::Draw(const Scene& scene) {
  if (!BeginFrame()) return;
  DrawGlCommands(scene.Commands());
  PresentFrame();
}

QImage PanelSurface::GrabFramebuffer() {
  if (!lastScene_ || !BeginFrame()) return {};
  DrawGlCommands(lastScene_->Commands());
  const qreal ratio = devicePixelRatio();
  QImage image(static_cast<int>(width() * ratio), static_cast<int>(height() * ratio),
               QImage::Format_RGBA8888);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(0, 0, image.width(), image.height(), GL_RGBA, GL_UNSIGNED_BYTE, image.bits());
  PresentFrame();
  return image.mirrored();  // OpenGL's rows start at the bottom
}

void PanelSurface::RenderFrame(const MechanismState& state, const DrawnPose& pose) {
  lastScene_ = BuildScene(state, pose);
  Draw(*lastScene_);
}

void PanelSurface::ShowPanelColour() {
  if (!MakeCurrentOnWholeSurface()) return;
  glClearColor(panelColour_.redF(), panelColour_.greenF(), panelColour_.blueF(), 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  context_->swapBuffers(this);
  ++framesPresented_;
}

void PanelSurface::exposeEvent(QExposeEvent*) {
  // Uncovering shows the last frame again; it never draws a new step.
  if (lastScene_) {
    Draw(*lastScene_);
  } else {
    ShowPanelColour();
  }
}

}  // namespace trimbol
