// trimbol-plot: its curves against the table program's rows, its shading against the steps
// with no value, and its files read by real tools.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QAreaSeries>
#include <QImage>
#include <QLineSeries>
#include <QPainter>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cli/chart_data.h"
#include "cli/chart_view.h"
#include "tests/run_program.h"

namespace trimbol {
namespace {

namespace fs = std::filesystem;
using testing_program::ProgramRun;
using testing_program::Quoted;

// The table program's value columns, read on their own: step -> {name -> value}.
using TableValues = std::map<long long, std::map<std::string, double>>;

TableValues ReadTable(const std::string& args) {
  const ProgramRun run = testing_program::RunCommand(Quoted(TRIMBOL_TABLE_PROGRAM) + " " + args);
  EXPECT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::string line;
  std::getline(lines, line);  // header
  const char* const names[] = {"Fi", "Psi", "Ksi", "Tetta", "Lt"};
  TableValues table;
  long long tick = 0;
  while (std::getline(lines, line)) {
    ++tick;
    std::istringstream cells(line);
    std::string cell;
    std::getline(cells, cell, ',');  // the step counter, 1..360 again after 360
    for (const char* name : names) {
      std::getline(cells, cell, ',');
      table[tick][name] = std::strtod(cell.c_str(), nullptr);  // "NAN", "-INF" too
    }
  }
  return table;
}

ParameterTexts Parameters(std::initializer_list<std::pair<ParameterField, const char*>> set) {
  ParameterTexts texts = DesignParameterTexts();
  for (const auto& [field, text] : set) texts[static_cast<std::size_t>(field)] = text;
  return texts;
}

const std::vector<ValueLabel> kAllValues = {ValueLabel::Fi, ValueLabel::Psi, ValueLabel::Ksi,
                                            ValueLabel::Tetta, ValueLabel::Lt};

struct ChartCase {
  const char* name;
  const char* tableArgs;
  ParameterTexts parameters;
  long long ticks;
};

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
    std::map<std::string, std::map<long long, double>> charted;
    for (QAbstractSeries* series : chart.Chart()->series()) {
      auto* line = qobject_cast<QLineSeries*>(series);
      if (line == nullptr) continue;
      for (const QPointF& p : line->points()) {
        const long long tick = std::llround(p.x());
        ASSERT_EQ(p.x(), static_cast<double>(tick));
        const bool fresh = charted[line->name().toStdString()].emplace(tick, p.y()).second;
        EXPECT_TRUE(fresh) << "step " << tick << " twice in " << line->name().toStdString();
      }
    }
    ASSERT_EQ(charted.size(), 5u);
    for (const auto& [tick, row] : table) {
      for (const auto& [name, value] : row) {
        const auto& points = charted[name];
        const auto found = points.find(tick);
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

TEST(PlotChartTest, ShadesExactlyTheStepsWithNoValue) {
  const ChartCase c = Cases()[1];
  const TableValues table = ReadTable(c.tableArgs);
  const std::vector<ValueLabel> values = {ValueLabel::Psi, ValueLabel::Tetta, ValueLabel::Lt};
  const ChartData data = BuildChartData(c.parameters, c.ticks, values);
  // Four pixels a step, so that a step's column is clear of the band's edge.
  RunChart chart(data, "t", QSizeF(3200, 600));
  QImage image(3200, 600, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  chart.Paint(painter);
  painter.end();

  const QRectF plot = chart.Chart()->plotArea();
  int shadedSteps = 0;
  for (long long tick = 1; tick <= c.ticks; ++tick) {
    const auto& row = table.at(tick);
    const bool missing = !std::isfinite(row.at("Psi")) || !std::isfinite(row.at("Tetta")) ||
                         !std::isfinite(row.at("Lt"));
    const int x = static_cast<int>(std::lround(chart.Position(static_cast<double>(tick), 0).x()));
    int shade = 0;
    for (const double at : {0.3, 0.45, 0.6, 0.75, 0.9}) {
      const int y = static_cast<int>(plot.top() + at * plot.height());
      shade += image.pixel(x, y) == kGapShade ? 1 : 0;
    }
    // A curve may cross a sample or two; the band's colour is on most or on none.
    if (missing) {
      EXPECT_GE(shade, 3) << "step " << tick << " has no value but is not shaded";
      ++shadedSteps;
    } else {
      EXPECT_EQ(shade, 0) << "step " << tick << " has its values but is shaded";
    }
  }
  EXPECT_GT(shadedSteps, 100) << "the case has long gaps";
  EXPECT_LT(shadedSteps, c.ticks - 100);
  // Each range's first and last step are written on it.
  ASSERT_FALSE(data.gaps.empty());
  EXPECT_EQ(RunChart::GapText(data.gaps.front()), QStringLiteral("no value at steps %1–%2")
                                                      .arg(data.gaps.front().first)
                                                      .arg(data.gaps.front().last));
}

TEST(PlotChartTest, ValueListsAreReadByTheLabelsNames) {
  std::string error;
  EXPECT_EQ(ReadValueList("Lt,Fi", &error),
            (std::vector<ValueLabel>{ValueLabel::Lt, ValueLabel::Fi}));
  for (const char* bad : {"", "Psi,", "psi", "Psi,Psi", "Psi Ksi"}) {
    EXPECT_FALSE(ReadValueList(bad, &error)) << bad;
    EXPECT_FALSE(error.empty()) << bad;
  }
}

class PlotProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    char dirTemplate[] = "/tmp/trimbol-plot-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir_ = dirTemplate;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // No display of any kind: the program must not need one.
  ProgramRun Plot(const std::string& args, const std::string& prefix = "") const {
    return testing_program::RunCommand(
        prefix + "env -u DISPLAY -u WAYLAND_DISPLAY " + Quoted(TRIMBOL_PLOT_PROGRAM) + " " + args,
        true);
  }
  bool Empty() const { return fs::is_empty(dir_); }

  std::string dir_;
};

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
  EXPECT_NE(svgText.str().find(">Fi</text>"), std::string::npos) << "legend text as text";

  run = Plot("--size 640x480 --output " + Path("c.png"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(QImage(QString::fromStdString(Path("c.png"))).size(), QSize(640, 480));
}

TEST_F(PlotProgramTest, NothingFiniteStillGivesAChartThatSaysSo) {
  const ProgramRun run = Plot("--L1 100 --output " + Path("none.pdf"));
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const ProgramRun text = testing_program::RunCommand("pdftotext -raw " + Path("none.pdf") + " -");
  EXPECT_NE(text.out.find("No finite value at any step 1–360"), std::string::npos) << text.out;
}

TEST_F(PlotProgramTest, UsageErrorsExitWithTwoAndWriteNothing) {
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
    EXPECT_TRUE(Empty()) << args;
  }
}

TEST_F(PlotProgramTest, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  const std::string missing = Path("no-such-folder/c.svg");
  ProgramRun run = Plot("--output " + missing);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("trimbol-plot: cannot write '" + missing + "': No such file or directory"),
            std::string::npos)
      << run.out;
  run = Plot("--output /proc/trimbol.pdf");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("cannot write '/proc/trimbol.pdf'"), std::string::npos) << run.out;
  // A full disk half way through, as a file size limit makes it: for each kind.
  for (const char* name : {"c.svg", "c.pdf", "c.png"}) {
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
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
