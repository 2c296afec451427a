// The GIF writer and the whole-file writer in process: their bytes read back, and each way
// they fail.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "output/gif_writer.h"
#include "output/picture_file.h"
#include "tests/temp_folder.h"

namespace trimbol {
namespace {

namespace fs = std::filesystem;

// 20 x 15 gives 300 pixels, exactly as many as the failure test needs to put 300 colours into one
// frame.
constexpr int kWidth = 20;
constexpr int kHeight = 15;

// A GIF written into memory; the sink fails after failAfter calls when that is not negative.
struct MemoryGif {
  // The sink captures this, so a copied or moved MemoryGif would still write into the old object.
  explicit MemoryGif(int failAfter = -1)
      : gif(kWidth, kHeight, 2, [this, failAfter](std::span<const std::uint8_t> b) {
          // With failAfter 1 the first call sees 0 >= 1 and is stored, the second sees 1 >= 1 and
          // is refused. A negative failAfter skips the count altogether.
          if (failAfter >= 0 && calls++ >= failAfter) return false;
          bytes.append(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
          return true;
        }) {}
  // The sink uses calls and bytes, so they are declared before gif: they are built first and
  // destroyed after it.
  int calls = 0;
  QByteArray bytes;
  GifWriter gif;
};

std::vector<std::uint32_t> Frame(std::uint32_t colour) {
  return std::vector<std::uint32_t>(kWidth * kHeight, colour);
}

// Frames decoded by Qt's own GIF reader.
std::vector<QImage> Decode(QByteArray bytes) {
  // QBuffer keeps a pointer to the array, not a copy; the by-value parameter lives as long as the
  // reader does.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  std::vector<QImage> frames;
  // read() gives a null image both at the end and on a decoding error, so a damaged file shows up
  // as too few frames. Callers therefore check the count first.
  for (QImage frame = reader.read(); !frame.isNull(); frame = reader.read()) {
    frames.push_back(frame.convertToFormat(QImage::Format_RGB32));
  }
  return frames;
}

// One pixel, x = 4 and y = 3 at index 3 * 20 + 4 = 64, turns white and then black again. The third
// frame thus proves that a change back is written too, and the neighbour at x = 5 that the change
// does not spread.
TEST(GifWriterTest, FramesReadBackAsWrittenWithTheirChangesOnly) {
  MemoryGif out;
  std::vector<std::uint32_t> second = Frame(0xFF000000);
  second[3 * kWidth + 4] = 0xFFFFFFFF;
  for (const auto& frame : {Frame(0xFF000000), second, Frame(0xFF000000)}) {
    ASSERT_TRUE(out.gif.AddFrame(frame)) << out.gif.Error();
  }
  ASSERT_TRUE(out.gif.Finish()) << out.gif.Error();
  const std::vector<QImage> frames = Decode(out.bytes);
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(frames[0].pixel(4, 3), qRgb(0, 0, 0));
  EXPECT_EQ(frames[1].pixel(4, 3), qRgb(255, 255, 255));
  EXPECT_EQ(frames[1].pixel(5, 3), qRgb(0, 0, 0));
  EXPECT_EQ(frames[2].pixel(4, 3), qRgb(0, 0, 0));
}

// Noise of n colours fills the code table again and again and meets every code width, the
// palette sizes on both sides of each power of two and the end code at each width.
TEST(GifWriterTest, NoiseOfAnyPaletteSizeReadsBackPixelForPixel) {
  struct Case {
    int colours, width, height;
  };
  const Case cases[] = {{1, 20, 15},   {2, 1, 300},   {3, 97, 61},     {4, 97, 61},    {7, 61, 97},
                        {8, 200, 150}, {127, 97, 61}, {200, 333, 211}, {255, 256, 256}};
  for (const Case& c : cases) {
    // A fixed seed for each case makes a failure repeatable.
    std::uint32_t seed = 12345u + static_cast<std::uint32_t>(c.colours);
    // A linear congruential generator modulo 2^32, by unsigned wrap-around; its low bits repeat
    // quickly, which is why the index below is taken from r >> 8.
    const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const auto noise = [&] {
      std::vector<std::uint32_t> pixels(static_cast<std::size_t>(c.width) * c.height);
      for (std::uint32_t& p : pixels) {
        // Runs as well as noise, so that strings grow long before the table fills.
        const std::uint32_t r = next();
        // The top four bits are below 6 in 6 of 16 cases, which makes index 0 frequent enough to
        // form runs.
        const std::uint32_t index = (r >> 28) < 6 ? 0 : (r >> 8) % c.colours;
        // Each index gives its own colour and leaves the alpha byte alone: the largest, 254, gives
        // 0xFFFEFA.
        p = 0xFF000000 | (index * 0x010203u);
      }
      return pixels;
    };
    QByteArray bytes;
    GifWriter gif(c.width, c.height, 2, [&bytes](std::span<const std::uint8_t> b) {
      bytes.append(reinterpret_cast<const char*>(b.data()), static_cast<qsizetype>(b.size()));
      return true;
    });
    // The three calls run from left to right and carry the seed on, so with more than one colour
    // the frames differ over much of their area.
    const std::vector<std::vector<std::uint32_t>> written = {noise(), noise(), noise()};
    for (const auto& frame : written) ASSERT_TRUE(gif.AddFrame(frame)) << gif.Error();
    ASSERT_TRUE(gif.Finish()) << gif.Error();
    const std::vector<QImage> frames = Decode(bytes);
    ASSERT_EQ(frames.size(), written.size()) << c.colours << " colours";
    for (std::size_t f = 0; f < frames.size(); ++f) {
      ASSERT_EQ(frames[f].size(), QSize(c.width, c.height));
      // Mismatches are counted so that a broken frame reports one failure instead of up to 65,536.
      int wrong = 0;
      for (int y = 0; y < c.height; ++y) {
        for (int x = 0; x < c.width; ++x) {
          const std::uint32_t want = written[f][static_cast<std::size_t>(y) * c.width + x];
          wrong += frames[f].pixel(x, y) != want ? 1 : 0;
        }
      }
      EXPECT_EQ(wrong, 0) << c.colours << " colours, " << c.width << "x" << c.height << ", frame "
                          << f;
    }
  }
}

TEST(GifWriterTest, FailsClearlyOnTooManyColoursAWrongSizeAndAFailingSink) {
  // 300 colours in the first frame: more than a palette holds.
  std::vector<std::uint32_t> many = Frame(0xFF000000);
  // The largest value is 299 * 97 = 29,003, so the 300 colours are distinct and stay clear of the
  // alpha byte.
  for (std::uint32_t i = 0; i < 300; ++i) many[i] = 0xFF000000 | (i * 97);
  {
    MemoryGif out;
    EXPECT_FALSE(out.gif.AddFrame(many));
    EXPECT_EQ(out.gif.Error(), "the first frame has more than 255 colours");
  }
  {
    MemoryGif out;
    ASSERT_TRUE(out.gif.AddFrame(Frame(0xFF000000)));
    // Black is already known from the first frame and is also many[0], which leaves 299 new
    // colours, still over the limit.
    EXPECT_FALSE(out.gif.AddFrame(many));
    EXPECT_EQ(out.gif.Error(), "a frame has more than 255 new colours");
    EXPECT_FALSE(out.gif.AddFrame(Frame(0xFF000000))) << "nothing more after a failure";
    EXPECT_FALSE(out.gif.Finish());
  }
  {
    MemoryGif out;
    EXPECT_FALSE(out.gif.AddFrame(std::vector<std::uint32_t>(kWidth * kHeight - 1)));
    EXPECT_EQ(out.gif.Error(), "a frame of the wrong size");
  }
  {
    // The sink takes one call and refuses the next. Whether AddFrame or Finish meets the refusal
    // is left open; one of them must return false and set the error.
    MemoryGif out(1);
    EXPECT_FALSE(out.gif.AddFrame(Frame(0xFF000000)) && out.gif.Finish());
    EXPECT_NE(out.gif.Error(), "");
  }
  {
    MemoryGif out;
    EXPECT_FALSE(out.gif.Finish());
    EXPECT_EQ(out.gif.Error(), "no frame to write");
  }
}

class PictureFileTest : public testing_folder::TempFolderTest {
 protected:
  // A file that cannot be opened reads as an empty string, the same as an empty file.
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(PictureFileTest, TheNameTakesTheFileOnlyWhenCommitted) {
  {
    // The temporary stream is closed at the end of the statement, so "old" is on disk before
    // PictureFile opens.
    std::ofstream(Path("a.svg")) << "old";
  }
  {
    PictureFile file(Path("a.svg"));
    ASSERT_TRUE(file.Open()) << file.Error();
    ASSERT_TRUE(file.Write(std::string_view("new")));
    EXPECT_EQ(Read(Path("a.svg")), "old") << "the old picture stays until the commit";
    EXPECT_EQ(Files().size(), 2u) << "the new one is beside it";
    ASSERT_TRUE(file.Commit()) << file.Error();
  }
  EXPECT_EQ(Read(Path("a.svg")), "new");
  EXPECT_EQ(Files(), std::vector<std::string>{"a.svg"});
  {
    PictureFile file(Path("a.svg"));
    ASSERT_TRUE(file.Open());
    // Leaving the block without Commit runs the destructor, which has to remove the file beside
    // the picture.
    ASSERT_TRUE(file.Write(std::string_view("abandoned")));
  }
  EXPECT_EQ(Read(Path("a.svg")), "new") << "an uncommitted file is removed";
  EXPECT_EQ(Files(), std::vector<std::string>{"a.svg"});
}

TEST_F(PictureFileTest, FailuresNameTheFileAndSayWhy) {
  // Made first, so that the second case finds a directory under the name it wants to write.
  fs::create_directory(Path("folder"));
  const std::pair<std::string, std::string> cases[] = {
      {Path("no-such/a.png"), "No such file or directory"},
      {Path("folder"), "it exists and is not a regular file"},
      {"", "no file name"},
  };
  for (const auto& [path, reason] : cases) {
    PictureFile file(path);
    EXPECT_FALSE(file.Open()) << path;
    EXPECT_EQ(file.Error(), "cannot write '" + path + "': " + reason +
                                (path == Path("folder") ? "; nothing was written to it" : ""));
    // After a failed Open, the later calls must return false too, and the listing at the end shows
    // that no attempt left a file behind.
    EXPECT_FALSE(file.Write(std::string_view("x")));
    EXPECT_FALSE(file.Commit());
  }
  EXPECT_EQ(Files(), std::vector<std::string>{"folder"});
}

TEST_F(PictureFileTest, ANewFileTakesTheUmasksModeAndAReplacedOneKeepsItsOwn) {
  // A new file starts from 0666, and 0666 without the bits of 027 is 0640: read and write for the
  // owner, read for the group.
  const mode_t old = umask(027);
  {
    PictureFile file(Path("new.png"));
    ASSERT_TRUE(file.Open() && file.Write(std::string_view("x")) && file.Commit());
  }
  umask(old);
  EXPECT_EQ(fs::status(Path("new.png")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // Mode 0404 denies even the owner writing. The replacement must still succeed and come out as
  // 0404, not with a mode derived from the umask.
  fs::permissions(Path("new.png"), fs::perms::owner_read | fs::perms::others_read);
  {
    PictureFile file(Path("new.png"));
    ASSERT_TRUE(file.Open() && file.Write(std::string_view("y")) && file.Commit());
  }
  EXPECT_EQ(fs::status(Path("new.png")).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::others_read);
  EXPECT_EQ(Read(Path("new.png")), "y");
}

}  // namespace
}  // namespace trimbol

int main(int argc, char** argv) {
  // Lives on main's stack so that it exists for as long as the tests run.
  QCoreApplication app(argc, argv);  // for Qt's image format plug-ins
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
