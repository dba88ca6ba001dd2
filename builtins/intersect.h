// INTERSECT's shapes, and the position mode of the OpenGL layer that decides
// where a sprite's box begins on the vertical axis. The mode lives here
// because INTERSECT sits below the OpenGL layer, which sets it (OGL.POSMODE).
#pragma once
#include <cstdint>
#include <string>

// True (the start value): shapes stand on y = 0; false: centred on the origin.
extern bool PositionMode;

// Whether the two records of the kind ('R', 'D', 'S', 'C' or 'O', laid out
// as TMRECT, TMDISK, TMSPHERE, TMCUBOID and OGLSPRITE) overlap or touch.
bool ShapesIntersect(char kind, const unsigned char* a, const unsigned char* b);

// The record size of a kind; 0 for a kind INTERSECT does not know.
int32_t IntersectRecordSize(const std::string& kind);
