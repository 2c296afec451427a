// Measures the real window: start-up to the first frame, frame time, CPU while animating and
// while stopped, peak memory. Prints one "name value" line per figure.
//   trimbol_window_probe [ANIMATED_SECONDS] [STOPPED_SECONDS]

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "bench/process_figures.h"
#include "ui/application.h"
#include "ui/main_form.h"
#include "ui/panel_surface.h"

namespace {

constexpr int kTimedTicks = 300;

// Runs the event loop for ms milliseconds.
void Wait(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
  loop.exec();
}

// Whole ticks back to back, each with the events it posts (the labels' repaint). Kept out of
// line so that an instruction counter can be pointed at it: bench/tick_instructions.sh.
[[gnu::noinline]] std::vector<double> TimeTicks(trimbol::TForm1& form, int count) {
  std::vector<double> times;
  for (int i = 0; i < count; ++i) {
    QElapsedTimer t;
    t.start();
    form.Timer1Timer();
    QApplication::processEvents();
    times.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
  }
  return times;
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // As the program starts: its language chosen, the icon looked up.
  const trimbol::texts::Language language = trimbol::WindowLanguage(std::nullopt);
  trimbol::DescribeApplication(language);
  const double animated = argc > 1 ? std::atof(argv[1]) : 5.0;
  const double stopped = argc > 2 ? std::atof(argv[2]) : 2.0;

  trimbol::TForm1 form(language);
  long long frames = 0;
  double firstFrame = -1.0;
  QObject::connect(&form, &trimbol::TForm1::FrameDrawn, [&] {
    if (frames++ == 0) firstFrame = SecondsSinceProcessStart();
  });
  form.show();
  form.BitBtn2Click();      // animate from the start, as the comparison program does
  double firstSwap = -1.0;  // the panel's own colour, shown when the window first appears
  while (frames == 0) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    if (firstSwap < 0 && form.Surface()->FramesPresented() > 0) {
      firstSwap = SecondsSinceProcessStart();
    }
  }
  std::printf("startup_to_first_swap_s %.3f\n", firstSwap);
  std::printf("startup_to_first_frame_s %.3f\n", firstFrame);

  // Animated: the real timer drives the ticks.
  Wait(500);  // let the first frames settle
  const long long framesBefore = frames;
  const double cpuBefore = CpuSeconds();
  const double serverCpuBefore = ServerCpuSeconds();
  QElapsedTimer wall;
  wall.start();
  Wait(static_cast<int>(animated * 1000));
  const double wallAnimated = static_cast<double>(wall.nsecsElapsed()) / 1e9;
  const double cpuAnimated = CpuSeconds() - cpuBefore;
  const double serverCpuAnimated = ServerCpuSeconds() - serverCpuBefore;
  std::printf("animated_wall_s %.3f\n", wallAnimated);
  std::printf("ticks_per_s %.2f\n", static_cast<double>(frames - framesBefore) / wallAnimated);
  std::printf("cpu_s_per_animated_s %.3f\n", cpuAnimated / wallAnimated);
  std::printf("server_cpu_s_per_animated_s %.3f\n", serverCpuAnimated / wallAnimated);
  // As the floor measures it: at the end of the animated seconds.
  std::printf("peak_rss_mib %.1f\n", PeakResidentMiB());

  // Stopped: no ticks, no frames, next to no CPU.
  form.BitBtn2Click();
  Wait(100);
  const long long framesAtStop = frames;
  const long long swapsAtStop = form.Surface()->FramesPresented();
  const double cpuAtStop = CpuSeconds();
  wall.restart();
  Wait(static_cast<int>(stopped * 1000));
  const double wallStopped = static_cast<double>(wall.nsecsElapsed()) / 1e9;
  std::printf("stopped_ticks %lld\n", frames - framesAtStop);
  std::printf("stopped_panel_swaps %lld\n", form.Surface()->FramesPresented() - swapsAtStop);
  std::printf("cpu_s_per_stopped_s %.4f\n", (CpuSeconds() - cpuAtStop) / wallStopped);

  // Frame time: one whole tick (fields, model, labels, frame, swap), back to back.
  std::vector<double> times = TimeTicks(form, kTimedTicks);
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (const double t : times) sum += t;
  std::printf("frame_ms_mean %.3f\n", sum / static_cast<double>(times.size()));
  std::printf("frame_ms_median %.3f\n", times[times.size() / 2]);
  std::printf("frame_ms_p99 %.3f\n", times[times.size() * 99 / 100]);
  std::printf("peak_rss_mib_at_exit %.1f\n", PeakResidentMiB());
  return 0;
}
