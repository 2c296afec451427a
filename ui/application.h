#pragma once

namespace trimbol {

// Names the running program to the desktop (title, version, the desktop entry and its icon),
// on Wayland and X11 alike. Call once, after the QApplication exists.
void DescribeApplication();

}  // namespace trimbol
