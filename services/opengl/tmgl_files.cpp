// The TMGL model text format and the TMGL data file: their readers and
// writer, and the members OGL.LOADTMGL, OGL.LOADTMGLDATA and
// OGL.SAVETMGLDATA.
#include "services/opengl/tmgl_files.h"

#include <windows.h>

#include <cstring>

#include "core/activation.h"
#include "core/error_reporting.h"
#include "core/function_args.h"
#include "core/function_families.h"
#include "core/function_results.h"
#include "core/low_blocks.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "core/values.h"
#include "core/whole_file.h"
#include "services/opengl/ogl_state.h"

namespace {

constexpr size_t HeaderSize = 32;

// The numbers of a field, separated by ","; missing ones are 0.
void ReadNumbers(const std::string& field, double* out, int count) {
  const std::vector<std::string> parts = Split(field, ',');
  for (int i = 0; i < count; ++i) out[i] = size_t(i) < parts.size() ? ParseFloatSafe(parts[size_t(i)]) : 0.0;
}

// Whether a line counts: with its blanks removed neither empty nor a comment.
bool IsModelLine(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  return first != std::string::npos && text[first] != '/';
}

// The next line that is neither empty nor a comment, blanks removed; false at
// the end of the lines. line is the 1-based number of the line returned.
bool NextModelLine(const std::vector<std::string>& lines, size_t& next, std::string& out, int32_t& line) {
  while (next < lines.size()) {
    std::string text;
    for (const char c : lines[next]) if (c != ' ') text += c;
    ++next;
    if (!IsModelLine(text)) continue;
    out = text;
    line = int32_t(next);
    return true;
  }
  line = int32_t(lines.size()) + 1;
  return false;
}

void PutU32(std::vector<unsigned char>& out, size_t at, uint32_t value) { std::memcpy(&out[at], &value, 4); }
uint32_t GetU32(const std::vector<unsigned char>& in, size_t at) {
  uint32_t value;
  std::memcpy(&value, &in[at], 4);
  return value;
}

// Bytes per element of a letter's array in the data file.
int64_t ElementBytes(char letter) { return int64_t(TmglValuesPerElement(letter)) * 8; }

const double* ArrayOf(const TTmglObject& row, char letter) {
  switch (letter) {
    case 'V': return row.Positions;
    case 'T': return row.TexCoords;
    case 'C': return row.Colours;
    case 'N': return row.Normals;
    default: return nullptr;
  }
}

}  // namespace

std::vector<std::string> TmglModelLines(const std::vector<unsigned char>& data) {
  std::vector<std::string> lines;
  std::string current;
  for (const unsigned char c : data) {
    if (c == '\n') {
      lines.push_back(current);
      current.clear();
    } else if (c != '\r') {
      current += char(c);
    }
  }
  if (!current.empty()) lines.push_back(current);
  return lines;
}

namespace {

std::string FileNameArg(TFunctionCall& call, char terminator) {
  std::string name = ReadStringArg(call, terminator, true);
  if (name.size() > 255) name.resize(255);
  return name;
}

}  // namespace

TTmglReadResult ParseTmglModel(const std::vector<std::string>& lines, TTmglObject& row) {
  size_t next = 0;
  std::string text;
  int32_t line = 0;
  if (!NextModelLine(lines, next, text, line)) return {GlErr::BadTmglFile, line};
  const std::vector<std::string> header = Split(text, ';');
  const std::string type = UpperCaseAscii(header[0]);
  int32_t primitives = 0;
  const bool countRead = header.size() > 2 && ReadInt32Text(Trim(header[2]), primitives);
  const int32_t perPrimitive = TmglElementsPerPrimitive(type);
  if (type.empty() || !countRead || primitives < 1 || perPrimitive == 0) return {GlErr::BadTmglFile, line};
  const std::string layout = header.size() > 1 ? header[1] : "";
  double reference[4] = {0, 0, 0, 0.5};
  if (header.size() > 3) ReadNumbers(header[3], reference, 4);
  const int64_t count = int64_t(primitives) * perPrimitive;
  if (count > 0x7FFFFFFF) return {GlErr::BadTmglFile, line};
  row.Type = type;
  row.Layout = layout;
  row.Count = int32_t(count);
  // Every element needs a line of its own: the arrays are sized by the lines
  // the file holds, never by what its header claims, and a file with fewer
  // lines fails where its lines end, as reading them would find.
  int64_t room = 0;
  for (size_t l = next; l < lines.size() && room < count; ++l)
    room += IsModelLine(lines[l]);
  double* arrays[4] = {};
  const char letters[4] = {'V', 'T', 'C', 'N'};
  for (int i = 0; i < 4; ++i)
    if (layout.find(letters[i]) != std::string::npos) arrays[i] = AllocateTmglArray(row, letters[i], int32_t(room));
  double position[3] = {0, 0, 0};
  for (int64_t element = 0; element < count; ++element) {
    if (!NextModelLine(lines, next, text, line)) return {GlErr::BadTmglFile, line};
    const std::vector<std::string> fields = Split(text, ';');
    for (size_t f = 0; f < layout.size(); ++f) {
      const std::string field = f < fields.size() ? fields[f] : "";
      const char letter = layout[f];
      const int slot = letter == 'V' ? 0 : letter == 'T' ? 1 : letter == 'C' ? 2 : letter == 'N' ? 3 : -1;
      if (slot < 0) return {GlErr::BadTmglFile, line};
      const int values = TmglValuesPerElement(letter);
      double* target = arrays[slot] + element * values;
      if (letter == 'N' && field.empty()) {
        for (int k = 0; k < 3; ++k) target[k] = position[k] > reference[k] ? reference[3] : -reference[3];
        continue;
      }
      if (field.empty()) return {GlErr::BadTmglFile, line};
      ReadNumbers(field, target, values);
      if (letter == 'V') std::memcpy(position, target, sizeof position);
    }
  }
  return {};
}

TTmglReadResult ParseTmglData(const std::vector<unsigned char>& file, TTmglObject& row) {
  if (file.size() < HeaderSize || std::memcmp(file.data(), "TMGL", 4) != 0) return {GlErr::BadTmglFile, 0};
  const std::string type = Trim(std::string(reinterpret_cast<const char*>(&file[6]), 2));
  const std::string layout = Trim(std::string(reinterpret_cast<const char*>(&file[8]), 4));
  const int32_t count = int32_t(GetU32(file, 12));
  if (count < 0) return {GlErr::BadTmglFile, 0};
  TTmglObject read;
  read.Type = type;
  read.Count = count;
  for (const char letter : layout) {
    const int slot = letter == 'V' ? 0 : letter == 'T' ? 1 : letter == 'C' ? 2 : letter == 'N' ? 3 : -1;
    if (slot < 0) continue;
    const uint64_t offset = GetU32(file, 16 + size_t(slot) * 4);
    const uint64_t bytes = uint64_t(count) * uint64_t(ElementBytes(letter));
    if (offset > file.size() || bytes > file.size() - offset) return {GlErr::BadTmglFile, 0};
    double* target = AllocateTmglArray(read, letter, count);
    if (bytes) std::memcpy(target, &file[size_t(offset)], size_t(bytes));
  }
  read.Layout = layout;
  row = std::move(read);
  return {};
}

std::vector<unsigned char> BuildTmglData(const TTmglObject& row) {
  const char order[4] = {'V', 'T', 'C', 'N'};
  uint64_t offsets[4];
  uint64_t at = HeaderSize;
  for (int i = 0; i < 4; ++i) {
    offsets[i] = at;
    if (row.Layout.find(order[i]) != std::string::npos) at += uint64_t(row.Count) * ElementBytes(order[i]);
  }
  std::vector<unsigned char> out(size_t(at), 0);
  std::memcpy(out.data(), "TMGL", 4);
  out[4] = 1;
  out[5] = 0;
  std::string type = row.Type, layout = row.Layout;
  type.resize(2, ' ');
  layout.resize(4, ' ');
  std::memcpy(&out[6], type.data(), 2);
  std::memcpy(&out[8], layout.data(), 4);
  PutU32(out, 12, uint32_t(row.Count));
  for (int i = 0; i < 4; ++i) {
    PutU32(out, 16 + size_t(i) * 4, uint32_t(offsets[i]));
    if (row.Layout.find(order[i]) == std::string::npos) continue;
    const double* source = ArrayOf(row, order[i]);
    const size_t bytes = size_t(row.Count) * size_t(ElementBytes(order[i]));
    if (source && bytes) std::memcpy(&out[size_t(offsets[i])], source, bytes);
  }
  return out;
}

namespace {

// The start both loaders share: the file the call names, a new row whose
// number is the result, and the file's bytes; false after the error of a
// file that cannot be read (the row stays empty).
bool ReadTmglFileArg(TFunctionCall& call, std::string& name, int32_t& number,
                     std::vector<unsigned char>& data) {
  call.FunctionFound = true;
  name = FileNameArg(call, ')');
  number = NewTmglRow();
  SetIntResult(number);
  if (ReadWholeFile(name, data) == TWholeFileRead::Ok) return true;
  RaiseError(Err::FileNotReadable, name);
  return false;
}

}  // namespace

void FnOglLoadTmgl(TFunctionCall& call) {
  std::string name;
  int32_t number = 0;
  std::vector<unsigned char> data;
  if (!ReadTmglFileArg(call, name, number, data)) return;
  TTmglObject row;
  const TTmglReadResult result = ParseTmglModel(TmglModelLines(data), row);
  if (result.Error) {
    RaiseError(result.Error, name + "(" + std::to_string(result.Line) + ")");
    return;
  }
  TmglTable[size_t(number)] = std::move(row);
}

void FnOglLoadTmglData(TFunctionCall& call) {
  std::string name;
  int32_t number = 0;
  std::vector<unsigned char> data;
  if (!ReadTmglFileArg(call, name, number, data)) return;
  TTmglObject row;
  if (ParseTmglData(data, row).Error) {
    RaiseError(GlErr::BadTmglFile, name);
    return;
  }
  TmglTable[size_t(number)] = std::move(row);
}

// Writes an object to a data file. Only a number that names an object with
// data is accepted, and the arrays of an object made from program memory
// must still be readable.
void FnOglSaveTmglData(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t number = ReadIntArg(call, ',');
  const std::string name = FileNameArg(call, ')');
  SetIntResult(0);
  if (number < 1 || number > TmglLast || TmglTable[size_t(number)].Layout.empty()) {
    RaiseError(GlErr::BadTmglNumber, "");
    return;
  }
  const TTmglObject& row = TmglTable[size_t(number)];
  for (const char letter : std::string("VTCN")) {
    if (row.Layout.find(letter) == std::string::npos) continue;
    const double* array = ArrayOf(row, letter);
    const uint64_t bytes = uint64_t(uint32_t(row.Count)) * uint64_t(ElementBytes(letter));
    if (row.Count < 0 || (bytes && (!array || !IsReadableRange(uint64_t(uintptr_t(array)), bytes)))) {
      RaiseError(GlErr::BadTmglNumber, "");
      return;
    }
  }
  const std::vector<unsigned char> bytes = BuildTmglData(row);
  HANDLE file = CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    RaiseError(Err::FileNotCreatable, name);
    return;
  }
  DWORD written = 0;
  const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
  CloseHandle(file);
  if (!ok) {
    RaiseError(Err::CannotWrite, name);
    return;
  }
  SetIntResult(int32_t(bytes.size()));
}
