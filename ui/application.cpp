/*
 * Gives the running program its desktop identity and settles the language of its window. The
 * command line is scanned for a code, which texts::AskedLanguage then judges. A language passed to
 * WindowLanguage wins outright; the system's UI languages are consulted only when there is none.
 */
#include "ui/application.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <cstring>
#include <string_view>
#include <vector>

#include "form/window_design.h"
#include "trimbol/version.h"

namespace trimbol {

void DescribeApplication(texts::Language language) {
  QApplication::setApplicationName(
      QString::fromUtf8(texts::TextOf(form::kApplicationTitle, language)));
  QApplication::setApplicationVersion(QString::fromUtf8(kVersion.data(), kVersion.size()));
  const QString id = QString::fromUtf8(kApplicationId.data(), kApplicationId.size());
  QApplication::setDesktopFileName(id);
  QApplication::setWindowIcon(QIcon::fromTheme(id));
}

std::optional<texts::Language> AskedLanguage(int argc, char** argv, std::string* problem) {
  std::optional<std::string_view> code;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--language") {
      // A trailing --language yields an empty code, not an absent one, so it still counts as
      // given. The last option wins: "--language ru --language=en" leaves "en".
      code = i + 1 < argc ? std::string_view(argv[++i]) : std::string_view();
    } else if (arg.starts_with("--language=")) {
      code = arg.substr(std::strlen("--language="));
    }
  }
  return texts::AskedLanguage(code, problem);
}

texts::Language WindowLanguage(std::optional<texts::Language> asked) {
  if (asked) return *asked;
  std::vector<std::string> languages;
  for (const QString& tag : QLocale::system().uiLanguages()) languages.push_back(tag.toStdString());
  return texts::LanguageOfSystem(languages);
}

}  // namespace trimbol
