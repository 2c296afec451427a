// What the command-line programs share: the parameter options read as the window reads its
// fields, --ticks, --help and --version, the usage errors, sizes and output kinds.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "manual/program_doc.h"
#include "mechanism/animation_tick.h"
#include "mechanism/parameters.h"
#include "mechanism/text_tick_io.h"

namespace trimbol {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// A program's own option. read gets the value (empty for a switch) and returns what is
// wrong with it, or nothing.
struct ProgramOption {
  std::string_view flag;
  bool takesValue;
  std::function<std::optional<std::string>(std::string_view)> read;
};

struct CommandLine {
  ParameterTexts parameters = DesignParameterTexts();
  long long ticks = 0;
};

struct TickRange {
  long long min;
  long long max;
  long long fallback;
};
// Pictures and charts: a revolution by default; the bound keeps a mistyped count from running
// for hours, as they hold every tick at once where the table streams its rows.
inline constexpr TickRange kPictureTicks{1, 100'000, kStepsPerRevolution};

// Reads the parameter options, --ticks, --help, --version and the program's own options;
// a value follows its option or comes after '='. Returns the exit code when the program is
// done (help or version printed: 0; a usage error printed: 2), nothing when it should run.
std::optional<int> ReadCommandLine(int argc, const char* const* argv, const ProgramDoc& doc,
                                   TickRange ticks, std::span<const ProgramOption> options,
                                   CommandLine& line);

// Prints "name: message (see name --help)" to standard error and returns 2.
int UsageError(const ProgramDoc& doc, std::string_view message);

// "WxH" with whole numbers 1..maxSide; nothing when the text is not such a size.
struct PictureSize {
  int width;
  int height;
};
std::optional<PictureSize> ReadSize(std::string_view text, int maxSide);

// Options whose reading is only keeping the value: a text, a switch, a "WxH" size.
ProgramOption TextOption(std::string_view flag, std::string* out);
ProgramOption SwitchOption(std::string_view flag, bool* out);
ProgramOption SizeOption(std::string_view flag, int maxSide, PictureSize* out);

// The file name's extension after the last '.', lower case; empty when it has none.
std::string Extension(std::string_view path);

// Which of extensions (lower case, no dot) the output file's name ends in, as an index; what is
// wrong otherwise (no file, no extension, another one), naming the kind of file: "picture".
std::optional<std::size_t> ReadOutputKind(std::string_view path,
                                          std::span<const std::string_view> extensions,
                                          std::string_view kindName, std::string* error);

}  // namespace trimbol
