// trimbol-plot: its curves against the table program's rows, its shading against the steps
// with no value, and its files read by real tools.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QAreaSeries>
#include <QImage>
#include <QLegend>
#include <QLineSeries>
#include <QPainter>
#include <QValueAxis>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chart/chart_data.h"
#include "chart/chart_view.h"
#include "tests/run_program.h"
#include "tests/temp_folder.h"

namespace trimbol {
namespace {

namespace fs = std::filesystem;
using testing_program::ProgramRun;
using testing_program::Quoted;

// The table program's value columns, read on their own: step -> {name -> value}.
using TableValues = std::map<long long, std::map<std::string, double>>;

// Runs the real table program and keeps its rows under a running step number, so the charts are
// checked against output made by another process. Values are later compared for exact equality, so
// the printed digits have to read back as the same double.
TableValues ReadTable(const std::string& args) {
  const ProgramRun run = testing_program::RunCommand(Quoted(TRIMBOL_TABLE_PROGRAM) + " " + args);
  EXPECT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // header
  // Must follow the order of the columns right after the step counter, since cells are taken by
  // position and the header is skipped.
  const char* const names[] = {"Fi", "Psi", "Ksi", "Tetta", "Lt"};
  TableValues table;
  long long tick = 0;
  while (std::getline(lines, line)) {
    ++tick;
    std::istringstream cells(line);
    std::string cell;
    // Read only to get past it. Row 361 shows 1 again, so using it as the key would overwrite the
    // first revolution; tick goes on to 361.
    std::getline(cells, cell, ',');  // the step counter, 1..360 again after 360
    for (const char* name : names) {
      std::getline(cells, cell, ',');
      table[tick][name] = std::strtod(cell.c_str(), nullptr);  // "NAN", "-INF" too
    }
  }
  return table;
}

// Starts from the design's texts and replaces only the fields given, as the program does for
// options left out.
ParameterTexts Parameters(std::initializer_list<std::pair<ParameterField, const char*>> set) {
  ParameterTexts texts = DesignParameterTexts();
  for (const auto& [field, text] : set) texts[static_cast<std::size_t>(field)] = text;
  return texts;
}

const std::vector<ValueLabel> kAllValues = {ValueLabel::Fi, ValueLabel::Psi, ValueLabel::Ksi,
                                            ValueLabel::Tetta, ValueLabel::Lt};

// One run described twice: as arguments for the table program, and as parameters and ticks for the
// chart. Both must be changed together, or the tests compare two different mechanisms.
struct ChartCase {
  const char* name;
  const char* tableArgs;
  ParameterTexts parameters;
  long long ticks;
};

// The first case is one plain revolution. The second has steps without a value and goes past step
// 360, where the table's counter starts again. The shading test picks it by its index, so the
// order matters.
std::vector<ChartCase> Cases() {
  return {
      {"start values", "--ticks 360", DesignParameterTexts(), 360},
      {"gaps over two revolutions", "--ticks 720 --L1 3 --a1=-2",
       Parameters({{ParameterField::L1, "3"}, {ParameterField::A1, "-2"}}), 720},
  };
}

TEST(PlotChartTest, CurvesArePointForPointTheTablesValues) {
  for (const ChartCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TableValues table = ReadTable(c.tableArgs);
    ASSERT_EQ(static_cast<long long>(table.size()), c.ticks);
    RunChart chart(BuildChartData(c.parameters, c.ticks, kAllValues), "t", QSizeF(1000, 600));
    // Line series with the same name are gathered into one curve, so a curve may be drawn in
    // several pieces around its gaps.
    std::map<std::string, std::map<long long, double>> charted;
    for (QAbstractSeries* series : chart.Chart()->series()) {
      auto* line = qobject_cast<QLineSeries*>(series);
      // Series of other types, such as areas, are not curves and are passed over.
      if (line == nullptr) continue;
      for (const QPointF& p : line->points()) {
        const long long tick = std::llround(p.x());
        // Rounding gives a key for the map; the exact comparison makes sure no point lies between
        // two steps.
        ASSERT_EQ(p.x(), static_cast<double>(tick));
        // The second part of what emplace returns is false if the step is already there, so two
        // pieces of a curve that share an end point are caught.
        const bool fresh = charted[line->name().toStdString()].emplace(tick, p.y()).second;
        EXPECT_TRUE(fresh) << "step " << tick << " twice in " << line->name().toStdString();
      }
    }
    // Checked before the lookups below, because charted[name] would quietly add an empty curve for
    // a name that is missing.
    ASSERT_EQ(charted.size(), 5u);
    for (const auto& [tick, row] : table) {
      for (const auto& [name, value] : row) {
        const auto& points = charted[name];
        const auto found = points.find(tick);
        // Both directions count: a finite value must have its point with the same double, and NaN
        // or an infinity must have none, so that no line is drawn across a gap.
        if (std::isfinite(value)) {
          ASSERT_NE(found, points.end()) << name << " at step " << tick;
          EXPECT_EQ(found->second, value) << name << " at step " << tick;
        } else {
          EXPECT_EQ(found, points.end())
              << name << " has a point where it has no value, step " << tick;
        }
      }
    }
  }
}

// The table's derivative columns by their chart names: dPsi/dFi -> dPsi, d2Lt/dFi2 -> d2Lt.
TableValues ReadTableDerivatives(const std::string& args) {
  // Like ReadTable, but with the derivative columns switched on and the names taken from the
  // header instead of a fixed list.
  const ProgramRun run =
      testing_program::RunCommand(Quoted(TRIMBOL_TABLE_PROGRAM) + " --derivatives " + args);
  EXPECT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);
  std::vector<std::string> header;
  {
    std::istringstream cells(line);
    // For dPsi/dFi the slash is at 4, so dPsi is kept. A name without a slash gives npos, and
    // substr then keeps the whole of it.
    for (std::string cell; std::getline(cells, cell, ',');)
      header.push_back(cell.substr(0, cell.find('/')));
  }
  TableValues table;
  long long tick = 0;
  while (std::getline(lines, line)) {
    ++tick;
    std::istringstream cells(line);
    std::size_t column = 0;
    for (std::string cell; std::getline(cells, cell, ','); ++column) {
      // Only columns from index 20 on are kept, so the position of the derivatives in the table is
      // fixed here. If columns are added before them, this number has to change. The column index
      // also picks the name from the header, so both must count from the first cell.
      if (column >= 20) table[tick][header[column]] = std::strtod(cell.c_str(), nullptr);
    }
  }
  return table;
}

TEST(PlotChartTest, DerivativesArePointForPointTheTablesAndHaveAxesOfTheirOwn) {
  for (const ChartCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const TableValues table = ReadTableDerivatives(c.tableArgs);
    // Chosen so that five axes are needed: an angle, first derivatives of two angles and of Lt,
    // then second derivatives of an angle and of Lt.
    const std::vector<ChartQuantity> quantities = {{ValueLabel::Psi, 0},   {ValueLabel::Psi, 1},
                                                   {ValueLabel::Tetta, 1}, {ValueLabel::Lt, 1},
                                                   {ValueLabel::Ksi, 2},   {ValueLabel::Lt, 2}};
    RunChart chart(BuildChartData(c.parameters, c.ticks, quantities), "t", QSizeF(1000, 600));
    std::map<std::string, std::map<long long, double>> charted;
    for (QAbstractSeries* series : chart.Chart()->series()) {
      auto* line = qobject_cast<QLineSeries*>(series);
      if (line == nullptr) continue;
      for (const QPointF& p : line->points())
        charted[line->name().toStdString()][std::llround(p.x())] = p.y();
    }
    // Psi itself is left out, since the plain values are compared in the test before this one.
    for (const char* name : {"dPsi", "dTetta", "dLt", "d2Ksi", "d2Lt"}) {
      // Stops here if a curve is missing; otherwise charted[name] below would make an empty one.
      ASSERT_TRUE(charted.count(name)) << name;
      for (const auto& [tick, row] : table) {
        const double value = row.at(name);
        const auto found = charted[name].find(tick);
        if (std::isfinite(value)) {
          ASSERT_NE(found, charted[name].end()) << name << " at step " << tick;
          EXPECT_EQ(found->second, value) << name << " at step " << tick;
        } else {
          EXPECT_EQ(found, charted[name].end()) << name << " at step " << tick;
        }
      }
    }
    // Angles, then each order of derivative of angles and of Lt: five axes, each with its unit.
    QStringList titles;
    for (QAbstractAxis* axis : chart.Chart()->axes(Qt::Vertical)) titles << axis->titleText();
    // dPsi and dTetta share the axis for first derivatives of angles, while dLt has its own
    // because its unit differs. The order of the titles is checked as well.
    EXPECT_EQ(titles, (QStringList{"angle, rad", "dangle/dFi, rad/rad", "dLt/dFi, model units/rad",
                                   "d2angle/dFi2, rad/rad^2", "d2Lt/dFi2, model units/rad^2"}));
  }
}

// Paints the chart into an image and looks at the pixels over each step, so it tests what a reader
// sees and not only the list of gaps.
TEST(PlotChartTest, ShadesExactlyTheStepsWithNoValue) {
  // A copy, because the vector that Cases returns is gone at the end of this line.
  const ChartCase c = Cases()[1];
  const TableValues table = ReadTable(c.tableArgs);
  // A step counts as missing when one or more of these three has no finite value, and the test
  // below must name the same three.
  const std::vector<ValueLabel> values = {ValueLabel::Psi, ValueLabel::Tetta, ValueLabel::Lt};
  const ChartData data = BuildChartData(c.parameters, c.ticks, values);
  // Four pixels a step, so that a step's column is clear of the band's edge.
  RunChart chart(data, "t", QSizeF(3200, 600));
  // This format reads back with its top byte at 0xFF, which is why the comparison below sets those
  // bits beside the shade's colour.
  QImage image(3200, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  // The painter is ended right after this, so that drawing is finished before pixels are read.
  chart.Paint(painter);
  painter.end();

  const QRectF plot = chart.Chart()->plotArea();
  int shadedSteps = 0;
  for (long long tick = 1; tick <= c.ticks; ++tick) {
    const auto& row = table.at(tick);
    const bool missing = !std::isfinite(row.at("Psi")) || !std::isfinite(row.at("Tetta")) ||
                         !std::isfinite(row.at("Lt"));
    // Position turns a step into a place on the chart. Only its x is used; the heights come from
    // the plot area below.
    const int x = static_cast<int>(std::lround(chart.Position(static_cast<double>(tick), 0).x()));
    int shade = 0;
    // Five heights spread down the plot, so that one curve or grid line cannot hide the band at
    // most of them.
    for (const double at : {0.3, 0.45, 0.6, 0.75, 0.9}) {
      const int y = static_cast<int>(plot.top() + at * plot.height());
      shade += image.pixel(x, y) == (0xFF000000 | kGapShadeRgb) ? 1 : 0;
    }
    // A curve may cross a sample or two; the band's colour is on most or on none.
    if (missing) {
      // Three of five samples are enough on a missing step, as a line may cover the other two. On
      // a step with its values not one sample may match.
      EXPECT_GE(shade, 3) << "step " << tick << " has no value but is not shaded";
      ++shadedSteps;
    } else {
      EXPECT_EQ(shade, 0) << "step " << tick << " has its values but is shaded";
    }
  }
  // Keeps the test from passing on nothing: of the 720 steps more than 100 must be shaded and more
  // than 100 clear.
  EXPECT_GT(shadedSteps, 100) << "the case has long gaps";
  EXPECT_LT(shadedSteps, c.ticks - 100);
  // Each range's first and last step are written on it.
  ASSERT_FALSE(data.gaps.empty());
  // The text carries the first and last step of the range, both included.
  EXPECT_EQ(RunChart::GapText(data.gaps.front()), QStringLiteral("no value at steps %1–%2")
                                                      .arg(data.gaps.front().first)
                                                      .arg(data.gaps.front().last));
}

struct LabelCase {
  const char* name;
  ParameterTexts parameters;
  long long ticks;
  QSizeF size;
  bool counted;  // too many ranges for their texts: a count is shown
};

TEST(PlotChartTest, TextsOverThePlotNeverOverlapAndACountStandsForThoseLeftOut) {
  // The last two cases have the same parameters and ticks and differ only in the size of the
  // chart, so it is the room, not the number of ranges, that decides whether a count appears.
  const LabelCase cases[] = {
      {"35 ranges",
       Parameters({{ParameterField::L1, "1000000"},
                   {ParameterField::L2, "1000000"},
                   {ParameterField::L3, "1000000"}}),
       360, QSizeF(1000, 600), true},
      {"four revolutions of gaps",
       Parameters({{ParameterField::L1, "3"}, {ParameterField::A1, "-2"}}), 1440, QSizeF(1000, 600),
       true},
      {"a small chart", Parameters({{ParameterField::L1, "3"}, {ParameterField::A1, "-2"}}), 360,
       QSizeF(400, 250), true},
      {"room for every text", Parameters({{ParameterField::L1, "3"}, {ParameterField::A1, "-2"}}),
       360, QSizeF(1000, 600), false},
  };
  for (const LabelCase& c : cases) {
    SCOPED_TRACE(c.name);
    const ChartData data = BuildChartData(c.parameters, c.ticks, kAllValues);
    RunChart chart(data, "t", c.size);
    const QRectF plot = chart.Chart()->plotArea();
    const QRectF legend = chart.Chart()->legend()->geometry();
    const std::vector<QGraphicsSimpleTextItem*>& texts = chart.PlotTexts();
    // Without texts the loops below would check nothing and pass.
    ASSERT_FALSE(texts.empty());
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const QRectF box = texts[i]->sceneBoundingRect();
      EXPECT_TRUE(plot.contains(box)) << texts[i]->text().toStdString();
      EXPECT_FALSE(box.intersects(legend)) << texts[i]->text().toStdString();
      // Looks only at earlier texts, so each pair is compared once and no text with itself.
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(box.intersects(texts[j]->sceneBoundingRect()))
            << texts[i]->text().toStdString() << " over " << texts[j]->text().toStdString();
      }
    }
    // The count tells how many gaps the run has in total, not how many texts were left out.
    const QString count = RunChart::GapCountText(data.gaps.size());
    const bool hasCount = std::any_of(texts.begin(), texts.end(),
                                      [&](const auto* text) { return text->text() == count; });
    EXPECT_EQ(hasCount, c.counted);
    if (!c.counted) {
      // With no count shown, there must be one text for each gap and no other text over the plot.
      EXPECT_EQ(texts.size(), data.gaps.size());
    }
  }
}

TEST(PlotChartTest, TextAndLinesGrowWithTheChartWithinBounds) {
  const ChartData data = BuildChartData(DesignParameterTexts(), 360, kAllValues);
  // The expected scales match the smaller of width / 1000 and height / 600, held between 0.75 and
  // 4. For 3000x600 that is the smaller of 3 and 1, so 1; for 400x250 it is 0.4, raised to 0.75;
  // for 8000x8000 it is 8, cut to 4.
  const std::pair<QSizeF, double> cases[] = {{QSizeF(1000, 600), 1.0},
                                             {QSizeF(3000, 1800), 3.0},
                                             {QSizeF(3000, 600), 1.0},
                                             {QSizeF(400, 250), 0.75},
                                             {QSizeF(8000, 8000), 4.0}};
  for (const auto& [size, scale] : cases) {
    RunChart chart(data, QString::fromStdString(ParameterSummary(DesignParameterTexts())), size);
    EXPECT_EQ(chart.Scale(), scale) << size.width() << "x" << size.height();
    // At scale 0.75 the title is 12 pixels and the axis labels are 9; at scale 4 they are 64 and
    // 48.
    EXPECT_EQ(chart.Title()->font().pixelSize(), std::lround(16 * scale));
    const auto* axis = qobject_cast<QValueAxis*>(chart.Chart()->axes(Qt::Horizontal).front());
    EXPECT_EQ(axis->labelsFont().pixelSize(), std::lround(12 * scale));
    EXPECT_EQ(axis->gridLinePen().widthF(), scale);
    // The parameters fit as a title at every size.
    EXPECT_FALSE(chart.Title()->text().contains(QChar(0x2026)))
        << chart.Title()->text().toStdString();
  }
}

TEST(PlotChartTest, TitleIsDrawnAsPlainTextWithControlsMadeVisible) {
  const ChartData data = BuildChartData(DesignParameterTexts(), 36, kAllValues);
  // Markup stays as typed, since the title is not read as rich text. Control characters become
  // their Unicode pictures: tab is 9 and shows as U+2409, newline is 10 and shows as U+240A, and
  // delete has its own sign at U+2421. Letters outside ASCII are left alone.
  const std::pair<QString, QString> cases[] = {
      {"L1 < L2 < L3", "L1 < L2 < L3"},
      {"<b>bold</b> &amp;", "<b>bold</b> &amp;"},
      {QString::fromUtf8("a\tb\x01\n\x7f"), QString::fromUtf8("a\u2409b\u2401\u240a\u2421")},
      {QString::fromUtf8("Тримбол"), QString::fromUtf8("Тримбол")},
  };
  for (const auto& [title, shown] : cases) {
    RunChart chart(data, title, QSizeF(1000, 600));
    // Title is the item drawn on the chart and ShownTitle the full text. They agree here because
    // these titles fit on one line.
    EXPECT_EQ(chart.Title()->text(), shown);
    EXPECT_EQ(chart.ShownTitle(), shown);
  }
  // Too long for one line: cut with an ellipsis on the chart, whole in the metadata.
  const QString longTitle(10000, QChar(u'Ж'));
  RunChart chart(data, longTitle, QSizeF(1000, 600));
  EXPECT_TRUE(chart.Title()->text().endsWith(QChar(0x2026)));
  // The end of the cut title must still lie within the chart's width of 1000.
  EXPECT_LE(chart.Title()->sceneBoundingRect().right(), 1000);
  EXPECT_EQ(chart.ShownTitle(), longTitle);
}

// Runs the real program from a shell, with its files in a temporary folder. Path gives a name
// inside that folder, and Empty tells whether a failed run left something there.
class PlotProgramTest : public testing_folder::TempFolderTest {
 protected:
  // No display of any kind: the program must not need one.
  ProgramRun Plot(const std::string& args, const std::string& prefix = "") const {
    // The prefix comes first in the shell line, so it can hold variable settings for the program
    // or whole commands such as ulimit. The messages that the tests look for are read from
    // run.out.
    return testing_program::RunCommand(
        prefix + "env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(TRIMBOL_PLOT_PROGRAM) + " " + args,
        true);
  }
};

// The files are opened with tools that share no code with the writer, so a file that only looks
// right to the program itself would fail.
TEST_F(PlotProgramTest, SvgPdfAndPngAreReadByRealTools) {
  const std::string title = "Тримбол: кривошип L1=3";
  ProgramRun run = Plot("--L1 3 --a1=-2 --title '" + title + "' --output " + Path("c.pdf"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  run = testing_program::RunCommand("pdftotext " + Path("c.pdf") + " -", true);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  for (const std::string& text :
       {title, std::string("crank step, degrees"), std::string("angle, rad"),
        std::string("Lt, model units"), std::string("Psi"), std::string("Ksi"),
        std::string("Tetta"), std::string("no value at steps 21–39")}) {
    // The words must be found as text in the PDF, which they would not be if the letters were
    // drawn as plain outlines.
    EXPECT_NE(run.out.find(text), std::string::npos) << text << " not in:\n" << run.out;
  }
  run = testing_program::RunCommand("pdfinfo " + Path("c.pdf"), true);
  // No --size was given, so this also checks the default of 1000 by 600, with one unit of the
  // chart as one point.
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
  // Read as plain text, because an image made from it could not show whether the legend is kept as
  // text elements.
  std::ifstream svg(Path("c.svg"));
  std::stringstream svgText;
  svgText << svg.rdbuf();
  EXPECT_NE(svgText.str().find(">Fi</text>"), std::string::npos) << "legend text as text";

  run = Plot("--size 640x480 --output " + Path("c.png"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(QImage(QString::fromStdString(Path("c.png"))).size(), QSize(640, 480));
}

// With this crank length no step has a finite value. That is a result and not an error, so the
// exit status stays 0 and the chart carries a sentence in place of curves.
TEST_F(PlotProgramTest, NothingFiniteStillGivesAChartThatSaysSo) {
  const ProgramRun run = Plot("--L1 100 --output " + Path("none.pdf"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const ProgramRun text = testing_program::RunCommand("pdftotext -raw " + Path("none.pdf") + " -");
  EXPECT_NE(text.out.find("No finite value at any step 1–360"), std::string::npos) << text.out;
}

// The bounding box of the dark pixels of an image inside a part of it.
QRect InkBox(const QImage& image, const QRect& part) {
  // Starts as a null rectangle, and uniting that with a pixel gives just the pixel. If the part
  // has no ink the result stays empty, which callers have to check before they compare edges. Grey
  // levels of 128 and above are ignored, so pale lines and the soft edges of letters do not widen
  // the box.
  QRect box;
  for (int y = part.top(); y <= part.bottom(); ++y) {
    for (int x = part.left(); x <= part.right(); ++x) {
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
    }
  }
  return box;
}

TEST_F(PlotProgramTest, AnyTitleIsShownAsTypedAndEverySvgIsXmlWithoutScript) {
  // If this ran as a script in the browser, it would change the page's root element.
  const std::string scriptTitle =
      "<script>document.documentElement.setAttribute('style','background:red')</script>";
  // Covers the characters that XML reserves, control characters it cannot hold, letters outside
  // ASCII, and a title far too long for one line.
  const std::string titles[] = {
      "Psi & Lt",           "L1 < L2 < L3",       scriptTitle,
      "a\tb\x01c\x1b[31md", "Тримбол «кривошип»", std::string(10000, 'W'),
  };
  for (const std::string& title : titles) {
    SCOPED_TRACE(title.substr(0, 40));
    // The title goes through a file, so no shell quoting can change it.
    { std::ofstream(Path("title.txt")) << title; }
    // The quotes around $(cat ...) keep the title as one argument with its spaces and tabs. The
    // shell drops newlines at the end of such output, so a title that ends in one could not be
    // tested this way.
    const std::string option = "--title \"$(cat " + Path("title.txt") + ")\"";
    for (const char* name : {"c.svg", "c.pdf", "c.png"}) {
      const ProgramRun run = Plot(option + " --output " + Path(name));
      ASSERT_EQ(run.exitCode, 0) << run.out;
    }
    // What must be in the files is the title with its control characters made visible, at full
    // length, even where the chart itself shows it cut.
    const QString shown = RunChart::ShownText(QString::fromStdString(title));
    // With --noout xmllint prints nothing but errors, so its exit status says whether the file is
    // well-formed XML.
    ProgramRun run = testing_program::RunCommand("xmllint --noout " + Path("c.svg"), true);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    run = testing_program::RunCommand(
        "xmllint --xpath \"string(/*[local-name()='svg']/*[local-name()='title'])\" " +
        Path("c.svg"));
    // xmllint ends what it prints with a newline.
    EXPECT_EQ(QString::fromStdString(run.out).chopped(1), shown);
    // What a browser makes of it: no script element, and the title as text.
    run = testing_program::RunCommand(
        "chromium --headless=new --no-sandbox --disable-gpu --dump-dom file://" + Path("c.svg"));
    // The page must hold an svg element; otherwise the two checks after this one would also pass
    // on empty output.
    EXPECT_NE(run.out.find("<svg"), std::string::npos) << run.out.substr(0, 400);
    EXPECT_EQ(run.out.find("<script"), std::string::npos);
    EXPECT_EQ(run.out.find("error on line"), std::string::npos) << run.out.substr(0, 400);
    run = testing_program::RunCommand("pdfinfo " + Path("c.pdf"), true);
    const QString info = QString::fromStdString(run.out);
    const qsizetype at = info.indexOf(QStringLiteral("Title:"));
    ASSERT_NE(at, -1) << run.out.substr(0, 200);
    // The 6 is the length of Title: and the text runs from there to the end of that line. Its
    // length is the newline's position less at and less 6, and trimmed takes off the padding
    // before the value.
    EXPECT_EQ(info.mid(at + 6, info.indexOf('\n', at) - at - 6).trimmed(), shown);
  }
  // The PNG draws the whole of "L1 < L2 < L3", not "L1" alone: its ink is wider.
  const QRect top(0, 0, 1000, 40);
  // Same program and size for both pictures, so that only the title differs in the top band.
  ASSERT_EQ(Plot("--title 'L1' --output " + Path("l1.png")).exitCode, 0);
  ASSERT_EQ(Plot("--title 'L1 < L2 < L3' --output " + Path("l3.png")).exitCode, 0);
  const QRect one = InkBox(QImage(QString::fromStdString(Path("l1.png"))), top);
  const QRect three = InkBox(QImage(QString::fromStdString(Path("l3.png"))), top);
  // The long title has 12 characters against 2, so a factor of 4 leaves room for narrow ones and
  // still fails if the text stops at the first <.
  EXPECT_GT(three.width(), 4 * one.width());
}

TEST_F(PlotProgramTest, SvgAndPngOfAChartHaveTheSameLayout) {
  for (const char* size : {"1000x600", "640x480"}) {
    SCOPED_TRACE(size);
    const std::string args = std::string("--L1 3 --a1=-2 --size ") + size + " --output ";
    ASSERT_EQ(Plot(args + Path("c.png")).exitCode, 0);
    ASSERT_EQ(Plot(args + Path("c.svg")).exitCode, 0);
    const QImage png(QString::fromStdString(Path("c.png")));
    // The SVG is drawn at the PNG's own width and height on white, so pixel positions in the two
    // images can be compared directly.
    const ProgramRun run = testing_program::RunCommand(
        "rsvg-convert -w " + std::to_string(png.width()) + " -h " + std::to_string(png.height()) +
            " -b white -o " + Path("svg.png") + " " + Path("c.svg"),
        true);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const QImage svg(QString::fromStdString(Path("svg.png")));
    // Must hold before the boxes are compared, since the same rectangles are used on both images.
    ASSERT_EQ(svg.size(), png.size());
    // The title band, the legend band and the left axis' title: where the text is laid out.
    const int w = png.width();
    const int h = png.height();
    // At 1000x600 these are the top 40 rows, the bottom 100 rows, and a strip 62 pixels wide from
    // row 150 to 449.
    const QRect parts[] = {QRect(0, 0, w, h / 15), QRect(0, h - h / 6, w, h / 6),
                           QRect(0, h / 4, w / 16, h / 2)};
    for (const QRect& part : parts) {
      const QRect a = InkBox(png, part);
      const QRect b = InkBox(svg, part);
      // Two empty boxes would agree with each other, so there must be ink in the part first.
      ASSERT_FALSE(a.isEmpty()) << part.x() << "," << part.y();
      // Two different renderers draw the letters, so edges may differ by up to 3 pixels; text laid
      // out with another font or size would be further off.
      EXPECT_NEAR(a.left(), b.left(), 3);
      EXPECT_NEAR(a.right(), b.right(), 3);
      EXPECT_NEAR(a.top(), b.top(), 3);
      EXPECT_NEAR(a.bottom(), b.bottom(), 3);
    }
  }
}

TEST_F(PlotProgramTest, TheDesktopsThemeAndPluginsAreNotLookedAtAndAllIsQuiet) {
  // These ask Qt for themes, styles, plugins or a display that may not be there. If the program
  // followed them it could fail or print a warning. XDG_RUNTIME_DIR is removed for the same
  // reason, as Qt may warn when it is not set.
  const char* const settings[] = {
      "", "QT_QPA_PLATFORMTHEME=gtk3", "XDG_CURRENT_DESKTOP=GNOME QT_QPA_PLATFORMTHEME=gtk3",
      "QT_STYLE_OVERRIDE=bogus QT_QPA_PLATFORM_PLUGIN_PATH=/nonexistent",
      "QT_QPA_PLATFORM=xcb QT_PLUGIN_PATH=/nonexistent"};
  for (const char* setting : settings) {
    const ProgramRun run =
        Plot("--output " + Path("c.svg"), std::string("env -u XDG_RUNTIME_DIR ") + setting + " ");
    EXPECT_EQ(run.exitCode, 0) << setting << ": " << run.out;
    // Success is not enough: a single line from Qt would fail this.
    EXPECT_EQ(run.out, "") << setting;
  }
}

TEST_F(PlotProgramTest, WithoutAnyFontItWarns) {
  { std::ofstream(Path("fonts.conf")) << "<?xml version=\"1.0\"?><fontconfig></fontconfig>\n"; }
  // The configuration written above names no font folders, so fontconfig has nothing to offer. The
  // chart is still written and the exit status is 0.
  const ProgramRun run =
      Plot("--output " + Path("c.png"), "FONTCONFIG_FILE=" + Path("fonts.conf") + " ");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("trimbol-plot: warning: no font was found"), std::string::npos) << run.out;
  // One newline means one line, so the program's own warning must be the only message.
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
}

TEST_F(PlotProgramTest, UsageErrorsExitWithTwoAndWriteNothing) {
  // The empty quotes after --values reach the program as an empty argument, so this tests an empty
  // list and not a missing value. The expected texts are parts of the message, as the program's
  // name and the pointer to --help stand around them.
  const std::pair<std::string, std::string> cases[] = {
      {"", "--output FILE is required"},
      {"--output " + dir_ + "/c.jpg", "'.jpg' is not a kind of chart"},
      {"--output " + dir_ + "/c", "has no extension"},
      {"--values Psi,Foo --output " + dir_ + "/c.svg",
       "'Foo' is not one of Fi, Psi, Ksi, Tetta, Lt"},
      {"--values Psi,Psi --output " + dir_ + "/c.svg", "'Psi' is listed twice"},
      {"--values '' --output " + dir_ + "/c.svg", "'' is not one of"},
      {"--size 1000 --output " + dir_ + "/c.png", "--size needs WIDTHxHEIGHT"},
      {"--ticks 0 --output " + dir_ + "/c.png", "--ticks needs a whole number from 1 to 100000"},
      {"--scale 3 --output " + dir_ + "/c.png", "unknown option '--scale'"},
  };
  for (const auto& [args, message] : cases) {
    const ProgramRun run = Plot(args);
    EXPECT_EQ(run.exitCode, 2) << args;
    EXPECT_NE(run.out.find(message), std::string::npos) << args << ": " << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << args << ": " << run.out;
    // Arguments must be checked before the output is opened, or an empty file could be left
    // behind.
    EXPECT_TRUE(Empty()) << args;
  }
}

TEST_F(PlotProgramTest, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  // The folder is not made by the program, so opening fails and the message gives the path as
  // typed with the system's reason.
  const std::string missing = Path("no-such-folder/c.svg");
  ProgramRun run = Plot("--output " + missing);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("trimbol-plot: cannot write '" + missing + "': No such file or directory"),
            std::string::npos)
      << run.out;
  // Files cannot be created in /proc even by root, so this fails whoever runs the tests.
  run = Plot("--output /proc/trimbol.pdf");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("cannot write '/proc/trimbol.pdf'"), std::string::npos) << run.out;
  // A full disk half way through, as a file size limit makes it: for each kind.
  for (const char* name : {"c.svg", "c.pdf", "c.png"}) {
    // A write past the limit normally ends the process with the signal XFSZ. The trap makes the
    // shell ignore it and the program inherits that, so the write fails with File too large and
    // the program can report it. The large size makes the files long enough to reach the limit.
    run = Plot("--size 2000x1500 --output " + Path(name), "trap '' XFSZ; ulimit -f 16; ");
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_NE(run.out.find("cannot write '" + Path(name) + "': File too large"), std::string::npos)
        << run.out;
    // The part already written when the limit was hit must be gone too.
    EXPECT_TRUE(Empty()) << name;
  }
}

}  // namespace
}  // namespace trimbol

int main(int argc, char** argv) {
  // Qt picks its platform when the application object is made, so this must come before it; the
  // tests can then run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // Charts and fonts need a live application object, so it is made before the tests run and lasts
  // until they end.
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
