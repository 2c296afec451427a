#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "mechanism/constants.h"

namespace trimbol {
namespace {

std::optional<long long> ReadWhole(std::string_view text) {
  long long value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}

}  // namespace

int UsageError(const ProgramDoc& doc, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s (see %.*s --help)\n", static_cast<int>(doc.name.size()),
               doc.name.data(), static_cast<int>(message.size()), message.data(),
               static_cast<int>(doc.name.size()), doc.name.data());
  return kExitUsage;
}

std::optional<int> ReadCommandLine(int argc, const char* const* argv, const ProgramDoc& doc,
                                   TickRange tickRange, std::span<const ProgramOption> options,
                                   CommandLine& line) {
  line.ticks = tickRange.fallback;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(HelpText(doc).c_str(), stdout);
      return kExitOk;
    }
    if (arg == "--version") {
      std::fputs(VersionText(doc).c_str(), stdout);
      return kExitOk;
    }
    std::string_view name = arg;
    std::string_view value;
    bool hasValue = false;
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      value = arg.substr(eq + 1);
      hasValue = true;
    }
    const ParameterInfo* parameter = nullptr;
    for (const ParameterInfo& candidate : kParameters) {
      if (name.starts_with("--") && name.substr(2) == candidate.name) parameter = &candidate;
    }
    const ProgramOption* own = nullptr;
    for (const ProgramOption& candidate : options) {
      if (candidate.flag == name) own = &candidate;
    }
    if (parameter == nullptr && own == nullptr && name != "--ticks") {
      return UsageError(doc, "unknown option '" + std::string(arg) + "'");
    }
    const bool takesValue = own == nullptr || own->takesValue;
    if (!takesValue && hasValue) {
      return UsageError(doc, "option '" + std::string(name) + "' takes no value");
    }
    if (takesValue && !hasValue) {
      if (i + 1 >= argc) {
        return UsageError(doc, "option '" + std::string(name) + "' needs a value");
      }
      value = argv[++i];
    }
    if (parameter != nullptr) {
      line.parameters[static_cast<std::size_t>(parameter->field)] = value;
    } else if (own != nullptr) {
      if (const std::optional<std::string> wrong = own->read(value)) {
        return UsageError(doc, *wrong);
      }
    } else {
      const std::optional<long long> ticks = ReadWhole(value);
      if (!ticks || *ticks < tickRange.min || *ticks > tickRange.max) {
        return UsageError(
            doc, "--ticks needs a whole number from " + std::to_string(tickRange.min) + " to " +
                     std::to_string(tickRange.max) + ", not '" + std::string(value) + "'");
      }
      line.ticks = *ticks;
    }
  }
  return std::nullopt;
}

std::optional<PictureSize> ReadSize(std::string_view text, int maxSide) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<long long> width = ReadWhole(text.substr(0, x));
  const std::optional<long long> height = ReadWhole(text.substr(x + 1));
  if (!width || !height || *width < 1 || *height < 1 || *width > maxSide || *height > maxSide) {
    return std::nullopt;
  }
  return PictureSize{static_cast<int>(*width), static_cast<int>(*height)};
}

std::string Extension(std::string_view path) {
  const auto slash = path.rfind('/');
  const std::string_view base = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const auto dot = base.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  std::string extension(base.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) {
    return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  });
  return extension;
}

ProgramOption TextOption(std::string_view flag, std::string* out) {
  return {flag, true, [out](std::string_view value) -> std::optional<std::string> {
            out->assign(value);
            return std::nullopt;
          }};
}

ProgramOption SwitchOption(std::string_view flag, bool* out) {
  return {flag, false, [out](std::string_view) -> std::optional<std::string> {
            *out = true;
            return std::nullopt;
          }};
}

ProgramOption SizeOption(std::string_view flag, int maxSide, PictureSize* out) {
  return {flag, true, [flag, maxSide, out](std::string_view value) -> std::optional<std::string> {
            const auto size = ReadSize(value, maxSide);
            if (!size) {
              return std::string(flag) + " needs WIDTHxHEIGHT, each 1 to " +
                     std::to_string(maxSide) + ", not '" + std::string(value) + "'";
            }
            *out = *size;
            return std::nullopt;
          }};
}

std::optional<std::size_t> ReadOutputKind(std::string_view path,
                                          std::span<const std::string_view> extensions,
                                          std::string_view kindName, std::string* error) {
  if (path.empty()) {
    *error = "--output FILE is required";
    return std::nullopt;
  }
  const std::string extension = Extension(path);
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    if (extension == extensions[i]) return i;
  }
  std::string known;
  for (std::size_t i = 0; i < extensions.size(); ++i) {
    known.append(i == 0 ? "." : i + 1 == extensions.size() ? " or ." : ", .").append(extensions[i]);
  }
  *error = extension.empty() ? std::string("'").append(path).append("' has no extension")
                             : std::string("'.")
                                   .append(extension)
                                   .append("' is not a kind of ")
                                   .append(kindName)
                                   .append(" made here");
  error->append("; use ").append(known);
  return std::nullopt;
}

}  // namespace trimbol
