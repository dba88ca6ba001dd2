// CREATE.IMAGELIST and the IMAGELIST family: 32-bit colour image lists with a
// mask, drawn transparently (background CLR_NONE), filled from bitmaps cut
// into images of the list's width, or from icons.
#include "gui/image_lists.h"

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "core/settings.h"
#include "gui/control_values.h"
#include "gui/drawing_state.h"
#include "gui/message_pump.h"

namespace {

constexpr UINT ImageListFlags = ILC_COLOR32 | ILC_MASK;
static_assert(ImageListFlags == 0x21);

HIMAGELIST ImageListFromValue(int64_t value) { return PointerFromValue<HIMAGELIST>(value); }

// Adds the images of a bitmap, masked by the colour when it is 0 or more.
int32_t AddBitmap(HIMAGELIST list, HBITMAP bitmap, int64_t maskColour) {
  if (maskColour >= 0) return ImageList_AddMasked(list, bitmap, COLORREF(maskColour));
  return ImageList_Add(list, bitmap, nullptr);
}

}  // namespace

int32_t AddIconToImageList(HIMAGELIST list, HICON icon) {
  return ImageList_ReplaceIcon(list, -1, icon);
}

HICON GetImageListIcon(HIMAGELIST list, int32_t index) {
  return ImageList_GetIcon(list, index, ILD_NORMAL);
}

// CREATE.IMAGELIST(width, height [, bitmap [, mask colour]]).
void FnCreateImageList(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t width = ReadIntArg(call, ',');
  const bool withBitmap = MoreArguments();
  const int32_t height = ReadIntArg(call, withBitmap ? ',' : ')');
  HIMAGELIST list = ImageList_Create(width, height, ImageListFlags, 1, 1);
  if (withBitmap) {
    const bool withMask = MoreArguments();
    HBITMAP bitmap = GdiHandle<HBITMAP>(ReadInt64Arg(call, withMask ? ',' : ')'));
    const int64_t maskColour = withMask ? ReadInt64Arg(call, ')') : -1;
    if (list) AddBitmap(list, bitmap, maskColour);
  }
  if (!Settings.FastMode) PumpMessages();
  if (list) ImageList_SetBkColor(list, CLR_NONE);
  SetInt64Result(ValueOf(list));
}

// IMAGELIST.ADD(list, bitmap [, mask colour]): the index of the first new
// image, -1 on failure.
void FnImageListAdd(TFunctionCall& call) {
  call.FunctionFound = true;
  HIMAGELIST list = ImageListFromValue(ReadInt64Arg(call, ','));
  const bool withMask = MoreArguments();
  HBITMAP bitmap = GdiHandle<HBITMAP>(ReadInt64Arg(call, withMask ? ',' : ')'));
  const int64_t maskColour = withMask ? ReadInt64Arg(call, ')') : -1;
  int32_t index = -1;
  if (withMask) {
    index = ImageList_AddMasked(list, bitmap, COLORREF(maskColour));
    ImageList_SetBkColor(list, CLR_NONE);
  } else {
    index = ImageList_Add(list, bitmap, nullptr);
  }
  SetIntResult(index);
}

// IMAGELIST.ADDICON(list, icon): the index of the new image, -1 on failure.
void FnImageListAddIcon(TFunctionCall& call) {
  call.FunctionFound = true;
  HIMAGELIST list = ImageListFromValue(ReadInt64Arg(call, ','));
  HICON icon = GdiHandle<HICON>(ReadInt64Arg(call, ')'));
  SetIntResult(AddIconToImageList(list, icon));
}

// IMAGELIST.GETICON(list, index): a new icon the program destroys, 0 on
// failure.
void FnImageListGetIcon(TFunctionCall& call) {
  call.FunctionFound = true;
  HIMAGELIST list = ImageListFromValue(ReadInt64Arg(call, ','));
  const int32_t index = ReadIntArg(call, ')');
  SetInt64Result(ValueOf(GetImageListIcon(list, index)));
}
