/*
 * Encodes a series of 32-bit pixel frames as one endlessly looping GIF and hands the bytes to a
 * sink. The first frame goes out whole, behind the header and the palette that later frames share
 * where they can. Each later frame is cut to the rectangle that differs from the previous one, its
 * colours are gathered from the changed pixels, and it is LZW-coded with unchanged pixels
 * transparent. Bytes gather in one buffer that is flushed once per frame and once more for the
 * trailer. The first failure is kept and refuses every later frame and the finish.
 */
#include "output/gif_writer.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace trimbol {
namespace {

// One index of every palette is kept for "unchanged": a frame may use 255 colours.
constexpr std::size_t kMaxColours = 255;
// The top byte of a pixel plays no part in its colour, though the comparisons between frames do
// look at it.
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

constexpr std::uint8_t kExtension = 0x21;
constexpr std::uint8_t kApplicationLabel = 0xFF;
constexpr std::uint8_t kGraphicControlLabel = 0xF9;
constexpr std::uint8_t kImageSeparator = 0x2C;
constexpr std::uint8_t kTrailer = 0x3B;
constexpr std::uint8_t kColourTableFlag = 0x80;
constexpr std::uint8_t kEightBitColour = 0x70;  // colour resolution 8 bits per primary
constexpr std::uint8_t kKeepFrame = 1 << 2;     // disposal: the next frame goes over this one
constexpr std::uint8_t kHasTransparent = 1;
constexpr std::uint8_t kNoTransparent = 0xFF;  // the index a frame without one names
// "NETSCAPE2.0" with a loop count of 0: every browser and viewer reads it as "for ever".
constexpr char kLoopApplication[] = "NETSCAPE2.0";
// The 1 names the loop sub-block, and the two zeros are the loop count as a word.
constexpr std::uint8_t kLoopForever[] = {1, 0, 0};

// LZW as GIF codes it: codes of 3 to 12 bits, least significant bit first, in blocks of up to
// 255 bytes.
constexpr int kMaxCodeBits = 12;
constexpr int kCodeLimit = 1 << kMaxCodeBits;
constexpr std::size_t kMaxBlock = 255;

// The smallest power of two, at least 2, that holds n entries: what a GIF palette may be.
int PaletteBits(std::size_t n) {
  // Returned as a power: 3 entries give 2 bits (4 entries), and 255 colours with the transparent
  // one give 8.
  int bits = 1;
  while ((std::size_t{1} << bits) < n) ++bits;
  return bits;
}

// Low byte first, as GIF stores its words: 300 goes out as 44, 1.
void PutWord(std::vector<std::uint8_t>& out, int value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// The colours, then the transparent entry (black; never shown), padded to a power of two.
void PutPalette(std::vector<std::uint8_t>& out, const std::vector<std::uint32_t>& colours) {
  const std::size_t entries = std::size_t{1} << PaletteBits(colours.size() + 1);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::uint32_t c = i < colours.size() ? colours[i] : 0;
    out.push_back(static_cast<std::uint8_t>(c >> 16));
    out.push_back(static_cast<std::uint8_t>(c >> 8));
    out.push_back(static_cast<std::uint8_t>(c));
  }
}

// Codes a frame's indices: a table of strings, each a known string and one more index.
class LzwCoder {
 public:
  // The data opens with the minimum code size and then a clear code. end_ is worked out from
  // clear_, so clear_ must stay declared before it.
  LzwCoder(std::vector<std::uint8_t>& out, int minimumBits)
      : out_(out), minimumBits_(minimumBits), clear_(1 << minimumBits), end_(clear_ + 1) {
    out_.push_back(static_cast<std::uint8_t>(minimumBits));
    Restart();
  }

  // Extends the current string while the table knows it; otherwise puts its code, records the
  // longer string and starts again from the new index. current_ outlives the call, so strings run
  // on from row to row. With 2 minimum bits (clear 4, end 5), the indices 1 1 1 1 give 4, 1, 6, 1,
  // 5, where 6 stands for "1 1".
  void Code(std::span<const std::uint8_t> indices) {
    for (const std::uint8_t index : indices) {
      if (current_ < 0) {
        current_ = index;
        continue;
      }
      // A code below 4096 and an 8-bit index take 20 bits, so no key can equal kEmpty.
      const std::uint32_t key = (static_cast<std::uint32_t>(current_) << 8) | index;
      // On a collision the search moves on to the next slot. It ends because the table, emptied at
      // 4096 codes, always has free slots among its 5003.
      std::size_t slot = Slot(key);
      while (keys_[slot] != kEmpty && keys_[slot] != key) slot = (slot + 1) % kSlots;
      if (keys_[slot] == key) {
        current_ = codes_[slot];
        continue;
      }
      Put(current_);
      keys_[slot] = key;
      codes_[slot] = static_cast<std::int16_t>(next_);
      Grow();
      if (next_ == kCodeLimit) {
        // The clear code must go out before Restart, while the width is still the one the reader
        // expects.
        Put(clear_);
        Restart();
      }
      current_ = index;
    }
  }

  // The last string, the end code and the block that ends the data.
  void Finish() {
    if (current_ >= 0) {
      Put(current_);
      // A reader counts a string for the last code too, and reads the end code that wide.
      Grow();
    }
    Put(end_);
    // Fewer than 8 bits can be left over; the rest of the byte is zeros.
    if (bitCount_ > 0) PutByte(static_cast<std::uint8_t>(bits_));
    EndBlock();
    // A block of length zero ends the image data.
    out_.push_back(0);
  }

 private:
  static constexpr std::size_t kSlots = 5003;  // a prime above the 4096 codes
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;

  static std::size_t Slot(std::uint32_t key) { return (key * 2654435761u) % kSlots; }

  // Empties the table and returns to the narrowest codes. Only the first call puts the clear code
  // itself; later on, the caller has already put it at the old width.
  void Restart() {
    keys_.fill(kEmpty);
    bitsPerCode_ = minimumBits_ + 1;
    next_ = end_ + 1;
    if (!started_) {
      started_ = true;
      Put(clear_);
    }
  }
  // One more string: a reader reads wider codes once the codes so far fill the width.
  void Grow() {
    ++next_;
    // The test is "greater than", as the reader's table runs one string behind. With 3-bit codes
    // the width grows when next_ reaches 9, just after code 8 was given out.
    if (next_ > (1 << bitsPerCode_) && bitsPerCode_ < kMaxCodeBits) ++bitsPerCode_;
  }
  void Put(int code) {
    // At most 7 bits wait here from the last call, so 12 more fit easily in 32.
    bits_ |= static_cast<std::uint32_t>(code) << bitCount_;
    bitCount_ += bitsPerCode_;
    while (bitCount_ >= 8) {
      PutByte(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      bitCount_ -= 8;
    }
  }
  void PutByte(std::uint8_t byte) {
    block_[blockSize_++] = byte;
    if (blockSize_ == kMaxBlock) EndBlock();
  }
  void EndBlock() {
    // Without this test, data that ends exactly on a full block would get a zero length byte too
    // early, and the one after it would be stray.
    if (blockSize_ == 0) return;
    out_.push_back(static_cast<std::uint8_t>(blockSize_));
    out_.insert(out_.end(), block_.begin(), block_.begin() + static_cast<long>(blockSize_));
    blockSize_ = 0;
  }

  std::vector<std::uint8_t>& out_;
  int minimumBits_;
  int clear_;
  int end_;
  int bitsPerCode_ = 0;
  int next_ = 0;
  int current_ = -1;
  bool started_ = false;
  std::uint32_t bits_ = 0;
  int bitCount_ = 0;
  std::array<std::uint8_t, kMaxBlock> block_{};
  std::size_t blockSize_ = 0;
  std::array<std::uint32_t, kSlots> keys_{};
  std::array<std::int16_t, kSlots> codes_{};
};

}  // namespace

GifWriter::GifWriter(int width, int height, int delayCentiseconds, Sink sink)
    : width_(width), height_(height), delay_(delayCentiseconds), sink_(std::move(sink)) {}

// Returns false so that a caller can fail and return in one statement.
bool GifWriter::Fail(const std::string& what) {
  failed_ = true;
  error_ = what;
  return false;
}

bool GifWriter::Flush() {
  if (out_.empty()) return true;
  const bool taken = sink_(out_);
  // The buffer is emptied even when the sink refuses the bytes, so they are not offered again.
  out_.clear();
  return taken || Fail("cannot write the GIF");
}

// Fills palette_ with the distinct colours PutFrame will need, in order of first appearance, and
// returns false at the 256th. With overPrevious, pixels equal to the previous frame's are passed
// over, as they will be transparent.
bool GifWriter::CollectColours(std::span<const std::uint32_t> pixels, Rect rect,
                               bool overPrevious) {
  palette_.clear();
  std::uint32_t last = 0;
  bool haveLast = false;
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * width_ + rect.left;
    const std::uint32_t* row = pixels.data() + offset;
    const std::uint32_t* before = overPrevious ? previous_.data() + offset : nullptr;
    for (int x = 0; x < rect.width; ++x) {
      if (before != nullptr && row[x] == before[x]) continue;
      const std::uint32_t c = row[x] & kRgbMask;
      // Runs of one colour skip the search. haveLast is needed because last starts as 0, which is
      // also black.
      if (haveLast && c == last) continue;
      last = c;
      haveLast = true;
      if (std::find(palette_.begin(), palette_.end(), c) != palette_.end()) continue;
      if (palette_.size() == kMaxColours) return false;
      palette_.push_back(c);
    }
  }
  return true;
}

// Writes all that comes before the first image, into the buffer only. palette_ is left as it is,
// so the PutFrame that follows finds its colours in the global palette and writes no local one.
bool GifWriter::Open(std::span<const std::uint32_t> pixels) {
  if (!CollectColours(pixels, {0, 0, width_, height_}, false)) {
    return Fail("the first frame has more than 255 colours");
  }
  globalPalette_ = palette_;
  for (const char c : std::string_view("GIF89a")) out_.push_back(static_cast<std::uint8_t>(c));
  PutWord(out_, width_);
  PutWord(out_, height_);
  // The low three bits hold the palette's power less one: 3 colours and the transparent entry make
  // 4 entries, stored as 1.
  out_.push_back(static_cast<std::uint8_t>(kColourTableFlag | kEightBitColour |
                                           (PaletteBits(globalPalette_.size() + 1) - 1)));
  out_.push_back(0);  // background: the first colour
  out_.push_back(0);  // square pixels
  PutPalette(out_, globalPalette_);
  // The string's closing null is left out, so the length is 11.
  out_.insert(out_.end(), {kExtension, kApplicationLabel, sizeof kLoopApplication - 1});
  out_.insert(out_.end(), kLoopApplication, kLoopApplication + sizeof kLoopApplication - 1);
  out_.push_back(sizeof kLoopForever);
  out_.insert(out_.end(), std::begin(kLoopForever), std::end(kLoopForever));
  out_.push_back(0);
  opened_ = true;
  return true;
}

// The smallest rectangle holding every pixel that differs from previous_. Whole rows are compared
// first to find top and bottom, then columns within those rows.
GifWriter::Rect GifWriter::Changed(std::span<const std::uint32_t> pixels) const {
  const std::size_t rowBytes = static_cast<std::size_t>(width_) * sizeof(std::uint32_t);
  const auto same = [&](int y) {
    const std::size_t offset = static_cast<std::size_t>(y) * width_;
    return std::memcmp(pixels.data() + offset, previous_.data() + offset, rowBytes) == 0;
  };
  int top = 0;
  while (top < height_ && same(top)) ++top;
  // An unchanged frame still takes its time: one transparent pixel.
  if (top == height_) return {0, 0, 1, 1};
  // The loop below needs no lower bound: row top is known to differ and stops it.
  int bottom = height_ - 1;
  while (same(bottom)) --bottom;
  // Each row is searched only outside the columns found so far. Changes at 3 and 7 in one row and
  // at 5 in the next give left 3, right 7 and a width of 5.
  int left = width_;
  int right = -1;
  for (int y = top; y <= bottom; ++y) {
    const std::uint32_t* now = pixels.data() + static_cast<std::size_t>(y) * width_;
    const std::uint32_t* before = previous_.data() + static_cast<std::size_t>(y) * width_;
    int x = 0;
    while (x < left && now[x] == before[x]) ++x;
    left = std::min(left, x);
    x = width_ - 1;
    while (x > right && now[x] == before[x]) --x;
    right = std::max(right, x);
  }
  return {left, top, right - left + 1, bottom - top + 1};
}

// palette_ must come from CollectColours for the same pixels, rectangle and overPrevious.
bool GifWriter::PutFrame(std::span<const std::uint32_t> pixels, Rect rect, bool overPrevious) {
  // The first frame's palette serves every frame that brings no colour of its own.
  const bool global = std::all_of(palette_.begin(), palette_.end(), [&](std::uint32_t c) {
    return std::find(globalPalette_.begin(), globalPalette_.end(), c) != globalPalette_.end();
  });
  const std::vector<std::uint32_t>& palette = global ? globalPalette_ : palette_;
  // The index just past the colours, where PutPalette leaves its extra entry; at most 255, so it
  // fits a byte.
  const auto transparent = static_cast<std::uint8_t>(palette.size());

  out_.insert(out_.end(), {kExtension, kGraphicControlLabel, 4});
  out_.push_back(static_cast<std::uint8_t>(kKeepFrame | (overPrevious ? kHasTransparent : 0)));
  PutWord(out_, delay_);
  out_.push_back(overPrevious ? transparent : kNoTransparent);
  out_.push_back(0);

  out_.push_back(kImageSeparator);
  PutWord(out_, rect.left);
  PutWord(out_, rect.top);
  PutWord(out_, rect.width);
  PutWord(out_, rect.height);
  const int paletteBits = PaletteBits(palette.size() + 1);
  out_.push_back(global ? 0 : static_cast<std::uint8_t>(kColourTableFlag | (paletteBits - 1)));
  if (!global) PutPalette(out_, palette_);

  // GIF's codes start at 3 bits even for a palette of two.
  LzwCoder coder(out_, std::max(2, paletteBits));
  indices_.resize(static_cast<std::size_t>(rect.width));
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * width_ + rect.left;
    const std::uint32_t* row = pixels.data() + offset;
    const std::uint32_t* before = overPrevious ? previous_.data() + offset : nullptr;
    // Starting from the first colour and index 0 makes the remembered pair true before any search.
    std::uint32_t lastColour = palette.empty() ? 0 : palette.front();
    std::uint8_t lastIndex = 0;
    for (int x = 0; x < rect.width; ++x) {
      if (before != nullptr && row[x] == before[x]) {
        indices_[static_cast<std::size_t>(x)] = transparent;
        continue;
      }
      const std::uint32_t c = row[x] & kRgbMask;
      if (c != lastColour) {
        lastColour = c;
        // A colour absent from the palette would get the index palette.size(), the transparent
        // one, and vanish.
        lastIndex = static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), c) -
                                              palette.begin());
      }
      indices_[static_cast<std::size_t>(x)] = lastIndex;
    }
    coder.Code(indices_);
  }
  coder.Finish();
  return Flush();
}

bool GifWriter::AddFrame(std::span<const std::uint32_t> pixels) {
  if (failed_) return false;
  if (finished_) return Fail("a frame after the end");
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  // Checked before any pixel is read, since the rows are indexed from width_ and height_ alone.
  if (pixels.size() != count) return Fail("a frame of the wrong size");

  Rect rect{0, 0, width_, height_};
  if (!opened_) {
    if (!Open(pixels) || !PutFrame(pixels, rect, false)) return false;
    previous_.assign(pixels.begin(), pixels.end());
    return true;
  }
  rect = Changed(pixels);
  // Fails before any byte of the frame is put in the buffer.
  if (!CollectColours(pixels, rect, true)) return Fail("a frame has more than 255 new colours");
  if (!PutFrame(pixels, rect, true)) return false;
  // previous_ may change only now, as both steps above compare against it. Outside the rectangle
  // it already equals the new frame.
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * width_ + rect.left;
    std::copy_n(pixels.data() + offset, rect.width, previous_.data() + offset);
  }
  return true;
}

// A second call after success returns true and writes no second trailer.
bool GifWriter::Finish() {
  if (failed_) return false;
  if (finished_) return true;
  if (!opened_) return Fail("no frame to write");
  out_.push_back(kTrailer);
  finished_ = true;
  return Flush();
}

}  // namespace trimbol
