// The settings store and the start values that the loaders set.
#include "core/settings.h"

// Defines the shared settings, menu look and print flag, which start from their member
// initialisers until a loader's call resets part of the settings.
TSettings Settings;
TMenuStyle MenuStyle;
bool PrintJobActive = false;

// Only ErrorLevel gets a value other than its initialiser (1, not 0); fields not listed, such as
// NumWidth or HashDel, keep whatever they hold.
void SetSettingsRunTimeDefaults() {
  Settings.ErrorLevel = 1;
  Settings.DebugMode = 0;
  Settings.AutoPaint = 2;
  Settings.TrueColor = 1;
  Settings.Charset = 1;  // DEFAULT_CHARSET
  Settings.FontEscapement = Settings.FontOrientation = 0;
  Settings.Decimals = 6;
  Settings.SqlWidth = 1024;
  Settings.SqlColWidth = -1;
  Settings.SqlNull = "NULL";
  Settings.SqlSeparator = "|";
  Settings.SqlQuote.clear();
  Settings.ListDel = "|";
  Settings.LogFile.clear();
  Settings.SqlFile = "SQL.DAT";
  Settings.Escape = 1;
  Settings.SqlEmbedded = true;
  Settings.FileMode = 2;
}
