// Writes the diagram of docs/mechanism.svg to standard output: on the left the window's own
// picture of a step, as a slide, with the points named and the solution's construction over it
// (the angles Fi, Psi, Ksi and Tetta and the distance Lt, each from what it is measured); on the
// right the closure the angles come from, with the lengths L1, L2 and L3. Every number is the
// model's: the test that compares the committed file with this program's output fails when
// the model or the drawing changes.
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"
#include "mechanism/parameters.h"
#include "mechanism/solve_step.h"
#include "render/picture_labels.h"
#include "render/picture_run.h"
#include "render/picture_style.h"
#include "render/scene.h"
#include "render/svg_scene.h"

namespace {

using trimbol::Vec2;

// The step shown, of the second revolution (its reference pose taken at step 1).
constexpr int kStep = 40;
// The view's scale field: model units to the half panel, near enough for the start values.
constexpr char kScaleText[] = "5";
constexpr int kPictureWidth = 600;
constexpr int kPictureHeight = kPictureWidth * trimbol::kPanelHeight / trimbol::kPanelWidth;
constexpr int kWidth = 1000;
constexpr int kClosureLeft = 620;
// The closure's formula starts past the picture's line of parameters.
constexpr double kClosureFormulaIndent = 40;
constexpr double kTextPixels = 16;
constexpr char kSolution[] = "#0072B2";  // the solution's construction
constexpr char kClosure[] = "#D55E00";
constexpr double kPi = trimbol::kPi;
// Where the left Ksi's name stands from P1: below its arc, in model units and radians.
constexpr double kKsiNameDistance = 0.45;
constexpr double kKsiNameTurn = 1.2;

std::string Number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string Shortest(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", v);
  return text;
}

class Drawing {
 public:
  std::string svg;

  void Text(Vec2 at, const std::string& text, const char* colour, const char* anchor = "start",
            double pixels = kTextPixels) {
    svg += "<text x=\"" + Number(at.x) + "\" y=\"" + Number(at.y) + "\" fill=\"" + colour +
           "\" text-anchor=\"" + anchor + "\"" +
           (pixels != kTextPixels ? " font-size=\"" + Number(pixels) + "\"" : std::string()) + ">" +
           text + "</text>\n";
  }
  void Line(Vec2 a, Vec2 b, const char* colour, bool dashed) {
    svg += "<line x1=\"" + Number(a.x) + "\" y1=\"" + Number(a.y) + "\" x2=\"" + Number(b.x) +
           "\" y2=\"" + Number(b.y) + "\" stroke=\"" + colour + "\" stroke-width=\"2\"" +
           (dashed ? " stroke-dasharray=\"6 4\"" : "") + "/>\n";
  }
  void Polyline(const std::vector<Vec2>& points, const char* colour) {
    svg += "<polyline fill=\"none\" stroke=\"" + std::string(colour) +
           "\" stroke-width=\"1.5\" points=\"";
    for (const Vec2& p : points) svg += Number(p.x) + "," + Number(p.y) + " ";
    svg += "\"/>\n";
  }
};

// Model units to the picture's pixels, as the panel maps them (its two axes scaled apart).
struct PictureMap {
  const trimbol::MechanismState& state;
  Vec2 operator()(Vec2 p) const {
    const Vec2 v = trimbol::ToView(state, p);
    return {(v.x + 1.0) / 2.0 * kPictureWidth, (1.0 - v.y) / 2.0 * kPictureHeight};
  }
};

// An angle from `from` to `to` [rad] at a point, drawn through the map, named at its middle.
template <class Map>
void Angle(Drawing& d, const Map& map, Vec2 centre, double radius, double from, double to,
           const std::string& name, const char* colour) {
  std::vector<Vec2> arc;
  constexpr int kPieces = 40;
  for (int i = 0; i <= kPieces; ++i) {
    const double a = from + (to - from) * i / kPieces;
    arc.push_back(map(Vec2{centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)}));
  }
  d.Polyline(arc, colour);
  const double middle = (from + to) / 2;
  const Vec2 at = map(Vec2{centre.x + 1.35 * radius * std::cos(middle),
                           centre.y + 1.35 * radius * std::sin(middle)});
  d.Text({at.x, at.y + kTextPixels / 3}, name, colour, "middle");
}

Vec2 Along(Vec2 from, double angle, double length) {
  return {from.x + length * std::cos(angle), from.y + length * std::sin(angle)};
}

Vec2 Middle(Vec2 a, Vec2 b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

}  // namespace

int main() {
  // The window's ticks up to the step, and the solution at it.
  const trimbol::PictureRun run =
      trimbol::RunPictureTicks(trimbol::DesignParameterTexts(), kScaleText, kStep, false,
                               trimbol::PictureTicks::Looping, true);
  const trimbol::MechanismState& s = run.state;
  const trimbol::StepResult r = trimbol::SolveStep(s, kStep, trimbol::kPsiStar);
  const trimbol::DrawnPose& pose = run.poses.back();
  const PictureMap map{s};
  trimbol::PictureStyle slide{trimbol::PictureLook::Slide};
  trimbol::SetLineWidths(slide, 0, kPictureWidth, kPictureHeight);

  Drawing d;
  const int height = kPictureHeight + 40;
  d.svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(kWidth) +
          "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(kWidth) +
          " " + std::to_string(height) + "\" font-family=\"" + trimbol::kTextFonts +
          "\" font-size=\"" + Number(kTextPixels) +
          "\">\n<rect width=\"100%\" height=\"100%\" fill=\"#FFFFFF\"/>\n";
  // The window's picture of the step, as the program draws it.
  const std::string picture = trimbol::SvgPicture(
      trimbol::SceneLines(trimbol::InStyle(trimbol::PictureFrame(run, run.poses.size() - 1), slide),
                          kPictureWidth, kPictureHeight),
      kPictureWidth, kPictureHeight, {0, 0, kPictureWidth, kPictureHeight}, slide);
  d.svg += picture.substr(picture.find("<svg"));

  // The drawn points named as the pictures name them, clear of the links; the values a
  // picture writes in its corner are the diagram's own here.
  const Vec2 o{0, 0};
  const trimbol::PanelViewport view{0, 0, kPictureWidth, kPictureHeight};
  // At the panel's size of text: the diagram's picture is small.
  const auto look = trimbol::PictureLook::Panel;
  const double namePixels = trimbol::LabelPixels(kPictureWidth, kPictureHeight, look);
  for (const trimbol::PictureLabel& label : trimbol::PictureLabels(
           run, run.poses.size() - 1, kPictureWidth, kPictureHeight, view, look)) {
    if (label.text.find('=') != std::string::npos) continue;
    d.Text({label.x, label.y}, label.text, "#000000", "start", namePixels);
  }
  const Vec2 crank = map(Middle(o, pose.A));
  d.Text({crank.x - 8, crank.y - 10}, "L1", "#000000", "end");
  const Vec2 rocker = map(Middle(s.P1(), pose.B));
  d.Text({rocker.x + 8, rocker.y}, "L2", "#000000");

  // The solution's construction: Fi at O from the x axis; at P1 the directions Psi (to the
  // solution's rocker end B) and Ksi (along which Lt runs to X, at L4 from P2); Tetta at P2.
  const Vec2 x = Along(s.P1(), r.Ksi, r.Lt);
  Angle(d, map, o, 0.5, 0.0, r.Fi, "Fi", kSolution);
  d.Line(map(s.P1()), map(x), kSolution, true);
  // The line through P2 and X, on past P2: Tetta is its direction, in (0, pi].
  d.Line(map(Vec2{s.a2 + 0.5 * (s.a2 - x.x), s.b2 + 0.5 * (s.b2 - x.y)}), map(x), kSolution, true);
  d.Line(map(s.P1()), map(r.B), kSolution, true);
  d.Line(map(Vec2{s.a1 - 0.2, s.b1}), map(Vec2{s.a1 + 1.4, s.b1}), kSolution, false);
  Angle(d, map, s.P1(), 0.9, 0.0, r.Psi, "Psi", kSolution);
  // Ksi's name below its narrow arc, clear of the dashed lines that leave P1 and P2.
  Angle(d, map, s.P1(), 0.6, 0.0, r.Ksi, "", kSolution);
  const Vec2 ksi = map(Along(s.P1(), r.Ksi - kKsiNameTurn, kKsiNameDistance));
  d.Text({ksi.x, ksi.y + kTextPixels}, "Ksi", kSolution, "middle");
  Angle(d, map, s.P2(), 0.45, 0.0, r.Tetta, "Tetta", kSolution);
  const Vec2 lt = map(Middle(s.P1(), x));
  d.Text({lt.x, lt.y + 20}, "Lt", kSolution, "middle");
  const Vec2 xAt = map(x);
  d.Text({xAt.x + 6, xAt.y - 6}, "X", kSolution);
  const Vec2 b = map(r.B);
  d.Text({b.x + 6, b.y + 4}, "B (Psi)", kSolution);
  const Vec2 l4 = map(Middle(s.P2(), x));
  d.Text({l4.x, l4.y + 20}, "L4", kSolution, "middle");

  // The closure: crank O-A (L1), coupler A-B* (L3), rocker G-B* (L2) about G = (L2, 0).
  const double scale = 60.0;  // pixels per model unit
  const Vec2 origin{kClosureLeft + 70.0, kPictureHeight / 2.0 - 40.0};
  const auto closureMap = [&](Vec2 p) {
    return Vec2{origin.x + scale * p.x, origin.y - scale * p.y};
  };
  const Vec2 a = r.A;
  const Vec2 g{s.L2, 0.0};
  const Vec2 bStar{g.x - s.L2 * std::cos(r.Psi), g.y - s.L2 * std::sin(r.Psi)};
  d.Line(closureMap(o), closureMap(g), kClosure, true);
  d.Line(closureMap(o), closureMap(a), kClosure, false);
  d.Line(closureMap(a), closureMap(bStar), kClosure, false);
  d.Line(closureMap(g), closureMap(bStar), kClosure, false);
  // Each name where the lines leave it room.
  for (const auto& [name, p, dx, dy] :
       {std::tuple{"O", o, -18.0, 6.0}, std::tuple{"A", a, 6.0, -8.0},
        std::tuple{"G", g, 8.0, -8.0}, std::tuple{"B*", bStar, 10.0, 18.0}}) {
    const Vec2 at = closureMap(p);
    d.Text({at.x + dx, at.y + dy}, name, kClosure);
  }
  for (const auto& [name, from, to, dx, dy] :
       {std::tuple{"L1", o, a, -26.0, -4.0}, std::tuple{"L3", a, bStar, 10.0, 0.0},
        std::tuple{"L2", g, bStar, 10.0, 6.0}}) {
    const Vec2 at = closureMap(Middle(from, to));
    d.Text({at.x + dx, at.y + dy}, name, kClosure);
  }
  Angle(d, closureMap, bStar, 0.8, 0.0, r.Psi, "Psi", kClosure);
  d.Line(closureMap(bStar), closureMap(Vec2{bStar.x + 1.2, bStar.y}), kClosure, true);
  // Ksi from the vertical: sin Ksi is the coupler's horizontal share, from B* to A.
  // The vertical ends below Ksi's name, which stands across it.
  d.Line(closureMap(bStar), closureMap(Vec2{bStar.x, bStar.y + 1.2}), kClosure, true);
  Angle(d, closureMap, bStar, 1.1, kPi / 2, kPi / 2 - r.Ksi, "Ksi", kClosure);
  d.Text({static_cast<double>(kClosureLeft) + kClosureFormulaIndent, height - 12.0},
         "U cos Psi + V sin Psi = K", kClosure);
  d.Text({8.0, height - 12.0},
         "n = " + std::to_string(kStep) + ", " +
             trimbol::ParameterSummary(trimbol::DesignParameterTexts()) + "; grid cell " +
             Shortest(trimbol::kGridStep * std::stod(kScaleText)) + " units",
         "#000000");
  d.svg += "</svg>\n";
  std::fputs(d.svg.c_str(), stdout);
  return 0;
}
