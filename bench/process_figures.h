// Figures a process reads of itself: CPU time, peak memory, time since it was started.
#pragma once

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

inline double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

inline double PeakResidentMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Seconds since this process was started, from the kernel's record of its start.
inline double SecondsSinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string field;
  for (int i = 0; i < 22 && stat >> field; ++i) {
  }
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9 -
         std::atof(field.c_str()) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds the X server has used so far, when the measuring script names its process in
// TRIMBOL_X_SERVER_PID; -1 otherwise.
inline double ServerCpuSeconds() {
  const char* pid = std::getenv("TRIMBOL_X_SERVER_PID");
  if (pid == nullptr) return -1.0;
  std::ifstream stat(std::string("/proc/") + pid + "/stat");
  std::string field;
  double ticks = 0;
  // utime and stime are fields 14 and 15; the command name (field 2) has no spaces here.
  for (int i = 1; i <= 15 && stat >> field; ++i) {
    if (i >= 14) ticks += std::atof(field.c_str());
  }
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}
