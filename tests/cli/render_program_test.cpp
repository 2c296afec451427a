// trimbol-render as a user runs it: the pictures decoded by independent readers (Qt's GIF
// reader, a real browser for the SVG), and every way it can fail.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/run_program.h"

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

class RenderProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    char dirTemplate[] = "/tmp/trimbol-render-XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    dir_ = dirTemplate;
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }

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

  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      names.push_back(entry.path().filename().string());
    }
    return names;
  }

  std::string dir_;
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
      {"--animate --output OUT/a.gif", "--animate is for .svg"},
      {"--trace=yes --output OUT/a.png", "'--trace' takes no value"},
      {"--output OUT/a.png --L1", "'--L1' needs a value"},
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

struct GifCase {
  const char* name;
  const char* args;
  int ticks;
};

TEST_F(RenderProgramTest, GifFramesAreThePngFramesOfEachTick) {
  const GifCase cases[] = {
      {"start values, from the first tick", "", 30},
      {"pivot moved, partly not assemblable", "--L1 3 --a1=-2 --b2 4", 24},
  };
  for (const GifCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gif = Path("a.gif");
    const ProgramRun run =
        Render(std::string(c.args) + " --ticks " + std::to_string(c.ticks) + " --output " + gif);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    QImageReader reader(QString::fromStdString(gif));
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    EXPECT_EQ(reader.imageCount(), c.ticks);
    EXPECT_EQ(reader.loopCount(), -1) << "loops for ever";
    for (int tick = 1; tick <= c.ticks; ++tick) {
      const QImage frame = reader.read().convertToFormat(QImage::Format_RGB32);
      ASSERT_FALSE(frame.isNull()) << tick << ": " << reader.errorString().toStdString();
      EXPECT_EQ(reader.nextImageDelay(), kGifDelayMs);
      const std::string difference = Difference(frame, PngFrame(c.args, tick));
      EXPECT_EQ(difference, "") << "tick " << tick;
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
  // Frame k (from 0) is tick k + 1, shown from k x 16 ms; looked at in the middle of its time.
  for (const int k : {0, 1, 17, kTicks - 1}) {
    SCOPED_TRACE("frame " + std::to_string(k));
    const QImage browser = InBrowser(dir_, svg, (k + 0.5) * kSvgFrameMs / 1000.0);
    const QImage gl = PngFrame("", k + 1);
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
