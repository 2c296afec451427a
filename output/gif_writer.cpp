#include "output/gif_writer.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace trimbol {
namespace {

// One index of every palette is kept for "unchanged": a frame may use 255 colours.
constexpr std::size_t kMaxColours = 255;
// "NETSCAPE2.0" with a loop count of 0: every browser and viewer reads it as "for ever".
constexpr char kLoopApplication[] = "NETSCAPE2.0";
constexpr std::uint8_t kLoopForever[] = {1, 0, 0};
constexpr std::uint32_t kRgbMask = 0x00FFFFFF;

// The smallest power of two, at least 2, that holds n entries: what a GIF palette may be.
int PaletteSize(std::size_t n) {
  int size = 2;
  while (static_cast<std::size_t>(size) < n) size *= 2;
  return size;
}

// The colours, then the transparent entry (black; never shown), padded to a power of two.
struct ColourMap {
  ColorMapObject* map = nullptr;
  explicit ColourMap(const std::vector<std::uint32_t>& colours) {
    std::vector<GifColorType> entries(static_cast<std::size_t>(PaletteSize(colours.size() + 1)));
    for (std::size_t i = 0; i < colours.size(); ++i) {
      entries[i] = {static_cast<GifByteType>(colours[i] >> 16),
                    static_cast<GifByteType>(colours[i] >> 8),
                    static_cast<GifByteType>(colours[i])};
    }
    map = GifMakeMapObject(static_cast<int>(entries.size()), entries.data());
  }
  ~ColourMap() { GifFreeMapObject(map); }
  ColourMap(const ColourMap&) = delete;
  ColourMap& operator=(const ColourMap&) = delete;
};

}  // namespace

GifWriter::GifWriter(int width, int height, int delayCentiseconds, Sink sink)
    : width_(width), height_(height), delay_(delayCentiseconds), sink_(std::move(sink)) {
  line_.resize(static_cast<std::size_t>(width));
}

GifWriter::~GifWriter() {
  if (gif_ != nullptr) {
    int error = 0;
    EGifCloseFile(gif_, &error);
  }
}

int GifWriter::Write(GifFileType* gif, const std::uint8_t* bytes, int length) {
  auto* self = static_cast<GifWriter*>(gif->UserData);
  if (length < 0 || !self->sink_(std::span(bytes, static_cast<std::size_t>(length)))) return 0;
  return length;
}

bool GifWriter::Fail(const std::string& what, int gifError) {
  failed_ = true;
  error_ = what;
  if (gifError != 0) {
    if (const char* reason = GifErrorString(gifError)) error_ += std::string(": ") + reason;
  }
  return false;
}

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

bool GifWriter::Open(std::span<const std::uint32_t> pixels) {
  int error = 0;
  gif_ = EGifOpen(this, &GifWriter::Write, &error);
  if (gif_ == nullptr) return Fail("cannot start the GIF", error);
  EGifSetGifVersion(gif_, true);
  if (!CollectColours(pixels, {0, 0, width_, height_}, false)) {
    return Fail("the first frame has more than 255 colours", 0);
  }
  globalPalette_ = palette_;
  const ColourMap map(globalPalette_);
  if (EGifPutScreenDesc(gif_, width_, height_, 8, 0, map.map) == GIF_ERROR ||
      EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kLoopApplication - 1, kLoopApplication) == GIF_ERROR ||
      EGifPutExtensionBlock(gif_, sizeof kLoopForever, kLoopForever) == GIF_ERROR ||
      EGifPutExtensionTrailer(gif_) == GIF_ERROR) {
    return Fail("cannot write the GIF's header", gif_->Error);
  }
  return true;
}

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
  int bottom = height_ - 1;
  while (same(bottom)) --bottom;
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

bool GifWriter::PutFrame(std::span<const std::uint32_t> pixels, Rect rect, bool overPrevious) {
  // The first frame's palette serves every frame that brings no colour of its own.
  const bool global = std::all_of(palette_.begin(), palette_.end(), [&](std::uint32_t c) {
    return std::find(globalPalette_.begin(), globalPalette_.end(), c) != globalPalette_.end();
  });
  const std::vector<std::uint32_t>& palette = global ? globalPalette_ : palette_;
  const auto transparent = static_cast<std::uint8_t>(palette.size());

  GraphicsControlBlock control{};
  control.DisposalMode = DISPOSE_DO_NOT;  // the next frame's rectangle goes over this one
  control.UserInputFlag = false;
  control.DelayTime = delay_;
  control.TransparentColor = overPrevious ? transparent : NO_TRANSPARENT_COLOR;
  GifByteType extension[4];
  const auto extensionSize = EGifGCBToExtension(&control, extension);
  if (EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(extensionSize), extension) ==
      GIF_ERROR) {
    return Fail("cannot write a frame's delay", gif_->Error);
  }
  std::unique_ptr<ColourMap> local;
  if (!global) local = std::make_unique<ColourMap>(palette_);
  // giflib keeps a copy of the last frame's own palette and, handed none, forgets it without
  // freeing it: freed here, a long GIF does not leak a palette each time it goes back.
  if (!local && gif_->Image.ColorMap != nullptr) {
    GifFreeMapObject(gif_->Image.ColorMap);
    gif_->Image.ColorMap = nullptr;
  }
  if (EGifPutImageDesc(gif_, rect.left, rect.top, rect.width, rect.height, false,
                       local ? local->map : nullptr) == GIF_ERROR) {
    return Fail("cannot write a frame", gif_->Error);
  }
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * width_ + rect.left;
    const std::uint32_t* row = pixels.data() + offset;
    const std::uint32_t* before = overPrevious ? previous_.data() + offset : nullptr;
    std::uint32_t lastColour = palette.empty() ? 0 : palette.front();
    std::uint8_t lastIndex = 0;
    for (int x = 0; x < rect.width; ++x) {
      if (before != nullptr && row[x] == before[x]) {
        line_[static_cast<std::size_t>(x)] = transparent;
        continue;
      }
      const std::uint32_t c = row[x] & kRgbMask;
      if (c != lastColour) {
        lastColour = c;
        lastIndex = static_cast<std::uint8_t>(std::find(palette.begin(), palette.end(), c) -
                                              palette.begin());
      }
      line_[static_cast<std::size_t>(x)] = lastIndex;
    }
    if (EGifPutLine(gif_, line_.data(), rect.width) == GIF_ERROR) {
      return Fail("cannot write a frame", gif_->Error);
    }
  }
  return true;
}

bool GifWriter::AddFrame(std::span<const std::uint32_t> pixels) {
  if (failed_) return false;
  const std::size_t count = static_cast<std::size_t>(width_) * height_;
  if (pixels.size() != count) return Fail("a frame of the wrong size", 0);

  Rect rect{0, 0, width_, height_};
  const bool first = gif_ == nullptr;
  if (first) {
    if (!Open(pixels) || !PutFrame(pixels, rect, false)) return false;
    previous_.assign(pixels.begin(), pixels.end());
    return true;
  }
  rect = Changed(pixels);
  if (!CollectColours(pixels, rect, true)) return Fail("a frame has more than 255 new colours", 0);
  if (!PutFrame(pixels, rect, true)) return false;
  for (int y = rect.top; y < rect.top + rect.height; ++y) {
    const std::size_t offset = static_cast<std::size_t>(y) * width_ + rect.left;
    std::copy_n(pixels.data() + offset, rect.width, previous_.data() + offset);
  }
  return true;
}

bool GifWriter::Finish() {
  if (failed_) return false;
  if (gif_ == nullptr) return Fail("no frame to write", 0);
  int error = 0;
  const int result = EGifCloseFile(gif_, &error);
  gif_ = nullptr;
  if (result == GIF_ERROR) return Fail("cannot end the GIF", error);
  return true;
}

}  // namespace trimbol
