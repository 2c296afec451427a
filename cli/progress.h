// A progress line on standard error, only when standard error is a terminal.
#pragma once

#include <chrono>
#include <string>

namespace trimbol {

class Progress {
 public:
  // "trimbol-render", "frame": the line reads "trimbol-render: frame 120 of 360".
  Progress(std::string program, std::string unit);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  // Rewrites the line at most a few times a second.
  void Report(long long done, long long total);
  // Takes the line away, before a message or at the end.
  void Clear();

 private:
  std::string program_;
  std::string unit_;
  bool terminal_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point last_{};
};

}  // namespace trimbol
