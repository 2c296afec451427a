// trimbol-table: runs the window's ticks from a fresh start and prints one CSV row per tick.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/command_line.h"
#include "cli/program_doc.h"
#include "mechanism/animation_tick.h"
#include "mechanism/constants.h"

namespace {

constexpr trimbol::TickRange kTicks{0, 1'000'000'000, trimbol::kStepsPerRevolution};

// Shortest text that reads back as the same double; NAN, INF, -INF otherwise.
void AppendNumber(std::string& row, double v) {
  if (std::isnan(v)) {
    row += "NAN";
  } else if (std::isinf(v)) {
    row += v < 0 ? "-INF" : "INF";
  } else {
    char buf[32];
    row.append(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  }
}

int WriteFailure() {
  std::fprintf(stderr, "trimbol-table: cannot write the table to standard output: %s\n",
               std::strerror(errno));
  return trimbol::kExitFailure;
}

}  // namespace

int main(int argc, char** argv) {
  trimbol::CommandLine line;
  if (const auto exit =
          trimbol::ReadCommandLine(argc, argv, trimbol::TableProgramDoc(), kTicks, {}, line)) {
    return *exit;
  }

  std::fputs("step,Fi,Psi,Ksi,Tetta,Lt,Ax,Ay,Bx,By,Cx,Cy,S1x,S1y,S2x,S2y,S3x,S3y,S4x,S4y\n",
             stdout);
  trimbol::TextTickIo io(line.parameters);
  trimbol::MechanismState state;
  std::string row;
  for (long long t = 0; t < line.ticks; ++t) {
    const trimbol::DrawnPose pose = trimbol::AnimationTick(state, io, trimbol::kCliSeparator);
    row = std::to_string(state.StepCounter);
    for (const trimbol::ValueLabel label : trimbol::kValueLabels) {
      row += ',';
      row += io.Label(label);
    }
    for (const trimbol::Vec2 p : {pose.A, pose.B, pose.C, pose.S1, pose.S2, pose.S3, pose.S4}) {
      row += ',';
      AppendNumber(row, p.x);
      row += ',';
      AppendNumber(row, p.y);
    }
    row += '\n';
    if (std::fputs(row.c_str(), stdout) == EOF) return WriteFailure();
  }
  return std::fflush(stdout) == 0 ? trimbol::kExitOk : WriteFailure();
}
