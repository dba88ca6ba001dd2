// Binding of the OpenGL, GLU and WGL function pointers at run time.
#include "services/opengl/gl_api.h"

// decltype takes the full type, calling convention included, from the SDK's declaration.
#define TOLMIC_GL_POINTER(name) decltype(&::name) Gl##name = nullptr;
TOLMIC_GL_FUNCTIONS(TOLMIC_GL_POINTER)
TOLMIC_GLU_FUNCTIONS(TOLMIC_GL_POINTER)
#undef TOLMIC_GL_POINTER

namespace {

bool Loaded = false;

template <typename Fn>
bool Bind(HMODULE module, const char* name, Fn& target) {
  // A missing export leaves target null.
  target = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
  return target != nullptr;
}

}  // namespace

const char* LoadGlLibraries() {
  HMODULE gl = LoadLibraryA("OpenGL32.DLL");
  if (!gl) return "OpenGL32.dll";
  HMODULE glu = LoadLibraryA("GLu32.DLL");
  if (!glu) return "Glu32.dll";
  if (Loaded) return nullptr;
  bool all = true;
// Bind stands left of && so that the remaining pointers are still bound after one has failed.
#define TOLMIC_GL_BIND(name) all = Bind(gl, #name, Gl##name) && all;
  TOLMIC_GL_FUNCTIONS(TOLMIC_GL_BIND)
#undef TOLMIC_GL_BIND
  if (!all) return "OpenGL32.dll";
#define TOLMIC_GLU_BIND(name) all = Bind(glu, #name, Gl##name) && all;
  TOLMIC_GLU_FUNCTIONS(TOLMIC_GLU_BIND)
#undef TOLMIC_GLU_BIND
  if (!all) return "Glu32.dll";
  // Set only when both lists are complete, so a failed binding is tried again on the next call.
  Loaded = true;
  return nullptr;
}

bool GlLibrariesLoaded() { return Loaded; }
