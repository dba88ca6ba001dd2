// Unit tests of the message table: the empty range, unknown numbers, texts
// byte for byte as Windows-1252 bytes, shared texts and the usage texts.
#include "core/message_table.h"

#include <gtest/gtest.h>

#include <climits>

// Looks up messages by number and compares the returned text exactly, trailing spaces and line
// breaks included. Numbers fall into three groups: some give an empty text, known ones give their
// own text, and the rest, negative and extreme values among them, give one common fallback. Any
// change to a wording in the table, even of a single letter, has to be made here as well.
TEST(MessageTable, EmptyRangeAndUnknownNumbers) {
  for (int n : {1, 50, 99}) EXPECT_EQ(LookupMessageText(n), "") << n;
  for (int n : {0, -5, 116, 169, 318, 998, 1000, 2011, INT_MIN, INT_MAX})
    EXPECT_EQ(LookupMessageText(n), "UNERWARTETER FEHLER! ") << n;
}

// A hex escape takes in every hex digit that follows, so a literal is split where the next letter
// is one, as in "\xF6" "ffnet". Before a letter such as t or n no split is needed.
TEST(MessageTable, TextsByteForByte) {
  // Expected bytes are written as escapes so the check does not depend on the
  // compiler's execution character set.
  struct Case { int number; const char* text; } cases[] = {
      {100, "Systemvariable unbekannt: "},
      {102, "Befehl unbekannt: "},
      {153, "ERRORPROC mehr as einmal vorhanden!"},
      {156, "Ung\xFCltiger Matrix-Operator: "},
      {159, "Beginn des Kommenmtars nicht gefunden."},
      {211, "Parameterzahl mu\xDF zwischen 0 und 15 liegen!"},
      {215, "Variable nicht declariert: "},
      {237, "Der Befehl setzt ein Fenster vorraus!"},
      {244, "Der Text pa\xDFt nicht komplett in die Bereichsvariable!"},
      {313, "Datei kann nicht zum \xC4ndern ge\xF6" "ffnet werden: "},
      {504, " S\xE4tze bearbeitet!"},
      {507, "Zu gro\xDF" "e Ergebnismenge!"},
      {555, "Falscher Feldtyp f\xFCr \"GetBlob\": "},
      {700, "Die Funktion @CREATExxx ...) wurde durch @CREATE(\"xxx\",...) eretzt.  "
            "Bitte korriegen Sie Ihren Quelltext!"},
      {701, "SETERRORLEVEL -2 zum Einstellen des FastMode wird nicht mehr unterst\xFCtzt. "
            "Verwenden Sie bitte stattdessen: Set(\"FastMode\", 1)"},
      {802, "Aufruf mit: \r\nTOLMIC [<Dateiname>]"},
      {803, "Aufruf mit: \r\nTOLMRT32 [<Dateiname>]"},
      {804, "Aufruf mit: \r\nTOLMCOMP [<Dateiname>]"},
      {805, "Hinweis:"},
      {907, "Compiliere Zeile:  "},
      {999, "Programm abgebrochen! "},
      {2007, "Ung\xFCltiges Datum vor dem 01.01.0001!"},
      {2010, "Die Typen Single und Quadint werden von INPUT nicht unterst\xFCtzt!"},
  };
  for (const Case& c : cases) EXPECT_EQ(LookupMessageText(c.number), c.text) << c.number;
}

// Number 209 is pinned to its literal and the others are compared with it; 313, the partner of
// 652, has its literal in the test above.
TEST(MessageTable, SharedTexts) {
  EXPECT_EQ(LookupMessageText(209), "Datei nicht gefunden: ");
  EXPECT_EQ(LookupMessageText(306), LookupMessageText(209));
  EXPECT_EQ(LookupMessageText(601), LookupMessageText(209));
  EXPECT_EQ(LookupMessageText(652), LookupMessageText(313));
}
