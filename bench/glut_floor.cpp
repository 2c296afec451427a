// The floor the window is measured against: a plain GLUT program, one double-buffered window
// of the panel's size running the window's ticks and drawing their frames (the same scene and
// calls) on a 16 ms timer, and nothing else.
// Prints the same figures as the window probe.   trimbol_glut_floor [ANIMATED_SECONDS]
#include <GL/freeglut.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/process_figures.h"
#include "mechanism/animation_tick.h"
#include "mechanism/text_tick_io.h"
#include "render/immediate_gl.h"
#include "render/scene.h"
#include "render/scene_emit.h"

namespace {

using trimbol::kPanelHeight;
using trimbol::kPanelWidth;
constexpr unsigned kTickMs = trimbol::kTickMilliseconds;
constexpr double kSettleSeconds = 0.5;

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

trimbol::Scene scene;
double animatedSeconds = 5.0;
long long frames = 0;
double measureStart = 0, cpuStart = 0, serverCpuStart = 0;
std::unique_ptr<trimbol::FreshStart> ticker;
long long framesAtStart = 0;

void Draw() {
  glViewport(0, 0, glutGet(GLUT_WINDOW_WIDTH), glutGet(GLUT_WINDOW_HEIGHT));
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPushMatrix();
  trimbol::ImmediateGl gl;
  trimbol::EmitScene(scene, gl);
  glPopMatrix();
  glutSwapBuffers();
  if (frames++ == 0) {
    std::printf("startup_to_first_frame_s %.3f\n", SecondsSinceProcessStart());
    measureStart = Now() + kSettleSeconds;
  }
}

void Tick(int) {
  glutTimerFunc(kTickMs, Tick, 0);
  // The window's own tick and frame: model, scene, the same calls.
  const trimbol::DrawnPose pose = ticker->Tick();
  scene = trimbol::BuildScene(ticker->State(), pose);
  glutPostRedisplay();
  const double now = Now();
  if (cpuStart == 0 && frames > 0 && now >= measureStart) {
    cpuStart = CpuSeconds();
    serverCpuStart = ServerCpuSeconds();
    framesAtStart = frames;
    measureStart = now;
  } else if (cpuStart != 0 && now - measureStart >= animatedSeconds) {
    const double wall = now - measureStart;
    std::printf("animated_wall_s %.3f\n", wall);
    std::printf("ticks_per_s %.2f\n", static_cast<double>(frames - framesAtStart) / wall);
    std::printf("cpu_s_per_animated_s %.3f\n", (CpuSeconds() - cpuStart) / wall);
    std::printf("server_cpu_s_per_animated_s %.3f\n", (ServerCpuSeconds() - serverCpuStart) / wall);
    std::printf("peak_rss_mib %.1f\n", PeakResidentMiB());
    std::fflush(stdout);
    std::exit(0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  glutInit(&argc, argv);
  if (argc > 1) animatedSeconds = std::atof(argv[1]);
  ticker = std::make_unique<trimbol::FreshStart>(trimbol::DesignParameterTexts());
  const trimbol::DrawnPose pose = ticker->Tick();
  scene = trimbol::BuildScene(ticker->State(), pose);

  glutInitDisplayMode(GLUT_DOUBLE | GLUT_RGBA);
  glutInitWindowSize(kPanelWidth, kPanelHeight);
  glutCreateWindow("floor");
  glutDisplayFunc(Draw);
  glutTimerFunc(kTickMs, Tick, 0);
  glutMainLoop();
  return 0;
}
