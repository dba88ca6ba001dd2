// Owner-drawn menu items: the window procedures hand WM_MEASUREITEM and
// WM_DRAWITEM here.
#pragma once
#include <windows.h>

void OnMeasureMenuItem(MEASUREITEMSTRUCT* item);
void OnDrawMenuItem(const DRAWITEMSTRUCT* item);
