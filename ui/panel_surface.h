// The OpenGL surface on the panel: a native double-buffered child window with its own context.
#pragma once

#include <QColor>
#include <QImage>
#include <QWindow>
#include <memory>
#include <optional>

#include "mechanism/animation_tick.h"
#include "mechanism/mechanism_state.h"
#include "render/scene.h"

class QOpenGLContext;

namespace trimbol {

// A native window rather than a QOpenGLWidget: the widget makes Qt composite the whole
// window through OpenGL on every frame, several times the CPU under a software renderer.
class PanelSurface : public QWindow {
 public:
  explicit PanelSurface(QWindow* parent = nullptr);
  ~PanelSurface() override;

  // Creates the context; it is made current only by BeginFrame.
  void CreateSurface();
  // Releases the current context and deletes it.
  void DestroySurface();

  // Makes the context current, sets the viewport to the whole surface, clears to black and
  // pushes the matrix. False when there is nothing to draw into (no context, not exposed).
  bool BeginFrame();
  // Pops the matrix and swaps the buffers.
  void PresentFrame();

  // One whole frame: BeginFrame, the scene, PresentFrame. The scene is kept so that an
  // uncovered window shows the same frame again.
  void RenderFrame(const MechanismState& state, const DrawnPose& pose);

  // Draws the last frame again and returns it as an image (top row first); a null image
  // when no frame has been drawn or nothing can be drawn into.
  QImage GrabFramebuffer();

  // What the surface shows before its first frame: the colour of the panel it stands in.
  void SetPanelColour(const QColor& colour) { panelColour_ = colour; }

  bool HasContext() const { return context_ != nullptr; }
  // Buffer swaps so far: frames, redraws of an uncovered window and the panel colour shown
  // before the first frame.
  long long FramesPresented() const { return framesPresented_; }

 protected:
  void exposeEvent(QExposeEvent* event) override;

 private:
  // Makes the context current with the viewport over the whole surface; false when there is
  // nothing to draw into.
  bool MakeCurrentOnWholeSurface();
  void Draw(const Scene& scene);
  void ShowPanelColour();

  std::unique_ptr<QOpenGLContext> context_;
  std::optional<Scene> lastScene_;
  QColor panelColour_ = Qt::black;
  long long framesPresented_ = 0;
};

}  // namespace trimbol
