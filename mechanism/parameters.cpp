/*
 * Builds the fields' start texts and their one-line summary from kParameters.
 */
#include "mechanism/parameters.h"

namespace trimbol {

ParameterTexts DesignParameterTexts() {
  ParameterTexts texts;
  for (const ParameterInfo& info : kParameters) {
    // Indexed by field, not table position: L1 comes first in kParameters but is stored at 4.
    texts[static_cast<std::size_t>(info.field)] = std::to_string(info.designValue);
  }
  return texts;
}

std::string ParameterSummary(const ParameterTexts& texts) {
  std::string summary;
  for (const ParameterInfo& info : kParameters) {
    // Empty only before the first entry, so no leading space.
    if (!summary.empty()) summary += ' ';
    summary.append(info.name).append("=").append(texts[static_cast<std::size_t>(info.field)]);
  }
  return summary;
}

}  // namespace trimbol
