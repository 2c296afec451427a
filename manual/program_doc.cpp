/*
 * Holds the command-line documentation of the programs as data and turns one program's data into
 * its --help text, man page, version text or usage error. Each ProgramDoc is a function-local
 * static, built on the first call that asks for it from literals, shared tables and sentences that
 * take their numbers from the programs' own constants. The records hold only views, so composed
 * sentences are parked in a store that lasts for the whole run, and option lists are static too.
 * HelpText lays a record out as wrapped columns and ManPage writes the same record as roff, so a
 * change to a table reaches both.
 */
#include "manual/program_doc.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <deque>
#include <string>
#include <vector>

#include "chart/chart_svg.h"
#include "manual/program_limits.h"
#include "mechanism/parameters.h"
#include "texts/texts.h"
#include "trimbol/version.h"

namespace trimbol {
namespace {

// Shared by every option list below, so that both options read the same in all programs; they come
// last in each list.
constexpr OptionDoc kHelpOption{"--help", "", "Print this help and exit."};
constexpr OptionDoc kVersionOption{"--version", "", "Print the version and exit."};
// A constant of its own because code 0 means the same in both window tables that follow; only the
// failures are worded differently.
constexpr ExitDoc kWindowClosed{0, "The window was closed."};
constexpr ExitDoc kWindowExits[] = {
    kWindowClosed,
    {1, "The window could not be opened (no display)."},
    {2, "The language asked for is not one the window has."},
};
// Code 2 is wider here than in the table above: this window refuses options it does not know,
// while the other accepts Qt's options as well.
constexpr ExitDoc kWindowsWindowExits[] = {
    kWindowClosed,
    {1, "The window could not be made."},
    {2, "An option it does not take, or a language it has not."},
};

// Examples appear only in the man page: ManPage prints them under EXAMPLES, and HelpText leaves
// them out.
constexpr ExampleDoc kWindowExamples[] = {
    {"trimbol", "Opens the window."},
    {"QT_QPA_PLATFORM=xcb trimbol", "Opens it through X11 (XWayland) on a Wayland desktop."},
};
constexpr ExampleDoc kWindowsWindowExamples[] = {
    {"trimbol.exe", "Opens the window."},
    {"trimbol.exe --language en", "Opens it in English."},
};

// What the values are and how the picture is drawn: the man page's and the README's, kept
// equal by a test.
constexpr std::string_view kModelText =
    "What the values are. For each crank step n the program solves, in closed form, a "
    "four-bar closure and a slider; the crank angle is Fi = n * 3.14159265 / 180, from "
    "the x axis, counter-clockwise.\n\n"
    "- The closure is a four-bar of its own: the crank O-A of length L1 turning about O = "
    "(0, 0), so A = L1 (cos Fi, sin Fi); a rocker of length L2 about the point G = (L2, "
    "0) on the x axis; and between them the coupler of length L3, from A to the rocker's "
    "end B* = G - L2 (cos Psi, sin Psi). Psi is the angle, from the x axis, of the "
    "rocker's direction from B* to G: the root of U cos Psi + V sin Psi = K with U = L2 - "
    "L1 cos Fi, V = -L1 sin Fi and K = (U^2 + V^2 + L2^2 - L3^2) / (2 L2), taken with the "
    "plus sign of the square root, as twice the arc tangent of the half angle, so between -pi "
    "and pi. Neither a1 nor b1 enters it.\n\n"
    "- Ksi is the coupler's angle in that closure, from the vertical: sin Ksi = (Ax - "
    "B*x) / L3, as the arc sine gives it, between -pi/2 and pi/2; it is +-pi/2 where the "
    "coupler lies horizontal. The slider takes the same number as a direction from the x axis, "
    "(cos Ksi, sin Ksi): Ksi is read both ways, a quarter turn apart, as the program reads "
    "it.\n\n"
    "- Lt is the distance from the ground pivot P1 = (a1, b1), along the direction (cos "
    "Ksi, sin Ksi), to the point X that lies at distance L4 from the ground pivot P2 = "
    "(a2, b2), the one of the two such points farther along that direction. Tetta is the "
    "direction of the line from P2 to X, as an angle from the x axis in (0, pi].\n\n"
    "- The solution's own points are A, B = P1 + L2 (cos Psi, sin Psi) and C = P1 + Lt "
    "(cos Psi, sin Psi).\n\n"
    "The picture is not drawn from these points but from the drawn pose A', B', C'. At step 1 "
    "of every revolution A, B, C and Ksi are kept as a reference pose, and each step draws "
    "the crank end A' = that A "
    "turned about O by Fi (so the drawn crank runs one degree ahead), the rocker end B' = "
    "that B turned about P1 by the change of Ksi since step 1, and the slider point C' = "
    "that C turned the same way, its distance from P1 scaled by Lt / L4; the slider "
    "block, 1 by 0.4, is centred on C' and turned by Ksi - 60 degrees. The lines drawn "
    "are O-A' (the crank, L1), A'-B' (the coupler), P1-B' (the rocker, L2) and P2-C' (the "
    "slider link). The table's columns Ax..Cy and the pictures' names A, B, C are this drawn "
    "pose, not the solution's points: at step 40 with the start values Ax = cos 41 degrees.\n\n"
    "What to expect, therefore: the coupler as drawn is not L3 long and changes its "
    "length through the turn (from 4.53 to 7.46 with the start values); the drawn rocker "
    "turns by the change of Ksi, not to Psi; a1 and b1 move the drawing and change Lt and "
    "Tetta, never Psi or Ksi; the first tick after start draws the crank as a point at O "
    "(there is no reference pose yet). Where the closure cannot be met (U^2 + V^2 < K^2) "
    "Psi and everything after it are not numbers: the labels show NAN, mostly as -NAN "
    "(the sign of the not-a-number an x86 processor makes, kept on every processor), and "
    "the picture leaves those links out. Where only the slider cannot reach (there is no "
    "point X), Lt, Tetta and C are NAN while Psi and Ksi stay. trimbol-table --summary "
    "gives each part's ranges.";

const ProgramDoc& WindowDoc();

// A window's caption as the English window writes it, the Russian one's after it.
// Appended piece by piece: GCC 12 takes "..." + std::string for an overlapping copy.
std::string Caption(texts::TextId id) {
  // The captions are looked up in the windows' own text table, so a renamed button or menu item
  // changes in the help without an edit here.
  std::string caption = "\"";
  caption.append(texts::TextOf(id, texts::Language::English))
      .append("\" (\"")
      .append(texts::TextOf(id, texts::Language::Russian))
      .append("\" in Russian)");
  return caption;
}

// The part of the description that both window documents share; each appends its own paragraph on
// options after a blank line. The rate is a literal: a tick of 16 ms gives 1000 / 16 = 62.5 ticks
// a second, so a full turn takes 360 / 62.5 = 5.76 seconds. If the timer's pace changes, this
// sentence has to follow.
std::string WindowText() {
  return "Opens the window of Trimbol: type the link lengths L1..L4 and the ground pivots (a1, "
         "b1), (a2, b2) into the fields, press " +
         Caption(texts::TextId::Start) +
         ", and the crank turns one degree per tick, 62.5 ticks a second. The window shows the "
         "angles Fi, Psi, Ksi and Tetta in radians and the slider distance Lt, and draws the "
         "mechanism over a grid.\n\n"
         "Any change of a field starts a new revolution at the next tick. " +
         Caption(texts::TextId::Stop) + " stops the crank; " + Caption(texts::TextId::MenuExit) +
         " closes the window. The window reads and writes no files.";
}
constexpr std::string_view kQtOptionsText =
    "Qt's own options (-platform, -display and the like) are accepted too.";
// On Windows, where the help may be shown in a message box, the model's text is left to
// trimbol(1) and the README: the box would not fit on a screen.
constexpr std::string_view kWindowsOptionsText =
    "Any other option is refused. Started from a console, it writes --help and --version "
    "there; started from none, it shows them in a message box.";

using texts::LanguageCodes;

// Texts made from the constants the programs use, made once and kept for the whole run.
std::string_view Kept(std::string text) {
  // A deque leaves its existing elements in place when one is added at the end, so every view
  // handed out earlier stays valid. A vector would move its strings when it grows, and the views
  // of short ones, stored inside the string object itself, would dangle. Nothing is removed, so
  // call this only while building a static record, not on each request.
  static std::deque<std::string> kept;
  return kept.emplace_back(std::move(text));
}

// The values' names from their table, as "Fi, Psi, Ksi, Tetta and Lt", or joined by `comma`
// alone where `last` is empty.
std::string ValueNames(std::string_view last = " and ") {
  // Builds the list from the value table, so a new value appears in every text that names them.
  // With the default joiner and five names, index 0 gets no joiner, 1 to 3 get ", " and 4 gets "
  // and ". The test i > 0 keeps a single name free of a joiner.
  std::string names;
  for (std::size_t i = 0; i < std::size(kValues); ++i) {
    const bool isLast = i + 1 == std::size(kValues) && i > 0 && !last.empty();
    names.append(i == 0 ? "" : isLast ? last : ", ").append(kValues[i].name);
  }
  return names;
}

// Used by both window documents. The array is static because the returned span only points at it;
// a local array would be gone when the caller reads the options.
std::span<const OptionDoc> WindowOptions() {
  static const OptionDoc options[] = {
      {"--language", "CODE",
       Kept("The language of the window's texts: " + LanguageCodes() +
            ". Without it, TRIMBOL_LANGUAGE, and without that the desktop's language: Russian "
            "for Russian, English for any other, Russian where none is set (C, POSIX). The "
            "decimal separator follows the locale whatever the language.")},
      kHelpOption,
      kVersionOption,
  };
  return options;
}

// Both window documents carry this name. ManPage puts it in the title and the man page writer uses
// it as the file name, so two documents of one name cannot both be written to the same folder.
constexpr std::string_view kWindowName = "trimbol";
constexpr std::string_view kWindowSummary = "animate a planar crank linkage";

// Built once, and each call returns the same object. ManPage relies on that when it compares
// addresses to leave a page out of its own SEE ALSO list. The three texts are joined by blank
// lines, which RoffParagraphs and Wrap treat as paragraph breaks.
const ProgramDoc& WindowDoc() {
  static const ProgramDoc doc{
      kWindowName,
      kWindowSummary,
      Kept(WindowText() + "\n\n" + std::string(kQtOptionsText) + "\n\n" + std::string(kModelText)),
      WindowOptions(),
      kWindowExits,
      kWindowExamples,
  };
  return doc;
}

// Differs from WindowDoc in the options paragraph, the exit meanings and the examples, and it
// leaves out the model's text. It is not in AllDocs, so no man page is made from it.
const ProgramDoc& WindowsWindowDoc() {
  static const ProgramDoc doc{
      kWindowName,
      kWindowSummary,
      Kept(WindowText() + "\n\n" + std::string(kWindowsOptionsText)),
      WindowOptions(),
      kWindowsWindowExits,
      kWindowsWindowExamples,
  };
  return doc;
}

// Takes the widest signed type so that start values, tick limits and picture sizes can all go
// through one function.
std::string Number(long long n) {
  return std::to_string(n);
}

// The eight parameters, each a field text with its start value, and --help, --version.
void AddParameterOptions(std::vector<OptionDoc>& options) {
  // One option per table entry, in table order: an entry named L1 becomes --L1. The three
  // command-line programs share this loop, so a new parameter or a changed start value shows in
  // all their helps. Both strings are temporaries and must go through Kept, or the option would
  // point at freed text.
  for (const ParameterInfo& info : kParameters) {
    options.push_back({Kept("--" + std::string(info.name)), "T",
                       Kept(std::string(info.meaning) + ", as field text (default " +
                            Number(info.designValue) + ").")});
  }
}
// Call this last when building a list: the options are printed in the order they were added.
void AddInfoOptions(std::vector<OptionDoc>& options) {
  options.push_back(kHelpOption);
  options.push_back(kVersionOption);
}

// Gives the form "MIN to MAX (default D)", so limits of 1 and 1000 with a fallback of 360 would
// read "1 to 1000 (default 360)". Callers copy the view into a std::string because they join it to
// other text with +.
std::string_view TicksRange(const TickRange& ticks) {
  return Kept(Number(ticks.min) + " to " + Number(ticks.max) + " (default " +
              Number(ticks.fallback) + ")");
}

// Builds the list in the order in which the help and the man page print it. Plain literals can be
// stored directly, since they last for the whole run; any text put together here needs Kept.
std::vector<OptionDoc> TableOptions() {
  std::vector<OptionDoc> options;
  AddParameterOptions(options);
  // The table has its own tick limits; the picture and chart programs share kPictureTicks instead.
  options.push_back(
      {"--ticks", "N",
       Kept("Ticks to run from a fresh start, " + std::string(TicksRange(kTableTicks)) + ".")});
  // An empty argument marks a switch without a value: OptionLabel then prints the flag alone and
  // ManPage leaves out the italic part.
  options.push_back(
      {"--derivatives", "",
       "After the other columns, the derivatives of Psi, Ksi, Tetta and Lt by the crank angle "
       "Fi: dPsi/dFi, dKsi/dFi, dTetta/dFi [rad/rad], dLt/dFi [model units/rad], then "
       "d2Psi/dFi2 .. d2Lt/dFi2 [per rad^2], the exact derivatives at the crank angle (carried "
       "through the solution's own operations, no step size, in double-double where the doubles "
       "are within rounding of a limit; to 8 digits and more); NAN where the value is not "
       "finite or the exact derivative does not exist, or where a radicand lies within "
       "double-double's rounding of zero (its sign is not known); 0 where the lengths hold "
       "the value still exactly (no crank, L1 = 0; a rhombus, |L1| = |L2| = |L3|, whose "
       "coupler stays folded over half a turn; L4 = |P1 P2|, where the slider point stays at "
       "P1). Across a jump of Psi "
       "by 2 pi or of Tetta by pi they are the smooth motion's."});
  // Steady turning only scales the columns: at N = 60 the crank makes 2 pi = 6.283 rad/s, so a
  // first derivative by Fi is multiplied by 6.283 and a second one by its square, 39.48. The
  // permitted range is quoted from kCrankSpeeds, so it need not be edited here.
  options.push_back(
      {"--rpm", "N",
       Kept("The derivatives' columns for the crank turning steadily at N revolutions a minute, " +
            std::string(kCrankSpeeds.text) +
            " (implies --derivatives; slower or faster, the squared crank speed would leave the "
            "range of the numbers). They become dPsi/dt .. dTetta/dt [rad/s], dLt/dt "
            "[model units/s] and d2Psi/dt2 .. d2Lt/dt2 [rad/s^2, model units/s^2]: the links' "
            "angular velocities and accelerations and the slider's along its guide.")});
  // The options that may not go with this one are named twice, at the end of this text and under
  // exit code 2 in kTableExits. Change both together.
  options.push_back(
      {"--summary", "",
       "In place of the rows, a summary of one revolution, one line per figure as 'name = value "
       "unit': first the parameters (and the crank speed with --rpm) and that the largest "
       "derivatives are the steps' own, then each part of the "
       "mechanism over the crank angles where it can be assembled, the rocker's (Psi, Ksi) and "
       "the slider's (Tetta, Lt), each the whole revolution or in ranges ('slider range 1 from "
       "Fi = a to b'), each ending where the part really stops, between steps (the closure's or "
       "the slider's radicand through zero), with the steps inside ('slider range 1 steps from "
       "Fi = ...', or 'none: it lies between two steps'): "
       "the range of its value, Psi (unwrapped) or Lt, the values at the range's ends counted, "
       "with the crank angles of its minimum and "
       "maximum, the rocker's swing or the slider's stroke, where the motion turns: a dead "
       "centre (dPsi/dFi or dLt/dFi passes through 0) or a limit position (it jumps from one "
       "sign to the other, as where the coupler folds over, and each end of a range), each to "
       "the nearest double crank angle; where it stands still ('Psi at rest from Fi = a to b', "
       "from below 0 across the "
       "revolution's start; one stretch also where the lengths hold it still exactly, as a "
       "rhombus's coupler folded over half a turn, or every value with no crank), where it jumps "
       "('Lt jump at Fi = ...', as the closed form's "
       "branch changes; an extreme beside a jump is the bound the motion approaches there, "
       "which it may not reach: 'Lt max approached at Fi = ...'), the slider's coefficient of "
       "travel-speed change, the time ratio (the longer "
       "stroke's crank angle over the shorter's), and the largest magnitude of each of its "
       "derivatives over the range's steps and where (with --rpm in time units). Crank angles are "
       "also given in "
       "degrees. The figures are those of the exact solution, to 1e-12, also where the doubles "
       "lose digits near a limit, written with the digits they hold. Where the mechanism can be "
       "assembled nowhere, it says so. Not with --ticks, --separator, --decimal or "
       "--empty-cells."});
  options.push_back(
      {"--separator", "S", "The character between the cells: ',' (the default), ';' or 'tab'."});
  // A decimal comma needs another separator because a cell such as 0,5 would otherwise split into
  // two; kTableExits lists ',' for both as an error with code 2.
  options.push_back({"--decimal", "D",
                     "The numbers' decimal mark: '.' (the default) or ',', as spreadsheets in "
                     "locales that write a decimal comma read it; with --separator ';' or 'tab'."});
  options.push_back({"--empty-cells", "",
                     "Cells that hold no number (NAN, INF, -NAN, -INF) left empty, so that a "
                     "spreadsheet's formulas over a column read its numbers and skip the rest; "
                     "without it they are written as the labels show them."});
  AddInfoOptions(options);
  return options;
}

// Built in print order: the shared parameters first, then what is drawn and where, then the looks,
// then the options that concern animations only, and the information options last.
std::vector<OptionDoc> RenderOptions() {
  std::vector<OptionDoc> options;
  AddParameterOptions(options);
  // By this definition a scale of 10 puts model coordinates -10 to 10 across the view, so a larger
  // number makes the mechanism look smaller.
  options.push_back({"--scale", "T",
                     Kept("The hidden scale field's text: model units per view unit, the panel "
                          "spanning -1..1 (default " +
                          Number(kDesignViewScale) + ").")});
  // The same N selects different ticks by kind of picture: with N = 90 a still shows tick 90,
  // while a loop holds ticks 361 to 450. RenderDoc's description explains why the loop skips the
  // first revolution, and the two texts have to agree.
  options.push_back({"--ticks", "N",
                     Kept("Ticks to draw, " + std::string(TicksRange(kPictureTicks)) +
                          ": a still picture shows the last of N ticks from a fresh start, a "
                          "looping one N ticks from the second revolution on.")});
  options.push_back({"--size", "WxH",
                     Kept("Picture size in pixels, 1 to " + Number(kPictureMaxSide) +
                          " each (default " + Number(kPanelWidth) + "x" + Number(kPanelHeight) +
                          ", the panel); the view keeps the shape --aspect gives it, centred.")});
  options.push_back({"--output", "FILE",
                     "The picture to write; its extension picks the kind: .png, .gif or .svg."});
  options.push_back({"--trace", "",
                     "Also draw the paths of the crank end, the rocker end and the slider point "
                     "over the ticks, in orange, over the grid and under the links."});
  options.push_back(
      {"--animate", "",
       "Only with .svg: every tick as one looping animation instead of the last frame."});
  // The value names come from the table, while the point names are written out here, so a new
  // drawn point needs an edit of this text.
  options.push_back({"--labels", "",
                     Kept("The points' names (O, A, B, C, P1, P2) beside the points drawn, and "
                          "the tick's values (" +
                          ValueNames() +
                          ") as the labels show them in the top left corner: over a .png, every "
                          "frame of a .gif, and as text in a still .svg.")});
  options.push_back(
      {"--style", "S",
       "'panel' (the default: the panel's black, white links, a dark grid, lines one "
       "pixel wide) or 'slide', for a projector or print: the panel's greys the other "
       "way round (a white background, dark links, a light grid), lines wider with the "
       "picture (2 pixels at the panel's size, 3 at 1920x1080)."});
  // The panel's shape is written out in this text, unlike in --size, which takes it from
  // kPanelWidth and kPanelHeight. The percentage is the ratio of the sides, 737 / 649 = 1.136, so
  // a change of the panel means editing both figures by hand.
  options.push_back({"--aspect", "A",
                     "'panel' (the default: the panel's shape, 737 by 649, as the window draws "
                     "it, a unit along x 13.5% longer than along y) or 'equal': a square view, "
                     "every length true whatever its direction, the crank's path a circle, for "
                     "measuring on a slide or in a report. Either way the view spans -1..1 on "
                     "both axes and one grid cell is one model unit at the default scale."});
  options.push_back({"--line-width", "N",
                     "The links, pivots, slider and paths N pixels wide, 1 to 64, in either "
                     "style (default 1 for the panel, as above for a slide); the grid and axes "
                     "keep the style's own width when N is wider, so that they stay light."});
  // Counting from the first tick, 360 ticks with K = 10 keep ticks 1, 11, 21 and so on up to 351,
  // which makes 36 frames.
  options.push_back({"--every", "K",
                     "Only for an animation (.gif, or .svg with --animate): every K-th tick from "
                     "the first, for a shorter file (default 1; the paths of --trace still hold "
                     "every tick)."});
  // The two defaults differ because a GIF stores its delays in hundredths of a second: 16 ms
  // cannot be written, and the nearest delay is 2 hundredths, or 20 ms. An SVG has no such step
  // and keeps the window's pace.
  options.push_back({"--frame-ms", "N",
                     "Only for an animation: each frame lasts N milliseconds, 1 to 60000 (default "
                     "20 for a .gif, in whole hundredths of a second; 16, the window's pace, for "
                     "an .svg). Browsers show GIF frames shorter than 20 ms at 100 ms."});
  AddInfoOptions(options);
  return options;
}

// Follows the pattern of the other two lists, but its tick limits are those of the pictures, not
// of the table.
std::vector<OptionDoc> PlotOptions() {
  std::vector<OptionDoc> options;
  AddParameterOptions(options);
  options.push_back(
      {"--ticks", "N",
       Kept("Ticks to run from a fresh start, " + std::string(TicksRange(kPictureTicks)) + ".")});
  // An empty joiner is passed to ValueNames so that the names read as a plain comma list, close to
  // what the user types; the default would put " and " before the last one.
  options.push_back({"--values", "LIST",
                     Kept("Values to chart, comma-separated, of " + ValueNames("") +
                          " in any case (default Psi,Ksi,Tetta,Lt); dPsi, dKsi, dTetta, dLt and "
                          "d2Psi .. d2Lt are their derivatives by the crank angle Fi (exact, "
                          "as trimbol-table --derivatives prints them). Each curve has a band of "
                          "its own with its axis and unit, its colour and its own dash pattern, "
                          "named beside a piece of its line; the steps where a curve has no value "
                          "are shaded and named.")});
  // The superscript two in this text takes two bytes in UTF-8, one reason why the wrapping counts
  // columns and not bytes.
  options.push_back(
      {"--rpm", "N",
       Kept("The derivatives' bands by time for the crank turning steadily at N revolutions a "
            "minute, " +
            std::string(kCrankSpeeds.text) +
            ", as trimbol-table --rpm gives them: rad/s and rad/s², model units/s and /s².")});
  // The formula follows from one degree per tick: N turns a minute are 360 N / 60 = 6 N degrees a
  // second. At N = 60, tick 90 falls at 90 / 360 = 0.25 s and tick 360 at 1 s.
  options.push_back({"--seconds", "",
                     "With --rpm: the bottom axis in seconds from the start (tick k at k / (6 N) "
                     "s) in place of the ticks."});
  // Not shared with WindowOptions, because the fallback differs: the chart goes by the locale
  // variables, the window by the desktop's language.
  options.push_back(
      {"--language", "CODE",
       Kept("The language of the chart's own texts (the ticks' axis, the ranges without values): " +
            LanguageCodes() +
            ". Without it, TRIMBOL_LANGUAGE, and without that the locale's (LC_ALL, LC_MESSAGES, "
            "LANG): Russian for Russian or none, English for any other.")});
  options.push_back({"--size", "WxH",
                     Kept("Chart size, " + Number(kChartMinSide) + " to " + Number(kChartMaxSide) +
                          " each: pixels for PNG, points for SVG and PDF (default " +
                          Number(kChartWidth) + "x" + Number(kChartHeight) + ").")});
  // The first two parameters serve as a sample of the default title, in the form name=value
  // name=value, so kParameters must have at least two entries.
  options.push_back(
      {"--title", "TEXT",
       Kept("The chart's title, plain text (default: the parameters, as " +
            std::string(kParameters[0].name) + "=" + Number(kParameters[0].designValue) + " " +
            std::string(kParameters[1].name) + "=" + Number(kParameters[1].designValue) +
            " ...).")});
  options.push_back({"--output", "FILE",
                     "The chart to write; its extension picks the kind: .svg, .png or .pdf."});
  AddInfoOptions(options);
  return options;
}

// These meanings are the user's only list of what makes the program fail, so a new check on an
// option belongs here as well as in that option's help.
constexpr ExitDoc kTableExits[] = {
    {0, "The table was written."},
    {1, "Standard output could not be written."},
    {2,
     "An option was unknown, had no value, --ticks was not a whole number in range, --rpm "
     "was not a number in range, --separator or --decimal was not one of its choices or both "
     "were ',', or --summary came with --ticks, --separator, --decimal or --empty-cells."},
};

// Negative values are written with '=', as in --a1=-5, which keeps the minus sign from looking
// like the start of another option.
constexpr ExampleDoc kTableExamples[] = {
    {"trimbol-table --ticks 360", "One revolution with the window's start values."},
    {"trimbol-table --L1 2 --a1=-5 --ticks 720", "Two revolutions with L1 = 2 and a1 = -5."},
    {"trimbol-table --summary --L1 2",
     "The swing, stroke, dead centres and largest velocities of a revolution with L1 = 2."},
    {"trimbol-table --rpm 60",
     "One revolution with the angular velocities and accelerations at 60 revolutions a minute."},
    {"trimbol-table --separator ';' --decimal ','",
     "One revolution for a spreadsheet that reads a decimal comma."},
    {"trimbol-table --derivatives --separator ';' --decimal ',' --empty-cells",
     "The same with the derivatives, the cells without a number left empty."},
};

const ProgramDoc& TableDoc() {
  // Static, and declared before the document: doc.options is a span over this vector and is read
  // long after the function has returned. The vector must not change afterwards, since growing it
  // would leave the span pointing at freed memory.
  static const std::vector<OptionDoc> options = TableOptions();
  // The description goes through Kept because ValueNames makes part of it at run time.
  static const ProgramDoc doc{
      "trimbol-table",
      "print the linkage's values tick by tick",
      Kept(
          "Runs the ticks of the Trimbol window from a fresh start and prints one CSV row per "
          "tick, its columns named by the header line: the step (1..360), the texts of the "
          "labels " +
          ValueNames() +
          " with a point as the decimal separator (or the --decimal mark), and the drawn pose "
          "A', B', C' in model units (Ax..S4y, the points as drawn, not the solution's A, B, C) "
          "as shortest round-trip decimals, NAN, INF or -INF. A later "
          "version may add columns: read them by their names.\n\n"
          "Each parameter T is a field text and is read as the window reads its fields: \"abc\" or "
          "\"1.5\" reads as 0 (with a warning on standard error naming the parameter and the "
          "text), "
          "\"$FF\" as 255. Unset parameters take the window's start values."),
      options,
      kTableExits,
      kTableExamples,
  };
  return doc;
}

constexpr ExitDoc kRenderExits[] = {
    {0, "The picture was written."},
    {1,
     "The picture could not be written (the file named, and why), or no OpenGL could be had "
     "for a PNG or GIF; no file is left behind."},
    {2,
     "An option was unknown or had a bad value, --output was missing, or its extension was not "
     ".png, .gif or .svg; nothing was written."},
};

constexpr ExampleDoc kRenderExamples[] = {
    {"trimbol-render --output frame.png", "The panel after one revolution with the start values."},
    {"trimbol-render --trace --output revolution.gif",
     "One revolution as a looping GIF, with the paths of the moving points."},
    {"trimbol-render --L1 2 --ticks 90 --output quarter.svg",
     "The frame after a quarter turn with L1 = 2, as vector lines."},
    {"trimbol-render --animate --output revolution.svg",
     "One revolution as an animated SVG that plays in a browser."},
};

const ProgramDoc& RenderDoc() {
  static const std::vector<OptionDoc> options = RenderOptions();
  // Here the description is one unbroken literal, so it needs no Kept. If a constant is ever
  // joined into it, the result has to be wrapped in Kept as in TableDoc.
  static const ProgramDoc doc{
      "trimbol-render",
      "draw the linkage's frames as PNG, GIF or SVG pictures",
      "Runs the ticks of the Trimbol window from a fresh start, as trimbol-table does, and draws "
      "them as the window's panel does, without a display: PNG and GIF frames with the panel's "
      "own OpenGL calls in an offscreen context (Mesa's surfaceless EGL), SVG as vector lines of "
      "the same frame.\n\n"
      "A .png is the frame of the last of the N ticks, pixel for pixel what the panel shows. A "
      ".svg is that frame as lines. A .gif has N frames, each shown for 20 ms (the nearest a "
      "GIF plays to the window's 16 ms), and loops for ever; with --animate a .svg holds the same "
      "N frames, 16 ms each, looping.\n\n"
      "The looping files hold the window's ticks 361 to 360 + N, steps 1 to N of the second "
      "revolution on: the first tick from a fresh start draws the crank as a point, which the "
      "window shows once and a loop would show every turn. A revolution's file (N = 360) thus "
      "loops without a seam, and its paths (--trace) are closed.\n\n"
      "A picture of another shape than its view's keeps the view's proportions (the panel's, or "
      "a square's with --aspect equal): the view is fitted into the size, centred, and the rest "
      "is the panel's black (a slide's white).\n\n"
      "Each parameter T is a field text and is read as the window reads its fields (a text that "
      "is no integer reads as 0, with a warning on standard error). While it "
      "works, a progress line is shown when standard error is a terminal. When no tick draws "
      "the whole mechanism (it cannot be assembled, or the scale reads as 0), a note on standard "
      "error says so; the picture is still written.\n\n"
      "The picture is written beside its name and takes the name when it is complete; SIGINT, "
      "SIGTERM or SIGHUP on the way remove it. A name held by a device, a folder or a pipe is "
      "never written to; a file it replaces keeps its mode, and a symbolic link keeps pointing at "
      "the new picture (one that points at no file is refused).",
      options,
      kRenderExits,
      kRenderExamples,
  };
  return doc;
}

constexpr ExitDoc kPlotExits[] = {
    {0, "The chart was written."},
    {1, "The chart could not be written (the file named, and why); no file is left behind."},
    {2,
     "An option was unknown or had a bad value, a name in --values was not a value, "
     "--output was missing, or its extension was not .svg, .png or .pdf; nothing was "
     "written."},
};

constexpr ExampleDoc kPlotExamples[] = {
    {"trimbol-plot --output revolution.svg", "Psi, Ksi, Tetta and Lt over one revolution."},
    {"trimbol-plot --values Psi,Lt --ticks 720 --output two.pdf",
     "Psi and Lt over two revolutions, for print."},
    {"trimbol-plot --L1 3 --a1=-2 --output gaps.png",
     "A linkage that cannot be assembled at some steps: those steps are shaded."},
};

const ProgramDoc& PlotDoc() {
  static const std::vector<OptionDoc> options = PlotOptions();
  // This description contains Cyrillic letters of two bytes each; Wrap measures them as one column
  // each, so its lines still fill to the right width.
  static const ProgramDoc doc{
      "trimbol-plot",
      "chart the linkage's values against the crank step",
      "Runs the ticks of the Trimbol window from a fresh start, as trimbol-table does, and charts "
      "the chosen values against the crank step in degrees (1 to N; past 360 the steps run on "
      "into the next revolution), the chart the page's Charts tab (\"Графики\" in Russian) shows: "
      "a band for each value, one "
      "above the other, each with its own axis and unit. The points are the numbers the window's "
      "labels show; an angle's curve breaks where it jumps by pi or more in one step (Tetta at "
      "its quadrant change, an angle passing +-pi).\n\n"
      "Steps where a charted value is not finite (the mechanism cannot be assembled there) are "
      "a gap in its curve, and their range is shaded across the bands, named above them with "
      "the curves that have no value there and its first and last step; the other curves are "
      "drawn through it. The PNG and PDF are the SVG drawn by Qt's SVG renderer, in one layout; "
      "SVG and PDF are vector charts with their text as text. No display is needed and no "
      "window is opened.",
      options,
      kPlotExits,
      kPlotExamples,
  };
  return doc;
}

// The order here is the order in which the pages are written and in which they appear under SEE
// ALSO. A new program needs an entry to get a man page. The Windows window's document stays out:
// it shares the name trimbol, so its page would overwrite the other one.
std::span<const ProgramDoc* const> AllDocs() {
  static const ProgramDoc* const all[] = {&WindowDoc(), &TableDoc(), &RenderDoc(), &PlotDoc()};
  return all;
}

// Appends the parts in order. Building texts this way rather than with "literal" + string
// also keeps clear of a false -Wrestrict in GCC 12's optimiser.
template <typename... Parts>
void Append(std::string& out, const Parts&... parts) {
  (out.append(std::string_view(parts)), ...);
}

// Columns a UTF-8 text takes: one per character, not per byte.
std::size_t CountColumns(std::string_view text) {
  // A UTF-8 continuation byte has the form 10xxxxxx, so masking with 0xC0 leaves 0x80 and the byte
  // is not counted. "rad/s²" has 7 bytes and counts as 6. The mask also drops the sign extension,
  // so the test works whether char is signed or not.
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

// Gives "--ticks N", or "--help" for a switch. HelpText uses it for the usage line, for measuring
// and for the list, so the measured width is that of the printed label. ManPage sets flag and
// argument apart, because they need different fonts.
std::string OptionLabel(const OptionDoc& option) {
  std::string label(option.flag);
  if (!option.argument.empty()) label.append(" ").append(option.argument);
  return label;
}

// Man pages treat a leading '.' or '\'' as a request and '\\' and '-' specially.
std::string Roff(std::string_view text) {
  // Escapes plain text only. Markup such as .PP or \fB has to be appended outside this function,
  // or its backslashes and dots would come out as visible characters.
  std::string out;
  bool lineStart = true;
  for (const char c : text) {
    // \& prints nothing but stops the dot or quote from being the first character of the line, so
    // a line starting with ".png" is not taken for a request. The start of the text counts as a
    // line start even when it is appended in mid-line, where the extra \& does no harm.
    if (lineStart && (c == '.' || c == '\'')) out += "\\&";
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      // \- gives a real minus sign. A bare '-' may be set as a typographic hyphen, and an option
      // copied from the page would then not work in a shell.
      out += "\\-";
    } else {
      out += c;
    }
    // Set from the input character, not from the escaped output, so only a newline in the text
    // itself opens a new line.
    lineStart = c == '\n';
  }
  return out;
}

// Paragraphs of the description, one .PP each.
std::string RoffParagraphs(std::string_view text) {
  // "a\n\nb" becomes ".PP\na\n.PP\nb\n". Each paragraph is escaped by itself, so its first
  // character is treated as a line start. The "- " items of the model's text become paragraphs
  // that start with \-. An empty text still gives one .PP.
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = text.find("\n\n", start);
    const std::string_view paragraph =
        text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    Append(out, ".PP\n", Roff(paragraph), "\n");
    if (end == std::string_view::npos) break;
    start = end + 2;
  }
  return out;
}

// Lines of at most kHelpWidth columns, broken at spaces; paragraphs stay apart.
constexpr std::size_t kHelpWidth = 79;

// Fills lines greedily, word by word. Newlines in the text are copied and restart the column
// count, which is how blank lines between paragraphs survive. A word wider than the limit is not
// split: it stands whole on a line of its own and overruns.
std::string Wrap(std::string_view text, std::size_t width = kHelpWidth) {
  std::string out;
  std::size_t column = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      out += '\n';
      column = 0;
      ++i;
      continue;
    }
    // find_first_of gives npos for the last word, and min turns that into the end of the text.
    const std::size_t end = std::min(text.find_first_of(" \n", i), text.size());
    const std::string_view word = text.substr(i, end - i);
    const std::size_t wordColumns = CountColumns(word);
    // The 1 is the space before the word. At width 79 with column 74, a word of 4 columns ends
    // exactly at 79 and stays, while one of 5 would reach 80 and moves down. Asking for column > 0
    // avoids an empty line before a word that is too long for any line.
    if (column > 0 && column + 1 + wordColumns > width) {
      out += '\n';
      column = 0;
    } else if (column > 0) {
      out += ' ';
      ++column;
    }
    out += word;
    column += wordColumns;
    // Steps over one space, which the next round writes again or replaces by a line break. A
    // newline is left in place for the top of the loop, which copies it and resets the column.
    i = end < text.size() && text[end] == ' ' ? end + 1 : end;
  }
  return out;
}

// Option lines: two spaces, the option, at least two spaces, its help.
constexpr std::size_t kOptionIndent = 2;
constexpr std::size_t kOptionGap = 2;

// Every line after the first starts `columns` spaces in.
std::string Indent(const std::string& text, std::size_t columns) {
  // Meant for text already wrapped to a width smaller by the same `columns`; the first line is
  // left alone because a label or exit code stands before it.
  std::string out;
  for (const char c : text) {
    out += c;
    if (c == '\n') out.append(columns, ' ');
  }
  return out;
}

}  // namespace

// The program that makes the HTML text splits this at blank lines, turns paragraphs that begin
// with "- " into list items and drops the opening title by exact match. Keep these forms when
// editing the wording, or the list or the missing title will change on the page.
std::string_view ModelText() {
  return kModelText;
}

// These functions open the documents of the unnamed namespace to other files. Pass on the
// reference itself: ManPage recognises a document by its address, so a copy would list its own
// page under SEE ALSO.
const ProgramDoc& WindowProgramDoc() {
  return WindowDoc();
}
const ProgramDoc& WindowsWindowProgramDoc() {
  return WindowsWindowDoc();
}
const ProgramDoc& TableProgramDoc() {
  return TableDoc();
}
const ProgramDoc& RenderProgramDoc() {
  return RenderDoc();
}
const ProgramDoc& PlotProgramDoc() {
  return PlotDoc();
}
std::span<const ProgramDoc* const> AllProgramDocs() {
  return AllDocs();
}

std::string VersionText(const ProgramDoc& doc) {
  std::string text;
  Append(text, doc.name, " ", kVersion, "\n", kLicence, "\n");
  return text;
}

// Makes one line ending in a newline, such as "trimbol-table: MESSAGE (see trimbol-table --help)",
// so the message should bring neither a full stop nor a newline.
std::string UsageErrorText(const ProgramDoc& doc, std::string_view message) {
  std::string text;
  Append(text, doc.name, ": ", message, " (see ", doc.name, " --help)\n");
  return text;
}

// Prints usage, name and summary, description, options and exit codes, in that order. The usage is
// wrapped as ordinary text, so a line may break inside the brackets, between a flag and its
// argument.
std::string HelpText(const ProgramDoc& doc) {
  std::string usage;
  Append(usage, "Usage: ", doc.name);
  for (const OptionDoc& option : doc.options) Append(usage, " [", OptionLabel(option), "]");
  std::string text;
  Append(text, Wrap(usage), "\n", doc.name, " - ", doc.summary);
  Append(text, "\n\n", Wrap(doc.description), "\n\nOptions:\n");
  // The help texts start in one column, clear of the longest option.
  std::size_t column = 0;
  for (const OptionDoc& option : doc.options) {
    // In the window's list the longest label is "--language CODE" with 15 columns, so the help
    // starts at 2 + 15 + 2 = 19 and has 79 - 19 = 60 columns left. Labels must stay short enough
    // to keep this below kHelpWidth, because the width is an unsigned difference.
    column = std::max(column, kOptionIndent + CountColumns(OptionLabel(option)) + kOptionGap);
  }
  for (const OptionDoc& option : doc.options) {
    std::string label(kOptionIndent, ' ');
    label += OptionLabel(option);
    // Pads with spaces up to the common column. resize counts bytes while `column` counts
    // characters, so flags and arguments need to stay ASCII to line up. It cannot cut a label, as
    // `column` is at least the longest one plus the gap.
    label.resize(column, ' ');
    text += label + Indent(Wrap(option.help, kHelpWidth - column), column) + "\n";
  }
  text += "\nExit status:\n";
  for (const ExitDoc& exit : doc.exits) {
    // The 5 is two spaces, one digit and two spaces, so later lines of a meaning line up under its
    // first word as long as exit codes have a single digit.
    Append(text, "  ", std::to_string(exit.code), "  ",
           Indent(Wrap(exit.meaning, kHelpWidth - 5), 5), "\n");
  }
  return text;
}

// Writes the usual man page sections in their customary order. Every text from the record passes
// through Roff, while the macros and font changes are appended as they are.
std::string ManPage(const ProgramDoc& doc) {
  std::string page;
  // The title line takes its arguments separated by spaces, so the date, the version and the
  // manual's name are quoted to remain one argument each.
  Append(page, ".TH ", Roff(doc.name), " 1 \"", kReleaseDate, "\" \"Trimbol ", kVersion,
         "\" \"User Commands\"\n");
  Append(page, ".SH NAME\n", Roff(doc.name), " \\- ", Roff(doc.summary), "\n");
  Append(page, ".SH SYNOPSIS\n.B ", Roff(doc.name), "\n");
  for (const OptionDoc& option : doc.options) {
    // \fB switches to bold, \fI to italic and \fR back to roman. Each option ends its own input
    // line, and the formatter fills these lines into one running synopsis.
    Append(page, "[\\fB", Roff(option.flag), "\\fR");
    if (!option.argument.empty()) Append(page, " \\fI", Roff(option.argument), "\\fR");
    page += "]\n";
  }
  Append(page, ".SH DESCRIPTION\n", RoffParagraphs(doc.description));
  page += ".SH OPTIONS\n";
  for (const OptionDoc& option : doc.options) {
    // .TP takes the next input line as the tag and what follows as the indented body, so flag and
    // argument must share one line and the help must begin on a new one.
    Append(page, ".TP\n\\fB", Roff(option.flag), "\\fR");
    if (!option.argument.empty()) Append(page, " \\fI", Roff(option.argument), "\\fR");
    Append(page, "\n", Roff(option.help), "\n");
  }
  page += ".SH EXIT STATUS\n";
  for (const ExitDoc& exit : doc.exits) {
    Append(page, ".TP\n.B ", std::to_string(exit.code), "\n", Roff(exit.meaning), "\n");
  }
  page += ".SH EXAMPLES\n";
  for (const ExampleDoc& example : doc.examples) {
    Append(page, ".TP\n.B ", Roff(example.command), "\n", Roff(example.explanation), "\n");
  }
  page += ".SH SEE ALSO\n";
  bool first = true;
  for (const ProgramDoc* other : AllDocs()) {
    // Compares addresses, not names, which works because each document exists once. With four
    // documents, each page refers to the three others.
    if (other == &doc) continue;
    // .BR alternates bold and roman, so the name comes out bold and "(1)" roman, joined without a
    // space. The ",\n" before a later entry puts the comma straight after the previous "(1)" and
    // starts a new macro line.
    Append(page, first ? "" : ",\n", ".BR ", Roff(other->name), " (1)");
    first = false;
  }
  // The loop leaves its last entry without a line end, since the separator is written before each
  // entry and not after it; this closes that line.
  page += "\n";
  return page;
}

}  // namespace trimbol
