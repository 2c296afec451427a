// trimbol-render: the window's frames as pictures, drawn without a display.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <cstdio>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/offscreen_qt.h"
#include "cli/progress.h"
#include "manual/program_doc.h"
#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "output/gif_writer.h"
#include "output/picture_file.h"
#include "output/pictures.h"
#include "output/png_image.h"
#include "render/offscreen_surface.h"
#include "render/picture_style.h"
#include "render/scene.h"
#include "render/svg_scene.h"

namespace {

using trimbol::kExitFailure;
using trimbol::kExitOk;

// SVG times are exact: the window's own pace.
constexpr int kSvgFrameMs = trimbol::kTickMilliseconds;
// A GIF's frames last whole hundredths of a second.
constexpr int kGifFrameMs = trimbol::kGifDelayCentiseconds * 10;
// One minute. Even the longest frame fits the places that take it: 60000 / 10 = 6000 hundredths
// for a GIF, whose delay field is 16 bits wide, and a plain int for an SVG.
constexpr long long kMaxFrameMs = 60000;

// Render casts the position found in kExtensions straight to this type, so a new kind needs its
// extension at the same position and a case in Render's switch.
enum class Kind { Png, Gif, Svg };
constexpr std::string_view kExtensions[] = {"png", "gif", "svg"};  // in the order of Kind

// The options write straight into these fields, so the initial values are what an option not given
// leaves behind. For frameMs and lineWidth that is 0, below the 1 their options start from, so 0
// can stand for "not given".
struct Request {
  trimbol::CommandLine line;
  std::string scaleText = std::to_string(trimbol::kDesignViewScale);
  trimbol::PictureSize size{trimbol::kPanelWidth, trimbol::kPanelHeight};
  std::string output;
  bool trace = false;
  bool animate = false;
  long long every = 1;    // an animation's frames: every K-th shown tick
  long long frameMs = 0;  // how long each frame of an animation lasts; 0: the kind's own
  trimbol::PictureStyle style;
  bool labels = false;      // the points' names and the tick's values over the picture
  long long lineWidth = 0;  // 0: the style's own
  Kind kind = Kind::Png;

  // A GIF and an animated SVG loop for ever.
  bool Looping() const { return kind == Kind::Gif || (kind == Kind::Svg && animate); }
};

const trimbol::ProgramDoc& Doc() {
  return trimbol::RenderProgramDoc();
}

// The progress line goes first, or the message would be printed onto its end. Clear does nothing
// when no line is shown, so this also serves failures before the first frame.
int Failure(trimbol::Progress& progress, const std::string& message) {
  progress.Clear();
  return trimbol::Finish(trimbol::Failure(Doc(), message));
}

// Null with *error filled in when there is no surface. Running out of memory keeps its own reason;
// other failures are told as missing OpenGL, which is also what the message says if Create leaves
// the kind of failure unset.
std::unique_ptr<trimbol::OffscreenSurface> OpenSurface(const Request& request, std::string* error) {
  std::string reason;
  auto failure = trimbol::OffscreenSurface::Failure::NoOpenGL;
  auto surface = trimbol::OffscreenSurface::Create(request.size.width, request.size.height, &reason,
                                                   &failure, request.style.aspect);
  if (!surface) {
    *error = failure == trimbol::OffscreenSurface::Failure::NoMemory
                 ? reason
                 : "no OpenGL to draw the picture with: " + reason;
  }
  return surface;
}

// The labels drawn over an image in the style's ink, each on a halo of the ground; without
// smoothing for a GIF, whose palette holds the frame's few colours.
void DrawLabels(QImage& image, const trimbol::PictureRun& run, std::size_t tick,
                const trimbol::PictureStyle& style, trimbol::PanelViewport view, bool smooth) {
  // Paints into the caller's pixels in place. Fonts need a QGuiApplication, which Render makes
  // beforehand for a labelled PNG or GIF.
  QPainter painter(&image);
  QFont font;
  font.setFamilies(
      {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
  const double size = trimbol::LabelPixels(image.width(), image.height(), style.look);
  font.setPixelSize(static_cast<int>(size));
  if (!smooth) font.setStyleStrategy(QFont::NoAntialias);
  // The letters are drawn as paths, so this hint decides whether their edges are smoothed.
  // Smoothed edges would add in-between greys to a GIF's palette.
  painter.setRenderHint(QPainter::Antialiasing, smooth);
  // Ink is the opposite grey of the ground: a ground of 1.0 gives ink 0 on 255, and a ground of
  // 0.2 gives ink 204 on 51.
  const int ink = static_cast<int>(std::lround(255 * (1.0 - trimbol::GroundGrey(style))));
  const int ground = 255 - ink;
  QPen halo(QColor(ground, ground, ground), trimbol::HaloPixels(size));
  halo.setJoinStyle(Qt::RoundJoin);
  for (const trimbol::PictureLabel& label :
       trimbol::PictureLabels(run, tick, image.width(), image.height(), view, style.look)) {
    QPainterPath path;
    path.addText(QPointF(label.x, label.y), font, QString::fromStdString(label.text));
    // The halo comes before the letter: a stroke lies half inside the outline, and the fill then
    // covers that inner half. The other way round, the halo would eat into the strokes of the
    // letters.
    painter.strokePath(path, halo);
    painter.fillPath(path, QColor(ink, ink, ink));
  }
}

// WritePng and WriteGif call this between opening the surface and the first Draw. The line width
// is the one SetLineWidths worked out in Render, so that call has to come earlier still.
void Look(trimbol::OffscreenSurface& surface, const trimbol::PictureStyle& style) {
  surface.SetLook(static_cast<float>(trimbol::GroundGrey(style)),
                  static_cast<float>(style.lineWidth));
}

// "panel" or "equal".
trimbol::ProgramOption AspectOption(trimbol::PictureAspect* out) {
  // The lambda keeps the pointer after this function returns, so the target must outlive the
  // option. A wrong word leaves the target as it was; the match is exact, so "Equal" is refused.
  return {"--aspect", true, [out](std::string_view value) -> trimbol::Reading<trimbol::Accepted> {
            if (value == "panel" || value == "equal") {
              *out =
                  value == "equal" ? trimbol::PictureAspect::Equal : trimbol::PictureAspect::Panel;
              return {trimbol::Accepted{}, {}};
            }
            return trimbol::Reading<trimbol::Accepted>::Wrong(
                "--aspect takes 'panel' or 'equal', not '" + std::string(value) + "'");
          }};
}

// "panel" or "slide".
trimbol::ProgramOption StyleOption(trimbol::PictureLook* out) {
  return {"--style", true, [out](std::string_view value) -> trimbol::Reading<trimbol::Accepted> {
            if (value == "panel" || value == "slide") {
              *out = value == "slide" ? trimbol::PictureLook::Slide : trimbol::PictureLook::Panel;
              return {trimbol::Accepted{}, {}};
            }
            return trimbol::Reading<trimbol::Accepted>::Wrong(
                "--style takes 'panel' or 'slide', not '" + std::string(value) + "'");
          }};
}

// Draws one frame, the last tick's, with the trace if there is one. Returning before Commit leaves
// the output name untouched.
int WritePng(const Request& request, const trimbol::PictureRun& run, trimbol::PictureFile& file,
             trimbol::Progress& progress) {
  std::string failure;
  const auto surface = OpenSurface(request, &failure);
  if (!surface) return Failure(progress, failure);
  Look(*surface, request.style);
  surface->Draw(trimbol::InStyle(trimbol::PictureFrame(run, run.poses.size() - 1), request.style));
  // Four bytes a pixel means rows without padding, so the whole image can be handed to ReadPixels
  // as one run of width x height values.
  QImage image(request.size.width, request.size.height, QImage::Format_RGB32);
  surface->ReadPixels({reinterpret_cast<std::uint32_t*>(image.bits()),
                       static_cast<std::size_t>(image.width()) * image.height()});
  std::string error;
  if (request.labels)
    DrawLabels(image, run, run.poses.size() - 1, request.style, surface->View(), true);
  // The conversion drops the unused fourth byte, so the PNG is written without an alpha channel.
  const std::optional<QByteArray> png =
      trimbol::EncodePng(image.convertToFormat(QImage::Format_RGB888), &error);
  // The encoder works in memory and the file knows nothing of its failure, so the message is put
  // together here in the form PictureFile::Error uses.
  if (!png) return Failure(progress, "cannot write '" + request.output + "': " + error);
  if (!file.Write(std::string_view(png->constData(), static_cast<std::size_t>(png->size()))) ||
      !file.Commit()) {
    return Failure(progress, file.Error());
  }
  return kExitOk;
}

// Frames are encoded and written as they are drawn, so a failure can come from the file or from
// the encoder. The two are kept apart to report the right reason.
int WriteGif(const Request& request, const trimbol::PictureRun& run, trimbol::PictureFile& file,
             trimbol::Progress& progress) {
  std::string error;
  const auto surface = OpenSurface(request, &error);
  if (!surface) return Failure(progress, error);
  trimbol::FrameOverlay overlay;
  if (request.labels) {
    overlay = [&](std::size_t tick, std::span<std::uint32_t> pixels) {
      // This image wraps the frame's own memory without copying it, so the labels land in the
      // pixels that go on to the encoder.
      QImage frame(reinterpret_cast<uchar*>(pixels.data()), surface->Width(), surface->Height(),
                   QImage::Format_RGB32);
      DrawLabels(frame, run, tick, request.style, surface->View(), false);
    };
  }
  // Set by the sink below at each write; false means the file refused the bytes, and then
  // file.Error() holds the system's reason.
  bool written = true;
  // The delay is in hundredths: the default 20 ms gives 2, and --frame-ms 50 gives 5. Render has
  // already refused values that are not multiples of 10, so the division loses nothing.
  trimbol::GifWriter gif(
      request.size.width, request.size.height,
      static_cast<int>((request.frameMs > 0 ? request.frameMs : kGifFrameMs) / 10),
      [&](std::span<const std::uint8_t> bytes) {
        written = file.Write(bytes);
        return written;
      });
  const long long total = static_cast<long long>(run.poses.size());
  Look(*surface, request.style);
  if (trimbol::DrawGifFrames(
          *surface, run, gif, [&](long long done) { progress.Report(done, total); }, request.style,
          overlay)) {
    gif.Finish();
  }
  // The file is asked before the encoder: a refused write also stops the encoder, whose own
  // message would hide the cause.
  if (!written) return Failure(progress, file.Error());
  if (!gif.Error().empty()) {
    return Failure(progress, "cannot write '" + request.output + "': " + gif.Error());
  }
  if (!file.Commit()) return Failure(progress, file.Error());
  return kExitOk;
}

// Needs no OpenGL surface: the scene is turned into lines and written as text. The animated form
// takes all the poses, the still one just the last.
int WriteSvg(const Request& request, const trimbol::PictureRun& run, trimbol::PictureFile& file,
             trimbol::Progress& progress) {
  const int width = request.size.width;
  const int height = request.size.height;
  const trimbol::PanelViewport view = trimbol::FitView(width, height, request.style.aspect);
  bool written = true;
  if (request.animate) {
    // The background is the same for the whole animation, so it is converted once and the callback
    // below supplies the moving mechanism alone.
    const std::vector<trimbol::SvgLine> background = trimbol::SceneLines(
        trimbol::InStyle(run.background, request.style), view.width, view.height);
    const long long total = static_cast<long long>(run.poses.size());
    // The second pass over the frames writes them; the first only compares them.
    long long calls = 0;
    written = trimbol::WriteAnimatedSvg(
        background, run.poses.size(),
        [&](std::size_t tick) {
          // With 360 frames, calls 1 to 360 are the silent first pass; call 361 is tick 0 again
          // and shows "frame 1 of 360".
          if (++calls > total) progress.Report(static_cast<long long>(tick) + 1, total);
          return trimbol::SceneLines(
              trimbol::InStyle(trimbol::PictureMechanism(run, tick).Commands(), request.style),
              view.width, view.height);
        },
        width, height, view, request.frameMs > 0 ? static_cast<int>(request.frameMs) : kSvgFrameMs,
        [&](std::string_view text) { return file.Write(text); }, request.style);
  } else {
    written = file.Write(trimbol::SvgPicture(
        trimbol::SceneLines(
            trimbol::InStyle(trimbol::PictureFrame(run, run.poses.size() - 1), request.style),
            view.width, view.height),
        width, height, view, request.style,
        request.labels ? trimbol::PictureLabels(run, run.poses.size() - 1, width, height, view,
                                                request.style.look)
                       : std::vector<trimbol::PictureLabel>{}));
  }
  if (!written || !file.Commit()) return Failure(progress, file.Error());
  return kExitOk;
}

// Options are read and checked against one another before the file is opened, and the file is
// opened before the ticks are run, so mistakes are told before the slow work.
int Render(int argc, char** argv) {
  Request request;
  const trimbol::ProgramOption options[] = {
      trimbol::TextOption("--scale", &request.scaleText),
      trimbol::SizeOption("--size", trimbol::OffscreenSurface::kMaxSide, &request.size),
      trimbol::TextOption("--output", &request.output),
      trimbol::SwitchOption("--trace", &request.trace),
      trimbol::SwitchOption("--animate", &request.animate),
      trimbol::WholeOption("--every", 1, trimbol::kPictureTicks.max, &request.every),
      trimbol::WholeOption("--frame-ms", 1, kMaxFrameMs, &request.frameMs),
      StyleOption(&request.style.look),
      AspectOption(&request.style.aspect),
      trimbol::WholeOption("--line-width", 1, trimbol::kMaxLineWidth, &request.lineWidth),
      trimbol::SwitchOption("--labels", &request.labels),
  };
  if (const auto exit = trimbol::ReadCommandLine(argc, argv, Doc(), trimbol::kPictureTicks, options,
                                                 request.line)) {
    return trimbol::Finish(*exit);
  }
  trimbol::PrintNotes(Doc(), request.line);
  const auto kind = trimbol::ReadOutputKind(request.output, kExtensions, "picture");
  if (!kind) return trimbol::Finish(trimbol::UsageError(Doc(), kind.wrong));
  request.kind = static_cast<Kind>(*kind);
  if (request.animate && request.kind != Kind::Svg) {
    return trimbol::Finish(trimbol::UsageError(
        Doc(), "--animate applies to .svg only: a .gif is always animated, a .png is one frame"));
  }

  // "Given" is judged by the value, so an explicit --every 1 passes for a still picture. Looping()
  // reads the kind, which must be set by now.
  if ((request.every != 1 || request.frameMs != 0) && !request.Looping()) {
    return trimbol::Finish(trimbol::UsageError(
        Doc(), "--every and --frame-ms apply to animations: a .gif, or .svg with --animate"));
  }
  if (request.labels && request.animate) {
    return trimbol::Finish(trimbol::UsageError(
        Doc(), "--labels applies to a .png, a .gif or a still .svg, not to --animate"));
  }
  // 25 leaves 5 and is refused; the 0 of an option not given passes and later becomes the default.
  if (request.kind == Kind::Gif && request.frameMs % 10 != 0) {
    return trimbol::Finish(trimbol::UsageError(
        Doc(), "--frame-ms for a .gif needs whole hundredths of a second (10, 20, 30, ...), not " +
                   std::to_string(request.frameMs)));
  }

  trimbol::SetLineWidths(request.style, static_cast<int>(request.lineWidth), request.size.width,
                         request.size.height);

  trimbol::Progress progress(std::string(Doc().name), "frame");
  // The place is tried before any work, so a bad one fails at once.
  trimbol::PictureFile file(request.output);
  if (!file.Open()) return Failure(progress, file.Error());
  trimbol::PictureRun run = trimbol::RunPictureTicks(
      request.line.parameters, request.scaleText, request.line.ticks, request.trace,
      request.Looping() ? trimbol::PictureTicks::Looping : trimbol::PictureTicks::FromStart,
      request.labels);
  // A shorter animation: every K-th tick from the first, the paths still of every tick.
  if (request.every > 1) {
    // Thins the poses in place: ten ticks with --every 3 keep 0, 3, 6 and 9 as the first four. The
    // write position never passes the read position, so no pose is lost before it is copied.
    // Values, when present, move along so that labels still match their frames.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < run.poses.size(); i += static_cast<std::size_t>(request.every)) {
      if (!run.values.empty()) run.values[kept] = run.values[i];
      run.poses[kept++] = run.poses[i];
    }
    run.poses.resize(kept);
    if (!run.values.empty()) run.values.resize(kept);
  }
  // A note, not a failure: the picture is still written and the exit code is the writer's.
  if (!run.anyAssembled) {
    trimbol::Note(Doc(), "note",
                  "the mechanism cannot be drawn whole at any of the " +
                      std::to_string(request.line.ticks) +
                      " ticks (it cannot be assembled with these parameters, or --scale reads "
                      "as 0); the picture shows the parts that can be drawn");
  }
  // Text on a PNG or a GIF is drawn by Qt, on its offscreen platform: no display is needed.
  std::optional<QGuiApplication> app;
  // Qt is shown the program's name alone, so it does not try to read this program's options as its
  // own.
  int qtArgc = 1;
  if (request.labels && request.kind != Kind::Svg) {
    trimbol::PrepareOffscreenQt(Doc());
    app.emplace(qtArgc, argv);
  }
  switch (request.kind) {
    case Kind::Png:
      return WritePng(request, run, file, progress);
    case Kind::Gif:
      return WriteGif(request, run, file, progress);
    case Kind::Svg:
      return WriteSvg(request, run, file, progress);
  }
  // Reached by none of the three kinds; it gives the function a result after the switch.
  return kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  // Rendering is a function of its own so that its file, surface and frames are released before
  // the handler reports, which itself needs some memory for the message.
  try {
    return Render(argc, argv);
  } catch (const std::bad_alloc&) {
    // The picture is removed as the stack unwinds.
    return trimbol::Finish(trimbol::Failure(Doc(), "not enough memory for the picture"));
  }
}
