// The shape members of OGL and OGL.DRAW, which draws one scene record of the
// structure OGLSPRITE and moves it by the time elapsed since its last draw.
#include <windows.h>

#include <cmath>
#include <cstring>
#include <string>

#include "builtins/intersect.h"
#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "services/opengl/ogl_shapes.h"
#include "services/opengl/ogl_state.h"
#include "services/opengl/sprite_motion.h"

namespace {

// Draws shapes by two routes, both of which begin with RequireGl. The shape members read their
// numbers from the call, pass them to the matching Draw function and give 1. FnOglDraw takes a
// record from the program's memory instead: it places, turns, colours and textures a copy, lets
// DrawSpriteShape choose the shape by the type text, has AdvanceSprite move the copy and writes it
// back.
int WholeNumber(double value) { return int(std::trunc(value)); }

// Draws the record's shape; false (after error 411) for a type it has not.
bool DrawSpriteShape(const TSpriteRecord& s, const std::string& type) {
  const float x = float(s.X), y = float(s.Y), z = float(s.Z);
  // X, Y, Z, A and B change their meaning with the type: a SPHERE takes X as radius, A as slices
  // and B as stacks, a PARTIALDISK takes Z and A as its angles. Counts are cut towards zero, so
  // 12.9 slices become 12.
  const int a = WholeNumber(s.A), b = WholeNumber(s.B);
  if (type == "CUBOID") DrawCuboid(x, y, z);
  else if (type == "PYRAMID") DrawPyramid(x, y, z);
  else if (type == "QUAD") DrawQuad(x, y);
  else if (type == "TRIANGLE") DrawTriangle(x, y);
  else if (type == "CYLINDER") DrawCylinder(s.X, s.Y, s.Z, b);
  else if (type == "TUBE") DrawTube(s.X, s.Y, s.Z, b);
  else if (type == "DISK") DrawDisk(s.X, s.Y, b);
  else if (type == "PARTIALDISK") DrawPartialDisk(s.X, s.Y, b, s.Z, s.A);
  else if (type == "SPHERE") DrawSphere(s.X, a, b);
  else if (type == "LIST") GlglCallList(GLuint(a));
  else {
    RaiseError(GlErr::BadObjectType, type);
    return false;
  }
  return true;
}

}  // namespace

void FnOglTriangle(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[2];
  ReadDoubles(call, v, 2);
  DrawTriangle(float(v[0]), float(v[1]));
  SetIntResult(1);
}

void FnOglQuad(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[2];
  ReadDoubles(call, v, 2);
  DrawQuad(float(v[0]), float(v[1]));
  SetIntResult(1);
}

void FnOglPyramid(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[3];
  ReadDoubles(call, v, 3);
  DrawPyramid(float(v[0]), float(v[1]), float(v[2]));
  SetIntResult(1);
}

void FnOglCuboid(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[3];
  ReadDoubles(call, v, 3);
  DrawCuboid(float(v[0]), float(v[1]), float(v[2]));
  SetIntResult(1);
}

void FnOglSphere(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  // Separate statements keep the reads in the order of the text; C++ may evaluate the arguments of
  // one call in any order.
  const double radius = ReadFloatArg(call, ',');
  const int32_t slices = ReadIntArg(call, ',');
  const int32_t stacks = ReadIntArg(call, ')');
  DrawSphere(radius, slices, stacks);
  SetIntResult(1);
}

void FnOglDisk(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const double inner = ReadFloatArg(call, ',');
  const double outer = ReadFloatArg(call, ',');
  const int32_t slices = ReadIntArg(call, ')');
  DrawDisk(inner, outer, slices);
  SetIntResult(1);
}

void FnOglPartialDisk(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const double inner = ReadFloatArg(call, ',');
  const double outer = ReadFloatArg(call, ',');
  const int32_t slices = ReadIntArg(call, ',');
  const double start = ReadFloatArg(call, ',');
  const double sweep = ReadFloatArg(call, ')');
  DrawPartialDisk(inner, outer, slices, start, sweep);
  SetIntResult(1);
}

void FnOglTube(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[3];
  for (double& d : v) d = ReadFloatArg(call, ',');
  const int32_t slices = ReadIntArg(call, ')');
  DrawTube(v[0], v[1], v[2], slices);
  SetIntResult(1);
}

void FnOglCylinder(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  double v[3];
  // ReadDoubles would end the third number with ")", but here the slice count still follows.
  for (double& d : v) d = ReadFloatArg(call, ',');
  const int32_t slices = ReadIntArg(call, ')');
  DrawCylinder(v[0], v[1], v[2], slices);
  SetIntResult(1);
}

void FnOglDraw(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  EvalParam(call.Params, ')', EvalMode::Any);
  const TRPar area = EvalResult;
  SetIntResult(1);
  // Checked before the address is used, since a whole record is read from it and later written to
  // it.
  if (area.AreaKind == ' ' || area.AreaSize < SpriteRecordSize) {
    RaiseError(Err::BadFunctionValue, "");
    return;
  }
  // A 32-bit address is widened without its sign, so 0x80001000 does not become
  // 0xFFFFFFFF80001000.
  const uint64_t address =
      area.ValueType == VT_INT64 ? uint64_t(area.Int64Value) : uint64_t(uint32_t(area.IntValue));
  unsigned char* place = reinterpret_cast<unsigned char*>(uintptr_t(address));
  TSpriteRecord s;
  std::memcpy(&s, place, sizeof s);
  GlglPushAttrib(GL_ALL_ATTRIB_BITS);
  GlglPushMatrix();
  GlglTranslated(s.Pos[0], s.Pos[1], s.Pos[2]);
  char typeText[33] = {};
  // Copying 32 bytes into 33 zeroed ones ends the text even when the field is full.
  std::memcpy(typeText, s.Typ, 32);
  const std::string type = UpperCaseAscii(typeText);
  // The height of the point the shape turns about in position mode. A CUBOID with Y = 4 stands
  // from 0 to 4, so it is raised by 2, turned and lowered by 2, and spins about its middle instead
  // of its base.
  const double lift = type == "SPHERE" ? s.X : (type == "DISK" || type == "PARTIALDISK") ? s.Y : s.Y / 2;
  if (PositionMode) GlglTranslated(0, lift, 0);
  GlglRotated(s.Rot[0], 1, 0, 0);
  GlglRotated(s.Rot[1], 0, 1, 0);
  GlglRotated(s.Rot[2], 0, 0, 1);
  if (PositionMode) GlglTranslated(0, -lift, 0);
  GlglColor4f(float(s.Color[0]), float(s.Color[1]), float(s.Color[2]), float(s.Color[3]));
  SelectTexture(GLuint(s.Textur), float(s.TexturM));
  const bool drawn = DrawSpriteShape(s, type);
  // Moved after drawing, so the new position shows at the next draw. An unknown type leaves the
  // record as it was, but both pops still run to balance the pushes.
  if (drawn) AdvanceSprite(s, GetTickCount());
  GlglPopMatrix();
  GlglPopAttrib();
  if (drawn) std::memcpy(place, &s, sizeof s);
}
