// Writes what the values are, as the man page says it, as HTML for the page's English text:
// paragraphs, and the runs of "- " items as a list. The page takes the committed
// web/model_en.html; a test keeps it equal to this program's output.
#include <cstdio>
#include <string>
#include <string_view>

#include "chart/chart_svg.h"
#include "manual/program_doc.h"

// The page gives the text a heading of its own: the man page's opening title is left out.
constexpr std::string_view kTitle = "What the values are. ";

int main() {
  std::string_view text = trimbol::ModelText();
  if (text.starts_with(kTitle)) text.remove_prefix(kTitle.size());
  bool inList = false;
  std::string html;
  while (!text.empty()) {
    const std::size_t end = text.find("\n\n");
    const std::string_view paragraph = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    const bool item = paragraph.starts_with("- ");
    if (item && !inList) html += "<ul>\n";
    if (!item && inList) html += "</ul>\n";
    inList = item;
    html += item ? "<li>" + trimbol::XmlEscaped(paragraph.substr(2)) + "</li>\n"
                 : "<p>" + trimbol::XmlEscaped(paragraph) + "</p>\n";
  }
  if (inList) html += "</ul>\n";
  std::fputs(html.c_str(), stdout);
  return 0;
}
