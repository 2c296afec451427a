// An OpenGL context that needs no display: Mesa's EGL on its surfaceless platform, drawing
// into a pbuffer of a fixed size. The pictures are drawn here with the panel's own calls.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "render/scene.h"

namespace trimbol {

class OffscreenSurface {
 public:
  // The pbuffer's side may not exceed this, whatever the driver allows.
  static constexpr int kMaxSide = kPictureMaxSide;

  // Why Create failed.
  enum class Failure { NoOpenGL, NoMemory };

  // Null with the reason in *error (and its kind in *failure) when no OpenGL context can be
  // had, or not the memory for a picture of this size. The view takes the aspect's shape.
  static std::unique_ptr<OffscreenSurface> Create(int width, int height, std::string* error,
                                                  Failure* failure = nullptr,
                                                  PictureAspect aspect = PictureAspect::Panel);
  ~OffscreenSurface();
  OffscreenSurface(const OffscreenSurface&) = delete;
  OffscreenSurface& operator=(const OffscreenSurface&) = delete;

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Where the panel's view lies in the picture (FitView): the rest stays the ground.
  PanelViewport View() const { return view_; }

  // The ground's grey and the lines' width in pixels for the frames that follow: the panel's
  // black and one pixel until set.
  void SetLook(float ground, float lineWidth);
  // Draws one frame as the panel does: clear, the lines' width, the commands (their lines
  // beyond the guard band cut at it, so every driver draws the same).
  void Draw(std::span<const SceneCommand> commands);
  // Draws what many frames share once and keeps its pixels; DrawOverBackground then starts
  // each frame from a copy of them and draws only its own commands. The pixels are those of
  // Draw with the background's commands followed by the frame's: lines only overwrite pixels.
  void SetBackground(std::span<const SceneCommand> commands);
  void DrawOverBackground(std::span<const SceneCommand> commands);
  // The last frame, top row first, one 0xAARRGGBB word per pixel (QImage's RGB32 layout);
  // pixels holds Width() * Height() words. This is llvmpipe's own layout: no conversion.
  void ReadPixels(std::span<std::uint32_t> pixels);

 private:
  struct Egl;
  OffscreenSurface(int width, int height, PanelViewport view, std::unique_ptr<Egl> egl);

  int width_;
  int height_;
  PanelViewport view_;
  float ground_ = 0.0f;
  float lineWidth_ = 1.0f;
  std::unique_ptr<Egl> egl_;
  std::vector<SceneCommand> cut_;
};

}  // namespace trimbol
