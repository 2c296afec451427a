// GoogleTest's entry for tests that need a Qt application object: it is made after the
// options are read, and not at all when the tests are only listed, so that ctest can find
// them without a display.
#pragma once

#include <gtest/gtest.h>

template <class Application>
int RunTestsWithApplication(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();
  Application app(argc, argv);
  return RUN_ALL_TESTS();
}
