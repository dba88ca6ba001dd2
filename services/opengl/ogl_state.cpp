// The shared OpenGL state and the helpers of every OGL member.
#include "services/opengl/ogl_state.h"

#include <float.h>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "core/statement_state.h"

// Holds the drawing state that the OGL members and shapes share, and the helpers around it. A
// member calls RequireGl first and returns at once on false, as the error and the result 0 are
// then set. SetStandardProjection builds on GlClientSize and MultiplyStandardPerspective and
// leaves the projection matrix as the current one.
HDC GlWindowDC = nullptr;
HGLRC GlContext = nullptr;
GLUquadric* GlQuadric = nullptr;
GLuint CurrentTexture = 0;
float TextureRepeat = 1.0f;

namespace {

bool MasksSaved = false;
unsigned SavedMasks = 0;

}  // namespace

bool RequireGl(TFunctionCall& call) {
  call.FunctionFound = true;
  if (GlWindow) return true;
  RaiseError(Err::OpenGlNotInitialized, "");
  SetIntResult(0);
  return false;
}

void ReadDoubles(TFunctionCall& call, double* out, int count) {
  for (int i = 0; i < count; ++i) out[i] = ReadFloatArg(call, i + 1 < count ? ',' : ')');
}

void GlClientSize(int& width, int& height) {
  RECT client = {};
  GetClientRect(GlWindow, &client);
  width = client.right - client.left;
  height = client.bottom - client.top;
  // Keeps the division in StandardAspect from meeting a zero height.
  if (height == 0) height = 1;
}

double StandardAspect(int width, int height) {
  return Settings.OglW2H > 0 ? Settings.OglW2H : double(width) / double(height);
}

bool ArgumentFollows() { return !StatementArgs.empty() && StatementArgs != ")"; }

double MultiplyStandardPerspective(int width, int height) {
  const double aspect = StandardAspect(width, height);
  GlgluPerspective(45.0, aspect, 0.1, Settings.OglDepth);
  return aspect;
}

double SetStandardProjection() {
  int width = 0, height = 0;
  GlClientSize(width, height);
  GlglViewport(0, 0, width, height);
  GlglMatrixMode(GL_PROJECTION);
  // The perspective is multiplied onto the current matrix, so the old projection must be cleared
  // first.
  GlglLoadIdentity();
  return MultiplyStandardPerspective(width, height);
}

// Drivers may compute with values that would trap under unmasked exceptions;
// all of them are masked (x87 and SSE) while OpenGL is in use.
void MaskFloatExceptions() {
  // Only the first call saves the masks; a repeated one would otherwise save the fully masked
  // state as the program's own.
  if (!MasksSaved) {
    SavedMasks = _controlfp(0, 0) & _MCW_EM;
    MasksSaved = true;
  }
  _controlfp(_MCW_EM, _MCW_EM);
}

void RestoreFloatExceptions() {
  if (!MasksSaved) return;
  // The second argument limits the change to the exception masks; rounding and precision stay as
  // they are.
  _controlfp(SavedMasks, _MCW_EM);
  MasksSaved = false;
}
