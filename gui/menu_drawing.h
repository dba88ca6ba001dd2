// Owner-drawn menu items: the window procedures hand WM_MEASUREITEM and
// WM_DRAWITEM here; other owner-drawn kinds are left alone.
#pragma once
#include <windows.h>

void OnMeasureMenuItem(HWND window, MEASUREITEMSTRUCT* item);
void OnDrawMenuItem(const DRAWITEMSTRUCT* item);
