# The suites that need nothing of the machine they run on (no files, no programs, no
# quadruple precision): the native build and the WebAssembly build both take them from here.
set(TRIMBOL_PORTABLE_MODEL_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/mechanism/animation_tick_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mechanism/solve_step_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mechanism/summary_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mechanism/field_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mechanism/shortest_text_examples_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mechanism/value_text_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/mechanism/x86_nan_test.cpp)
set(TRIMBOL_PORTABLE_SCENE_TESTS
  ${CMAKE_CURRENT_LIST_DIR}/render/guard_band_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/line_vertices_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/picture_labels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/scene_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/render/svg_scene_test.cpp)
