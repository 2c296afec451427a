// Writes the Windows installer's language strings from the table of texts, for
// win32/installer_texts.nsh: trimbol-installer-texts > win32/installer_texts.nsh
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "texts/texts.h"

namespace {

using trimbol::texts::Info;
using trimbol::texts::kFallbackLanguage;
using trimbol::texts::kLanguages;
using trimbol::texts::kTexts;
using trimbol::texts::LanguageInfo;
using trimbol::texts::TextId;
using trimbol::texts::TextOf;

// The texts the installer shows.
constexpr TextId kInstallerTexts[] = {TextId::ApplicationName,         TextId::LicenceNote,
                                      TextId::InstallerProgramRunning, TextId::InstallerNeeds64Bit,
                                      TextId::InstallerStartNow,       TextId::InstallerDowngrade};

// What a text's "{name}" stands for in the installer: a define or one of its variables.
struct Placeholder {
  std::string_view name;
  std::string_view nsis;
};
constexpr Placeholder kPlaceholders[] = {
    {"{version}", "${VERSION}"}, {"{installed}", "$installedVersion"}, {"{file}", "$inUse"}};

// As an NSIS string: quotes and dollars escaped, the placeholders the installer's own.
std::string Quoted(std::string_view text) {
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const auto* placeholder =
        std::find_if(std::begin(kPlaceholders), std::end(kPlaceholders),
                     [&](const Placeholder& p) { return text.substr(i, p.name.size()) == p.name; });
    if (placeholder != std::end(kPlaceholders)) {
      out += placeholder->nsis;
      i += placeholder->name.size() - 1;
    } else if (c == '"') {
      out += "$\\\"";
    } else if (c == '$') {
      out += "$$";
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Upper(std::string_view name) {
  std::string out(name);
  for (char& c : out) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return out;
}

void LoadLanguage(const LanguageInfo& info) {
  std::printf("LoadLanguageFile \"${NSISDIR}\\Contrib\\Language files\\%s.nlf\"\n",
              info.nsisLanguage);
}

}  // namespace

int main() {
  std::printf(
      "; The installer's texts, from texts/texts.h: written by trimbol-installer-texts, kept\n"
      "; equal to the table by a test. The first language loaded is the one for a system whose\n"
      "; language the installer has not.\n");
  LoadLanguage(Info(kFallbackLanguage));
  for (const LanguageInfo& info : kLanguages) {
    if (info.language != kFallbackLanguage) LoadLanguage(info);
  }
  // The name as a define too: the installer's version info is written before its language
  // strings exist.
  for (const LanguageInfo& info : kLanguages) {
    std::printf("!define APPLICATION_NAME_%s %s\n", Upper(info.nsisLanguage).c_str(),
                Quoted(TextOf(TextId::ApplicationName, info.language)).c_str());
  }
  for (const TextId id : kInstallerTexts) {
    for (const LanguageInfo& info : kLanguages) {
      const char* key = kTexts[static_cast<std::size_t>(id)].key;
      std::printf("LangString %s ${LANG_%s} %s\n", key, Upper(info.nsisLanguage).c_str(),
                  Quoted(TextOf(id, info.language)).c_str());
    }
  }
  return 0;
}
