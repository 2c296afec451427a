/*
 * Turns a program's arguments into values it can run with, or into the status and texts it ends
 * with. ProgramArguments supplies the arguments as UTF-8, and ReadCommandLine walks them from left
 * to right, handing the value of a program's own option to that option's read function. The option
 * builders bind such a function to a caller's variable, which must still exist when the command
 * line is read. A rejected value travels back as the wrong text of a Reading and becomes a
 * ProgramExit. The readers print nothing themselves: output goes through WriteText, called by
 * Finish and Note.
 */
#include "cli/command_line.h"

#ifdef _WIN32
#include <windows.h>
// after windows.h
#include <shellapi.h>
#endif

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "mechanism/constants.h"
#include "mechanism/field_text.h"

namespace trimbol {
namespace {

// The whole text must be one decimal number: "12" gives 12, while "12a", " 12", "+12", an empty
// text and a number too large for long long give nothing. A leading minus is accepted, so callers
// check the range themselves.
std::optional<long long> ReadWhole(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

// Changes ASCII letters alone and ignores the locale, so the bytes of a multi-byte UTF-8 character
// pass through unchanged.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  // Passing both ends makes texts of different length unequal, instead of reading past the shorter
  // one.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return Lower(x) == Lower(y); });
}

// Strips spaces but not tabs or line breaks. The result is a view into the caller's text and lives
// no longer than it; a text of spaces alone comes back empty.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool WriteText(std::FILE* stream, std::string_view text) {
#ifdef _WIN32
  // A console shows UTF-16 as it is, whatever its code page; a file or a pipe takes the UTF-8.
  const HANDLE handle = GetStdHandle(stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  // GetConsoleMode fails for a file or a pipe, which sends redirected output on to the plain byte
  // write below.
  if ((stream == stdout || stream == stderr) && GetConsoleMode(handle, &mode)) {
    // WriteConsoleW bypasses the C stream's buffer, so text already waiting there has to go out
    // first to keep the order.
    std::fflush(stream);
    // The first call measures the UTF-16 length and the second fills the buffer. The length is
    // passed explicitly because a string_view need not end in a null.
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    DWORD written = 0;
    return WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr) !=
           0;
  }
#endif
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// Reads the thread's last error, so it must be called straight after the failed write, before
// another call can replace that error.
bool BrokenPipe() {
#ifdef _WIN32
  // The C library calls it "Invalid argument".
  const DWORD error = GetLastError();
  return error == ERROR_NO_DATA || error == ERROR_BROKEN_PIPE || error == ERROR_PIPE_NOT_CONNECTED;
#else
  return errno == EPIPE;
#endif
}

int Finish(const ProgramExit& exit) {
  WriteText(stdout, exit.out);
  WriteText(stderr, exit.err);
  return exit.status;
}

ProgramExit UsageError(const ProgramDoc& doc, std::string_view message) {
  return {kExitUsage, {}, UsageErrorText(doc, message)};
}

ProgramExit Failure(const ProgramDoc& doc, std::string_view message) {
  ProgramExit exit{kExitFailure, {}, {}};
  exit.err.append(doc.name).append(": ").append(message).append("\n");
  return exit;
}

void Note(const ProgramDoc& doc, std::string_view kind, std::string_view message) {
  std::string line;
  line.append(doc.name).append(": ").append(kind).append(": ").append(message).append("\n");
  WriteText(stderr, line);
}

void PrintNotes(const ProgramDoc& doc, const CommandLine& line) {
  for (const std::string& note : line.notes) Note(doc, "warning", note);
}

namespace {

// An option's name, without the value that may follow its '='.
std::string_view OptionName(std::string_view arg) {
  // Cuts at the first '=', so "--title=a=b" has the name "--title" and keeps "a=b" as its value. A
  // single-dash argument is never split.
  const auto eq = arg.find('=');
  return arg.starts_with("--") && eq != std::string_view::npos ? arg.substr(0, eq) : arg;
}

// The table holds names without dashes, so the leading "--" is required and removed before
// comparing. The match is exact, case included, and the result points into the table.
const ParameterInfo* ParameterNamed(std::string_view name) {
  for (const ParameterInfo& candidate : kParameters) {
    if (name.starts_with("--") && name.substr(2) == candidate.name) return &candidate;
  }
  return nullptr;
}

const ProgramOption* OptionNamed(std::string_view name, std::span<const ProgramOption> options) {
  for (const ProgramOption& candidate : options) {
    if (candidate.flag == name) return &candidate;
  }
  return nullptr;
}

// Tells a forgotten value from a real one. "--ticks=5" counts as an option because its value is
// cut off first, while "-5" does not, so negative numbers can follow an option.
bool IsOptionName(std::string_view arg, std::span<const ProgramOption> options) {
  const std::string_view name = OptionName(arg);
  return name == "--help" || name == "-h" || name == "--version" || name == "--ticks" ||
         ParameterNamed(name) != nullptr || OptionNamed(name, options) != nullptr;
}

}  // namespace

std::optional<ProgramExit> ReadCommandLine(int argc, const char* const* argv, const ProgramDoc& doc,
                                           TickRange tickRange,
                                           std::span<const ProgramOption> options,
                                           CommandLine& line) {
  line.ticks = tickRange.fallback;
  // Starts at 1 because argv[0] is the program's name. The first argument that ends the reading
  // decides: help before a bad option gives help, a bad option before it gives the error.
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") return ProgramExit{kExitOk, HelpText(doc), {}};
    if (arg == "--version") return ProgramExit{kExitOk, VersionText(doc), {}};
    const std::string_view name = OptionName(arg);
    // The name is shorter than the argument exactly when a '=' was found. "--ticks=" therefore has
    // a value, an empty one, and does not take the next argument.
    const bool hasValue = name.size() != arg.size();
    std::string_view value = hasValue ? arg.substr(name.size() + 1) : std::string_view();
    const ParameterInfo* parameter = ParameterNamed(name);
    const ProgramOption* own = OptionNamed(name, options);
    if (parameter == nullptr && own == nullptr && name != "--ticks") {
      return UsageError(doc, "unknown option '" + std::string(arg) + "'");
    }
    // Parameters and --ticks have no ProgramOption and need a value; a program's own option says
    // so itself.
    const bool takesValue = own == nullptr || own->takesValue;
    if (!takesValue && hasValue) {
      return UsageError(doc, "option '" + std::string(name) + "' takes no value");
    }
    if (takesValue && !hasValue) {
      if (i + 1 >= argc) {
        return UsageError(doc, "option '" + std::string(name) + "' needs a value");
      }
      // An option where the value should be is a value forgotten, not the value.
      if (IsOptionName(argv[i + 1], options)) {
        return UsageError(doc, "option '" + std::string(name) +
                                   "' needs a value, not the option '" +
                                   std::string(OptionName(argv[i + 1])) + "'");
      }
      // Advancing i consumes the value, so the loop does not read it as an option. A value given
      // after '=' skips the check above, which lets a text that looks like an option be passed as
      // "--title=--help".
      value = argv[++i];
    }
    if (parameter != nullptr) {
      line.parameters[static_cast<std::size_t>(parameter->field)] = value;
      // A text that is no integer is kept and noted rather than refused, so the program still
      // runs. A repeated parameter replaces the earlier text but leaves the earlier note.
      if (!FieldIntegerOf(value)) {
        line.notes.push_back(
            std::string(name) + " '" + std::string(value) +
            "' is not an integer the field takes: it reads as 0, as in the window");
      }
    } else if (own != nullptr) {
      // The read function stores the value itself; only its failure matters here. Options read
      // before a failure have already changed their variables.
      if (const Reading<Accepted> read = own->read(value); !read) {
        return UsageError(doc, read.wrong);
      }
    } else {
      const std::optional<long long> ticks = ReadTickCount(value, tickRange);
      if (!ticks) {
        return UsageError(
            doc, "--ticks needs a whole number from " + std::to_string(tickRange.min) + " to " +
                     std::to_string(tickRange.max) + ", not '" + std::string(value) + "'");
      }
      line.ticks = *ticks;
      line.ticksGiven = true;
    }
  }
  return std::nullopt;
}

Reading<PictureSize> ReadSize(std::string_view flag, std::string_view text, int maxSide,
                              int minSide) {
  // Splits at the first lower-case 'x'. "800x600" gives 800 and 600; "800x600x2" fails because
  // "600x2" is not a whole number.
  const auto x = text.find('x');
  const std::optional<long long> width =
      x == std::string_view::npos ? std::nullopt : ReadWhole(text.substr(0, x));
  const std::optional<long long> height =
      x == std::string_view::npos ? std::nullopt : ReadWhole(text.substr(x + 1));
  if (!width || !height || *width < minSide || *height < minSide || *width > maxSide ||
      *height > maxSide) {
    return Reading<PictureSize>::Wrong(std::string(flag) + " needs WIDTHxHEIGHT, each " +
                                       std::to_string(minSide) + " to " + std::to_string(maxSide) +
                                       ", not '" + std::string(text) + "'");
  }
  // The range check on the long long values comes first, so the narrowing to int cannot lose
  // anything.
  return {PictureSize{static_cast<int>(*width), static_cast<int>(*height)}, {}};
}

Reading<double> ReadNumberIn(std::string_view flag, NumberRange range, std::string_view text) {
  const std::optional<double> value = ReadNumber(text, range);
  if (!value) {
    std::string wrong(flag);
    wrong.append(" needs a number from ")
        .append(range.text)
        .append(", not '")
        .append(text)
        .append("'");
    return Reading<double>::Wrong(wrong);
  }
  return {*value, {}};
}

std::string Extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = base.rfind('.');
  // A dot that starts the name marks a hidden file, not an extension: "out/.png" gives an empty
  // text, "a.b/plot.PNG" gives "png".
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(base.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(), Lower);
  return extension;
}

ProgramOption TextOption(std::string_view flag, std::string* out) {
  return {flag, true, [out](std::string_view value) -> Reading<Accepted> {
            out->assign(value);
            return {Accepted{}, {}};
          }};
}

ProgramOption SwitchOption(std::string_view flag, bool* out) {
  return {flag, false, [out](std::string_view) -> Reading<Accepted> {
            *out = true;
            return {Accepted{}, {}};
          }};
}

// The variable is written after a successful reading alone, so the caller's default survives a
// missing option or a bad value.
ProgramOption SizeOption(std::string_view flag, int maxSide, PictureSize* out, int minSide) {
  return {flag, true, [flag, maxSide, minSide, out](std::string_view value) -> Reading<Accepted> {
            const Reading<PictureSize> size = ReadSize(flag, value, maxSide, minSide);
            if (!size) return Reading<Accepted>::Wrong(size.wrong);
            *out = *size;
            return {Accepted{}, {}};
          }};
}

ProgramOption NumberOption(std::string_view flag, NumberRange range, double* out) {
  return {flag, true, [flag, range, out](std::string_view value) -> Reading<Accepted> {
            const Reading<double> number = ReadNumberIn(flag, range, value);
            if (!number) return Reading<Accepted>::Wrong(number.wrong);
            *out = *number;
            return {Accepted{}, {}};
          }};
}

ProgramOption WholeOption(std::string_view flag, long long min, long long max, long long* out) {
  return {flag, true, [flag, min, max, out](std::string_view value) -> Reading<Accepted> {
            const std::optional<long long> whole = ReadWhole(value);
            if (!whole || *whole < min || *whole > max) {
              return Reading<Accepted>::Wrong(std::string(flag) + " needs a whole number from " +
                                              std::to_string(min) + " to " + std::to_string(max) +
                                              ", not '" + std::string(value) + "'");
            }
            *out = *whole;
            return {Accepted{}, {}};
          }};
}

Reading<std::size_t> ReadOutputKind(std::string_view path,
                                    std::span<const std::string_view> extensions,
                                    std::string_view kindName) {
  if (path.empty()) return Reading<std::size_t>::Wrong("--output FILE is required");
  const std::string extension = Extension(path);
  // The index follows the order of the caller's list, so reordering that list changes what the
  // result means.
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (extension == extensions[i]) return {i, {}};
  }
  std::string known;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    // Joins the choices as a sentence: png, svg and pdf become ".png, .svg or .pdf", and a single
    // one is just ".png".
    known.append(i == 0 ? "." : i + 1 == extensions.size() ? " or ." : ", .").append(extensions[i]);
  }
  std::string wrong = extension.empty() ? std::string("'").append(path).append("' has no extension")
                                        : std::string("'.")
                                              .append(extension)
                                              .append("' is not a kind of ")
                                              .append(kindName)
                                              .append(" made here");
  wrong.append("; use ").append(known);
  return Reading<std::size_t>::Wrong(wrong);
}

ProgramArguments::ProgramArguments(int argc, const char* const* argv) {
#ifdef _WIN32
  int count = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) {
      const int n = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
      // With -1 as the length, n includes the closing null, so "ab" gives 3 and a string of 2. The
      // maximum keeps the size at zero when the conversion fails and returns 0.
      std::string text(static_cast<std::size_t>(std::max(n, 1) - 1), '\0');
      WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, text.data(), n, nullptr, nullptr);
      texts_.push_back(std::move(text));
    }
    LocalFree(wide);
  }
  // Falls back to argv when Windows could not split the command line.
  if (texts_.empty()) texts_.assign(argv, argv + argc);
#else
  texts_.assign(argv, argv + argc);
#endif
  // Pointers are taken once texts_ is complete, since a growing vector moves its strings and would
  // leave them dangling. No null pointer closes the list, so readers must stop at Count().
  for (const std::string& text : texts_) pointers_.push_back(text.c_str());
}

}  // namespace trimbol
