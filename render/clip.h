// Cutting a line to a rectangle, for the pictures' SVG and the drivers' guard band.
#pragma once

#include <algorithm>

namespace trimbol {

// Liang-Barsky: the part of the line from (x1, y1) to (x2, y2) within [loX, hiX] x [loY, hiY],
// as the fractions t0 <= t1 of the way along it; false when nothing of it is.
inline bool ClipFractions(double x1, double y1, double x2, double y2, double loX, double loY,
                          double hiX, double hiY, double& t0, double& t1) {
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  t0 = 0.0;
  t1 = 1.0;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {x1 - loX, hiX - x1, y1 - loY, hiY - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

}  // namespace trimbol
