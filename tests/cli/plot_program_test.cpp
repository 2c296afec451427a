// trimbol-plot: its curves against the table program's rows, the banded SVG it writes drawn to
// PNG and PDF in one layout, its shading against the steps with no value, no text over another,
// and its files read by real tools.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "chart/chart_svg.h"
#include "tests/run_program.h"
#include "tests/temp_folder.h"

namespace trimbol {
namespace {

namespace fs = std::filesystem;
using testing_program::ProgramRun;
using testing_program::Quoted;

// The table program's columns by name, read on their own: step -> {name -> value}.
using TableValues = std::map<long long, std::map<std::string, double>>;

// Runs the table program and reads its CSV: the first line names the columns, and each later line
// is one tick, counted from 1 by its place. A bad exit is noted with EXPECT, as ASSERT cannot be
// used in a function that returns a value.
TableValues ReadTable(const std::string& args) {
  const ProgramRun run = testing_program::RunCommand(Quoted(TRIMBOL_TABLE_PROGRAM) + " " + args);
  EXPECT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  std::vector<std::string> names;
  {
    std::istringstream cells(line);
    for (std::string cell; std::getline(cells, cell, ',');) names.push_back(cell);
  }
  TableValues table;
  long long tick = 0;
  while (std::getline(lines, line)) {
    ++tick;
    std::istringstream cells(line);
    std::string cell;
    // A cell finds its name by its place, so a row may have no more cells than the header.
    for (std::size_t i = 0; std::getline(cells, cell, ','); ++i) {
      // The derivative columns by their chart names: dPsi/dFi -> dPsi, d2Lt/dt2 -> d2Lt.
      const std::string name = names[i].substr(0, names[i].find('/'));
      table[tick][name] = std::strtod(cell.c_str(), nullptr);  // "NAN", "-INF" too
    }
  }
  return table;
}

// Starts from the design texts and replaces those listed; a field listed twice keeps the last
// text.
ParameterTexts Parameters(std::initializer_list<std::pair<ParameterField, const char*>> set) {
  ParameterTexts texts = DesignParameterTexts();
  for (const auto& [field, text] : set) texts[static_cast<std::size_t>(field)] = text;
  return texts;
}

// Fi stands here with order 0 alone, as it has no derivatives. The name of each quantity must be a
// column of the table.
const std::vector<ChartQuantity> kEveryQuantity = {
    {ValueLabel::Fi, 0}, {ValueLabel::Psi, 0}, {ValueLabel::Ksi, 0}, {ValueLabel::Tetta, 0},
    {ValueLabel::Lt, 0}, {ValueLabel::Psi, 1}, {ValueLabel::Ksi, 1}, {ValueLabel::Tetta, 1},
    {ValueLabel::Lt, 1}, {ValueLabel::Psi, 2}, {ValueLabel::Ksi, 2}, {ValueLabel::Tetta, 2},
    {ValueLabel::Lt, 2}};

// One run told twice: tableArgs for the table program, and parameters, ticks and rpm for
// BuildChartData. The two must agree, or the values compared belong to different runs. An rpm of 0
// takes the derivatives by the crank angle, 90 takes them by time.
struct ChartCase {
  const char* name;
  const char* tableArgs;
  ParameterTexts parameters;
  long long ticks;
  double rpm;
};

TEST(PlotChartTest, CurvesArePointForPointTheTablesValuesAndDerivatives) {
  const ChartCase cases[] = {
      {"start values", "--ticks 360 --derivatives", DesignParameterTexts(), 360, 0},
      {"gaps over two revolutions", "--ticks 720 --L1 3 --a1=-2 --derivatives",
       Parameters({{ParameterField::L1, "3"}, {ParameterField::A1, "-2"}}), 720, 0},
      {"by time", "--ticks 360 --L1 3 --a1=-2 --rpm 90",
       Parameters({{ParameterField::L1, "3"}, {ParameterField::A1, "-2"}}), 360, 90},
  };
  for (const ChartCase& c : cases) {
    SCOPED_TRACE(c.name);
    const TableValues table = ReadTable(c.tableArgs);
    // Counted first, so a table cut short cannot pass by leaving ticks uncompared.
    ASSERT_EQ(static_cast<long long>(table.size()), c.ticks);
    const ChartData data = BuildChartData(c.parameters, c.ticks, kEveryQuantity, c.rpm);
    ASSERT_EQ(data.curves.size(), kEveryQuantity.size());
    for (const ChartCurve& curve : data.curves) {
      const std::string name = QuantityName({curve.label, curve.order});
      ASSERT_EQ(static_cast<long long>(curve.values.size()), c.ticks) << name;
      for (const auto& [tick, row] : table) {
        // Using at makes a column that is not in the table throw, where operator[] on a map would
        // supply 0.
        const double want = row.at(name);
        const double got = curve.values[static_cast<std::size_t>(tick - 1)];
        // Finite values must be the same double, so the table has to print digits enough to read
        // back exactly. Where there is no value, NaN and the infinities count as alike.
        if (std::isfinite(want)) {
          EXPECT_EQ(got, want) << name << " at step " << tick;
        } else {
          EXPECT_FALSE(std::isfinite(got)) << name << " at step " << tick;
        }
      }
    }
  }
}

class PlotProgramTest : public testing_folder::TempFolderTest {
 protected:
  // No display of any kind: the program must not need one. The locale names no language (so
  // the chart's texts are Russian) unless the environment sets one.
  ProgramRun Plot(const std::string& args, const std::string& prefix = "",
                  const std::string& environment = "") const {
    // The order matters. prefix comes before env, so it can hold shell statements, another env or
    // variables for the command. environment comes after LANG=C.UTF-8, and as env applies
    // assignments from left to right, a LANG given there wins. A variable unset here cannot be set
    // through prefix. Each must end in a blank when not empty.
    return testing_program::RunCommand(
        prefix +
            "env -u DISPLAY -u WAYLAND_DISPLAY -u LC_ALL -u LC_MESSAGES -u TRIMBOL_LANGUAGE "
            "LANG=C.UTF-8 " +
            environment + Quoted(TRIMBOL_PLOT_PROGRAM) + " " + args,
        true);
  }
  std::string Read(const std::string& name) const {
    std::ifstream file(Path(name), std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The SVG the program writes for these options.
  std::string Svg(const std::string& args) const {
    // args reaches the shell as it is, so quotes and $(...) in it work. Each call writes chart.svg
    // anew; the text returned is a copy that later calls leave alone.
    const ProgramRun run = Plot(args + " --output " + Path("chart.svg"));
    EXPECT_EQ(run.exitCode, 0) << args << ": " << run.out;
    return Read("chart.svg");
  }
};

// An attribute of the first element after `from` that has it.
double Attribute(const std::string& svg, const std::string& name, std::size_t from = 0) {
  // The blank before the name keeps width from matching stroke-width. The 3 added skips that
  // blank, the equals sign and the opening quote, so for width the number starts 8 characters on;
  // stod stops at the closing quote. An attribute not found gives NaN.
  const std::size_t at = svg.find(" " + name + "=\"", from);
  return at == std::string::npos ? std::nan("") : std::stod(svg.substr(at + name.size() + 3));
}

// Each text element's box as Qt's SVG renderer lays it out with the fonts found, and its text.
struct TextBox {
  QRectF box;
  std::string text;
};
// QSvgRenderer gives an element's bounds by its id, so this makes a copy of the SVG in which the
// texts get the ids t0, t1 and so on, in file order. The texts must have no id of their own, as
// XML allows an attribute once per element.
std::vector<TextBox> TextBoxes(const std::string& svg) {
  std::string named;
  std::vector<std::string> texts;
  for (std::size_t at = 0;;) {
    const std::size_t next = svg.find("<text ", at);
    if (next == std::string::npos) {
      named += svg.substr(at);
      break;
    }
    named += svg.substr(at, next - at) + "<text id=\"t" + std::to_string(texts.size()) + "\" ";
    const std::size_t open = svg.find('>', next);
    texts.push_back(svg.substr(open + 1, svg.find("</text>", open) - open - 1));
    // Skips the 6 characters that open the element, which named already has with the id, so the
    // next copy begins at the element's first attribute.
    at = next + 6;
  }
  QSvgRenderer renderer(QByteArray::fromStdString(named));
  EXPECT_TRUE(renderer.isValid());
  std::vector<TextBox> boxes;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const QString id = QStringLiteral("t%1").arg(i);
    // boundsOnElement leaves out the transforms of the groups around the element, and
    // transformForElement supplies them; without it boxes from different groups could not be
    // compared.
    boxes.push_back(
        {renderer.transformForElement(id).mapRect(renderer.boundsOnElement(id)), texts[i]});
  }
  return boxes;
}

TEST_F(PlotProgramTest, NoTextCoversAnotherOrLeavesTheChartAtTheSmallAndTheDefaultSize) {
  // Each at the sizes it is drawn at: the smallest that has room for its bands and the default.
  const std::pair<std::string, std::vector<std::string>> sets[] = {
      {"", {"480x300", "1000x600", "200x226"}},
      {"--L1 3 --a1=-2 --values Psi,dPsi,d2Psi,Lt,dLt,d2Lt", {"480x300", "1000x600", "200x294"}},
      {"--L1 1000000 --L2 1000000 --L3 1000000", {"480x300", "1000x600"}},  // 35 ranges
      {"--L1 3 --a1=-2 --ticks 1440 --values "
       "fi,psi,ksi,tetta,lt,dpsi,dksi,dtetta,dlt,d2psi,d2ksi,d2tetta,d2lt",
       {"480x532", "1000x600"}},
      {"--L1 3 --a1=-2 --rpm 1e-100 --values Psi,dPsi,d2Lt", {"480x300", "1000x600"}},
      {"--title \"$(printf 'W%.0s' $(seq 300))\"", {"480x300", "200x226"}},
  };
  for (const auto& [set, sizes] : sets) {
    for (const std::string& size : sizes) {
      SCOPED_TRACE(set.substr(0, 60) + " at " + size);
      const std::string svg = Svg(set + " --size " + size);
      const double width = Attribute(svg, "width");
      const double height = Attribute(svg, "height");
      const std::vector<TextBox> boxes = TextBoxes(svg);
      // The loops below would pass a chart with no texts, so some must be there first.
      ASSERT_GE(boxes.size(), 4u);
      for (std::size_t i = 0; i < boxes.size(); ++i) {
        const QRectF& box = boxes[i].box;
        // An empty box intersects nothing and would slip through the overlap check.
        EXPECT_FALSE(box.isEmpty()) << boxes[i].text;
        EXPECT_TRUE(QRectF(0, 0, width, height).contains(box))
            << boxes[i].text << " at " << box.x() << "," << box.y() << " " << box.width() << "x"
            << box.height();
        // Takes each pair once. Boxes that only touch do not intersect.
        for (std::size_t j = 0; j < i; ++j) {
          EXPECT_FALSE(box.intersects(boxes[j].box)) << boxes[i].text << " over " << boxes[j].text;
        }
      }
    }
  }
}

// The chart's own texts in the language asked for, else the locale's; a language it has not is
// refused.
TEST_F(PlotProgramTest, ItsTextsAreInTheLanguageAskedForOrTheLocales) {
  const std::string args =
      "--L1 3 --a1=-2 --ticks 60 --values Psi,Tetta,Lt --output " + Path("c.svg");
  struct Case {
    std::string prefix, options;
    const char* gap;
    const char* axis;
  };
  const char* const russianGap = ">Tetta, Lt: нет значений на тактах 21–39</text>";
  const char* const russianAxis = ">такт (кривошип на 1° за такт)</text>";
  const char* const englishGap = ">Tetta, Lt: no values at ticks 21–39</text>";
  const char* const englishAxis = ">tick (crank angle in degrees)</text>";
  // The cases rank the sources: --language beats TRIMBOL_LANGUAGE, which beats the locale, and
  // within the locale LC_ALL beats LANG. Plot's own C.UTF-8 names no language and gives Russian,
  // while en and even zxx give English.
  const Case cases[] = {
      {"", "", russianGap, russianAxis},
      {"LANG=ru_RU.UTF-8 ", "", russianGap, russianAxis},
      {"LANG=en_US.UTF-8 ", "", englishGap, englishAxis},
      {"LANG=zxx_DE.UTF-8 ", "", englishGap, englishAxis},  // zxx: no language
      {"LC_ALL=en_GB.UTF-8 LANG=ru_RU.UTF-8 ", "", englishGap, englishAxis},
      {"", "--language en", englishGap, englishAxis},
      {"LANG=en_US.UTF-8 ", "--language ru", russianGap, russianAxis},
      {"TRIMBOL_LANGUAGE=en ", "", englishGap, englishAxis},
      {"TRIMBOL_LANGUAGE=en ", "--language ru", russianGap, russianAxis},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix + c.options);
    // c.prefix goes in as Plot's environment, after Plot's own LANG, and so replaces it; as Plot's
    // prefix it would be overridden.
    const ProgramRun run = Plot(args + " " + c.options, "", c.prefix);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::string svg = Read("c.svg");
    EXPECT_NE(svg.find(c.gap), std::string::npos);
    EXPECT_NE(svg.find(c.axis), std::string::npos);
  }
  // EN fails because case counts, and an empty language is refused, not taken as unset. The
  // variable below is held to the same rule.
  for (const std::string bad : {"--language zxx", "--language EN", "--language ''"}) {
    const ProgramRun run = Plot(args + " " + bad);
    EXPECT_EQ(run.exitCode, 2) << bad << ": " << run.out;
    EXPECT_NE(run.out.find("the language must be ru or en"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(", not '"), std::string::npos) << run.out;
  }
  const ProgramRun variable = Plot(args, "", "TRIMBOL_LANGUAGE=zxx ");
  EXPECT_EQ(variable.exitCode, 2) << variable.out;
  EXPECT_NE(variable.out.find("not 'zxx'"), std::string::npos) << variable.out;
}

// The table program says which steps lack a value, the SVG where the plot area lies, and the PNG's
// pixels where the shade is. The SVG's numbers serve for the PNG because both have one layout. The
// picture is 3200 pixels wide so that neighbouring steps fall on different columns.
TEST_F(PlotProgramTest, ShadesExactlyTheStepsWithNoValueAndNamesWhatIsMissing) {
  const std::string args = "--L1 3 --a1=-2 --ticks 720 --values Psi,Tetta,Lt --size 3200x600";
  const TableValues table = ReadTable("--L1 3 --a1=-2 --ticks 720");
  const std::string svg = Svg(args);
  ASSERT_EQ(Plot(args + " --output " + Path("c.png")).exitCode, 0);
  const QImage image(QString::fromStdString(Path("c.png")));
  ASSERT_EQ(image.size(), QSize(3200, 600));
  const double left = Attribute(svg, "data-left");
  const double right = Attribute(svg, "data-right");
  // Three heights in each band, clear of its name.
  std::vector<int> heights;
  for (std::size_t at = svg.find("data-curve="); at != std::string::npos;
       at = svg.find("data-curve=", at + 1)) {
    const double top = Attribute(svg, "data-top", at);
    const double bottom = Attribute(svg, "data-bottom", at);
    for (const double f : {0.45, 0.65, 0.85})
      heights.push_back(static_cast<int>(top + f * (bottom - top)));
  }
  ASSERT_EQ(heights.size(), 9u);
  int shadedSteps = 0;
  for (long long tick = 1; tick <= 720; ++tick) {
    const auto& row = table.at(tick);
    // Shading runs across every band, so one missing value of the three is enough for the step to
    // be shaded.
    const bool missing = !std::isfinite(row.at("Psi")) || !std::isfinite(row.at("Tetta")) ||
                         !std::isfinite(row.at("Lt"));
    // Step 1 lies on data-left and step 720 on data-right, which makes 719 equal intervals; step
    // 360 lies 359/719 of the way.
    const int x =
        static_cast<int>(std::lround(left + (right - left) * static_cast<double>(tick - 1) / 719));
    int shade = 0;
    // pixel returns the colour with its alpha, so the shade is compared as opaque.
    for (const int y : heights) shade += image.pixel(x, y) == (0xFF000000 | kGapShadeRgb) ? 1 : 0;
    // A curve drawn through the shading may cross a sample or two.
    if (missing) {
      // Of the nine samples, three may be hidden by curves. A step with all its values allows no
      // shaded sample, so the shade has to stop short of its neighbours.
      EXPECT_GE(shade, 6) << "step " << tick << " has no value but is not shaded";
      ++shadedSteps;
    } else {
      EXPECT_EQ(shade, 0) << "step " << tick << " has its values but is shaded";
    }
  }
  // Both kinds of step must be plentiful, or one of the two checks above would hardly have run.
  EXPECT_GT(shadedSteps, 100) << "the case has long gaps";
  EXPECT_LT(shadedSteps, 720 - 100);
  // Only the slider's part fails there: named, with the steps, and Psi drawn right through.
  EXPECT_NE(svg.find(">Tetta, Lt: нет значений на тактах 21–39</text>"), std::string::npos);
  const std::size_t psi = svg.find("data-curve=\"0\"");
  const std::size_t psiEnd = svg.find("data-curve=\"1\"");
  int psiLines = 0;
  // The search is held between the first band's start and the second's, so only Psi's lines count;
  // a break in the curve would add another.
  for (std::size_t at = svg.find("<polyline", psi); at < psiEnd; at = svg.find("<polyline", at + 1))
    ++psiLines;
  EXPECT_EQ(psiLines, 1) << "Psi has a value at every step";
}

TEST_F(PlotProgramTest, EachCurveHasItsOwnLineAndTheLegendShowsAPieceOfIt) {
  const std::string svg = Svg("--values Psi,dPsi,d2Psi,Lt,dLt,d2Lt");
  std::set<std::string> dashes;
  std::size_t bands = 0;
  for (std::size_t at = svg.find("data-curve="); at != std::string::npos;
       at = svg.find("data-curve=", at + 1)) {
    ++bands;
    // The first closing tag ends the curve's group or another inner one and the second ends the
    // band, so the piece holds one band only.
    const std::size_t end = svg.find("</g>\n</g>", at);
    const std::string band = svg.substr(at, end - at);
    // The legend's line, the band's last, and the curve's group carry the same stroke.
    const std::size_t line = band.rfind("<line ");
    ASSERT_NE(line, std::string::npos);
    const std::string legend = band.substr(line, band.find("/>", line) - line);
    const std::size_t stroke = legend.find("stroke=");
    // Runs from stroke= to the end of the tag, so everything set there is compared at once. This
    // needs the stroke attributes to come last in the legend's line and in the same order in the
    // curve's group.
    const std::string style = legend.substr(stroke);
    EXPECT_NE(band.find("<g fill=\"none\" " + style), std::string::npos) << style;
    const std::size_t dash = style.find("stroke-dasharray=");
    // Two curves with the same pattern would leave fewer than six entries in the set; a solid line
    // counts as one pattern.
    dashes.insert(dash == std::string::npos ? "solid" : style.substr(dash));
  }
  EXPECT_EQ(bands, 6u);
  EXPECT_EQ(dashes.size(), 6u) << "each curve its own dash pattern, for black and white";
  EXPECT_EQ(svg.find(">-0</text>"), std::string::npos);
  EXPECT_NE(svg.find(">dLt, ед. модели/рад</text>"), std::string::npos);
  // By time with a crank speed, as the table's columns, the units in the chart's language.
  const std::string timed = Svg("--values Psi,dPsi,d2Lt --rpm 60");
  EXPECT_NE(timed.find(">dPsi, рад/с</text>"), std::string::npos);
  EXPECT_NE(timed.find(">d2Lt, ед. модели/с²</text>"), std::string::npos);
  const std::string english = Svg("--values Psi,dPsi,d2Lt --rpm 60 --language en");
  EXPECT_NE(english.find(">dPsi, rad/s</text>"), std::string::npos);
  EXPECT_NE(english.find(">d2Lt, model units/s²</text>"), std::string::npos);
  // The crank's speed makes the ticks seconds, when asked: a revolution at 60 rpm is 1 s.
  const std::string seconds = Svg("--values Psi,d2Psi --rpm 60 --seconds --language en");
  EXPECT_NE(seconds.find(">time (s)</text>"), std::string::npos);
  EXPECT_EQ(seconds.find(">tick (crank angle in degrees)</text>"), std::string::npos);
  for (const char* at : {">0.2</text>", ">0.4</text>", ">0.6</text>", ">0.8</text>"})
    EXPECT_NE(seconds.find(at), std::string::npos) << at;
  EXPECT_EQ(seconds.find(">350</text>"), std::string::npos) << "no tick numbers";
  EXPECT_NE(english.find(">350</text>"), std::string::npos);
  EXPECT_NE(english.find(">tick (crank angle in degrees)</text>"), std::string::npos);
}

TEST_F(PlotProgramTest, WithoutATitleItIsThePagesChart) {
  // The page draws ChartSvg of the chart data at its size: the same document, byte for byte.
  const std::string svg = Svg("--title '' --L1 3 --a1=-2 --values Psi,Lt --size 900x540");
  const ChartData data =
      BuildChartData(Parameters({{ParameterField::L1, "3"}, {ParameterField::A1, "-2"}}), 360,
                     std::vector<ChartQuantity>{{ValueLabel::Psi, 0}, {ValueLabel::Lt, 0}});
  // ChartSvg gets no title and no language here, so the program has to turn an empty --title into
  // none, and its choice under Plot's locale has to equal ChartSvg's default language.
  EXPECT_EQ(svg, ChartSvg(data, {1, 360, 900, 540}));
  EXPECT_EQ(svg.find("<title>"), std::string::npos);
}

TEST_F(PlotProgramTest, LinksNoQtCharts) {
  const ProgramRun run = testing_program::RunCommand("ldd " + Quoted(TRIMBOL_PLOT_PROGRAM));
  ASSERT_EQ(run.exitCode, 0);
  // Finding libQt6Svg shows that the listing names Qt's libraries at all, so the absence of the
  // other two means something. ldd also lists what the libraries themselves need.
  EXPECT_NE(run.out.find("libQt6Svg"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Charts"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Widgets"), std::string::npos) << run.out;
}

TEST_F(PlotProgramTest, SvgPdfAndPngAreReadByRealTools) {
  const std::string title = "Тримбол: кривошип L1=3";
  ProgramRun run = Plot("--L1 3 --a1=-2 --title '" + title + "' --output " + Path("c.pdf"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  run = testing_program::RunCommand("pdftotext " + Path("c.pdf") + " -", true);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // pdftotext finds these only if the PDF holds them as text; letters drawn as outlines would
  // yield nothing.
  for (const std::string& text :
       {title, std::string("такт (кривошип на 1° за такт)"), std::string("Psi, рад"),
        std::string("Lt, ед. модели"), std::string("Ksi, рад"), std::string("Tetta, рад"),
        std::string("Tetta, Lt: нет значений на тактах 21–39")}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << " not in:\n" << run.out;
  }
  run = testing_program::RunCommand("pdfinfo " + Path("c.pdf"), true);
  EXPECT_NE(run.out.find(" 1000 x 600 pts\n"), std::string::npos) << run.out;

  run = Plot("--values Fi,Lt --output " + Path("c.svg"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Its size is in points: at 72 to the inch, one pixel each.
  run = testing_program::RunCommand(
      "rsvg-convert -d 72 -p 72 -o " + Path("svg.png") + " " + Path("c.svg"), true);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // The SVG states its size in millimetres to three places: 1000 points may come out as 1001.
  const QSize rendered = QImage(QString::fromStdString(Path("svg.png"))).size();
  EXPECT_NEAR(rendered.width(), 1000, 1);
  EXPECT_NEAR(rendered.height(), 600, 1);
  std::ifstream svg(Path("c.svg"));
  std::stringstream svgText;
  svgText << svg.rdbuf();
  EXPECT_NE(svgText.str().find(">Fi, рад</text>"), std::string::npos) << "legend text as text";

  run = Plot("--size 640x480 --output " + Path("c.png"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(QImage(QString::fromStdString(Path("c.png"))).size(), QSize(640, 480));
}

TEST_F(PlotProgramTest, NothingFiniteStillGivesAChartThatSaysSo) {
  const ProgramRun run = Plot("--L1 100 --output " + Path("none.pdf"));
  // Having no value to draw is not an error: the status is 0 and the file is written.
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const ProgramRun text = testing_program::RunCommand("pdftotext -raw " + Path("none.pdf") + " -");
  // Each band says it has nothing; Fi has its values.
  std::size_t said = 0;
  for (std::size_t at = text.out.find("нет значений"); at != std::string::npos;
       at = text.out.find("нет значений", at + 1))
    ++said;
  // The phrase is part of a range's caption too, so exactly four also means that no caption
  // repeats what the bands say.
  EXPECT_EQ(said, 4u) << text.out;
}

// The bounding box of the dark pixels of an image inside a part of it.
QRect InkBox(const QImage& image, const QRect& part) {
  // Starts null: uniting it with the first dark pixel gives that pixel, and it stays null when the
  // part has no ink. The box is in the image's coordinates, and part must lie within the image.
  QRect box;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) {
      // Any ink, the light edges of antialiased strokes too, not the shading.
      if (qGray(image.pixel(x, y)) < 200) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST_F(PlotProgramTest, AnyTitleIsShownAsTypedAndEverySvgIsXmlWithoutScript) {
  const std::string scriptTitle =
      "<script>document.documentElement.setAttribute('style','background:red')</script>";
  const std::string titles[] = {
      "Psi & Lt",           "L1 < L2 < L3",       scriptTitle,
      "a\tb\x01c\x1b[31md", "Тримбол «кривошип»", std::string(10000, 'W'),
  };
  for (const std::string& title : titles) {
    SCOPED_TRACE(title.substr(0, 40));
    // The title goes through a file, so no shell quoting can change it.
    {
      // The stream is a temporary, closed at the end of this statement, so the file is whole
      // before the shell reads it.
      std::ofstream(Path("title.txt")) << title;
    }
    // Within double quotes the shell does not expand what cat prints a second time. It does drop
    // newlines at the end, so a title in this test must not end in one.
    const std::string option = "--title \"$(cat " + Path("title.txt") + ")\"";
    for (const char* name : {"c.svg", "c.pdf", "c.png"}) {
      const ProgramRun run = Plot(option + " --output " + Path(name));
      ASSERT_EQ(run.exitCode, 0) << run.out;
    }
    // The files are expected to hold ShownText's form, where control characters are made visible:
    // a tab becomes U+2409.
    const QString shown = QString::fromStdString(ShownText(title));
    ProgramRun run = testing_program::RunCommand("xmllint --noout " + Path("c.svg"), true);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    // local-name() is needed because the elements are in the SVG namespace, where a plain svg in
    // the path would match nothing.
    run = testing_program::RunCommand(
        "xmllint --xpath \"string(/*[local-name()='svg']/*[local-name()='title'])\" " +
        Path("c.svg"));
    // xmllint ends what it prints with a newline.
    EXPECT_EQ(QString::fromStdString(run.out).chopped(1), shown);
    // What a browser makes of it: no script element, and the title as text.
    run = testing_program::RunCommand(
        "chromium --headless=new --no-sandbox --disable-gpu --dump-dom file://" + Path("c.svg"));
    EXPECT_NE(run.out.find("<svg"), std::string::npos) << run.out.substr(0, 400);
    // Escaped text is dumped with its signs still escaped, so only a real element would be found.
    // The words looked for next are those the browser shows for XML it cannot parse.
    EXPECT_EQ(run.out.find("<script"), std::string::npos);
    EXPECT_EQ(run.out.find("error on line"), std::string::npos) << run.out.substr(0, 400);
    run = testing_program::RunCommand("pdfinfo " + Path("c.pdf"), true);
    const QString info = QString::fromStdString(run.out);
    const qsizetype at = info.indexOf(QStringLiteral("Title:"));
    ASSERT_NE(at, -1) << run.out.substr(0, 200);
    // 6 is the length of Title:, and the padding after it is trimmed. The whole title is expected,
    // even the one of 10000 letters.
    EXPECT_EQ(info.mid(at + 6, info.indexOf('\n', at) - at - 6).trimmed(), shown);
  }
  // The PNG draws the whole of "L1 < L2 < L3", not "L1" alone: its ink is wider.
  const QRect top(0, 0, 1000, 28);  // the title's row
  ASSERT_EQ(Plot("--title 'L1' --output " + Path("l1.png")).exitCode, 0);
  ASSERT_EQ(Plot("--title 'L1 < L2 < L3' --output " + Path("l3.png")).exitCode, 0);
  const QRect one = InkBox(QImage(QString::fromStdString(Path("l1.png"))), top);
  const QRect three = InkBox(QImage(QString::fromStdString(Path("l3.png"))), top);
  // If the less-than sign began markup, both titles would draw the same ink. Twelve characters
  // against two leave room for the factor of 4.
  EXPECT_GT(three.width(), 4 * one.width());
}

TEST_F(PlotProgramTest, SvgAndPngOfAChartHaveTheSameLayout) {
  for (const char* size : {"1000x600", "640x480"}) {
    SCOPED_TRACE(size);
    const std::string args = std::string("--L1 3 --a1=-2 --size ") + size + " --output ";
    ASSERT_EQ(Plot(args + Path("c.png")).exitCode, 0);
    ASSERT_EQ(Plot(args + Path("c.svg")).exitCode, 0);
    const QImage png(QString::fromStdString(Path("c.png")));
    // Drawn at the PNG's size, so equal coordinates mean the same place. The white ground matters:
    // a fully transparent pixel reads as 0, which InkBox would take for black ink.
    const ProgramRun run = testing_program::RunCommand(
        "rsvg-convert -w " + std::to_string(png.width()) + " -h " + std::to_string(png.height()) +
            " -b white -o " + Path("svg.png") + " " + Path("c.svg"),
        true);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const QImage svg(QString::fromStdString(Path("svg.png")));
    ASSERT_EQ(svg.size(), png.size());
    // The title, the steps' numbers and title, and the numbers along the left axes: where the
    // text is laid out (the painter's text against the SVG's text as another renderer draws it).
    const int w = png.width();
    const int h = png.height();
    const int left = static_cast<int>(Attribute(Read("c.svg"), "data-left"));
    // Ending short of data-left keeps the axis line out of the numbers' box, and taking the middle
    // half of the height keeps out the rows above and below.
    const QRect parts[] = {QRect(0, 0, w, 30), QRect(0, h - 36, w, 36),
                           QRect(0, h / 4, left - 2, h / 2)};
    for (const QRect& part : parts) {
      const QRect a = InkBox(png, part);
      const QRect b = InkBox(svg, part);
      // Two empty boxes would agree within the 3 pixels, so ink must be there first.
      ASSERT_FALSE(a.isEmpty()) << part.x() << "," << part.y();
      EXPECT_NEAR(a.left(), b.left(), 3);
      EXPECT_NEAR(a.right(), b.right(), 3);
      EXPECT_NEAR(a.top(), b.top(), 3);
      EXPECT_NEAR(a.bottom(), b.bottom(), 3);
    }
  }
}

TEST_F(PlotProgramTest, TheDesktopsThemeAndPluginsAreNotLookedAtAndAllIsQuiet) {
  const char* const settings[] = {
      "", "QT_QPA_PLATFORMTHEME=gtk3", "XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3",
      "QT_STYLE_OVERRIDE=bogus QT_QPA_PLATFORM_PLUGIN_PATH=/nonexistent",
      "QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH=/nonexistent"};
  for (const char* setting : settings) {
    // The setting goes in by an env of its own ahead of Plot's, which touches none of these Qt
    // variables, so they reach the program. Plot unsets the display, so a program that followed
    // QT_QPA_PLATFORM=xcb could not start.
    const ProgramRun run =
        Plot("--output " + Path("c.svg"), std::string("env -u XDG_RUNTIME_DIR ") + setting + " ");
    EXPECT_EQ(run.exitCode, 0) << setting << ": " << run.out;
    EXPECT_EQ(run.out, "") << setting;
  }
}

TEST_F(PlotProgramTest, WithoutAnyFontItWarns) {
  {
    // A configuration that names no font folder leaves fontconfig with no fonts; FONTCONFIG_FILE
    // puts it in place of the system's.
    std::ofstream(Path("fonts.conf")) << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n";
  }
  const ProgramRun run =
      Plot("--output " + Path("c.png"), "FONTCONFIG_FILE=" + Path("fonts.conf") + " ");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("trimbol-plot: warning: no font was found"), std::string::npos) << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
}

TEST_F(PlotProgramTest, UsageErrorsExitWithTwoAndWriteNothing) {
  // Apart from the first, each case names a file in the test's folder, so Empty would notice if
  // writing began before the options were checked. --rpm 0 is refused although BuildChartData
  // takes 0 for no speed.
  const std::pair<std::string, std::string> cases[] = {
      {"", "--output FILE is required"},
      {"--output " + dir_ + "/c.jpg", "'.jpg' is not a kind of chart"},
      {"--output " + dir_ + "/c", "has no extension"},
      {"--values Psi,Foo --output " + dir_ + "/c.svg",
       "'Foo' is not one of Fi, Psi, Ksi, Tetta, Lt"},
      {"--values Psi,Psi --output " + dir_ + "/c.svg", "'Psi' is listed twice"},
      {"--values '' --output " + dir_ + "/c.svg", "'' is not one of"},
      {"--size 1000 --output " + dir_ + "/c.png", "--size needs WIDTHxHEIGHT"},
      {"--size 199x600 --output " + dir_ + "/c.png", "--size needs WIDTHxHEIGHT, each 200 to 4000"},
      {"--rpm 0 --output " + dir_ + "/c.svg", "--rpm needs a number from"},
      {"--ticks 0 --output " + dir_ + "/c.png", "--ticks needs a whole number from 1 to 100000"},
      {"--scale 3 --output " + dir_ + "/c.png", "unknown option '--scale'"},
      {"--seconds --output " + dir_ + "/c.svg", "--seconds needs --rpm"},
  };
  for (const auto& [args, message] : cases) {
    const ProgramRun run = Plot(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find(message), std::string::npos) << args << ": " << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << args << ": " << run.out;
    EXPECT_TRUE(Empty()) << args;
  }
}

TEST_F(PlotProgramTest, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  // A failure while running ends with status 1, where bad options end with 2, and the message
  // carries the system's reason.
  const std::string missing = Path("no-such-folder/c.svg");
  ProgramRun run = Plot("--output " + missing);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("trimbol-plot: cannot write '" + missing + "': No such file or directory"),
            std::string::npos)
      << run.out;
  // No file can be made in /proc whoever runs the test, while a folder's permissions would not
  // stop root.
  run = Plot("--output /proc/trimbol.pdf");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("cannot write '/proc/trimbol.pdf'"), std::string::npos) << run.out;
  // A full disk half way through, as a file size limit makes it: for each kind.
  for (const char* name : {"c.svg", "c.pdf", "c.png"}) {
    // ulimit caps a file at 16 blocks, less than a chart of this size needs. With SIGXFSZ ignored,
    // which the program inherits, the write over the limit fails with an error instead of killing
    // it. Both statements must run in the shell before env starts the program.
    run = Plot("--size 2000x1500 --output " + Path(name), "trap '' XFSZ; ulimit -f 16; ");
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_NE(run.out.find("cannot write '" + Path(name) + "': File too large"), std::string::npos)
        << run.out;
    EXPECT_TRUE(Empty()) << name;
  }
}

}  // namespace
}  // namespace trimbol

int main(int argc, char** argv) {
  // The platform is chosen when QGuiApplication is made, so the variable has to be set before it.
  // The application is there for the fonts with which QSvgRenderer lays out the texts in
  // TextBoxes; offscreen spares the test a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
