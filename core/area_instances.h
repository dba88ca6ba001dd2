// Giving a memory area the instance of a structure or class: the block of
// a NEW request (VAR, LET) and the byte copy between areas.
#pragma once
#include <cstdint>
#include <string>

#include "core/area_record.h"
#include "core/values.h"

// Gives the area a zero-filled block of the structure's size (its own block
// resized when it has one, else a new one) with the structure's kind and
// index. False after error 240; the area is then empty.
bool GiveAreaInstance(Bereich& area, int32_t structIndex);

// Copies length bytes from source to target after checking that the target
// range may be written and the source range read (error 207 with detail
// otherwise).
bool CopyAreaBytes(uint64_t target, uint64_t source, int64_t length, const std::string& detail);

// RETURN of a memory area (the value in r, also in slot 0 of p): a block
// owned by a local of the frame being undone is handed over as it is; any
// other block (a global's, the caller's, a parameter's) is handed back as a
// copy, so the receiver that releases the returned block never releases a
// block that still has an owner.
void HandBackArea(TParStack& p, TRPar& r);
