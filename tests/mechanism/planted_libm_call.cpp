// A call the check of the model's maths must catch.
#include <cmath>

double PlantedLibmCall(double x) {
  return std::atan2(x, 2.0) + std::sin(x);
}
