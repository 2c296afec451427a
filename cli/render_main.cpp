// trimbol-render: the window's frames as pictures, drawn without a display.
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/gif_writer.h"
#include "cli/picture_file.h"
#include "cli/pictures.h"
#include "cli/program_doc.h"
#include "cli/progress.h"
#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "render/offscreen_surface.h"
#include "render/scene.h"
#include "render/svg_scene.h"

namespace {

using trimbol::kExitFailure;
using trimbol::kExitOk;

// SVG times are exact: the window's own pace.
constexpr int kSvgFrameMs = trimbol::kTickMilliseconds;

enum class Kind { Png, Gif, Svg };
constexpr std::string_view kExtensions[] = {"png", "gif", "svg"};  // in the order of Kind

struct Request {
  trimbol::CommandLine line;
  std::string scaleText = std::to_string(trimbol::kDesignViewScale);
  trimbol::PictureSize size{trimbol::kPanelWidth, trimbol::kPanelHeight};
  std::string output;
  bool trace = false;
  bool animate = false;
  Kind kind = Kind::Png;
};

const trimbol::ProgramDoc& Doc() {
  return trimbol::RenderProgramDoc();
}

int Failure(trimbol::Progress& progress, const std::string& message) {
  progress.Clear();
  std::fprintf(stderr, "trimbol-render: %s\n", message.c_str());
  return kExitFailure;
}

std::unique_ptr<trimbol::OffscreenSurface> OpenSurface(const Request& request, std::string* error) {
  std::string reason;
  auto surface =
      trimbol::OffscreenSurface::Create(request.size.width, request.size.height, &reason);
  if (!surface) *error = "no OpenGL to draw the picture with: " + reason;
  return surface;
}

int WritePng(const Request& request, const trimbol::PictureRun& run, trimbol::Progress& progress) {
  std::string error;
  const auto surface = OpenSurface(request, &error);
  if (!surface) return Failure(progress, error);
  surface->Draw(trimbol::PictureFrame(run, run.poses.size() - 1));
  QImage image(request.size.width, request.size.height, QImage::Format_RGB32);
  surface->ReadPixels({reinterpret_cast<std::uint32_t*>(image.bits()),
                       static_cast<std::size_t>(image.width()) * image.height()});
  QBuffer png;
  png.open(QIODevice::WriteOnly);
  QImageWriter writer(&png, "png");
  if (!writer.write(image.convertToFormat(QImage::Format_RGB888))) {
    return Failure(progress,
                   "cannot write '" + request.output + "': " + writer.errorString().toStdString());
  }
  const QByteArray& bytes = png.data();
  trimbol::PictureFile file(request.output);
  if (!file.Open() ||
      !file.Write(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()))) ||
      !file.Commit()) {
    return Failure(progress, file.Error());
  }
  return kExitOk;
}

int WriteGif(const Request& request, const trimbol::PictureRun& run, trimbol::Progress& progress) {
  std::string error;
  const auto surface = OpenSurface(request, &error);
  if (!surface) return Failure(progress, error);
  trimbol::PictureFile file(request.output);
  if (!file.Open()) return Failure(progress, file.Error());
  bool written = true;
  trimbol::GifWriter gif(request.size.width, request.size.height, trimbol::kGifDelayCentiseconds,
                         [&](std::span<const std::uint8_t> bytes) {
                           written = file.Write(bytes);
                           return written;
                         });
  const long long total = static_cast<long long>(run.poses.size());
  if (trimbol::DrawGifFrames(*surface, run, gif,
                             [&](long long done) { progress.Report(done, total); })) {
    gif.Finish();
  }
  if (!written) return Failure(progress, file.Error());
  if (!gif.Error().empty()) {
    return Failure(progress, "cannot write '" + request.output + "': " + gif.Error());
  }
  if (!file.Commit()) return Failure(progress, file.Error());
  return kExitOk;
}

int WriteSvg(const Request& request, const trimbol::PictureRun& run, trimbol::Progress& progress) {
  const int width = request.size.width;
  const int height = request.size.height;
  std::string text;
  if (request.animate) {
    std::vector<std::vector<trimbol::SvgLine>> frames;
    frames.reserve(run.poses.size());
    for (std::size_t tick = 0; tick < run.poses.size(); ++tick) {
      frames.push_back(trimbol::SceneLines(trimbol::PictureFrame(run, tick), width, height));
      progress.Report(static_cast<long long>(tick) + 1, static_cast<long long>(run.poses.size()));
    }
    text = trimbol::AnimatedSvgPicture(frames, width, height, kSvgFrameMs);
  } else {
    text = trimbol::SvgPicture(
        trimbol::SceneLines(trimbol::PictureFrame(run, run.poses.size() - 1), width, height), width,
        height);
  }
  trimbol::PictureFile file(request.output);
  if (!file.Open() || !file.Write(text) || !file.Commit()) {
    return Failure(progress, file.Error());
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  Request request;
  const trimbol::ProgramOption options[] = {
      trimbol::TextOption("--scale", &request.scaleText),
      trimbol::SizeOption("--size", trimbol::OffscreenSurface::kMaxSide, &request.size),
      trimbol::TextOption("--output", &request.output),
      trimbol::SwitchOption("--trace", &request.trace),
      trimbol::SwitchOption("--animate", &request.animate),
  };
  if (const auto exit = trimbol::ReadCommandLine(argc, argv, Doc(), trimbol::kPictureTicks, options,
                                                 request.line)) {
    return *exit;
  }
  std::string error;
  const auto kind = trimbol::ReadOutputKind(request.output, kExtensions, "picture", &error);
  if (!kind) return trimbol::UsageError(Doc(), error);
  request.kind = static_cast<Kind>(*kind);
  if (request.animate && request.kind != Kind::Svg) {
    return trimbol::UsageError(Doc(), "--animate is for .svg; a .gif is always animated");
  }

  trimbol::Progress progress("trimbol-render", "frame");
  const trimbol::PictureRun run = trimbol::RunPictureTicks(
      request.line.parameters, request.scaleText, request.line.ticks, request.trace);
  switch (request.kind) {
    case Kind::Png:
      return WritePng(request, run, progress);
    case Kind::Gif:
      return WriteGif(request, run, progress);
    case Kind::Svg:
      return WriteSvg(request, run, progress);
  }
  return kExitFailure;
}
