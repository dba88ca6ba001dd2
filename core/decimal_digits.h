// A finite double as its shortest decimal digits (the fewest that read back
// as the same value) and the rounding of such digits, half away from zero.
// The number texts of the evaluator and the number formats of FORMAT$ are
// made from them.
#pragma once
#include <cstdint>

// value = 0.Digits * 10^PointPos; zero is the one digit 0 (with its sign).
struct DecimalDigits {
  char Digits[48];
  int Count = 0;
  int PointPos = 0;
  bool Negative = false;
};

DecimalDigits ShortestDigits(double value);
DecimalDigits ShortestDigits(float value);

// Rounds to `decimals` places after the point (a negative count rounds
// before it), half away from zero.
void RoundDigits(DecimalDigits& d, int decimals);
