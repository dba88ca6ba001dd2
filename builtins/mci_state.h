// The result code of the last MCISEND$ (%MCIERROR).
#pragma once
#include <cstdint>

extern int32_t MciErrorCode;
