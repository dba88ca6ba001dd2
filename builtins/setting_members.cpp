// GET and SET of the settings by name: one table row per setting, in the
// order in which the names are compared, with the reader of its value and the
// rule by which SET stores a new one.
#include "builtins/setting_members.h"

#include <windows.h>

#include "builtins/date_layer.h"
#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/text_helpers.h"
#include "core/upcalls.h"
#include "gui/subclass_state.h"
#include "gui/main_window.h"

namespace {

// The four Put helpers work alike: they clear out, so that nothing of an earlier value remains,
// fill the one field that belongs to the value type, and normalize last, when value and type
// agree.
void PutInt(TRPar& out, int32_t v) {
  out.Clear();
  out.IntValue = v;
  out.ValueType = VT_INT;
  NormalizeResultInPlace(out);
}

// Handles come back as 64-bit values whose upper half is 0.
void PutHandle(TRPar& out, uint32_t v) {
  out.Clear();
  // The unsigned source widens with zeros: 0xFFFFFFFF becomes 4294967295 and not -1.
  out.Int64Value = v;
  out.ValueType = VT_INT64;
  NormalizeResultInPlace(out);
}

void PutFloat(TRPar& out, double v) {
  out.Clear();
  out.FloatValue = v;
  out.ValueType = VT_FLOAT;
  NormalizeResultInPlace(out);
}

void PutText(TRPar& out, const std::string& v) {
  out.Clear();
  out.Text = v;
  out.ValueType = VT_STRING;
  NormalizeResultInPlace(out);
}

// Any value other than 0 becomes 1, negative ones included, so a flag reads back as 0 or 1 only.
int32_t Flag(int32_t v) { return v != 0 ? 1 : 0; }

// WINPROC only makes sense for the message a SUBCLASSPROC is handling.
bool InsideSubclassProc() {
  // The error is raised here, so callers only decide whether to go on.
  if (SubclassDepth > 0) return true;
  RaiseError(Err::OnlyInSubclassProc, "");
  return false;
}

constexpr int DashCount = 53;

// The block that opens every log session: a blank line, dashes, the long date
// with the time, dashes. Failures to open or write are ignored.
void WriteLogFileHeader(const std::string& fileName) {
  const std::string name = fileName.substr(0, 255);
  // Append access puts the block after what the file already holds, and the sharing flags let
  // others read and write the log meanwhile. An existing file is tried first; only when that fails
  // does the second call create one.
  HANDLE file = CreateFileA(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    file = CreateFileA(name.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (file == INVALID_HANDLE_VALUE) return;
  const std::string dashes(DashCount, '-');
  // The whole block is built first and goes out in a single write, so its lines stay together.
  const std::string block = " \r\n" + dashes + "\r\n" + CurrentLongDateText() + " - " +
                            CurrentTimeText() + "\r\n" + dashes + "\r\n";
  DWORD written = 0;
  WriteFile(file, block.data(), static_cast<DWORD>(block.size()), &written, nullptr);
  CloseHandle(file);
}

// SET of PDC: drawing goes to the given context, or back to the main window.
void SetDrawingContext(uint32_t handle) {
  // The stored handle is what GET returns; the drawing variables below must change together with
  // it, so PDC is set through this function and not by writing the field alone.
  Settings.Pdc = handle;
  if (handle != 0) {
    // The 32-bit handle is sign-extended to pointer size, as Windows expects of GDI handles:
    // 0x8A010203 becomes 0xFFFFFFFF8A010203 in a 64-bit process. Both contexts become the same
    // one, so no separate backing copy is drawn to.
    DrawDC = BackingDC = reinterpret_cast<HDC>(static_cast<intptr_t>(static_cast<int32_t>(handle)));
    PrintJobActive = true;
  } else {
    // A handle of 0 restores the window's own pair and ends the print state set above.
    DrawDC = MainWindowDC;
    BackingDC = MainBackingDC;
    PrintJobActive = false;
  }
}

// The width is kept behind an upcall and not in Settings. Without a handler, or when the handler
// fails, the result is 0.
int32_t CurrentMemoWidth() {
  int32_t width = 0;
  return Upcalls.ReadMemoWidth && Upcalls.ReadMemoWidth(width) ? width : 0;
}

// One row of the table. GetSetting and SetSetting work only through these pointers, so a new
// setting needs just a new row. Get and Set must be present, as they are called without a test;
// Allowed and Previous may be null.
struct SettingMember {
  const char* Name;
  int ValueMode;                     // evaluator mode of SET's value
  void (*Get)(TRPar& out);
  void (*Set)(const TRPar& value);   // stores by the setting's rule
  bool (*Allowed)();                 // null, or false when GET/SET may not run here
  void (*Previous)(TRPar& out);      // what SET returns, when it differs from GET
};

// Each of these macros expands to two initializers, the Get and the Set of a row, so the next
// entry in the row is Allowed. A row that ends there leaves Previous null. The lambdas capture
// nothing, which is what lets them convert to plain function pointers.
#define INT_FIELD(field) \
  [](TRPar& o) { PutInt(o, Settings.field); }, [](const TRPar& v) { Settings.field = v.IntValue; }
#define FLAG_FIELD(field)                          \
  [](TRPar& o) { PutInt(o, Settings.field); },     \
      [](const TRPar& v) { Settings.field = Flag(v.IntValue); }
#define TEXT_FIELD(field) \
  [](TRPar& o) { PutText(o, Settings.field); }, [](const TRPar& v) { Settings.field = v.Text; }
#define FLOAT_FIELD(field)                          \
  [](TRPar& o) { PutFloat(o, Settings.field); },    \
      [](const TRPar& v) { Settings.field = v.FloatValue; }
// Same pattern, but the field lives in MenuStyle and not in Settings.
#define MENU_FIELD(field) \
  [](TRPar& o) { PutInt(o, MenuStyle.field); }, [](const TRPar& v) { MenuStyle.field = v.IntValue; }

// Names must be written in upper case here, because the lookup raises only the name it is given.
// The initializers are positional, so their order has to follow the fields of SettingMember.
const SettingMember Members[] = {
    {"MESSAGEMODE", 0, INT_FIELD(MessageMode), nullptr},
    {"WINPROC", 0, [](TRPar& o) { PutInt(o, SkipOldWndProc ? 0 : 1); },
     [](const TRPar& v) { SkipOldWndProc = v.IntValue == 0; }, InsideSubclassProc},
    {"CALLCONV", 0, [](TRPar& o) { PutText(o, Settings.CallConv); },
     [](const TRPar& v) {
       // The name is stored in upper case before it is checked, so "cdecl" passes as "CDECL", and
       // an unknown name raises the error with the stored spelling.
       Settings.CallConv = UpperCaseAscii(v.Text);
       if (Settings.CallConv != "CDECL" && Settings.CallConv != "STDCALL")
         RaiseError(Err::UnknownCallConv, Settings.CallConv);
     },
     nullptr},
    {"RANDSEED", 0, INT_FIELD(RandSeed), nullptr},
    {"ERRORLEVEL", 0, [](TRPar& o) { PutInt(o, Settings.ErrorLevel); },
     [](const TRPar& v) {
       // -2 is refused with an error and the level stays as it was; other numbers are stored
       // without a range check.
       if (v.IntValue == -2) {
         RaiseError(Err::FastModeObsolete, "");
         return;
       }
       Settings.ErrorLevel = v.IntValue;
     },
     nullptr},
    {"FASTMODE", 0, [](TRPar& o) { PutInt(o, Settings.FastMode ? 1 : 0); },
     [](const TRPar& v) { Settings.FastMode = v.IntValue != 0; }, nullptr},
    {"DEBUGMODE", 0, INT_FIELD(DebugMode), nullptr},
    {"PDC", 0, [](TRPar& o) { PutHandle(o, Settings.Pdc); },
     [](const TRPar& v) { SetDrawingContext(static_cast<uint32_t>(v.Int64Value)); }, nullptr},
    {"SQLWIDTH", 0, INT_FIELD(SqlWidth), nullptr},
    {"SQLDBC", 0, [](TRPar& o) { PutHandle(o, Settings.SqlDbc); },
     [](const TRPar& v) { Settings.SqlDbc = static_cast<uint32_t>(v.Int64Value); }, nullptr},
    {"SQLDEL", 0, [](TRPar& o) { PutText(o, Settings.SqlSeparator + Settings.SqlQuote); },
     [](const TRPar& v) {
       // The first character is the separator and the second the quote: ",'" gives "," and "'". A
       // single character clears the quote, an empty text clears both, and characters after the
       // second are dropped.
       Settings.SqlSeparator = v.Text.substr(0, 1);
       Settings.SqlQuote = v.Text.size() >= 2 ? v.Text.substr(1, 1) : std::string();
     },
     nullptr},
    {"SQLNULL", 0, TEXT_FIELD(SqlNull), nullptr},
    {"SQLFILE", 1, [](TRPar& o) { PutText(o, Settings.SqlFile); },
     [](const TRPar& v) { Settings.SqlFile = v.Text.empty() ? "SQL.DAT" : v.Text; }, nullptr},
    {"DBMEMOWIDTH", 0, [](TRPar& o) { PutInt(o, CurrentMemoWidth()); },
     [](const TRPar& v) {
       // Widths above 255 are cut to 255; smaller ones are passed on unchanged. Without a handler
       // the value is dropped.
       if (Upcalls.WriteMemoWidth) Upcalls.WriteMemoWidth(v.IntValue > 255 ? 255 : v.IntValue);
     },
     nullptr},
    {"TRUECOLOR", 0, FLAG_FIELD(TrueColor), nullptr},
    {"AUTOPAINT", 0, [](TRPar& o) { PutInt(o, Settings.AutoPaint); },
     [](const TRPar& v) {
       // A value outside 0 to 2 only warns; it has been stored by then.
       Settings.AutoPaint = v.IntValue;
       if (v.IntValue < 0 || v.IntValue > 2) RaiseWarning(Err::BadFunctionValue, "");
     },
     nullptr},
    {"LOGFILE", 1, [](TRPar& o) { PutText(o, Settings.LogFile); },
     [](const TRPar& v) {
       // Setting the same name again writes another header, since nothing compares it with the old
       // one. An empty text stores no name and writes nothing.
       Settings.LogFile = v.Text;
       if (!v.Text.empty()) WriteLogFileHeader(v.Text);
     },
     nullptr},
    {"ESCAPE", 0, [](TRPar& o) { PutInt(o, Settings.Escape); },
     [](const TRPar& v) { Settings.Escape = v.IntValue >= 2 ? 2 : (v.IntValue > 0 ? 1 : 0); },
     nullptr},
    {"DECIMALS", 0, [](TRPar& o) { PutInt(o, Settings.Decimals); },
     [](const TRPar& v) { Settings.Decimals = v.IntValue > 35 ? 35 : v.IntValue; }, nullptr},
    {"NUMWIDTH", 0, INT_FIELD(NumWidth), nullptr},
    {"STRWIDTH", 0, INT_FIELD(StrWidth), nullptr},
    {"FILEMODE", 0, [](TRPar& o) { PutInt(o, Settings.FileMode); },
     [](const TRPar& v) { Settings.FileMode = static_cast<uint8_t>(v.IntValue & 0xFF); }, nullptr},
    {"SQLCOLWIDTH", 0, INT_FIELD(SqlColWidth), nullptr},
    {"LISTDEL", 0, TEXT_FIELD(ListDel), nullptr},
    {"REGEX", 0, [](TRPar& o) { PutInt(o, Settings.Regex ? 1 : 0); },
     [](const TRPar& v) { Settings.Regex = v.IntValue != 0; }, nullptr},
    {"ONERROR", 0, [](TRPar& o) { PutInt(o, Settings.OnError ? 1 : 0); },
     [](const TRPar& v) { Settings.OnError = v.IntValue != 0; }, nullptr},
    {"PRINTRES", 0, INT_FIELD(PrintRes), nullptr},
    {"SQLEMBEDDED", 0, [](TRPar& o) { PutInt(o, Settings.SqlEmbedded ? 1 : 0); },
     [](const TRPar& v) { Settings.SqlEmbedded = v.IntValue != 0; }, nullptr},
    // Stored as the Windows number; GET shows DEFAULT_CHARSET as -1 and
    // OEM_CHARSET as 1, the numbers a program passes to SET, while SET
    // returns the stored number.
    {"CHARSET", 0,
     [](TRPar& o) {
       // This undoes the mapping of SET; character sets other than these two are shown as stored.
       const int32_t c = Settings.Charset;
       PutInt(o, c == DEFAULT_CHARSET ? -1 : (c == OEM_CHARSET ? 1 : c));
     },
     [](const TRPar& v) {
       // SET with -1 stores DEFAULT_CHARSET, which is 1, and SET with 1 stores OEM_CHARSET, which
       // is 255. After SET with 1, GET therefore gives 1, while the next SET returns 255 as the
       // previous value.
       Settings.Charset = v.IntValue == -1 ? DEFAULT_CHARSET : (v.IntValue == 1 ? OEM_CHARSET : v.IntValue);
     },
     nullptr, [](TRPar& o) { PutInt(o, Settings.Charset); }},
    {"OGLDEPTH", 0, FLOAT_FIELD(OglDepth), nullptr},
    {"OGLW2H", 0, FLOAT_FIELD(OglW2H), nullptr},
    {"PICBACKCOL", 0, INT_FIELD(PicBackCol), nullptr},
    {"ORIENTATION", 0, [](TRPar& o) { PutInt(o, Settings.FontEscapement); },
     [](const TRPar& v) { Settings.FontEscapement = Settings.FontOrientation = v.IntValue; },
     nullptr},
    {"SUBCLASSMODE", 0, INT_FIELD(SubclassMode), nullptr},
    {"MENUBACKCOL", 0, MENU_FIELD(BackColor), nullptr},
    {"MENUBORDERCOL", 0, MENU_FIELD(BorderColor), nullptr},
    {"MENUICONSIZE", 0, MENU_FIELD(IconSize), nullptr},
    {"MENUTEXTCOL", 0, MENU_FIELD(TextColor), nullptr},
    {"MENUFONT", 0, [](TRPar& o) { PutInt(o, static_cast<int32_t>(MenuStyle.Font)); },
     [](const TRPar& v) { MenuStyle.Font = v.IntValue; }, nullptr},
    {"MENUDYNICON", 0, MENU_FIELD(IconMode), nullptr},
    {"REG64", 0, [](TRPar& o) { PutInt(o, Settings.Reg64); },
     [](const TRPar& v) { Settings.Reg64 = v.IntValue != 0 ? KEY_WOW64_64KEY : 0; }, nullptr},
    {"HASHDEL", 0, TEXT_FIELD(HashDel), nullptr},
    {"HASHLISTDEL", 0, TEXT_FIELD(HashListDel), nullptr},
    {"HASHMODE", 0, INT_FIELD(HashMode), nullptr},
    {"SMTPSSL", 0, INT_FIELD(SmtpSsl), nullptr},
};

#undef INT_FIELD
#undef FLAG_FIELD
#undef TEXT_FIELD
#undef FLOAT_FIELD
#undef MENU_FIELD

// The result points into the constant table, so it stays valid and nobody frees it. Null means the
// name is no setting, which lets the callers try their other members.
const SettingMember* FindMember(const std::string& name) {
  const std::string upper = UpperCaseAscii(name);
  for (const SettingMember& m : Members) {
    if (upper == m.Name) return &m;
  }
  return nullptr;
}

}  // namespace

bool GetSetting(const std::string& name, TRPar& out) {
  const SettingMember* m = FindMember(name);
  if (!m) return false;
  if (m->Allowed) m->Allowed();  // reports, and the value is given all the same
  m->Get(out);
  return true;
}

// The previous value is fetched before anything else, because Set overwrites the field it comes
// from, and it is filled in even when the new value is then refused.
bool SetSetting(const std::string& name, const SettingValueReader& readValue, TRPar& previous) {
  const SettingMember* m = FindMember(name);
  if (!m) return false;
  (m->Previous ? m->Previous : m->Get)(previous);
  // True although nothing is stored: the name is known and the error has been raised, so the
  // caller must not go on to its fall-back.
  if (m->Allowed && !m->Allowed()) return true;
  TRPar value;
  if (readValue(m->ValueMode, value)) m->Set(value);
  return true;
}

bool SetSetting(const std::string& name, const TRPar& value, TRPar& previous) {
  // Wraps the finished value as a reader, so both forms share one path. Capturing it by reference
  // is enough, as the reader is called before this function returns.
  return SetSetting(
      name,
      [&value](int mode, TRPar& out) {
        out = NormalizeResult(value);
        // Mode 1 belongs to SQLFILE and LOGFILE, which hold file names. Both text types pass; for
        // anything else false keeps Set from running, so a number given to LOGFILE neither changes
        // the name nor writes a header.
        if (mode == 1 && out.ValueType != VT_STRING && out.ValueType != VT_WIDESTRING) {
          RaiseError(Err::WrongParamType, out.Text);
          return false;
        }
        return true;
      },
      previous);
}
