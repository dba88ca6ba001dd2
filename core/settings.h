// The settings store: every GET./SET. setting as a field of one store with
// its start value, and the look fields of owner-drawn menus. Everybody reads
// the fields directly; GET and SET by name are the settings family's
// (builtins/setting_members.h).
#pragma once
#include <cstdint>
#include <string>

struct TSettings {
  int32_t MessageMode = 1;    // >0 control commands reported, >1 every WM_NOTIFY
  std::string CallConv = "STDCALL";
  int32_t RandSeed = 0;       // seed of RND; RANDOMIZE sets the tick count
  int32_t ErrorLevel = 0;     // 0 while the source is read, 1 when the program starts
  bool FastMode = false;
  int32_t DebugMode = 0;
  uint32_t Pdc = 0;           // drawing context drawn into instead of the main window
  int32_t SqlWidth = 1024;
  uint32_t SqlDbc = 0;        // ODBC connection handle
  std::string SqlSeparator = "|";  // SQLDEL's first character: 0 or 1 character
  std::string SqlQuote;            // SQLDEL's second character: 0 or 1 character
  std::string SqlNull = "NULL";
  std::string SqlFile = "SQL.DAT";
  int32_t TrueColor = 1;
  int32_t AutoPaint = 2;      // 0 program paints, 1 main window only, 2 all windows
  std::string LogFile;        // file name of the program's log; empty = none
  int32_t Escape = 1;         // 0 off, 1 on, 2 on and strict
  int32_t Decimals = 6;       // digits after the point of floats turned into text
  int32_t NumWidth = 0;       // minimum width of numbers turned into text
  int32_t StrWidth = 0;       // field width of printed texts
  uint8_t FileMode = 2;       // 0 read only, 1 write only, 2 read and write
  int32_t SqlColWidth = -1;   // -1: width by column type
  std::string ListDel = "|";
  bool Regex = false;
  bool OnError = false;
  int32_t PrintRes = 10;
  bool SqlEmbedded = true;
  int32_t Charset = 1;        // Windows character-set number (1 DEFAULT_CHARSET)
  double OglDepth = 100.0;
  double OglW2H = -1.0;
  int32_t PicBackCol = 16777215;
  int32_t FontEscapement = 0;   // ORIENTATION, as CreateFontA's escapement
  int32_t FontOrientation = 0;  // ORIENTATION, as CreateFontA's orientation
  int32_t SubclassMode = 0;
  int32_t Reg64 = 0;          // 0 or KEY_WOW64_64KEY (256)
  std::string HashDel = "|";
  std::string HashListDel = "\xFE";
  int32_t HashMode = 0;
  int32_t SmtpSsl = 0;        // 1 STARTTLS, 2 implicit TLS
};

extern TSettings Settings;

// Look of owner-drawn menu items (the MENU... settings); -1 colours and sizes
// mean the system's.
struct TMenuStyle {
  int32_t TextColor = -1;
  int32_t BackColor = -1;
  int32_t BorderColor = -1;
  int64_t Font = 0;           // 0 = the system menu font
  int32_t IconSize = -1;
  int32_t IconMode = 1;       // MENUDYNICON
};
extern TMenuStyle MenuStyle;

// True while a print job is open (%PRINTING); SET of PDC switches it.
extern bool PrintJobActive;

// The values the program loaders give the settings before the first
// statement.
void SetSettingsRunTimeDefaults();
