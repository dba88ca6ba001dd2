// The built-in shapes. Flat faces carry constant normals of length 0.5 and,
// while a texture is current, texture coordinates repeating the texture
// TextureRepeat times; curved shapes take smooth normals from the quadric
// and leave the model-view matrix as they found it.
#include "services/opengl/ogl_shapes.h"

#include "builtins/intersect.h"
#include "services/opengl/ogl_state.h"

namespace {

// The bottom and top of a shape of that height by the position mode.
void Vertical(float height, float& bottom, float& top) {
  // With height 4 a shape spans 0 to 4 in position mode, standing on the current origin, and -2 to
  // 2 otherwise, centred on it.
  bottom = PositionMode ? 0.0f : -height / 2;
  top = PositionMode ? height : height / 2;
}

// One vertex with its texture coordinate (given only with a texture).
void Vertex(float x, float y, float z, float s, float t) {
  if (CurrentTexture != 0) GlglTexCoord2f(s, t);
  GlglVertex3f(x, y, z);
}

// A corner of a flat face; S and T already include the repeat factor.
struct TCorner {
  float X, Y, Z, S, T;
};

// Must run between GlglBegin(GL_QUADS) and GlglEnd. The callers list the corners counter-clockwise
// as seen from the side the normal points to; another order would turn the face's front inwards
// for culling and two-sided lighting.
void Face(float nx, float ny, float nz, const TCorner (&corners)[4]) {
  GlglNormal3f(nx, ny, nz);
  for (const TCorner& c : corners) Vertex(c.X, c.Y, c.Z, c.S, c.T);
}

}  // namespace

void DrawTriangle(float w, float h) {
  float b, t;
  Vertical(h, b, t);
  const float r = TextureRepeat;
  GlglBegin(GL_TRIANGLES);
  GlglNormal3f(0, 0, 0.5f);
  // The tip takes the middle of the texture's top edge: with a repeat of 2 it gets (1, 2), between
  // the lower corners at (0, 0) and (2, 0).
  Vertex(0, t, 0, r / 2, r);
  Vertex(-w / 2, b, 0, 0, 0);
  Vertex(w / 2, b, 0, r, 0);
  GlglEnd();
}

void DrawQuad(float w, float h) {
  float b, t;
  Vertical(h, b, t);
  const float r = TextureRepeat;
  GlglBegin(GL_QUADS);
  Face(0, 0, 0.5f, {{-w / 2, b, 0, 0, 0}, {w / 2, b, 0, r, 0}, {w / 2, t, 0, r, r}, {-w / 2, t, 0, 0, r}});
  GlglEnd();
}

void DrawPyramid(float w, float h, float d) {
  float b, t;
  Vertical(h, b, t);
  const float r = TextureRepeat, x = w / 2, z = d / 2;
  // One sloping side: its normal and the two ends of its bottom edge. The tip is common to the
  // four sides.
  struct TSide {
    float Nx, Ny, Nz, X1, Z1, X2, Z2;
  };
  // The sides run round the base, each starting at the corner where the one before ended. Their
  // normals are fixed and do not follow the proportions of the pyramid.
  const TSide sides[4] = {{0, 0.3f, 0.5f, -x, z, x, z},
                          {0.5f, 0.3f, 0, x, z, x, -z},
                          {0, 0.3f, -0.5f, x, -z, -x, -z},
                          {-0.5f, 0.3f, 0, -x, -z, -x, z}};
  GlglBegin(GL_TRIANGLES);
  for (const TSide& s : sides) {
    GlglNormal3f(s.Nx, s.Ny, s.Nz);
    Vertex(0, t, 0, r / 2, r);
    Vertex(s.X1, b, s.Z1, 0, 0);
    Vertex(s.X2, b, s.Z2, r, 0);
  }
  GlglEnd();
  // The base needs a batch of its own, because the primitive type cannot change between GlglBegin
  // and GlglEnd.
  GlglBegin(GL_QUADS);
  Face(0, -0.5f, 0, {{x, b, z, 0, 0}, {-x, b, z, r, 0}, {-x, b, -z, r, r}, {x, b, -z, 0, r}});
  GlglEnd();
}

void DrawCuboid(float w, float h, float d) {
  float b, t;
  Vertical(h, b, t);
  const float r = TextureRepeat, x = w / 2, z = d / 2;
  GlglBegin(GL_QUADS);
  Face(0, 0, 0.5f, {{-x, b, z, 0, 0}, {x, b, z, r, 0}, {x, t, z, r, r}, {-x, t, z, 0, r}});
  Face(0, 0, -0.5f, {{-x, b, -z, r, 0}, {-x, t, -z, r, r}, {x, t, -z, 0, r}, {x, b, -z, 0, 0}});
  Face(0, 0.5f, 0, {{-x, t, -z, 0, r}, {-x, t, z, 0, 0}, {x, t, z, r, 0}, {x, t, -z, r, r}});
  Face(0, -0.5f, 0, {{-x, b, -z, r, r}, {x, b, -z, 0, r}, {x, b, z, 0, 0}, {-x, b, z, r, 0}});
  Face(0.5f, 0, 0, {{x, b, -z, r, 0}, {x, t, -z, r, r}, {x, t, z, 0, r}, {x, b, z, 0, 0}});
  Face(-0.5f, 0, 0, {{-x, b, -z, 0, 0}, {-x, b, z, r, 0}, {-x, t, z, r, r}, {-x, t, -z, 0, r}});
  GlglEnd();
}

void DrawSphere(double radius, int slices, int stacks) {
  if (PositionMode) GlglTranslated(0, radius, 0);
  // The quadric's axis is z; this turn points it up along y, so the poles lie at top and bottom.
  // The steps are then undone in reverse order, which restores the matrix without using a stack
  // level.
  GlglRotated(-90, 1, 0, 0);
  GlgluSphere(GlQuadric, radius, slices, stacks);
  GlglRotated(90, 1, 0, 0);
  if (PositionMode) GlglTranslated(0, -radius, 0);
}

void DrawDisk(double inner, double outer, int slices) {
  // The disk stands upright in the x-y plane. Raising it by the outer radius puts the lowest point
  // of a full rim at y = 0.
  if (PositionMode) GlglTranslated(0, outer, 0);
  GlgluDisk(GlQuadric, inner, outer, slices, 1);
  if (PositionMode) GlglTranslated(0, -outer, 0);
}

void DrawPartialDisk(double inner, double outer, int slices, double start, double sweep) {
  if (PositionMode) GlglTranslated(0, outer, 0);
  GlgluPartialDisk(GlQuadric, inner, outer, slices, 1, start, sweep);
  if (PositionMode) GlglTranslated(0, -outer, 0);
}

void DrawTube(double base, double top, double height, int slices) {
  GlglRotated(-90, 1, 0, 0);
  // After the turn z points up, so the shift along z is vertical. The quadric grows from z = 0 to
  // height and must be lowered by half to be centred, the opposite case to the sphere and the
  // disks, which start out centred.
  if (!PositionMode) GlglTranslated(0, 0, -height / 2);
  GlgluCylinder(GlQuadric, base, top, height, slices, 1);
  if (!PositionMode) GlglTranslated(0, 0, height / 2);
  GlglRotated(90, 1, 0, 0);
}

void DrawCylinder(double base, double top, double height, int slices) {
  GlglRotated(-90, 1, 0, 0);
  if (!PositionMode) GlglTranslated(0, 0, -height / 2);
  GlgluCylinder(GlQuadric, base, top, height, slices, 1);
  // The top cap lies at the far end of the wall, and the matrix must come back to the base before
  // the lower cap is drawn.
  GlglTranslated(0, 0, height);
  GlgluDisk(GlQuadric, 0, top, slices, 1);
  GlglTranslated(0, 0, -height);
  // The two half turns amount to one about the y axis of this frame: the lower cap faces outwards,
  // away from the wall, while its points keep their y coordinate.
  GlglRotated(180, 1, 0, 0);
  GlglRotated(180, 0, 0, 1);
  GlgluDisk(GlQuadric, 0, base, slices, 1);
  GlglRotated(-180, 0, 0, 1);
  GlglRotated(-180, 1, 0, 0);
  if (!PositionMode) GlglTranslated(0, 0, height / 2);
  GlglRotated(90, 1, 0, 0);
}
