// Image lists: the icons they take and give, shared by the IMAGELIST family,
// the greyed menu icons and the icon statements.
#pragma once
#include <windows.h>
#include <commctrl.h>

#include <cstdint>

// Appends the icon as a new image; its index, -1 on failure.
int32_t AddIconToImageList(HIMAGELIST list, HICON icon);
// A new icon made from image `index`, which the caller destroys; 0 on failure.
HICON GetImageListIcon(HIMAGELIST list, int32_t index);
