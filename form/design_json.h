// The window's design as JSON, for a front end that builds its window in another language
// (the web page's script) or at build time (the page's colours and title). Texts appear by
// their keys, and "texts" holds each key's text in each language.
#pragma once

#include <string>

namespace trimbol::form {

std::string DesignJson();

}  // namespace trimbol::form
