// What each program is and takes, written once: --help, --version and the man pages are all
// made from these tables, so they cannot drift apart.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace trimbol {

struct OptionDoc {
  std::string_view flag;      // "--ticks"
  std::string_view argument;  // "N", or empty for a switch
  std::string_view help;
};

struct ExitDoc {
  int code;
  std::string_view meaning;
};

struct ExampleDoc {
  std::string_view command;
  std::string_view explanation;
};

struct ProgramDoc {
  std::string_view name;
  std::string_view summary;      // one line, for the man page's NAME
  std::string_view description;  // paragraphs separated by blank lines
  std::span<const OptionDoc> options;
  std::span<const ExitDoc> exits;
  std::span<const ExampleDoc> examples;
};

const ProgramDoc& WindowProgramDoc();
// The native Windows window's: the same options, Windows's own exits and notes.
const ProgramDoc& WindowsWindowProgramDoc();
// What the values are and how the picture is drawn, in plain text: trimbol(1)'s, and the
// README's section "What the values are".
std::string_view ModelText();
const ProgramDoc& TableProgramDoc();
const ProgramDoc& RenderProgramDoc();
const ProgramDoc& PlotProgramDoc();
// Every installed program, for the man pages.
std::span<const ProgramDoc* const> AllProgramDocs();

// "trimbol-table 1.0"
std::string VersionText(const ProgramDoc& doc);
// The text of --help: usage line, description, options, exit codes.
std::string HelpText(const ProgramDoc& doc);
// A usage error's line: "name: message (see name --help)".
std::string UsageErrorText(const ProgramDoc& doc, std::string_view message);
// The manual page in roff (man(7)) for section 1.
std::string ManPage(const ProgramDoc& doc);

}  // namespace trimbol
