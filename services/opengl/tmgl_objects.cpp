// The TMGL object table and the members that make objects from program
// memory, select, draw and describe them.
#include "services/opengl/tmgl_objects.h"

#include <windows.h>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "services/opengl/ogl_state.h"

// Keeps numbered sets of vertex arrays and hands them to OpenGL in two steps. NewTmglRow gives out
// the number; the row then points to addresses in the program's memory, or to arrays of its own
// from AllocateTmglArray. FnOglUseTmgl passes the addresses to OpenGL and remembers the number in
// CurrentTmgl, and FnOglDrawTmgl works on that number, so a use has to come first. A row with an
// empty Layout counts as absent, which covers row 0 and rows whose creation was refused. OpenGL
// gets pointers, not copies, so the memory behind them must still exist at the draw.
std::vector<TTmglObject> TmglTable(1);
int32_t TmglLast = 0;

namespace {

// 0 while no object is selected; object numbers start at 1, so the two can't clash.
int32_t CurrentTmgl = 0;

struct TTmglType {
  const char* Code;
  int32_t Primitive;
  int32_t PerPrimitive;
};

const TTmglType TmglTypes[] = {
    {"T", GL_TRIANGLES, 3},     {"Q", GL_QUADS, 4},          {"P", GL_POINTS, 1},
    {"L", GL_LINES, 2},         {"LS", GL_LINE_STRIP, 1},    {"LL", GL_LINE_LOOP, 1},
    {"TS", GL_TRIANGLE_STRIP, 1}, {"TF", GL_TRIANGLE_FAN, 1}, {"QS", GL_QUAD_STRIP, 1},
    {"PY", GL_POLYGON, 1}};

const TTmglType* FindType(const std::string& type) {
  for (const TTmglType& t : TmglTypes)
    if (type == t.Code) return &t;
  return nullptr;
}

// A 32-bit result goes through uint32_t first, so an address with the top bit set is extended with
// zeros, not with its sign: -1 becomes 0xFFFFFFFF. A 64-bit result is taken as it is.
const double* AddressArg(TFunctionCall& call, char terminator) {
  EvalParam(call.Params, terminator, EvalMode::Any);
  const uint64_t address = EvalResult.ValueType == VT_INT64 ? uint64_t(EvalResult.Int64Value)
                                                            : uint64_t(uint32_t(EvalResult.IntValue));
  return reinterpret_cast<const double*>(uintptr_t(address));
}

}  // namespace

void ResetTmglTable() {
  TmglTable.assign(1, TTmglObject{});
  TmglLast = 0;
  CurrentTmgl = 0;
}

int32_t NewTmglRow() {
  ++TmglLast;
  // Growing may move the rows, so a row pointer or reference taken earlier must not be used after
  // this call. A moved row keeps its Owned buffers, so its array pointers stay valid.
  if (TmglTable.size() <= size_t(TmglLast)) TmglTable.resize(size_t(TmglLast) + 1);
  return TmglLast;
}

TTmglObject* FindTmgl(int32_t number) {
  if (number < 1 || number > TmglLast || TmglTable[size_t(number)].Layout.empty()) {
    RaiseError(GlErr::TmglNotFound, "");
    return nullptr;
  }
  return &TmglTable[size_t(number)];
}

// Unknown codes give -1 because 0 is a real primitive, GL_POINTS.
int32_t TmglPrimitive(const std::string& type) {
  const TTmglType* t = FindType(type);
  return t ? t->Primitive : -1;
}

int32_t TmglElementsPerPrimitive(const std::string& type) {
  const TTmglType* t = FindType(type);
  return t ? t->PerPrimitive : 0;
}

int32_t TmglValuesPerElement(char letter) {
  switch (letter) {
    case 'V': return 3;
    case 'C': return 4;
    case 'T': return 2;
    case 'N': return 3;
    default: return 0;
  }
}

double* AllocateTmglArray(TTmglObject& row, char letter, int32_t count) {
  const int slot = letter == 'V' ? 0 : letter == 'C' ? 1 : letter == 'T' ? 2 : 3;
  std::vector<double>& array = row.Owned[slot];
  // Old contents are dropped and the new values start at zero: 10 elements of letter C take 10 x 4
  // = 40 doubles. count must not be negative, since the cast to size_t would turn it into a huge
  // size.
  array.assign(size_t(count) * size_t(TmglValuesPerElement(letter)), 0.0);
  const double*& pointer = letter == 'V'   ? row.Positions
                           : letter == 'C' ? row.Colours
                           : letter == 'T' ? row.TexCoords
                                           : row.Normals;
  // Set again after each assign, which may have moved the buffer.
  pointer = array.data();
  return array.data();
}

void FnOglCreateTmgl(TFunctionCall& call) {
  call.FunctionFound = true;
  const std::string type = UpperCaseAscii(ReadStringArg(call, ','));
  const std::string layout = ReadStringArg(call, ',');
  const int32_t count = ReadIntArg(call, ',');
  const double* positions = AddressArg(call, ',');
  const double* colours = AddressArg(call, ',');
  const double* texCoords = AddressArg(call, ',');
  const double* normals = AddressArg(call, ')');
  // The number is taken before the type is checked, so a refused type still uses one up. Its row
  // keeps an empty Layout, and FindTmgl then refuses it.
  const int32_t number = NewTmglRow();
  SetIntResult(number);
  if (!FindType(type)) {
    RaiseError(GlErr::BadTmglType, type);
    return;
  }
  TTmglObject& row = TmglTable[size_t(number)];
  row.Type = type;
  row.Layout = layout;
  row.Count = count;
  row.Positions = positions;
  row.Colours = colours;
  row.TexCoords = texCoords;
  row.Normals = normals;
}

void FnOglUseTmgl(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const int32_t number = ReadIntArg(call, ')');
  SetIntResult(1);
  const TTmglObject* row = FindTmgl(number);
  if (!row) return;
  for (const char letter : row->Layout) {
    switch (letter) {
      case 'V':
        GlglVertexPointer(3, GL_DOUBLE, 0, row->Positions);
        GlglEnableClientState(GL_VERTEX_ARRAY);
        break;
      case 'C':
        GlglColorPointer(4, GL_DOUBLE, 0, row->Colours);
        GlglEnableClientState(GL_COLOR_ARRAY);
        break;
      case 'T':
        GlglTexCoordPointer(2, GL_DOUBLE, 0, row->TexCoords);
        GlglEnableClientState(GL_TEXTURE_COORD_ARRAY);
        break;
      case 'N':
        GlglNormalPointer(GL_DOUBLE, 0, row->Normals);
        GlglEnableClientState(GL_NORMAL_ARRAY);
        break;
      default: break;
    }
  }
  // Reached just for an object that was found; after a failed lookup the earlier selection stays
  // current.
  CurrentTmgl = number;
}

// Draws elements first to first + number - 1 of the current object; a range
// outside its elements is refused, so OpenGL never reads past its arrays.
void FnOglDrawTmgl(TFunctionCall& call) {
  if (!RequireGl(call)) return;
  const int32_t first = ReadIntArg(call, ',');
  const int32_t number = ReadIntArg(call, ')');
  SetIntResult(1);
  if (CurrentTmgl == 0 || size_t(CurrentTmgl) >= TmglTable.size()) {
    RaiseError(GlErr::TmglNotFound, "");
    return;
  }
  const TTmglObject& row = TmglTable[size_t(CurrentTmgl)];
  const int32_t primitive = TmglPrimitive(row.Type);
  if (primitive < 0) {
    RaiseError(GlErr::BadTmglType, row.Type);
    return;
  }
  // The sum is made in 64 bits: first 2147483647 with number 1 would overflow an int32_t and could
  // slip past the test. A first equal to Count passes if number is 0.
  if (first < 0 || number < 0 || int64_t(first) + number > row.Count) {
    RaiseError(Err::BadFunctionValue, "");
    return;
  }
  GlglDrawArrays(GLenum(primitive), first, number);
}

void FnOglTmglCount(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTmglObject* row = FindTmgl(ReadIntArg(call, ')'));
  SetIntResult(row ? row->Count : 0);
}

// Gives the layout letters, such as VCN; the primitive code comes from FnOglTmglObjType.
void FnOglTmglType(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTmglObject* row = FindTmgl(ReadIntArg(call, ')'));
  SetTextResult(row ? row->Layout : "");
}

void FnOglTmglObjType(TFunctionCall& call) {
  call.FunctionFound = true;
  const TTmglObject* row = FindTmgl(ReadIntArg(call, ')'));
  SetTextResult(row ? row->Type : "");
}
