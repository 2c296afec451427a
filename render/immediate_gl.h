// The OpenGL 1.1 immediate-mode calls a scene is made of, for EmitScene.
#pragma once

#include <GL/gl.h>

namespace trimbol {

struct ImmediateGl {
  void BeginLines() { glBegin(GL_LINES); }
  void BeginLineLoop() { glBegin(GL_LINE_LOOP); }
  void End() { glEnd(); }
  void Color3f(float r, float g, float b) { glColor3f(r, g, b); }
  void Color3d(double r, double g, double b) { glColor3d(r, g, b); }
  void Vertex2f(float x, float y) { glVertex2f(x, y); }
  void Vertex2d(double x, double y) { glVertex2d(x, y); }
  void Vertex2s(short x, short y) { glVertex2s(x, y); }
  void LineWidth(float pixels) { glLineWidth(pixels); }
};

}  // namespace trimbol
