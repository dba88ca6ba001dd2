// INPUT into a member of a memory area.
#pragma once
#include <cstdint>
#include <string>

#include "core/values.h"

// INPUT into a member of a memory area (area.member, array[i].member): the
// upper-cased reference and the file number (0 for the window).
void InputIntoMember(const TParStack& params, const std::string& upperRef, int32_t file);
