// What the date-time functions take from Windows: the user's locale (names,
// separators, short date order, two-digit year window), the local clock and
// the local time zone's offset.
#pragma once
#include <cstdint>

#include "builtins/date_time_text.h"

// Read afresh on every call, so a change of the user's settings counts at once.
TDateTimeLocale UserDateTimeLocale();

// Now, as a date-time value of the local clock.
double CurrentDateTime();

// Minutes that local time is ahead of UTC at the local moment given (the
// offset of today for moments before 1601).
int32_t ZoneOffsetMinutes(double value);
