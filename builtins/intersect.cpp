// INTERSECT(kind, a, b): whether two rectangles, circles, spheres, boxes or
// OpenGL sprites, given as structure instances in memory, overlap.
#include "builtins/intersect.h"

#include <windows.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"

// Decides whether two shapes overlap by reading raw doubles at fixed offsets in their records.
// FnIntersect evaluates the kind and both arguments, takes the record size from the kind, copies
// both records into zero-filled buffers and passes them to ShapesIntersect. Cuboids and sprites
// are reduced to a TBox and share BoxesOverlap; the other kinds are compared directly.
// PositionMode affects sprites only.
bool PositionMode = true;

namespace {

// Copies the bytes because sprite offsets such as 33 and 233 are not multiples of eight, so a
// double there may be unaligned.
double At(const unsigned char* record, int offset) {
  double value;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

struct TBox {
  double Begin[3];
  double Size[3];
};

bool BoxesOverlap(const TBox& a, const TBox& b) {
  for (int axis = 0; axis < 3; ++axis) {
    // One separated axis is enough to rule out overlap. The strict comparison lets touching boxes
    // count: 0 to 2 and 2 to 5 overlap.
    if (a.Begin[axis] > b.Begin[axis] + b.Size[axis]) return false;
    if (b.Begin[axis] > a.Begin[axis] + a.Size[axis]) return false;
  }
  return true;
}

// A sprite's box: its sizes adjusted by shape type, placed around its
// position (on the vertical axis from posy up in the standing mode).
TBox SpriteBox(const unsigned char* record) {
  // The extra zero byte ends the text even when the name fills all 32 bytes.
  char typeText[33] = {};
  std::memcpy(typeText, record, 32);
  std::string type(typeText);
  CharUpperBuffA(type.data(), DWORD(type.size()));
  double x = At(record, 233), y = At(record, 241), z = At(record, 249);
  const auto in = [&type](const char* list) { return std::string(list).find(type) != std::string::npos; };
  if (in(" CYLINDER TUBE")) {
    x *= 2;
  } else if (in(" SPHERE")) {
    x *= 2;
    y = x;
  } else if (in(" QUAD TRIANGLE")) {
    z = 0;
  } else if (in(" DISK PARTIALDISK")) {
    x *= 2;
    y = x;
    z = 0;
  }
  const double posx = At(record, 33), posy = At(record, 41), posz = At(record, 49);
  // With posy 5 and height 2 the box spans 5 to 7 when standing, but 4 to 6 when centred.
  return TBox{{posx - x / 2, PositionMode ? posy : posy - y / 2, posz - z / 2}, {x, y, z}};
}

TBox CuboidBox(const unsigned char* r) {
  return TBox{{At(r, 0), At(r, 8), At(r, 16)}, {At(r, 24), At(r, 32), At(r, 40)}};
}

// The record at the argument's address, as many bytes as its area holds up
// to size; bytes the area lacks read as 0 (after error 200).
std::vector<unsigned char> CopyRecord(const TRPar& value, int32_t size) {
  std::vector<unsigned char> record(size_t(size), 0);
  int32_t available = value.AreaSize;
  if (available < size) RaiseError(Err::BadFunctionValue, "");
  if (available > size) available = size;
  // A 32-bit address goes through uint32_t so that one with its top bit set is not sign-extended.
  const uint64_t address =
      value.ValueType == VT_INT64 ? uint64_t(value.Int64Value) : uint64_t(uint32_t(value.IntValue));
  if (available > 0 && address != 0)
    std::memcpy(record.data(), reinterpret_cast<const void*>(uintptr_t(address)), size_t(available));
  return record;
}

}  // namespace

int32_t IntersectRecordSize(const std::string& kind) {
  if (kind == "R") return 32;
  if (kind == "D") return 24;
  if (kind == "S") return 32;
  if (kind == "C") return 48;
  if (kind == "O") return 277;
  return 0;
}

bool ShapesIntersect(char kind, const unsigned char* a, const unsigned char* b) {
  switch (kind) {
    case 'R':
      return !(At(a, 0) > At(b, 0) + At(b, 16) || At(a, 8) > At(b, 8) + At(b, 24) ||
               At(b, 0) > At(a, 0) + At(a, 16) || At(b, 8) > At(a, 8) + At(a, 24));
    case 'D':
      // Centres (0,0) and (3,4) are 5 apart, so radii 2 and 3 just touch and give true.
      return At(a, 16) + At(b, 16) >= std::hypot(At(a, 0) - At(b, 0), At(a, 8) - At(b, 8));
    case 'S': {
      const double dx = At(a, 0) - At(b, 0), dy = At(a, 8) - At(b, 8), dz = At(a, 16) - At(b, 16);
      return At(a, 24) + At(b, 24) >= std::sqrt(dx * dx + dy * dy + dz * dz);
    }
    case 'C': return BoxesOverlap(CuboidBox(a), CuboidBox(b));
    case 'O': return BoxesOverlap(SpriteBox(a), SpriteBox(b));
    default: return false;
  }
}

void FnIntersect(TFunctionCall& call) {
  call.FunctionFound = true;
  EvalParam(call.Params, ',', EvalMode::String);
  std::string kind = EvalResult.Text;
  CharUpperBuffA(kind.data(), DWORD(kind.size()));
  EvalParam(call.Params, ',', EvalMode::Any);
  // Copied at once, since evaluating the next argument overwrites EvalResult.
  const TRPar a = EvalResult;
  EvalParam(call.Params, ')', EvalMode::Any);
  const TRPar b = EvalResult;
  SetIntResult(0);
  const int32_t size = IntersectRecordSize(kind);
  if (size == 0) {
    RaiseError(Err::UnknownIntersectKind, kind);
    SetIntResult(0);
    return;
  }
  const std::vector<unsigned char> first = CopyRecord(a, size);
  const std::vector<unsigned char> second = CopyRecord(b, size);
  // A non-zero size means kind is exactly one known letter, so kind[0] identifies it fully.
  SetIntResult(ShapesIntersect(kind[0], first.data(), second.data()) ? 1 : 0);
}
