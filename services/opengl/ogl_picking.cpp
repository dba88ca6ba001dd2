// The OGL members that relate the scene to the window's pixels: projecting a
// point to window coordinates, its distance from a pixel or the mouse, and
// picking the object under a pixel with OpenGL's selection mode.
#include <windows.h>

#include <cmath>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/statement_state.h"
#include "gui/window_capture.h"
#include "services/opengl/ogl_state.h"

namespace {

GLuint SelectBuffer[256];
int32_t SelectHitCount = 0;

// The point projected with the current matrices and viewport: window x and
// y counted from the top left of the client area, and the depth.
void ProjectPoint(const double* point, int32_t& x, int32_t& y, double& depth) {
  GLdouble model[16], projection[16];
  GLint viewport[4];
  GlglGetDoublev(GL_MODELVIEW_MATRIX, model);
  GlglGetDoublev(GL_PROJECTION_MATRIX, projection);
  GlglGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx = 0, wy = 0, wz = 0;
  GlgluProject(point[0], point[1], point[2], model, projection, viewport, &wx, &wy, &wz);
  RECT client = {};
  GetClientRect(GlWindow, &client);
  x = int32_t(std::lround(wx));
  y = int32_t(client.bottom - client.top) - int32_t(std::lround(wy));
  depth = wz;
}

void DistanceResult(const double* point, int32_t px, int32_t py) {
  int32_t x = 0, y = 0;
  double depth = 0;
  ProjectPoint(point, x, y, depth);
  const double dx = x - px, dy = y - py;
  const double sum = dx * dx + dy * dy;
  SetIntResult(sum == 0 ? 0 : int32_t(std::lround(std::sqrt(sum))));
}

// The cell of a "%" or "&" variable passed by reference.
int32_t* ReferenceArg(TFunctionCall& call, char terminator) {
  EvalParam(call.Params, terminator, EvalMode::Reference);
  return reinterpret_cast<int32_t*>(uintptr_t(uint32_t(EvalResult.IntValue)));
}

}  // namespace

void FnOglTwoD(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double point[3];
  for (double& d : point) d = ReadFloatArg(call, ',');
  int32_t* vx = ReferenceArg(call, ',');
  int32_t* vy = ReferenceArg(call, ')');
  int32_t x = 0, y = 0;
  double depth = 0;
  ProjectPoint(point, x, y, depth);
  if (vx) *vx = x;
  if (vy) *vy = y;
  SetFloatResult(depth);
}

void FnOglTestXY(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double point[3];
  for (double& d : point) d = ReadFloatArg(call, ',');
  const int32_t px = ReadIntArg(call, ',');
  const int32_t py = ReadIntArg(call, ')');
  DistanceResult(point, px, py);
}

void FnOglTestMouse(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double point[3];
  ReadDoubles(call, point, 3);
  DistanceResult(point, MouseX, MouseY);
}

void FnOglStartTest(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const double x = ReadFloatArg(call, ',');
  const bool sized = MoreArguments();
  const double y = ReadFloatArg(call, sized ? ',' : ')');
  double width = 0.1, height = 0.1;
  if (sized) {
    width = ReadFloatArg(call, ',');
    height = ReadFloatArg(call, ')');
  }
  GLint viewport[4];
  GlglGetIntegerv(GL_VIEWPORT, viewport);
  GlglSelectBuffer(256, SelectBuffer);
  GlglRenderMode(GL_SELECT);
  GlglInitNames();
  GlglPushName(0);
  GlglMatrixMode(GL_PROJECTION);
  GlglPushMatrix();
  GlglLoadIdentity();
  GlgluPickMatrix(x, viewport[3] - y, width, height, viewport);
  int w = 0, h = 0;
  GlClientSize(w, h);
  MultiplyStandardPerspective(w, h);
  GlglMatrixMode(GL_MODELVIEW);
  SetIntResult(1);
}

void FnOglSetName(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  GlglLoadName(GLuint(ReadIntArg(call, ')')));
  SetIntResult(1);
}

void FnOglEndTest(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  GlglMatrixMode(GL_PROJECTION);
  GlglPopMatrix();
  SelectHitCount = GlglRenderMode(GL_RENDER);
  int32_t result = -1;
  // Each hit record of the single-name scheme is four words: name count,
  // minimum depth, maximum depth, name. The nearest wins, the first on a tie.
  const int hits = SelectHitCount > 64 ? 64 : SelectHitCount;
  GLuint best = 0;
  for (int i = 0; i < hits; ++i) {
    const GLuint* record = SelectBuffer + i * 4;
    if (i == 0 || record[1] < best) {
      best = record[1];
      result = int32_t(record[3]);
    }
  }
  SetIntResult(result);
}

void FnOglSelectBuffer(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const int32_t index = ReadIntArg(call, ')');
  if (index == -1) SetIntResult(SelectHitCount);
  else if (index >= 0 && index <= 255) SetIntResult(int32_t(SelectBuffer[index]));
  else SetIntResult(-1);
}
