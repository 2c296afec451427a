// An animated GIF written frame by frame: each frame only the rectangle that changed since the
// one before, its unchanged pixels transparent, with a palette of its few colours. The coding
// is written here, not taken from a library, so that every build (the WebAssembly page's too)
// writes the same bytes for the same frames.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace trimbol {

// GIF delays are whole hundredths of a second, and browsers show 0 and 1 as a tenth of a
// second: 2 is the nearest to the window's 16 ms that plays as written.
inline constexpr int kGifDelayCentiseconds = 2;

class GifWriter {
 public:
  // Gets the encoded bytes in order; false stops the writer.
  using Sink = std::function<bool(std::span<const std::uint8_t>)>;

  // Frames of width x height, each shown for delay hundredths of a second, looping for ever.
  GifWriter(int width, int height, int delayCentiseconds, Sink sink);
  GifWriter(const GifWriter&) = delete;
  GifWriter& operator=(const GifWriter&) = delete;

  // pixels: width * height words 0xAARRGGBB, top row first; alpha is not looked at. False
  // when the frame could not be written (Error() says why); nothing more can be written then.
  bool AddFrame(std::span<const std::uint32_t> pixels);
  // Ends the file. False when it could not be written.
  bool Finish();
  const std::string& Error() const { return error_; }

 private:
  struct Rect {
    int left, top, width, height;
  };
  bool Open(std::span<const std::uint32_t> pixels);
  // Writes the rectangle; with overPrevious, the pixels the previous frame had already are
  // left transparent.
  bool PutFrame(std::span<const std::uint32_t> pixels, Rect rect, bool overPrevious);
  bool Fail(const std::string& what);
  Rect Changed(std::span<const std::uint32_t> pixels) const;
  // The colours of the rectangle's pixels (those not in the previous frame, with
  // overPrevious) in order of first appearance, into palette_; false past what a palette
  // holds.
  bool CollectColours(std::span<const std::uint32_t> pixels, Rect rect, bool overPrevious);
  // Hands what is buffered to the sink.
  bool Flush();

  int width_;
  int height_;
  int delay_;
  Sink sink_;
  bool opened_ = false;
  bool finished_ = false;
  bool failed_ = false;
  std::string error_;
  std::vector<std::uint32_t> previous_;
  std::vector<std::uint32_t> globalPalette_;
  std::vector<std::uint32_t> palette_;
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> out_;
};

}  // namespace trimbol
