// The message table: every numbered text of the system (errors, warnings,
// hints, usage texts and the pieces that loaders and reports put together),
// and named constants for the numbers that call sites raise.
#pragma once
#include <string>

// Text of a message number: "" for 1 to 99, "UNERWARTETER FEHLER! " for every
// other number without a text and for numbers below 1. Texts come back
// exactly as stored, trailing blanks included.
std::string LookupMessageText(int number);

// Message numbers as call sites name them.
namespace Err {
constexpr int UnknownSystemVar = 100;         // "Systemvariable unbekannt: "
constexpr int UnknownFunction = 101;          // "Funktion unbekannt: "
constexpr int UnknownStatement = 102;         // "Befehl unbekannt: "
constexpr int NestingTooDeep = 114;           // "Zu tiefe GOSUB/PROC-Verschachtelung!"
constexpr int BadVarName = 122;               // "Variablenbezeichner fehlerhaft: "
constexpr int VarNameExpected = 131;          // "Variablenbezeichner erwartet!"
constexpr int DirectiveNotAtLineStart = 136;  // "Direktiven sind nur am Zeilenanfang erlaubt!"
constexpr int IfdefMissing = 138;             // "$IFDEF oder $IFNDEF fehlt!"
constexpr int VarTypeNotForVar = 145;         // "Variablentyp bei VAR nicht erlaubt: "
constexpr int OnlyNewAllowed = 146;           // "Nur Zuweisung mittels NEW() erlaubt: "
constexpr int DeclaredTwice = 147;            // "Variable doppelt deklariert: "
constexpr int DynamicAreaArray = 148;         // "Dynamisches Bereichsarray nicht erlaubt: "
constexpr int DynamicArrayOneDim = 149;       // "Dynamisches Array ist eindimensional!"
constexpr int SubclassProcTwice = 152;        // "SUBCLASSPROC mehr als einmal vorhanden!"
constexpr int ErrorProcTwice = 153;           // "ERRORPROC mehr as einmal vorhanden!"
constexpr int OnlyInSubclassProc = 154;       // "Nur in SUBCLASSPROC erlaubt!"
constexpr int BadOperator = 157;              // "Ungültiger Operator!"
constexpr int BadEscape = 158;                // "Ungültiges Ersatzzeichen: "
constexpr int CommentStartMissing = 159;      // "Beginn des Kommenmtars nicht gefunden."
constexpr int VarTypeMissing = 160;           // "Angabe des Variablentyps fehlt: "
constexpr int BadVarType = 161;               // "Ungültiger Variablentyp: "
constexpr int StaticHashArray = 162;          // "Statisches Hash-Aarray nicht erlaubt: "
constexpr int BadFunctionValue = 200;         // "Ungültiger Funktionswert!"
constexpr int DivisionByZero = 201;           // "Division durch 0!"
constexpr int ParamCountRange = 211;          // "Parameterzahl muß zwischen 0 und 15 liegen!"
constexpr int TooFewParams = 212;             // "Zu wenig Parameter!"
constexpr int FunctionArgMissing = 213;       // "Funktionsargument fehlt!"
constexpr int VarNotDeclared = 215;           // "Variable nicht declariert: "
constexpr int WrongParamType = 216;           // "Falscher Parametertyp: "
constexpr int IntVarMemory = 217;             // "Speicher für Integer-Variablen erschöpft!"
constexpr int LongVarMemory = 218;            // "Speicher für LongInt-Variablen erschöpft!"
constexpr int StringVarMemory = 219;          // "Speicher für String-Variablen erschöpft!"
constexpr int FloatVarMemory = 220;           // "Speicher für Float-Variablen erschöpft!"
constexpr int NegativeElements = 231;         // "Negative Elemente sind nicht erlaubt!"
constexpr int TooManyElements = 232;          // "Zu viele Elemente! "
constexpr int NoSuchElement = 233;            // "Das Element gibt es nicht!"
constexpr int AreaVarMemory = 239;            // "Speicher für Bereichs-Variablen erschöpft!"
constexpr int AreaNotDimensioned = 243;       // "Bereichsvariable ist nicht DIMensioniert!"
constexpr int DllLoadFailed = 247;            // "Fehler beim Laden der DLL: "
constexpr int DllFunctionMissing = 248;       // "Funktion in DLL nicht vohanden: "
constexpr int ArrayMemoryExhausted = 253;     // "Speicher für Array-Variablen erschöpft!"
constexpr int TooManyDimensions = 254;        // "Maximal drei Dimensionen erlaubt!"
constexpr int HeaderDefinitionMissing = 260;  // "Definition im Header fehlt: "
constexpr int ProcedureNotFound = 268;        // "Prozedur nicht gefunden: "
constexpr int NoFreeCallback = 269;           // "Kein freier CALLBACK mit der gewünschten Parameterzahl!"
constexpr int NotForObjects = 272;            // "Operation nicht auf Objekte anwendbar: "
constexpr int UnknownCallConv = 297;          // "Unbekannter Aufrufmodus: "
constexpr int FastModeObsolete = 701;         // "SETERRORLEVEL -2 zum Einstellen des FastMode ..."
constexpr int LineCaption = 801;              // "Zeile "
constexpr int UsageInterpreter = 802;         // "Aufruf mit: " CR LF "TOLMIC [<Dateiname>]"
constexpr int HintCaption = 805;              // "Hinweis:"
constexpr int LineTooLong = 902;              // "Zeile zu lang (max. 32767 Zeichen)!"
constexpr int IncludeNotFound = 903;          // "INCLUDE-Datei nicht gefunden!"
constexpr int HeaderNotFound = 913;           // "HEADER-Datei nicht gefunden!"
constexpr int HeaderNested = 914;             // "HEADER-Verschachtelung verboten!"
constexpr int ProgramAborted = 999;           // "Programm abgebrochen! "
}  // namespace Err
