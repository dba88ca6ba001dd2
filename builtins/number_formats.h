// The number formats of FORMAT$, written here rather than handed to a C
// formatting function: a format text with one printf-like item ("%-8.2f")
// in literal text, and the picture formats ("#,##0.00;(#,##0.00)"). The
// separators and the currency form come from a locale record. Pure code.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct TNumberLocale {
  std::string DecimalSeparator = ".";
  std::string ThousandSeparator = ",";
  std::string CurrencySymbol = "$";
  int CurrencyFormat = 0;          // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int NegativeCurrencyFormat = 0;  // 0 "($1)" to 15 "(1 $)", as Windows numbers them
  int CurrencyDigits = 2;
};

// The format text with its one item replaced by the value; "%%" stands for
// "%". `type` is the upper-cased letter of the item that the item pattern
// found first: D, U, X and P take the integer, E, F, G, M and N the double.
// The item replaced is the first "%" in the text that is not "%%" (the
// pattern may have found one inside "%%d"); it formats by its own letter but
// must take the same kind of argument. False for type B, for a second item
// or a "%" that begins none, and for a width or precision above 32767.
bool FormatWithItem(std::string_view format, char type, int64_t integer, double value,
                    const TNumberLocale& locale, std::string& out);

// The double by a picture: "0" and "#" digit places, "." the decimal
// separator, "," thousands grouping, E+ E- e+ e- with "0" places for an
// exponent, ";" between the sections for positive, negative and zero
// values, quoted text literally. An empty picture gives the general form
// with 15 significant digits.
std::string FormatPicture(std::string_view picture, double value, const TNumberLocale& locale);

// The general form with `digits` significant digits: fixed-point when the
// value has at most that many integer digits and is at least 0.00001, else
// scientific with at least minExponentDigits exponent digits; no trailing
// zeros.
std::string GeneralNumber(double value, int digits, int minExponentDigits,
                          const TNumberLocale& locale);
