// Writes the man page of each program into a folder: trimbol-manpage FOLDER
// Run by the build; the pages come from the same tables as each program's --help.
#include <cstdio>
#include <fstream>
#include <string>

#include "manual/program_doc.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: trimbol-manpage FOLDER\n");
    return 2;
  }
  for (const trimbol::ProgramDoc* doc : trimbol::AllProgramDocs()) {
    const std::string path = std::string(argv[1]) + "/" + std::string(doc->name) + ".1";
    std::ofstream out(path, std::ios::binary);
    out << trimbol::ManPage(*doc);
    if (!out.flush()) {
      std::fprintf(stderr, "trimbol-manpage: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
