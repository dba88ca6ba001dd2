// OGL members that set up and end the context, start and present a picture,
// move the coordinate system, set colour, blending and fog, record display
// lists and print text with OpenGL fonts.
#include <windows.h>

#include <string>

#include "builtins/intersect.h"
#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/statement_state.h"
#include "services/opengl/ogl_state.h"

namespace {

// The argument is cut to its low 32 bits and sign-extended to pointer width, the form in which
// Windows handles survive a 32-bit value.
HWND WindowArg(TFunctionCall& call, char terminator) {
  return reinterpret_cast<HWND>(static_cast<intptr_t>(static_cast<int32_t>(ReadInt64Arg(call, terminator))));
}

// The font handle argument, selected into the window's DC for a font member;
// the DC is released by the caller.
HDC FontDC(TFunctionCall& call) {
  // An outline font has an extrusion argument after the handle and a bitmap font has none, so the
  // terminator depends on what follows.
  const int64_t font = ReadInt64Arg(call, MoreArguments() ? ',' : ')');
  HDC dc = GetDC(GlWindow);
  if (dc) SelectObject(dc, reinterpret_cast<HGDIOBJ>(static_cast<intptr_t>(static_cast<int32_t>(font))));
  return dc;
}

// Needs a current context. The fog gets the same colour as the cleared background, so that distant
// objects fade into it.
void SetGlState(float red, float green, float blue, int32_t lightMode) {
  GlglShadeModel(GL_SMOOTH);
  GlglClearColor(red, green, blue, 1.0f);
  const GLfloat fogColor[4] = {red, green, blue, 1.0f};
  GlglFogi(GL_FOG_MODE, GL_EXP);
  GlglFogfv(GL_FOG_COLOR, fogColor);
  GlglHint(GL_FOG_HINT, GL_DONT_CARE);
  GlglClearDepth(1.0);
  GlglEnable(GL_DEPTH_TEST);
  GlglDepthFunc(GL_LEQUAL);
  GlglHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
  if (lightMode >= 1) {
    GlglEnable(GL_LIGHT0);
    GlglEnable(GL_LIGHTING);
    GlglEnable(GL_COLOR_MATERIAL);
    static const GLenum materials[] = {GL_AMBIENT_AND_DIFFUSE, GL_DIFFUSE, GL_AMBIENT, GL_SPECULAR,
                                       GL_EMISSION};
    // Modes 1 to 5 pick the material property that follows the drawing colour: 1 is ambient and
    // diffuse, 5 is emission. A higher mode still turns the light on but keeps OpenGL's default
    // property.
    if (lightMode <= 5) GlglColorMaterial(GL_FRONT_AND_BACK, materials[lightMode - 1]);
  }
}

}  // namespace

// Frees the quadric, the context and the window's DC, clearing each variable so that a repeated
// call does nothing. GlWindow must still be the window the DC came from, so callers change it only
// afterwards.
void ReleaseGlContext() {
  if (!GlLibrariesLoaded()) return;
  if (GlQuadric) GlgluDeleteQuadric(GlQuadric);
  GlQuadric = nullptr;
  if (GlContext) {
    // The context is detached from this thread before it is deleted, but only when it is the
    // current one; another context stays current.
    if (GlwglGetCurrentContext() == GlContext) GlwglMakeCurrent(nullptr, nullptr);
    GlwglDeleteContext(GlContext);
  }
  GlContext = nullptr;
  if (GlWindowDC) ReleaseDC(GlWindow, GlWindowDC);
  GlWindowDC = nullptr;
}

void FnOglInit(TFunctionCall& call) {
  call.FunctionFound = true;
  // Kept in a local, because ReleaseGlContext below still needs the old GlWindow to release its
  // DC.
  HWND window = WindowArg(call, ',');
  double rgb[3];
  for (double& c : rgb) c = ReadFloatArg(call, ',');
  const bool formatGiven = MoreArguments();
  const int32_t lightMode = ReadIntArg(call, formatGiven ? ',' : ')');
  const int32_t givenFormat = formatGiven ? ReadIntArg(call, ')') : 0;
  // Every early return below leaves this 0 as the result; only a complete setup replaces it with
  // the DC.
  SetIntResult(0);
  // A second OGL.INIT ends the first context before it binds the new one.
  ReleaseGlContext();
  GlWindow = window;
  if (const char* missing = LoadGlLibraries()) {
    RaiseError(Err::DllLoadFailed, missing);
    return;
  }
  MaskFloatExceptions();
  PIXELFORMATDESCRIPTOR pfd = {};
  static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40);
  pfd.nSize = sizeof(pfd);
  pfd.nVersion = 1;
  pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
  pfd.iPixelType = PFD_TYPE_RGBA;
  pfd.cColorBits = 24;
  pfd.cDepthBits = 16;
  HDC dc = GetDC(window);
  if (!dc) {
    RaiseError(GlErr::NoDeviceContext, "");
    return;
  }
  // Stored before the steps that can fail, so that after an error the next ReleaseGlContext gives
  // the DC back. The same holds for GlContext below.
  GlWindowDC = dc;
  // A format number given by the program is used as it is; otherwise Windows picks the nearest
  // match to pfd.
  const int format = formatGiven ? givenFormat : ChoosePixelFormat(dc, &pfd);
  if (format == 0) {
    RaiseError(GlErr::NoPixelFormat, "");
    return;
  }
  // A window keeps its pixel format: setting the same one again is no error.
  if (GetPixelFormat(dc) != format && !SetPixelFormat(dc, format, &pfd)) {
    RaiseError(GlErr::PixelFormatNotSet, "");
    return;
  }
  GlContext = GlwglCreateContext(dc);
  if (!GlContext) {
    RaiseError(GlErr::NoRenderContext, "");
    return;
  }
  if (!GlwglMakeCurrent(dc, GlContext)) {
    RaiseError(GlErr::RenderContextNotActive, "");
    return;
  }
  // From here on the calls act on the context just made current, so none of them can move above
  // GlwglMakeCurrent.
  SetGlState(float(rgb[0]), float(rgb[1]), float(rgb[2]), lightMode);
  GlQuadric = GlgluNewQuadric();
  GlgluQuadricNormals(GlQuadric, GLU_SMOOTH);
  GlgluQuadricTexture(GlQuadric, GL_TRUE);
  SetStandardProjection();
  GlglMatrixMode(GL_MODELVIEW);
  GlglLoadIdentity();
  // The low 32 bits of the handle are returned zero-extended, so the result is never negative.
  SetInt64Result(int64_t(uint32_t(reinterpret_cast<uintptr_t>(dc))));
}

void FnOglDone(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  ReleaseGlContext();
  GlWindow = nullptr;
  RestoreFloatExceptions();
  SetIntResult(1);
}

void FnOglShow(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  HDC dc = GetDC(GlWindow);
  // The result is 1 only when a DC was obtained and the buffers were swapped.
  const bool swapped = dc && SwapBuffers(dc);
  if (dc) ReleaseDC(GlWindow, dc);
  SetIntResult(swapped ? 1 : 0);
}

void FnOglClear(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  int width = 0, height = 0;
  GlClientSize(width, height);
  GlglViewport(0, 0, width, height);
  GLint renderMode = GL_RENDER;
  GlglGetIntegerv(GL_RENDER_MODE, &renderMode);
  const double aspect = StandardAspect(width, height);
  // In selection or feedback mode the projection is left alone, so one set up for picking survives
  // the clear. The viewport, the buffers and the modelview matrix are reset in every mode.
  if (renderMode == GL_RENDER) {
    GlglMatrixMode(GL_PROJECTION);
    GlglLoadIdentity();
    MultiplyStandardPerspective(width, height);
  }
  GlglMatrixMode(GL_MODELVIEW);
  GlglClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_ACCUM_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  GlglLoadIdentity();
  SetFloatResult(aspect);
}

void FnOglPosMode(TFunctionCall& call) {
  call.FunctionFound = true;
  // True for 0 and below, false for positive numbers; no context is needed.
  PositionMode = ReadIntArg(call, ')') <= 0;
  SetIntResult(1);
}

void FnOglOrigin(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[3];
  ReadDoubles(call, v, 3);
  // The reset makes this position absolute, whereas FnOglMove adds to the present matrix and so
  // follows earlier moves, rotations and scalings.
  GlglLoadIdentity();
  GlglTranslated(v[0], v[1], v[2]);
  SetIntResult(1);
}

void FnOglMove(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[3];
  ReadDoubles(call, v, 3);
  GlglTranslated(v[0], v[1], v[2]);
  SetIntResult(1);
}

void FnOglRotate(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[3];
  ReadDoubles(call, v, 3);
  // Each call multiplies from the right, so a vertex is turned about z first, then y, then x. With
  // angles 90, 0, 90 the point (1,0,0) goes to (0,1,0) and then to (0,0,1).
  GlglRotated(v[0], 1, 0, 0);
  GlglRotated(v[1], 0, 1, 0);
  GlglRotated(v[2], 0, 0, 1);
  SetIntResult(1);
}

// Needs no context: without the libraries there is no matrix to scale.
void FnOglScale(TFunctionCall& call) {
  call.FunctionFound = true;
  const double s = ReadFloatArg(call, ')');
  if (GlLibrariesLoaded()) GlglScaled(s, s, s);
  SetIntResult(1);
}

void FnOglColor(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[4];
  ReadDoubles(call, v, 4);
  GlglColor4f(float(v[0]), float(v[1]), float(v[2]), float(v[3]));
  SetIntResult(1);
}

void FnOglPush(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  // The mask covers all attribute groups, the matrix mode among them.
  GlglPushAttrib(0xFFFFF);
  GlglPushMatrix();
  SetIntResult(1);
}

void FnOglPop(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  // The attributes come first: they restore the matrix mode that was set at the push, so the
  // matrix is then popped from the stack it was pushed on.
  GlglPopAttrib();
  GlglPopMatrix();
  SetIntResult(1);
}

void FnOglBlendMode(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const int32_t mode = ReadIntArg(call, ')');
  if (mode == 0) {
    GlglDisable(GL_BLEND);
    GlglEnable(GL_DEPTH_TEST);
  } else if (mode == 1) {
    GlglEnable(GL_BLEND);
    GlglBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    GlglEnable(GL_DEPTH_TEST);
  } else if (mode == 2) {
    // Additive blending only brightens, and with the depth test off nothing hides anything else,
    // so the drawing order does not matter. Mode numbers other than 0 to 2 change nothing.
    GlglEnable(GL_BLEND);
    GlglBlendFunc(GL_SRC_ALPHA, GL_ONE);
    GlglDisable(GL_DEPTH_TEST);
  }
  SetIntResult(1);
}

void FnOglFog(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[3];
  ReadDoubles(call, v, 3);
  SetIntResult(1);
  if (v[0] == 0) {
    GlglDisable(GL_FOG);
    return;
  }
  // 1 and 2 are exponential fog and take v[1] as density. Any other number except 0 is linear fog
  // from v[1] to v[2]: with 10 and 50, a point at distance 30 keeps (50 - 30) / (50 - 10) = half
  // of its own colour.
  if (v[0] == 1 || v[0] == 2) {
    GlglFogi(GL_FOG_MODE, v[0] == 1 ? GL_EXP : GL_EXP2);
    GlglFogf(GL_FOG_DENSITY, float(v[1]));
  } else {
    // An end distance of 0 is refused before any fog setting is touched, so the earlier fog stays
    // in force.
    if (v[2] == 0) {
      RaiseError(Err::BadFunctionValue, "");
      return;
    }
    GlglFogi(GL_FOG_MODE, GL_LINEAR);
    GlglFogf(GL_FOG_START, float(v[1]));
    GlglFogf(GL_FOG_END, float(v[2]));
  }
  GlglEnable(GL_FOG);
}

void FnOglStartList(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  GLuint list = 0;
  // A given number is recorded anew, replacing a list that already has it; without an argument a
  // free number is reserved. GL_COMPILE only records, so nothing is drawn until the list is
  // called.
  if (ArgumentFollows()) list = GLuint(ReadIntArg(call, ')'));
  else list = GlglGenLists(1);
  GlglNewList(list, GL_COMPILE);
  SetIntResult(int32_t(list));
}

void FnOglEndList(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  GlglEndList();
  SetIntResult(1);
}

void FnOglDrawList(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  GlglCallList(GLuint(ReadIntArg(call, ')')));
  SetIntResult(1);
}

void FnOglDeleteList(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  GlglDeleteLists(GLuint(ReadIntArg(call, ')')), 1);
  SetIntResult(1);
}

void FnOglLocate(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[2];
  ReadDoubles(call, v, 2);
  // The position goes through the current matrices, and OpenGL stores the current colour with it,
  // so for bitmap text a colour has to be set before this call.
  GlglRasterPos2f(float(v[0]), float(v[1]));
  SetIntResult(1);
}

void FnOglPrint(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const int32_t base = ReadIntArg(call, ',');
  const std::string text = ReadStringArg(call, ')');
  GlglPushAttrib(GL_LIST_BIT);
  // The font members build their first list for character 32, so each byte is offset by base - 32:
  // "A" (65) calls list base + 33. The attribute push and pop around it restore the previous list
  // base.
  GlglListBase(GLuint(base - 32));
  GlglCallLists(GLsizei(text.size()), GL_UNSIGNED_BYTE, text.data());
  GlglPopAttrib();
  SetIntResult(1);
}

void FnOglBitmapFont(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  HDC dc = FontDC(call);
  const GLuint base = GlglGenLists(256);
  // Characters 32 to 255 fill the first 224 of the 256 reserved lists. The DC must keep the font
  // selected until this call is done, so it is released afterwards.
  const bool made = dc && GlwglUseFontBitmapsA(dc, 32, 224, base);
  if (dc) ReleaseDC(GlWindow, dc);
  SetIntResult(made ? int32_t(base) : 0);
}

void FnOglOutlineFont(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  HDC dc = FontDC(call);
  const double extrusion = ReadFloatArg(call, ')');
  const GLuint base = GlglGenLists(256);
  // The call writes one entry per glyph, so the size must match the count of 224.
  static GLYPHMETRICSFLOAT metrics[224];
  const bool made = dc && GlwglUseFontOutlinesA(dc, 32, 224, base, 0.0f, float(extrusion),
                                                 WGL_FONT_POLYGONS, metrics);
  if (dc) ReleaseDC(GlWindow, dc);
  SetIntResult(made ? int32_t(base) : 0);
}

void FnOglErrorString(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t code = ReadIntArg(call, ')');
  const char* text = nullptr;
  // LoadGlLibraries returns null on success, hence the negation. No context is required, and an
  // unknown code or a failed load gives an empty string.
  if (!LoadGlLibraries()) text = reinterpret_cast<const char*>(GlgluErrorString(GLenum(code)));
  SetTextResult(text ? text : "");
}
