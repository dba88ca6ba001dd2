// INPUT's line: reading one whole line, keeping it as the last INPUT's line
// with its readings, and what each target type takes of it.
#include "exec/input_line.h"

#include <new>

#include "builtins/numbered_files.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/values.h"
#include "gui/text_device.h"

TVarText LastInputLine;
int32_t LastInputInt = 0, LastInputLong = 0;
double LastInputFloat = 0;

namespace {

constexpr char CtrlZ = 26;  // ends typed input like a file end

// One typed line from the standard input bound to the text window.
void ReadTypedLine(std::string& line) {
  line.clear();
  std::streambuf* device = Input.rdbuf();
  for (;;) {
    const int c = device->sbumpc();
    if (c == std::char_traits<char>::eof() || c == '\n' || c == CtrlZ) break;
    line += char(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
}

// Makes line the last INPUT's line, with its readings as an integer and as
// a float. The line before it is let go (its memory comes back unless a
// target still holds it).
void RecordInputLine(std::string& line) {
  int32_t integer = 0;
  double number = 0;
  ReadInt32Text(line, integer);
  ReadFloatText(line, number);
  LastInputLine.Take(line);  // line now holds the line before, dropped with it
  LastInputInt = integer;
  LastInputLong = integer;
  LastInputFloat = number;
}

}  // namespace

bool TakesInputLine(char type) {
  return type == TypeChar::String || type == TypeChar::Float || type == TypeChar::Int ||
         type == TypeChar::Long;
}

bool ReadInputLine(int32_t file) {
  std::string line;
  try {
    if (file > 0) ReadFileLine(file, line);
    else ReadTypedLine(line);
  } catch (const std::bad_alloc&) {
    ClearText(line);
    RaiseError(Err::StringVarMemory, "");
    return false;
  }
  if (IoResultPending()) {
    TakeIoResult();
    RaiseError(Err::FileNotReadable, file > 0 ? FileSlot(file).Name : std::string());
    return false;
  }
  RecordInputLine(line);
  return true;
}

void StoreInputText(TVarText& text) { text.ShareFrom(LastInputLine); }

void StoreInputLine(TValueCell& cell, char type) {
  switch (type) {
    case TypeChar::String: StoreInputText(cell.Str); break;
    case TypeChar::Float: cell.Float = LastInputFloat; break;
    default: cell.Int = LastInputInt; break;
  }
}

void StoreInputLine(TArrStorage& storage, size_t pos, char type) {
  switch (type) {
    case TypeChar::String: StoreInputText(storage.StrArr[pos]); break;
    case TypeChar::Float: storage.DblArr[pos] = LastInputFloat; break;
    default: storage.IntArr[pos] = LastInputInt; break;
  }
}

std::string InputMemberBytes(const TStruktVar& member) {
  std::string bytes;
  switch (member.MemberType) {
    case TypeChar::Float:
      bytes.assign(reinterpret_cast<const char*>(&LastInputFloat), sizeof LastInputFloat);
      break;
    case TypeChar::String: {
      const std::string& line = LastInputLine.Get();
      const size_t room = size_t(member.Size > 0 ? member.Size - 1 : 0);
      bytes.assign(line, 0, room);
      bytes.push_back('\0');
      break;
    }
    case TypeChar::Int:
    case TypeChar::Long:
      bytes.assign(reinterpret_cast<const char*>(&LastInputInt),
                   member.MemberType == TypeChar::Int ? 2 : 4);
      break;
    default: break;  // other member types take nothing
  }
  return bytes;
}
