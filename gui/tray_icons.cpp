// The TRAYICON family: icons in the taskbar's notification area, their icon
// and tip, and the last mouse message the shell reported for one of them
// (recorded by the window procedures).
#include "gui/tray_icons.h"

#include <cstring>

#include "core/activation.h"
#include "core/codes/handlers.h"
#include "core/function_args.h"
#include "core/function_results.h"
#include "gui/control_values.h"
#include "gui/drawing_state.h"
#include "gui/window_capture.h"

// The first record layout: 88 bytes in a 32-bit build.
static_assert(sizeof(void*) == 8 || NOTIFYICONDATAA_V1_SIZE == 88);

NOTIFYICONDATAA MakeTrayIconData(HWND window, int32_t id, UINT flags, HICON icon,
                                 const std::string& tip) {
  NOTIFYICONDATAA data = {};
  data.cbSize = NOTIFYICONDATAA_V1_SIZE;
  data.hWnd = window;
  data.uID = UINT(id);
  data.uFlags = flags;
  data.uCallbackMessage = TrayCallbackMessage;
  data.hIcon = icon;
  const size_t n = tip.size() < TrayTipMax ? tip.size() : TrayTipMax;
  std::memcpy(data.szTip, tip.data(), n);
  data.szTip[n] = '\0';
  return data;
}

namespace {

int32_t Notify(DWORD action, const NOTIFYICONDATAA& data) {
  NOTIFYICONDATAA copy = data;
  return Shell_NotifyIconA(action, &copy) ? 1 : 0;
}

}  // namespace

// TRAYICON.ADD(window, id, icon, tip).
void FnTrayIconAdd(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = WindowFromValue(ReadInt64Arg(call, ','));
  const int32_t id = ReadIntArg(call, ',');
  HICON icon = GdiHandle<HICON>(ReadInt64Arg(call, ','));
  const std::string tip = ReadStringArg(call, ')');
  SetIntResult(
      Notify(NIM_ADD, MakeTrayIconData(window, id, NIF_MESSAGE | NIF_ICON | NIF_TIP, icon, tip)));
}

// TRAYICON.SETICON(window, id, icon).
void FnTrayIconSetIcon(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = WindowFromValue(ReadInt64Arg(call, ','));
  const int32_t id = ReadIntArg(call, ',');
  HICON icon = GdiHandle<HICON>(ReadInt64Arg(call, ')'));
  SetIntResult(Notify(NIM_MODIFY, MakeTrayIconData(window, id, NIF_ICON, icon, std::string())));
}

// TRAYICON.SETTIP(window, id, tip).
void FnTrayIconSetTip(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = WindowFromValue(ReadInt64Arg(call, ','));
  const int32_t id = ReadIntArg(call, ',');
  const std::string tip = ReadStringArg(call, ')');
  SetIntResult(Notify(NIM_MODIFY, MakeTrayIconData(window, id, NIF_TIP, nullptr, tip)));
}

// TRAYICON.DELETE(window, id).
void FnTrayIconDelete(TFunctionCall& call) {
  call.FunctionFound = true;
  HWND window = WindowFromValue(ReadInt64Arg(call, ','));
  const int32_t id = ReadIntArg(call, ')');
  SetIntResult(Notify(NIM_DELETE, MakeTrayIconData(window, id, 0, nullptr, std::string())));
}

// TRAYICON.MSG(id): the mouse message last reported for the icon id, else 0.
// The record stays until the next report replaces it.
void FnTrayIconMsg(TFunctionCall& call) {
  call.FunctionFound = true;
  const int32_t id = ReadIntArg(call, ')');
  SetIntResult(TrayEventId >= 0 && TrayEventId == id ? TrayEventMouseMsg : 0);
}
