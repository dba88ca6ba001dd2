// The OpenGL, GLU and WGL functions the OGL members call, bound at run time
// from opengl32.dll and glu32.dll when OGL.INIT loads them, so that programs
// that never draw in 3D load neither library. Each function is called
// through a pointer named like the function with a "Gl" prefix: GlglEnable.
#pragma once
#include <windows.h>

#include <GL/gl.h>
#include <GL/glu.h>

#define TOLMIC_GL_FUNCTIONS(F)                                                              \
  F(glShadeModel) F(glClearColor) F(glFogi) F(glFogf) F(glFogfv) F(glHint) F(glClearDepth)  \
  F(glEnable) F(glDisable) F(glDepthFunc) F(glColorMaterial) F(glViewport) F(glMatrixMode)  \
  F(glLoadIdentity) F(glClear) F(glTranslated) F(glRotated) F(glScaled) F(glColor4f)         \
  F(glPushAttrib) F(glPopAttrib) F(glPushMatrix) F(glPopMatrix) F(glBlendFunc)              \
  F(glGenLists) F(glNewList) F(glEndList) F(glCallList) F(glDeleteLists) F(glRasterPos2f)   \
  F(glListBase) F(glCallLists) F(glGetIntegerv) F(glGetDoublev) F(glSelectBuffer)           \
  F(glRenderMode) F(glInitNames) F(glPushName) F(glLoadName) F(glBegin) F(glEnd)            \
  F(glVertex3f) F(glNormal3f) F(glTexCoord2f) F(glGenTextures) F(glBindTexture)             \
  F(glTexParameteri) F(glTexEnvf) F(glDeleteTextures) F(glVertexPointer) F(glColorPointer)  \
  F(glTexCoordPointer) F(glNormalPointer) F(glEnableClientState) F(glDrawArrays)            \
  F(glGetError) F(wglCreateContext) F(wglMakeCurrent) F(wglDeleteContext)                   \
  F(wglUseFontBitmapsA) F(wglUseFontOutlinesA) F(wglGetCurrentContext)

#define TOLMIC_GLU_FUNCTIONS(F)                                                             \
  F(gluPerspective) F(gluNewQuadric) F(gluDeleteQuadric) F(gluQuadricNormals)               \
  F(gluQuadricTexture) F(gluSphere) F(gluDisk) F(gluPartialDisk) F(gluCylinder)             \
  F(gluErrorString) F(gluBuild2DMipmaps) F(gluProject) F(gluPickMatrix)

#define TOLMIC_GL_POINTER(name) extern decltype(&::name) Gl##name;
TOLMIC_GL_FUNCTIONS(TOLMIC_GL_POINTER)
TOLMIC_GLU_FUNCTIONS(TOLMIC_GL_POINTER)
#undef TOLMIC_GL_POINTER

// Loads both libraries (kept loaded for the rest of the run) and binds the
// pointers. Returns nullptr on success, else the library name for error 247
// ("OpenGL32.dll" or "Glu32.dll").
const char* LoadGlLibraries();

// True once LoadGlLibraries has bound every pointer.
bool GlLibrariesLoaded();
