// System variables of drawing, pictures, printing, the standard dialogs, the
// internal list, the subclassed windows, the rich edit streams and the waits.
#include "core/codes/handlers.h"
#include "core/settings.h"
#include "core/system_vars.h"
#include "gui/dialog_results.h"
#include "gui/drawing_state.h"
#include "gui/rich_edit_streams.h"
#include "gui/string_list.h"
#include "gui/subclass_state.h"
#include "gui/window_capture.h"

// Answers the system variables for drawing, pictures, printing, dialogs, the string list,
// subclassing and waits. Each handler takes one value that other code keeps up to date and passes
// it to the SetSysVar function for its kind. None of them computes or resets that state, so
// reading a variable again gives the same value until its owner changes it.
void SvHPaintWin() { SetSysVarHandle(PaintTarget); }
void SvTextHeight() { SetSysVarInt(DrawTextHeight); }
void SvBmpX() { SetSysVarInt(PictureWidth); }
void SvBmpY() { SetSysVarInt(PictureHeight); }
void SvBmpB() { SetSysVarInt(PictureBits); }
void SvBmpCol() { SetSysVarLong(PictureColors); }
void SvBmpF() { SetSysVarFloat(PictureScale); }
void SvMfX() { SetSysVarInt(MetafileWidth); }
void SvMfY() { SetSysVarInt(MetafileHeight); }
void SvMemBmp() { SetSysVarHandle(MemoryBitmap); }
void SvMemDc() { SetSysVarHandle(MemoryBitmapDC); }
void SvWindowStyle() { SetSysVarInt(WindowStyleValue); }
void SvFont() { SetSysVarHandle(CurrentFont); }
void SvPrinting() { SetSysVarInt(PrintJobActive ? 1 : 0); }
void SvPdc() { SetSysVarHandle(Settings.Pdc); }

void SvFontColor() { SetSysVarInt(ChosenFontColor); }
void SvButton() { SetSysVarInt(LastDialogButton); }
// Delivers the last index and not the number of entries: a list of three gives 2, an empty one -1.
void SvGetCount() { SetSysVarInt(ListTop); }
void SvGetInput() { SetSysVarText(InputDialogText); }
void SvGetText() { SetSysVarText(LastDialogText); }
void SvGetCurSel() { SetSysVarInt(ListChoiceIndex); }

void SvScProc() { SetSysVarHandle(SubclassWndProcAddress); }
void SvSMessage() { SetSysVarInt(SubclassMsgCode); }
void SvSLParam() { SetSysVarHandle(SubclassMsgLParam); }
void SvSWParam() { SetSysVarHandle(SubclassMsgWParam); }
// The window is stored unsigned, so the cast makes a value with the top bit set negative:
// 0xFFFF0001 becomes -65535.
void SvSWnd() { SetSysVarHandle(static_cast<int32_t>(SubclassMsgWindow)); }

void SvOpenRtf() { SetSysVarHandle(OpenRtfAddress); }
void SvOpenText() { SetSysVarHandle(OpenTextAddress); }
void SvSaveRtf() { SetSysVarHandle(SaveRtfAddress); }
void SvSaveText() { SetSysVarHandle(SaveTextAddress); }

void SvLastFocus() { SetSysVarHandle(LastWaitFocus); }
