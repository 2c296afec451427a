# MPFR, the oracle the elementary functions are tested against: the target trimbol_mpfr.
if(NOT TARGET trimbol_mpfr)
  find_path(MPFR_INCLUDE_DIR mpfr.h REQUIRED)
  find_library(MPFR_LIBRARY mpfr REQUIRED)
  find_library(GMP_LIBRARY gmp REQUIRED)
  add_library(trimbol_mpfr INTERFACE)
  target_include_directories(trimbol_mpfr INTERFACE ${MPFR_INCLUDE_DIR})
  target_link_libraries(trimbol_mpfr INTERFACE ${MPFR_LIBRARY} ${GMP_LIBRARY})
endif()
