// The entry points of the rich edit streams (&OPENRTF, &OPENTEXT, &SAVERTF,
// &SAVETEXT); 0 until they exist.
#pragma once
#include <cstdint>

extern int64_t OpenRtfAddress, OpenTextAddress, SaveRtfAddress, SaveTextAddress;
