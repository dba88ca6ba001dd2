// FORMAT$(format, value): a number formatted by one printf-like item in
// literal text, or, when the format holds no item, by a picture. The
// separators and the currency form are the user's locale settings.
#include <windows.h>

#include <cctype>
#include <cstdlib>
#include <string>

#include "builtins/number_formats.h"
#include "builtins/regex_match.h"
#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/error_reporting.h"
#include "core/evaluator.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/message_table.h"
#include "core/values.h"

namespace {

// "%", an optional "-", a width, an optional "." and precision, the type.
constexpr const char* ItemPattern = "%-?[0-9]*~.?[0-9]*[FEGMNBDUXPfegmnduxp]";

std::string LocaleText(LCTYPE type, const char* fallback) {
  char buffer[32] = {};
  if (GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer) <= 0) return fallback;
  return buffer;
}

int LocaleNumber(LCTYPE type, int fallback) {
  const std::string text = LocaleText(type, "");
  return text.empty() ? fallback : std::atoi(text.c_str());
}

TNumberLocale ReadUserNumberLocale() {
  TNumberLocale l;
  l.DecimalSeparator = LocaleText(LOCALE_SDECIMAL, ".");
  l.ThousandSeparator = LocaleText(LOCALE_STHOUSAND, ",");
  l.CurrencySymbol = LocaleText(LOCALE_SCURRENCY, "$");
  l.CurrencyFormat = LocaleNumber(LOCALE_ICURRENCY, 0);
  l.NegativeCurrencyFormat = LocaleNumber(LOCALE_INEGCURR, 0);
  l.CurrencyDigits = LocaleNumber(LOCALE_ICURRDIGITS, 2);
  return l;
}

// The user's settings as read at most a second ago: each is a lookup in the
// registry, which FORMAT$ in a loop would otherwise pay six times a call.
const TNumberLocale& UserNumberLocale() {
  constexpr ULONGLONG ReadAgainAfterMs = 1000;
  static TNumberLocale kept;
  static ULONGLONG readAt = 0;
  static bool read = false;
  const ULONGLONG now = GetTickCount64();
  if (!read || now - readAt >= ReadAgainAfterMs) {
    kept = ReadUserNumberLocale();
    readAt = now;
    read = true;
  }
  return kept;
}

}  // namespace

// The search for the item sets the last match. An item of type B, a second
// item or a stray "%" is error 296 with the empty text as result.
void FnFormat(TFunctionCall& call) {
  call.FunctionFound = true;
  TTextArg format;
  ReadTextArg(call, ',', format);
  EvalParam(call.Params, ')', EvalMode::Any);
  const int64_t integer = EvalResult.Int64Value;
  const double value = EvalResult.FloatValue;
  const TNumberLocale& locale = UserNumberLocale();
  int32_t position = 0;
  RegexMatchPos(ItemPattern, format.Text, position);
  if (position == 0) {
    SetTextResult(FormatPicture(format.Text, value, locale));
    return;
  }
  const char type = char(std::toupper(static_cast<unsigned char>(MatchText.back())));
  std::string text;
  if (!FormatWithItem(format.Text, type, integer, value, locale, text)) {
    RaiseError(Err::BadFormatString, "");
    text.clear();
  }
  SetTextResult(text);
}
