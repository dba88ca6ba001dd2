// The state the OGL members share: the window and context OpenGL draws into,
// the quadric of the curved shapes, the texture the shapes apply, and the
// helpers every member uses (the context test, argument lists, the
// standard projection).
#pragma once
#include <windows.h>

#include <cstdint>

#include "gui/opengl_window.h"
#include "services/opengl/gl_api.h"

struct TFunctionCall;

extern HDC GlWindowDC;         // the window's DC taken by OGL.INIT
extern HGLRC GlContext;        // the rendering context OGL.INIT made
extern GLUquadric* GlQuadric;  // used by every curved shape
extern GLuint CurrentTexture;  // 0: the shapes give no texture coordinates
extern float TextureRepeat;    // how often a texture repeats across a face

// Marks the member found; raises error 400 and gives false while OpenGL is
// not initialised.
bool RequireGl(TFunctionCall& call);

// Reads count numeric arguments as doubles, the last one ended by ")".
void ReadDoubles(TFunctionCall& call, double* out, int count);

// The client size of GlWindow, with a height of 0 counted as 1.
void GlClientSize(int& width, int& height);

// The aspect ratio of the standard projection: OGLW2H when above 0, else
// width / height.
double StandardAspect(int width, int height);

// True when an argument follows in the call's text (not just its end).
bool ArgumentFollows();

// gluPerspective of the standard projection multiplied onto the current
// matrix: 45 degrees, the OGLW2H ratio or the window's, near 0.1, far
// OGLDEPTH. Returns the aspect ratio.
double MultiplyStandardPerspective(int width, int height);

// Viewport (0, 0, w, h), projection matrix := the standard projection.
double SetStandardProjection();

// The floating-point exception masks set while OpenGL is in use and the
// ones restored when it ends.
void MaskFloatExceptions();
void RestoreFloatExceptions();

// The layer's error numbers.
namespace GlErr {
constexpr int NoDeviceContext = 401;
constexpr int NoPixelFormat = 402;
constexpr int PixelFormatNotSet = 403;
constexpr int NoRenderContext = 404;
constexpr int RenderContextNotActive = 405;
constexpr int BadTextureFile = 406;       // "Ungültige Textur-Datei: "
constexpr int BadTmglFile = 407;          // "Fehler in TMGL-Datei: "
constexpr int TmglNotFound = 408;         // "TMGL-Daten nicht gefunden."
constexpr int BadTmglType = 410;          // "Ungültiger TMGL-Typ: "
constexpr int BadObjectType = 411;        // "Ungültger Objekttyp: "
constexpr int BadTmglNumber = 412;        // "Ungültige TMGL-Nummer!"
}  // namespace GlErr

// Releases the context, the window DC and the quadric that OGL.INIT made.
void ReleaseGlContext();

// CurrentTexture and TextureRepeat := texture and repeat; texture 0 switches
// texturing off, any other is switched on and bound.
void SelectTexture(GLuint texture, float repeat);
