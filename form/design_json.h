// The window's design as JSON, for a front end that builds its window in another language
// (the web page's script) or at build time (the page's colours and title).
#pragma once

#include <string>

namespace trimbol::form {

std::string DesignJson();

}  // namespace trimbol::form
