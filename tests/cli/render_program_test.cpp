// trimbol-render as a user runs it: the pictures decoded by independent readers (Qt's GIF
// reader, a real browser for the SVG), and every way it can fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run_program.h"
#include "tests/temp_folder.h"

namespace trimbol {
namespace {

namespace fs = std::filesystem;
using testing::IsEmpty;
using testing_program::ProgramRun;
using testing_program::Quoted;

constexpr int kWidth = 737;
constexpr int kHeight = 649;
constexpr int kGifDelayMs = 20;
constexpr int kSvgFrameMs = 16;

class RenderProgramTest : public testing_folder::TempFolderTest {
 protected:
  // Runs the program with its output under the test's folder; both streams in out.
  ProgramRun Render(const std::string& args, const std::string& prefix = "") const {
    return testing_program::RunCommand(prefix + Quoted(TRIMBOL_RENDER_PROGRAM) + " " + args, true);
  }

  // The frame of tick `ticks` as the PNG the program draws.
  QImage PngFrame(const std::string& args, int ticks) const {
    const std::string png = Path("tick" + std::to_string(ticks) + ".png");
    const ProgramRun run = Render(args + " --ticks " + std::to_string(ticks) + " --output " + png);
    EXPECT_EQ(run.exitCode, 0) << run.out;
    QImage image(QString::fromStdString(png));
    fs::remove(png);
    return image.convertToFormat(QImage::Format_RGB32);
  }
};

// The first differing pixel as text, or empty when the images are equal.
std::string Difference(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return "sizes differ";
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (a.pixel(x, y) != b.pixel(x, y)) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return {};
}

struct UsageCase {
  const char* args;
  const char* message;  // part of the one line the program prints
};

TEST_F(RenderProgramTest, UsageErrorsExitWithTwoAndWriteNothing) {
  const UsageCase cases[] = {
      {"", "--output FILE is required"},
      {"--output OUT/picture.jpg", "'.jpg' is not a kind of picture"},
      {"--output OUT/picture", "has no extension"},
      {"--output OUT/.png", "has no extension"},
      {"--size 10 --output OUT/a.png", "--size needs WIDTHxHEIGHT"},
      {"--size 0x10 --output OUT/a.png", "--size needs WIDTHxHEIGHT"},
      {"--size 8193x10 --output OUT/a.png", "--size needs WIDTHxHEIGHT"},
      {"--size 10x-3 --output OUT/a.png", "--size needs WIDTHxHEIGHT"},
      {"--bogus --output OUT/a.png", "unknown option '--bogus'"},
      {"--ticks 0 --output OUT/a.png", "--ticks needs a whole number from 1 to 100000"},
      {"--ticks 100001 --output OUT/a.gif", "--ticks needs a whole number"},
      {"--animate --output OUT/a.gif", "--animate applies to .svg only"},
      {"--animate --output OUT/a.png", "a .png is one frame"},
      {"--trace=yes --output OUT/a.png", "'--trace' takes no value"},
      {"--output OUT/a.png --L1", "'--L1' needs a value"},
      {"--every 2 --output OUT/a.png", "--every and --frame-ms apply to animations"},
      {"--frame-ms 40 --output OUT/a.svg", "--every and --frame-ms apply to animations"},
      {"--every 0 --output OUT/a.gif", "--every needs a whole number from 1 to 100000"},
      {"--frame-ms 0 --output OUT/a.gif", "--frame-ms needs a whole number from 1 to 60000"},
      {"--frame-ms 25 --output OUT/a.gif", "needs whole hundredths of a second"},
      {"--style print --output OUT/a.png", "--style takes 'panel' or 'slide', not 'print'"},
      {"--line-width 65 --output OUT/a.png", "--line-width needs a whole number from 1 to 64"},
      {"--labels --animate --output OUT/a.svg",
       "--labels applies to a .png, a .gif or a still .svg"},
  };
  for (const UsageCase& c : cases) {
    std::string args = c.args;
    for (auto at = args.find("OUT"); at != std::string::npos; at = args.find("OUT")) {
      args.replace(at, 3, dir_);
    }
    const ProgramRun run = Render(args);
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.args << ": " << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << c.args << ": " << run.out;
    EXPECT_TRUE(Files().empty()) << c.args;
  }
}

TEST_F(RenderProgramTest, AFileThatCannotBeWrittenIsNamedAndNothingIsLeft) {
  const std::string missing = Path("no-such-folder/a.png");
  ProgramRun run = Render("--output " + missing);
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("cannot write '" + missing + "'"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("No such file or directory"), std::string::npos) << run.out;

  // Not even root may make files in /proc.
  run = Render("--output /proc/trimbol.svg");
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("cannot write '/proc/trimbol.svg'"), std::string::npos) << run.out;
  EXPECT_FALSE(fs::exists("/proc/trimbol.svg"));

  // The disk fills up half way: a file size limit makes writes fail as a full disk does (the
  // signal it would send is ignored, so the write reports the error).
  const std::string full = Path("revolution.gif");
  {
    std::ofstream old(full);
    old << "the picture from before";
  }
  const std::pair<const char*, std::string> kinds[] = {
      {"--trace", full},
      {"--animate", Path("revolution.svg")},
      {"--size 4000x3000", Path("large.png")},
  };
  for (const auto& [kind, target] : kinds) {
    run = Render(std::string(kind) + " --output " + target, "trap '' XFSZ; ulimit -f 16; ");
    EXPECT_EQ(run.exitCode, 1) << kind;
    EXPECT_NE(run.out.find("cannot write '" + target + "': File too large"), std::string::npos)
        << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  }
  // The old file is untouched and no half-written file is left beside it.
  std::ifstream old(full);
  std::stringstream kept;
  kept << old.rdbuf();
  EXPECT_EQ(kept.str(), "the picture from before");
  EXPECT_EQ(Files(), std::vector<std::string>{"revolution.gif"});
}

TEST_F(RenderProgramTest, WithoutOpenGLPngAndGifFailClearlyAndSvgStillWorks) {
  // No EGL vendor library to be found: as on a machine without Mesa's EGL.
  const std::string noGl = "__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent.json ";
  for (const char* name : {"a.png", "a.gif"}) {
    const ProgramRun run = Render("--output " + Path(name), noGl);
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_NE(run.out.find("trimbol-render: no OpenGL to draw the picture with"), std::string::npos)
        << run.out;
    EXPECT_TRUE(Files().empty()) << name;
  }
  const ProgramRun run = Render("--animate --output " + Path("a.svg"), noGl);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(Files(), std::vector<std::string>{"a.svg"});
}

TEST_F(RenderProgramTest, ProgressLineOnlyOnATerminal) {
  ProgramRun run = Render("--output " + Path("a.gif"));
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.out, "") << "standard error is a pipe here";

  // script(1) gives the program a terminal.
  run = testing_program::RunCommand("script -qec \"" + Quoted(TRIMBOL_RENDER_PROGRAM) +
                                    " --output " + Path("b.gif") + "\" /dev/null");
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find("\rtrimbol-render: frame 360 of 360"), std::string::npos) << run.out;
  // The line is taken away at the end.
  EXPECT_NE(run.out.rfind("\r\033[K"), std::string::npos);
  EXPECT_EQ(run.out.find('\n'), std::string::npos) << "one line, rewritten in place";
}

// Pixels that differ between two frames of one size.
int ChangedPixels(const QImage& a, const QImage& b) {
  int changed = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) changed += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return changed;
}

std::vector<QImage> GifFrames(const std::string& gif, int delayMs = kGifDelayMs) {
  QImageReader reader(QString::fromStdString(gif));
  std::vector<QImage> frames;
  EXPECT_TRUE(reader.canRead()) << reader.errorString().toStdString();
  EXPECT_EQ(reader.loopCount(), -1) << "loops for ever";
  for (int i = 0; i < reader.imageCount(); ++i) {
    frames.push_back(reader.read().convertToFormat(QImage::Format_RGB32));
    EXPECT_FALSE(frames.back().isNull()) << i << ": " << reader.errorString().toStdString();
    EXPECT_EQ(reader.nextImageDelay(), delayMs);
  }
  return frames;
}

struct GifCase {
  const char* name;
  const char* args;
  int ticks;
  std::vector<int> compared;  // frames compared with the window's, all when empty
  int pngTickOfFrame0;        // the window's tick whose PNG (same args) is frame 0
};

TEST_F(RenderProgramTest, GifFramesAreTheWindowsFramesOfTheSecondRevolutionOn) {
  const GifCase cases[] = {
      {"start values", "", 30, {}, 361},
      {"pivot moved, partly not assemblable", "--L1 3 --a1=-2 --b2 4", 24, {}, 361},
      // A trace over the third revolution on holds every step: the same paths as the loop's.
      {"with the trace", "--trace --L1 2", 360, {0, 1, 90, 359}, 721},
  };
  for (const GifCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gif = Path("a.gif");
    const ProgramRun run =
        Render(std::string(c.args) + " --ticks " + std::to_string(c.ticks) + " --output " + gif);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const std::vector<QImage> frames = GifFrames(gif);
    ASSERT_EQ(frames.size(), static_cast<std::size_t>(c.ticks));
    std::vector<int> compared = c.compared;
    for (int k = 0; compared.size() < frames.size() && c.compared.empty(); ++k) {
      compared.push_back(k);
    }
    for (const int k : compared) {
      EXPECT_EQ(Difference(frames[k], PngFrame(c.args, c.pngTickOfFrame0 + k)), "")
          << "frame " << k;
    }
  }
}

TEST_F(RenderProgramTest, ARevolutionsGifLoopsWithoutASeam) {
  const std::string gif = Path("revolution.gif");
  const ProgramRun run = Render("--output " + gif);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<QImage> frames = GifFrames(gif);
  ASSERT_EQ(frames.size(), 360u);
  // The tick after the last frame draws the first frame again.
  EXPECT_EQ(Difference(frames.front(), PngFrame("", 721)), "");
  EXPECT_EQ(Difference(frames.back(), PngFrame("", 720)), "");
  // From the last frame to the first is a step like any other.
  int least = kWidth * kHeight;
  int most = 0;
  for (std::size_t k = 1; k < frames.size(); ++k) {
    const int changed = ChangedPixels(frames[k - 1], frames[k]);
    least = std::min(least, changed);
    most = std::max(most, changed);
  }
  const int seam = ChangedPixels(frames.back(), frames.front());
  EXPECT_GE(seam, least);
  EXPECT_LE(seam, most);
}

TEST_F(RenderProgramTest, EveryKthTickAtItsOwnPaceMakesAShorterAnimation) {
  // Every 7th of 30 ticks: the frames of the loop's ticks 1, 8, 15, 22 and 29, a tenth of a
  // second each.
  const std::string gif = Path("short.gif");
  ProgramRun run = Render("--ticks 30 --every 7 --frame-ms 100 --output " + gif);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  const std::vector<QImage> frames = GifFrames(gif, 100);
  ASSERT_EQ(frames.size(), 5u);
  for (std::size_t k = 0; k < frames.size(); ++k) {
    EXPECT_EQ(Difference(frames[k], PngFrame("", 361 + 7 * static_cast<int>(k))), "")
        << "frame " << k;
  }
  // The animated SVG: as many frames, each for its time.
  const std::string svg = Path("short.svg");
  run = Render("--ticks 30 --every 7 --frame-ms 250 --animate --output " + svg);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  std::ifstream file(svg);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("dur=\"1250ms\""), std::string::npos) << "5 frames of 250 ms";
}

// The lengths of the runs of pixels unlike the ground along a row.
std::vector<int> InkRuns(const QImage& image, int y, QRgb ground) {
  std::vector<int> runs;
  int length = 0;
  for (int x = 0; x < image.width(); ++x) {
    if (image.pixel(x, y) != ground) {
      ++length;
    } else if (length > 0) {
      runs.push_back(length);
      length = 0;
    }
  }
  if (length > 0) runs.push_back(length);
  return runs;
}

TEST_F(RenderProgramTest, ASlideIsThePanelsGreysTheOtherWayRoundWithWiderLines) {
  const QImage panel = PngFrame("", 100);
  const QRgb white = qRgb(255, 255, 255);
  // The links' ink: the panel's white, a slide's black.
  const auto linkInk = [](const QImage& image, QRgb link) {
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) ink += image.pixel(x, y) == link;
    }
    return ink;
  };
  const int slideInk = linkInk(PngFrame("--style slide", 100), qRgb(0, 0, 0));
  struct Case {
    const char* args;
    int grid;   // the grid's lines, in pixels: the style's own, never wider
    int links;  // the links' lines, as wide as asked
  } cases[] = {{"--style slide", 2, 2},
               {"--style slide --line-width 6", 2, 6},
               {"--style slide --line-width 1", 1, 1},
               {"--line-width 3", 1, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const QImage slide = PngFrame(c.args, 100);
    const bool inverted = std::string(c.args).find("slide") != std::string::npos;
    const QRgb ground = inverted ? white : qRgb(0, 0, 0);
    // A row far from the mechanism crosses only the vertical grid lines.
    const std::vector<int> runs = InkRuns(slide, 20, ground);
    ASSERT_EQ(runs.size(), InkRuns(panel, 20, qRgb(0, 0, 0)).size());
    for (const int run : runs) EXPECT_EQ(run, c.grid);
    // The links' ink grows about with their width.
    const int ink = linkInk(slide, inverted ? qRgb(0, 0, 0) : white);
    EXPECT_GT(ink, slideInk * c.links / 2 * 4 / 5);
    EXPECT_LT(ink, slideInk * c.links / 2 * 6 / 5 + slideInk / 2);
    if (!inverted) continue;
    // Where the panel's frame has a grey g, the slide's line is 1 - g: its colours are the
    // panel's greys inverted, on white.
    std::set<QRgb> panelGreys, slideGreys;
    for (int y = 0; y < panel.height(); ++y) {
      for (int x = 0; x < panel.width(); ++x) {
        panelGreys.insert(panel.pixel(x, y));
        slideGreys.insert(slide.pixel(x, y));
      }
    }
    std::set<QRgb> inverse;
    for (const QRgb p : panelGreys)
      inverse.insert(qRgb(255 - qRed(p), 255 - qGreen(p), 255 - qBlue(p)));
    EXPECT_EQ(slideGreys, inverse);
  }
  // The SVG: the same ground, colours and width.
  const std::string svg = Path("slide.svg");
  ASSERT_EQ(Render("--style slide --ticks 100 --output " + svg).exitCode, 0);
  std::ifstream file(svg);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_NE(text.find("<rect width=\"737\" height=\"649\" fill=\"#ffffff\"/>"), std::string::npos);
  EXPECT_NE(text.find("stroke-width=\"2\""), std::string::npos);
  EXPECT_NE(text.find("stroke=\"#000000\""), std::string::npos) << "the links dark";
  EXPECT_EQ(text.find("stroke=\"#ffffff\""), std::string::npos);
  // Wider links keep the grid and the axes at the slide's own width.
  ASSERT_EQ(Render("--style slide --line-width 6 --ticks 100 --output " + svg).exitCode, 0);
  std::ifstream wide(svg);
  const std::string wideText((std::istreambuf_iterator<char>(wide)),
                             std::istreambuf_iterator<char>());
  EXPECT_NE(wideText.find("stroke-width=\"6\""), std::string::npos);
  EXPECT_NE(wideText.find("<path stroke=\"#bfbfbf\" stroke-width=\"2\""), std::string::npos);
  EXPECT_NE(wideText.find("<path stroke=\"#404040\" stroke-width=\"2\""), std::string::npos)
      << "the axes";
  // A GIF's frames are slides too.
  const std::string gif = Path("slide.gif");
  ASSERT_EQ(Render("--style slide --ticks 3 --output " + gif).exitCode, 0);
  QImageReader reader(QString::fromStdString(gif));
  const QImage frame = reader.read();
  EXPECT_EQ(frame.pixel(1, 1), white);
  // At 1920x1080 a slide's lines are 3 pixels wide.
  const QImage large = PngFrame("--style slide --size 1920x1080", 100);
  for (const int run : InkRuns(large, 20, white)) EXPECT_EQ(run, 3);
}

// The labels an SVG holds: each text and where its baseline starts.
struct TextAt {
  double x, y;
  std::string text;
};
std::vector<TextAt> SvgTexts(const std::string& svg) {
  std::vector<TextAt> texts;
  for (std::size_t at = svg.find("<text x=\""); at != std::string::npos;
       at = svg.find("<text x=\"", at + 1)) {
    const double x = std::stod(svg.substr(at + 9));
    const double y = std::stod(svg.substr(svg.find("y=\"", at) + 3));
    const std::size_t open = svg.find('>', at) + 1;
    texts.push_back({x, y, svg.substr(open, svg.find("</text>", open) - open)});
  }
  return texts;
}

TEST_F(RenderProgramTest, LabelsNameThePointsAndGiveTheTicksValues) {
  const std::string args = "--L1 2 --ticks 100";
  const std::string svgFile = Path("labels.svg");
  ASSERT_EQ(Render(args + " --labels --output " + svgFile).exitCode, 0);
  std::ifstream file(svgFile);
  const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::vector<TextAt> both = SvgTexts(svg);
  // The halo's texts, then the same texts in ink.
  const std::vector<TextAt> texts(both.begin() + static_cast<long>(both.size() / 2), both.end());
  std::vector<std::string> names;
  for (const TextAt& t : texts) names.push_back(t.text);
  // The values are the table's row for the tick: its label texts.
  const ProgramRun table = testing_program::RunCommand(Quoted(TRIMBOL_TABLE_PROGRAM) + " " + args);
  const auto cellsOf = [](const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream row(line);
    for (std::string cell; std::getline(row, cell, ',');) cells.push_back(cell);
    return cells;
  };
  const std::string last = table.out.substr(table.out.rfind('\n', table.out.size() - 2) + 1);
  const std::vector<std::string> header = cellsOf(table.out.substr(0, table.out.find('\n')));
  const std::vector<std::string> cells = cellsOf(last.substr(0, last.size() - 1));
  ASSERT_EQ(cells.size(), header.size());
  // The table's cell by its column's name: the values are the columns between the step and
  // the drawn pose, however many.
  const auto cell = [&](const std::string& name) {
    const auto at = std::find(header.begin(), header.end(), name);
    EXPECT_NE(at, header.end()) << "the table has no column " << name;
    return at == header.end() ? std::string()
                              : cells[static_cast<std::size_t>(at - header.begin())];
  };
  std::vector<std::string> want = {"O", "A", "B", "C", "P1", "P2"};
  const auto pose = std::find(header.begin(), header.end(), "Ax");
  for (auto value = header.begin() + 1; value < pose; ++value) {
    want.push_back(*value + " = " + cell(*value));
  }
  EXPECT_EQ(names, want);
  // Each name beside its drawn point, the table's Ax, Ay and so on in the view (the scale 10
  // model units to the half panel): its 14-pixel text starts within two sizes of it.
  for (const std::string name : {"A", "B", "C"}) {
    const double px = (std::stod(cell(name + "x")) / 10 + 1) / 2 * kWidth;
    const double py = (1 - std::stod(cell(name + "y")) / 10) / 2 * kHeight;
    const auto label =
        std::find_if(texts.begin(), texts.end(), [&](const TextAt& t) { return t.text == name; });
    ASSERT_NE(label, texts.end()) << name;
    EXPECT_LT(std::abs(label->x - px), 2 * 14 + 14) << name;
    EXPECT_LT(std::abs(label->y - py), 2 * 14 + 14) << name;
  }
  // Each text twice: on its halo of the ground's black, then in white.
  EXPECT_NE(svg.find("fill=\"#000000\" stroke=\"#000000\" stroke-width=\"2.5\""),
            std::string::npos);
  EXPECT_EQ(SvgTexts(svg).size(), 2 * names.size());
  // The lines are as without labels: the texts come after them, over the picture.
  const std::string plainFile = Path("plain.svg");
  ASSERT_EQ(Render(args + " --output " + plainFile).exitCode, 0);
  std::ifstream plain(plainFile);
  const std::string lines((std::istreambuf_iterator<char>(plain)),
                          std::istreambuf_iterator<char>());
  EXPECT_EQ(svg.substr(0, lines.size() - 7), lines.substr(0, lines.size() - 7));

  // PNG and GIF: the labels' ink, and nothing else changed, only where the texts are.
  const auto nearText = [&](int x, int y) {
    for (const TextAt& t : texts) {
      const double width = 0.8 * 14 * static_cast<double>(t.text.size());
      if (x >= t.x - 4 && x <= t.x + width + 3 && y >= t.y - 18 && y <= t.y + 7) return true;
    }
    return false;
  };
  const QImage without = PngFrame("--L1 2", 100);
  const QImage with = PngFrame("--L1 2 --labels", 100);
  ASSERT_EQ(with.size(), without.size());
  int changed = 0;
  for (int y = 0; y < with.height(); ++y) {
    for (int x = 0; x < with.width(); ++x) {
      if (with.pixel(x, y) == without.pixel(x, y)) continue;
      ++changed;
      ASSERT_TRUE(nearText(x, y)) << x << "," << y;
    }
  }
  EXPECT_GT(changed, 200);
  const std::string gif = Path("labels.gif");
  ASSERT_EQ(Render("--L1 2 --ticks 4 --labels --output " + gif).exitCode, 0);
  const std::vector<QImage> frames = GifFrames(gif);
  ASSERT_EQ(frames.size(), 4u);
  const QImage plainFrame = PngFrame("--L1 2", 361);
  int framed = 0;
  for (int y = 0; y < 110; ++y) {
    for (int x = 0; x < 250; ++x) framed += frames[0].pixel(x, y) != plainFrame.pixel(x, y);
  }
  EXPECT_GT(framed, 200) << "the values in the corner of every frame";
  // On a slide the texts are dark.
  EXPECT_NE(Render("--style slide --labels --output " + svgFile).exitCode, 1);
  std::ifstream slide(svgFile);
  const std::string slideSvg((std::istreambuf_iterator<char>(slide)),
                             std::istreambuf_iterator<char>());
  EXPECT_NE(slideSvg.find("fill=\"#000000\">\n<text"), std::string::npos);
}

TEST_F(RenderProgramTest, APictureOfAnotherShapeKeepsThePanelsProportions) {
  const QImage panel = PngFrame("", 100);
  struct ShapeCase {
    const char* size;
    int x;  // where the panel's view lands
    int y;
  };
  const ShapeCase cases[] = {{"1474x649", 368, 0}, {"737x1300", 0, 325}, {"737x649", 0, 0}};
  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.size);
    const QImage picture = PngFrame(std::string("--size ") + c.size, 100);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(Difference(picture.copy(c.x, c.y, kWidth, kHeight), panel), "");
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const bool inView = x >= c.x && x < c.x + kWidth && y >= c.y && y < c.y + kHeight;
        if (!inView && picture.pixel(x, y) != qRgb(0, 0, 0)) ++lit;
      }
    }
    EXPECT_EQ(lit, 0) << "outside the view the picture is the panel's black";
  }
}

TEST_F(RenderProgramTest, TrueProportionsDrawTheCranksPathAsACircle) {
  // A mechanism that never assembles: the crank end's path, radius 5 about O, is the only one.
  const std::string args = "--L1 5 --L2 1 --L3 1 --a1 9 --trace --style slide --size 1920x1080";
  struct Case {
    const char* aspect;
    double across;  // the path's width over its height
  } cases[] = {{"", 737.0 / 649.0}, {"--aspect panel", 737.0 / 649.0}, {"--aspect equal", 1.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.aspect);
    const QImage picture = PngFrame(args + " " + c.aspect, 360);
    int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
    std::vector<std::pair<int, int>> path;
    for (int y = 0; y < picture.height(); ++y) {
      for (int x = 0; x < picture.width(); ++x) {
        const QRgb p = picture.pixel(x, y);
        if (qRed(p) != 255 || qBlue(p) != 0 || qGreen(p) < 100 || qGreen(p) > 150) continue;
        path.emplace_back(x, y);
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
    }
    ASSERT_GT(path.size(), 1000u);
    // The middle of the 3-pixel stroke: its outer edges less the stroke.
    const double width = right - left + 1 - 3;
    const double height = bottom - top + 1 - 3;
    EXPECT_NEAR(width / height, c.across, 0.005) << width << " x " << height;
    if (c.across != 1.0) continue;
    // Every pixel of the path within its stroke of one radius: 5 units, a quarter of the
    // 1080-pixel square view.
    const double radius = 1080.0 / 4;
    for (const auto& [x, y] : path) {
      EXPECT_NEAR(std::hypot(x + 0.5 - 960.0, y + 0.5 - 540.0), radius, 2.5) << x << "," << y;
    }
  }
  EXPECT_EQ(Render("--aspect square --output " + Path("x.png")).exitCode, 2);
}

TEST_F(RenderProgramTest, NamesTakenByOtherThanARegularFileAreRefused) {
  ASSERT_EQ(mkfifo(Path("pipe.png").c_str(), 0644), 0);
  fs::create_directory(Path("folder.png"));
  fs::create_symlink("/dev/null", Path("null.svg"));
  for (const char* name : {"pipe.png", "folder.png", "null.svg"}) {
    const ProgramRun run = Render("--output " + Path(name));
    EXPECT_EQ(run.exitCode, 1) << name;
    EXPECT_NE(
        run.out.find("cannot write '" + Path(name) + "': it exists and is not a regular file"),
        std::string::npos)
        << run.out;
  }
  EXPECT_TRUE(fs::is_fifo(Path("pipe.png")));
  EXPECT_TRUE(fs::is_directory(Path("folder.png")));
  EXPECT_TRUE(fs::is_symlink(Path("null.svg")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_EQ(Files().size(), 3u) << "no hidden file is left";
}

TEST_F(RenderProgramTest, AReplacedFileKeepsItsModeAndALinkKeepsPointing) {
  const std::string kept = Path("kept.png");
  {
    std::ofstream(kept) << "old";
  }
  fs::permissions(kept, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  ProgramRun run = Render("--output " + kept);
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_EQ(fs::status(kept).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_GT(fs::file_size(kept), 1000u);

  const std::string target = Path("target.svg");
  {
    std::ofstream(target) << "old";
  }
  fs::create_symlink("target.svg", Path("link.svg"));
  run = Render("--output " + Path("link.svg"));
  EXPECT_EQ(run.exitCode, 0) << run.out;
  EXPECT_TRUE(fs::is_symlink(Path("link.svg")));
  EXPECT_GT(fs::file_size(target), 1000u);
  EXPECT_EQ(Files().size(), 3u) << "no hidden file is left";
}

TEST_F(RenderProgramTest, ALinkToNothingIsRefusedAndStaysAsItWas) {
  fs::create_symlink("missing.svg", Path("dangling.svg"));
  const ProgramRun run = Render("--output " + Path("dangling.svg"));
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find("cannot write '" + Path("dangling.svg") +
                         "': it is a symbolic link to a file that does not exist"),
            std::string::npos)
      << run.out;
  EXPECT_TRUE(fs::is_symlink(Path("dangling.svg")));
  EXPECT_FALSE(fs::exists(Path("missing.svg")));
  EXPECT_EQ(Files().size(), 1u) << "no hidden file is left";
}

// Starts the program with its streams on /dev/null and the signals at their defaults.
pid_t Spawn(const std::string& args) {
  std::vector<std::string> words{TRIMBOL_RENDER_PROGRAM};
  std::istringstream in(args);
  for (std::string word; in >> word;) words.push_back(word);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&defaults, signal);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  EXPECT_EQ(posix_spawn(&pid, argv[0], &actions, &attributes, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  return pid;
}

TEST_F(RenderProgramTest, ASignalMidwayLeavesNothingAndEndsTheProgramByIt) {
  const std::string old = Path("long.gif");
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    {
      std::ofstream(old) << "the picture from before";
    }
    const pid_t pid = Spawn("--ticks 100000 --trace --output " + old);
    ASSERT_GT(pid, 0);
    // Until the hidden file beside the picture has some frames in it.
    bool writing = false;
    for (int i = 0; i < 1000 && !writing; ++i) {
      usleep(10'000);
      for (const auto& entry : fs::directory_iterator(dir_)) {
        writing = writing || (entry.path().filename() != "long.gif" && entry.file_size() > 10'000);
      }
    }
    EXPECT_TRUE(writing) << "the picture was never begun";
    kill(pid, signal);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_EQ(Files(), std::vector<std::string>{"long.gif"});
    std::ifstream kept(old);
    std::stringstream text;
    text << kept.rdbuf();
    EXPECT_EQ(text.str(), "the picture from before");
  }
}

TEST_F(RenderProgramTest, AnUnwritablePlaceFailsBeforeAnyFrameIsMade) {
  // script(1) gives the program a terminal, where it would show its progress.
  const std::string missing = Path("no-such-folder/a.svg");
  const ProgramRun run =
      testing_program::RunCommand("script -qec \"" + Quoted(TRIMBOL_RENDER_PROGRAM) +
                                  " --animate --ticks 100000 --output " + missing + "\" /dev/null");
  EXPECT_NE(run.out.find("cannot write '" + missing + "'"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("frame"), std::string::npos) << run.out;
}

TEST_F(RenderProgramTest, APictureTooLargeForTheMemoryLimitIsRefusedClearly) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer's shadow memory does not fit under an address-space limit";
#endif
  // The least address space a small picture needs here (Mesa's threads take most of it),
  // to 64 MB.
  const auto runs = [&](long long megabytes, const std::string& size) {
    return Render("--size " + size + " --output " + Path("a.png"),
                  "ulimit -v " + std::to_string(megabytes * 1024) + "; ");
  };
  long long low = 64;
  long long high = 1 << 15;
  ASSERT_EQ(runs(high, "16x16").exitCode, 0) << "32 GB is not enough?";
  while (high - low > 64) {
    const long long middle = (low + high) / 2;
    (runs(middle, "16x16").exitCode == 0 ? high : low) = middle;
  }
  fs::remove(Path("a.png"));
  // With room for a small picture and a little more, not for 8192 x 8192 (256 MB a copy).
  const ProgramRun run = runs(high + 256, "8192x8192");
  EXPECT_EQ(run.exitCode, 1) << run.out;
  EXPECT_NE(run.out.find("trimbol-render: not enough memory for a 8192x8192 picture"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
  EXPECT_TRUE(Files().empty());
}

struct NoteCase {
  const char* args;
  bool note;
};

TEST_F(RenderProgramTest, SaysSoWhenNoTickDrawsTheWholeMechanism) {
  const NoteCase cases[] = {
      {"", false}, {"--L1 3 --a1=-2", false}, {"--L2 0", true}, {"--scale 0", true}};
  for (const NoteCase& c : cases) {
    for (const char* name : {"a.png", "a.gif", "a.svg"}) {
      const ProgramRun run = Render(std::string(c.args) + " --ticks 40 --output " + Path(name));
      EXPECT_EQ(run.exitCode, 0) << c.args << " " << name << ": " << run.out;
      if (c.note) {
        EXPECT_NE(run.out.find("trimbol-render: note: the mechanism cannot be drawn whole"),
                  std::string::npos)
            << c.args << ": " << run.out;
        EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 1) << run.out;
      } else {
        EXPECT_EQ(run.out, "") << c.args << " " << name;
      }
    }
  }
}

// Lit: brighter than the faint edge a browser's smoothing leaves beside a line. A grey grid
// line that falls between two pixel rows is two rows of about a third of its grey there.
constexpr int kLit = 16;

bool Lit(const QImage& image, int x, int y) {
  const QRgb c = image.pixel(x, y);
  return std::max({qRed(c), qGreen(c), qBlue(c)}) >= kLit;
}

// Lit pixels of `from` with no lit pixel of `to` within one pixel, as "(x, y)" texts.
std::vector<std::string> Unmatched(const QImage& from, const QImage& to) {
  std::vector<std::string> unmatched;
  for (int y = 0; y < from.height(); ++y) {
    for (int x = 0; x < from.width(); ++x) {
      if (!Lit(from, x, y)) continue;
      bool found = false;
      for (int dy = -1; dy <= 1 && !found; ++dy) {
        for (int dx = -1; dx <= 1 && !found; ++dx) {
          const int nx = x + dx;
          const int ny = y + dy;
          found = nx >= 0 && ny >= 0 && nx < to.width() && ny < to.height() && Lit(to, nx, ny);
        }
      }
      if (!found) unmatched.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ")");
    }
  }
  return unmatched;
}

// Chromium, headless, shows the SVG inline in a page at the SVG's size; with a time, the
// page's script stops the animation there first. The page asks for crisp edges, so that what
// is compared is where the lines lie rather than how far the browser's smoothing spreads them
// (at a line's end it reaches two pixels beyond the last one OpenGL lights).
QImage InBrowser(const std::string& dir, const std::string& svgPath, double seconds) {
  std::ifstream in(svgPath);
  std::stringstream svg;
  svg << in.rdbuf();
  std::string body = svg.str();
  body.erase(0, body.find("<svg"));
  const std::string page = dir + "/page.html";
  std::ofstream html(page);
  html << "<!DOCTYPE html><html><head><style>html,body{margin:0;background:#f0f}"
          "svg{display:block;shape-rendering:crispEdges}</style></head><body>"
       << body;
  if (seconds >= 0) {
    html << "<script>const svg = document.querySelector('svg'); svg.pauseAnimations();"
            " svg.setCurrentTime("
         << seconds << ");</script>";
  }
  html << "</body></html>";
  html.close();
  const std::string png = dir + "/browser.png";
  fs::remove(png);
  const ProgramRun run = testing_program::RunCommand(
      "chromium --headless=new --no-sandbox --disable-gpu --hide-scrollbars "
      "--force-device-scale-factor=1 --window-size=" +
      std::to_string(kWidth) + "," + std::to_string(kHeight) + " --screenshot=" + png + " file://" +
      page);
  EXPECT_TRUE(fs::exists(png)) << "chromium gave no picture: " << run.out;
  return QImage(QString::fromStdString(png)).convertToFormat(QImage::Format_RGB32);
}

TEST_F(RenderProgramTest, SvgInABrowserLandsOnTheGlFramesLines) {
  const char* const variants[] = {"", "--trace --L1 2 --a1=-5"};
  for (const char* args : variants) {
    SCOPED_TRACE(args);
    const std::string svg = Path("frame.svg");
    const ProgramRun run = Render(std::string(args) + " --ticks 100 --output " + svg);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const QImage browser = InBrowser(dir_, svg, -1);
    const QImage gl = PngFrame(args, 100);
    ASSERT_EQ(browser.size(), gl.size());
    EXPECT_EQ(browser.pixel(3, 3), qRgb(0, 0, 0)) << "the SVG's black covers the page";
    EXPECT_THAT(Unmatched(gl, browser), IsEmpty()) << "GL pixels the browser did not draw";
    EXPECT_THAT(Unmatched(browser, gl), IsEmpty()) << "browser pixels GL did not draw";
  }
}

TEST_F(RenderProgramTest, AnimatedSvgShowsEachTicksFrameAtItsTime) {
  constexpr int kTicks = 40;
  const std::string svg = Path("revolution.svg");
  const ProgramRun run = Render("--animate --ticks " + std::to_string(kTicks) + " --output " + svg);
  ASSERT_EQ(run.exitCode, 0) << run.out;
  // Frame k (from 0) is tick 361 + k, shown from k x 16 ms; looked at in the middle of its time.
  for (const int k : {0, 1, 17, kTicks - 1}) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const QImage browser = InBrowser(dir_, svg, (k + 0.5) * kSvgFrameMs / 1000.0);
    const QImage gl = PngFrame("", 361 + k);
    EXPECT_THAT(Unmatched(gl, browser), IsEmpty());
    EXPECT_THAT(Unmatched(browser, gl), IsEmpty());
  }
}

}  // namespace
}  // namespace trimbol

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);  // for Qt's image format plug-ins
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
