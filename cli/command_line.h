// What the command-line programs share: the parameter options read as the window reads its
// fields, --ticks, --help and --version, the usage errors, sizes and output kinds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "manual/program_doc.h"
#include "manual/program_limits.h"
#include "mechanism/animation_tick.h"
#include "mechanism/parameters.h"
#include "mechanism/text_tick_io.h"

namespace trimbol {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

// How a program ends: its status and what it prints, help and version on standard output,
// a usage error or a failure as one line on standard error. The readers below return these
// instead of printing, so every way a command line ends can be tested in process.
struct ProgramExit {
  int status = kExitOk;
  std::string out;
  std::string err;
};
// Prints the texts and gives the status, for main to return.
int Finish(const ProgramExit& exit);
// Writes UTF-8 text to standard output or error; on a Windows console as its UTF-16, so any
// language shows whatever the console's code page. False when the write fails.
bool WriteText(std::FILE* stream, std::string_view text);
// Whether the write that just failed failed because the reader has gone (a pipe to head).
bool BrokenPipe();
// "name: message (see name --help)", status 2.
ProgramExit UsageError(const ProgramDoc& doc, std::string_view message);
// "name: message", status 1.
ProgramExit Failure(const ProgramDoc& doc, std::string_view message);
// "name: note: message" or "name: warning: message" on standard error; the program goes on.
void Note(const ProgramDoc& doc, std::string_view kind, std::string_view message);

// A value read from text, or what is wrong with the text: the one way readers fail here.
template <typename T>
struct Reading {
  std::optional<T> value;
  std::string wrong;

  static Reading Wrong(std::string why) { return {std::nullopt, std::move(why)}; }
  explicit operator bool() const { return value.has_value(); }
  const T& operator*() const { return *value; }
};
// What an option's reading yields when all it does is keep the value.
struct Accepted {};

// A program's own option. read gets the value (empty for a switch).
struct ProgramOption {
  std::string_view flag;
  bool takesValue;
  std::function<Reading<Accepted>(std::string_view)> read;
};

struct CommandLine {
  ParameterTexts parameters = DesignParameterTexts();
  long long ticks = 0;
  bool ticksGiven = false;  // --ticks was on the command line
  // What the reader noticed and the program goes on with, a line each for standard error: a
  // parameter text that is no integer, read as 0 as the window reads it.
  std::vector<std::string> notes;
};
// Prints the command line's notes as warnings.
void PrintNotes(const ProgramDoc& doc, const CommandLine& line);

// The program's arguments in UTF-8: argv as it is, and on Windows the command line's own
// UTF-16 text (argv there is in the code page, which cannot hold every title or name).
class ProgramArguments {
 public:
  ProgramArguments(int argc, const char* const* argv);
  int Count() const { return static_cast<int>(pointers_.size()); }
  const char* const* Values() const { return pointers_.data(); }

 private:
  std::vector<std::string> texts_;
  std::vector<const char*> pointers_;
};

// Reads the parameter options, --ticks, --help, --version and the program's own options;
// a value follows its option or comes after '='. Returns how the program ends when it is
// done (help or version: 0; a usage error: 2), nothing when it should run.
std::optional<ProgramExit> ReadCommandLine(int argc, const char* const* argv, const ProgramDoc& doc,
                                           TickRange ticks, std::span<const ProgramOption> options,
                                           CommandLine& line);

// "WxH" with whole numbers minSide..maxSide.
struct PictureSize {
  int width;
  int height;
  friend bool operator==(const PictureSize&, const PictureSize&) = default;
};
Reading<PictureSize> ReadSize(std::string_view flag, std::string_view text, int maxSide,
                              int minSide = 1);

// Equal but for the case of ASCII letters, as option values are compared.
bool SameIgnoringCase(std::string_view a, std::string_view b);
// Without the spaces around it.
std::string_view Trimmed(std::string_view text);

// A number in decimal ("1500", "2.5", "1e3") within the range, as --rpm takes it.
Reading<double> ReadNumberIn(std::string_view flag, NumberRange range, std::string_view text);

// Options whose reading is only keeping the value: a text, a switch, a "WxH" size, a
// number within a range.
ProgramOption TextOption(std::string_view flag, std::string* out);
ProgramOption SwitchOption(std::string_view flag, bool* out);
ProgramOption SizeOption(std::string_view flag, int maxSide, PictureSize* out, int minSide = 1);
ProgramOption NumberOption(std::string_view flag, NumberRange range, double* out);
// A whole number in decimal from min to max.
ProgramOption WholeOption(std::string_view flag, long long min, long long max, long long* out);

// The file name's extension after the last '.', lower case; empty when it has none.
std::string Extension(std::string_view path);

// Which of extensions (lower case, no dot) the output file's name ends in, as an index; what is
// wrong otherwise (no file, no extension, another one), naming the kind of file: "picture".
Reading<std::size_t> ReadOutputKind(std::string_view path,
                                    std::span<const std::string_view> extensions,
                                    std::string_view kindName);

}  // namespace trimbol
