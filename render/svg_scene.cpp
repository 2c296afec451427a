#include "render/svg_scene.h"

#include "mechanism/constants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "render/clip.h"
#include "render/scene_emit.h"

namespace trimbol {
namespace {

// OpenGL turns a colour component into 8 bits by clamping to 0..1 and rounding.
std::uint8_t ColourByte(double c) {
  // Halves round away from zero: 0.5 * 255 = 127.5 becomes 128, and 0.25 becomes 64.
  return static_cast<std::uint8_t>(std::lround(std::clamp(c, 0.0, 1.0) * 255.0));
}

// Cuts the line to [lo, hi] in both axes; false when nothing is left.
bool Clip(SvgLine& line, double loX, double loY, double hiX, double hiY) {
  double t0 = 0.0;
  double t1 = 1.0;
  if (!ClipFractions(line.x1, line.y1, line.x2, line.y2, loX, loY, hiX, hiY, t0, t1)) return false;
  const SvgLine whole = line;
  line.x1 = whole.x1 + t0 * (whole.x2 - whole.x1);
  line.y1 = whole.y1 + t0 * (whole.y2 - whole.y1);
  line.x2 = whole.x1 + t1 * (whole.x2 - whole.x1);
  line.y2 = whole.y1 + t1 * (whole.y2 - whole.y1);
  return true;
}

void AppendCoordinate(std::string& out, double v) {
  char buf[32];
  // A thousandth of a pixel is finer than any renderer places a line.
  int n = std::snprintf(buf, sizeof buf, "%.3f", v);
  while (n > 0 && buf[n - 1] == '0') --n;
  // Three decimals are always printed, so the loop above stops at the point at the latest: 120.000
  // becomes 120 and 12.500 becomes 12.5.
  if (n > 0 && buf[n - 1] == '.') --n;
  // A tiny negative such as -0.0001 prints as -0.000 and is stripped to -0; it is written as 0.
  if (n == 2 && buf[0] == '-' && buf[1] == '0') {
    buf[0] = '0';
    n = 1;
  }
  out.append(buf, static_cast<std::size_t>(n));
}

void AppendColour(std::string& out, const std::array<std::uint8_t, 3>& rgb) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
  out += buf;
}

// Lines as paths, one per run of lines of one colour and width, in drawing order; a width
// other than the group's is the path's own.
void AppendPaths(std::string& out, std::span<const SvgLine> lines, std::string_view indent,
                 int groupWidth) {
  std::size_t i = 0;
  while (i < lines.size()) {
    out += indent;
    out += "<path stroke=\"";
    AppendColour(out, lines[i].rgb);
    const float width = lines[i].width;
    if (width != 0.0f && width != static_cast<float>(groupWidth)) {
      out += "\" stroke-width=\"";
      AppendCoordinate(out, width);
    }
    out += "\" d=\"";
    const std::array<std::uint8_t, 3> rgb = lines[i].rgb;
    for (bool first = true; i < lines.size() && lines[i].rgb == rgb && lines[i].width == width;
         ++i, first = false) {
      // A line that goes on from where the last one ended continues its path.
      const bool joined =
          !first && lines[i].x1 == lines[i - 1].x2 && lines[i].y1 == lines[i - 1].y2;
      if (!joined) {
        out += first ? "M" : " M";
        AppendCoordinate(out, lines[i].x1);
        out += ' ';
        AppendCoordinate(out, lines[i].y1);
      }
      out += 'L';
      AppendCoordinate(out, lines[i].x2);
      out += ' ';
      AppendCoordinate(out, lines[i].y2);
    }
    out += "\"/>\n";
  }
}

std::string Header(int width, int height, PanelViewport view, const PictureStyle& style) {
  const std::string w = std::to_string(width);
  const std::string h = std::to_string(height);
  const std::uint8_t ground = ColourByte(GroundGrey(style));
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
      w + "\" height=\"" + h + "\" viewBox=\"0 0 " + w + " " + h + "\">\n" + "<rect width=\"" + w +
      "\" height=\"" + h + "\" fill=\"";
  AppendColour(out, {ground, ground, ground});
  out += "\"/>\n";
  if (view != PanelViewport{0, 0, width, height}) {
    // A nested document cuts what it holds to its own box, as the viewport does in OpenGL.
    const std::string vw = std::to_string(view.width);
    const std::string vh = std::to_string(view.height);
    out += "<svg x=\"" + std::to_string(view.x) + "\" y=\"" + std::to_string(view.y) +
           "\" width=\"" + vw + "\" height=\"" + vh + "\" viewBox=\"0 0 " + vw + " " + vh + "\">\n";
  }
  // Butt ends and strokes as wide as OpenGL's lines: the lines cover what OpenGL's cover.
  out += "<g fill=\"none\" stroke-width=\"" + std::to_string(style.lineWidth) +
         "\" stroke-linecap=\"butt\">\n";
  return out;
}

std::string Footer(int width, int height, PanelViewport view) {
  // Closes in reverse order of Header: the group, the nested svg if there is one, then the
  // document.
  return view != PanelViewport{0, 0, width, height} ? "</g>\n</svg>\n</svg>\n" : "</g>\n</svg>\n";
}

// Text is handed on in pieces of about this size.
constexpr std::size_t kSinkChunk = 1 << 16;

// The end of frame k and the start of frame k + 1 come from the same arguments, so their texts
// agree and the frames neither overlap nor leave a gap.
std::string Fraction(long long numerator, long long denominator) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g",
                static_cast<double>(numerator) / static_cast<double>(denominator));
  return buf;
}

}  // namespace

void SvgLines::Begin(Primitive primitive) {
  primitive_ = primitive;
  vertices_.clear();
}

// Only loops produce lines here, the modulo joining the last vertex to the first; two vertices
// give a line there and one back. Separate lines were added in Vertex, and an unpaired last vertex
// is dropped.
void SvgLines::End() {
  if (primitive_ == Primitive::LineLoop && vertices_.size() >= 2) {
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
      AddLine(vertices_[i], vertices_[(i + 1) % vertices_.size()]);
    }
  }
  primitive_ = Primitive::None;
  vertices_.clear();
}

void SvgLines::SetColour(double r, double g, double b) {
  colour_ = {ColourByte(r), ColourByte(g), ColourByte(b)};
}

void SvgLines::Vertex(double x, double y) {
  // Maps -1..1 to the viewport and flips y, since SVG counts down from the top: (-1, 1) becomes
  // (0, 0) and (1, -1) becomes (width, height).
  const Point p{(x + 1.0) / 2.0 * width_, (1.0 - y) / 2.0 * height_};
  if (primitive_ == Primitive::LineLoop) {
    vertices_.push_back(p);
  } else if (primitive_ == Primitive::Lines) {
    if (vertices_.empty()) {
      vertices_.push_back(p);
    } else {
      AddLine(vertices_.front(), p);
      vertices_.clear();
    }
  }
}

void SvgLines::AddLine(Point from, Point to) {
  SvgLine line{from.x, from.y, to.x, to.y, colour_, lineWidth_};
  if (!std::isfinite(line.x1) || !std::isfinite(line.y1) || !std::isfinite(line.x2) ||
      !std::isfinite(line.y2)) {
    return;
  }
  // A pixel's margin, so that a line along an edge keeps its whole stroke.
  if (!Clip(line, -1.0, -1.0, width_ + 1.0, height_ + 1.0)) return;
  lines_.push_back(line);
}

std::vector<SvgLine> SceneLines(std::span<const SceneCommand> commands, int width, int height) {
  SvgLines svg(width, height);
  EmitCommands(commands, svg);
  return svg.Lines();
}

std::string SvgPicture(std::span<const SvgLine> lines, int width, int height) {
  return SvgPicture(lines, width, height, PanelViewport{0, 0, width, height});
}

std::string SvgPicture(std::span<const SvgLine> lines, int width, int height, PanelViewport view,
                       const PictureStyle& style, std::span<const PictureLabel> labels) {
  std::string out = Header(width, height, view, style);
  AppendPaths(out, lines, "", style.lineWidth);
  out += Footer(width, height, view);
  if (labels.empty()) return out;
  // The labels over the whole picture, before the document's end: first their halo in the
  // ground's colour, so that no line crosses a letter, then their ink.
  out.erase(out.size() - std::string_view("</svg>\n").size());
  const double size = LabelPixels(width, height, style.look);
  const std::uint8_t ground = ColourByte(GroundGrey(style));
  const std::uint8_t ink = ColourByte(1.0 - GroundGrey(style));
  const auto group = [&](std::uint8_t grey, bool halo) {
    out += std::string("<g font-family=\"") + kTextFonts + "\" font-size=\"";
    AppendCoordinate(out, size);
    out += "\" fill=\"";
    AppendColour(out, {grey, grey, grey});
    if (halo) {
      out += "\" stroke=\"";
      AppendColour(out, {grey, grey, grey});
      out += "\" stroke-width=\"";
      AppendCoordinate(out, HaloPixels(size));
      out += "\" stroke-linejoin=\"round";
    }
    out += "\">\n";
    for (const PictureLabel& label : labels) {
      out += "<text x=\"";
      AppendCoordinate(out, label.x);
      out += "\" y=\"";
      AppendCoordinate(out, label.y);
      out += "\">";
      // Names and numbers only: nothing to escape but what a number never holds.
      for (const char c : label.text) {
        if (c == '<')
          out += "&lt;";
        else if (c == '&')
          out += "&amp;";
        else
          out += c;
      }
      out += "</text>\n";
    }
    out += "</g>\n";
  };
  group(ground, true);
  group(ink, false);
  out += "</svg>\n";
  return out;
}

bool WriteAnimatedSvg(std::span<const SvgLine> background, std::size_t frameCount,
                      const std::function<std::vector<SvgLine>(std::size_t)>& frameLines, int width,
                      int height, PanelViewport view, int frameMs,
                      const std::function<bool(std::string_view)>& sink,
                      const PictureStyle& style) {
  std::string out = Header(width, height, view, style);
  // What every frame's own lines start with, such as the pivots; kept as frame 0's lines.
  std::vector<SvgLine> shared(background.begin(), background.end());
  std::size_t common = 0;
  if (frameCount > 0) {
    const std::vector<SvgLine> first = frameLines(0);
    common = first.size();
    for (std::size_t k = 1; k < frameCount && common > 0; ++k) {
      const std::vector<SvgLine> frame = frameLines(k);
      const auto end = first.begin() + static_cast<long>(common);
      common = static_cast<std::size_t>(
          std::mismatch(first.begin(), end, frame.begin(), frame.end()).first - first.begin());
    }
    shared.insert(shared.end(), first.begin(), first.begin() + static_cast<long>(common));
  }
  AppendPaths(out, shared, "", style.lineWidth);
  shared = {};
  const long long count = static_cast<long long>(frameCount);
  const std::string period = std::to_string(count * frameMs) + "ms";
  for (long long k = 0; k < count; ++k) {
    // Discrete steps of one shared period: visible from k/count to (k + 1)/count.
    std::string values;
    std::string keyTimes;
    if (count == 1) {
      values = "visible";
      keyTimes = "0";
    } else if (k == 0) {
      values = "visible;hidden";
      keyTimes = "0;" + Fraction(1, count);
    } else if (k == count - 1) {
      values = "hidden;visible";
      keyTimes = "0;" + Fraction(k, count);
    } else {
      values = "hidden;visible;hidden";
      keyTimes = "0;" + Fraction(k, count) + ";" + Fraction(k + 1, count);
    }
    out += "<g visibility=\"" + std::string(k == 0 ? "visible" : "hidden") + "\">";
    out += "<animate attributeName=\"visibility\" calcMode=\"discrete\" dur=\"" + period +
           "\" repeatCount=\"indefinite\" values=\"" + values + "\" keyTimes=\"" + keyTimes +
           "\"/>\n";
    const std::vector<SvgLine> frame = frameLines(static_cast<std::size_t>(k));
    AppendPaths(out, std::span(frame).subspan(std::min(common, frame.size())), " ",
                style.lineWidth);
    out += "</g>\n";
    if (out.size() >= kSinkChunk) {
      if (!sink(out)) return false;
      out.clear();
    }
  }
  out += Footer(width, height, view);
  return sink(out);
}

}  // namespace trimbol
