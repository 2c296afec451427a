// Prints the window's design as JSON, for the page's tests to hold the page against.
#include <cstdio>

#include "form/design_json.h"

int main() {
  std::puts(trimbol::form::DesignJson().c_str());
  return 0;
}
