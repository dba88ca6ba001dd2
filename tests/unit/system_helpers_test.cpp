// Unit tests of the system and handle helpers: handle kinds, colours and
// raster operations, file sizes and base names, the quoting of program paths
// and waiting for started processes.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "core/settings.h"
#include "gui/handle_helpers.h"
#include "builtins/process_helpers.h"
#include "builtins/system_helpers.h"
#include "exec/program_queues.h"

namespace {

// Calls the helpers on real windows, bitmaps, files and child processes, so these tests depend on
// the running system and mostly remove what they create. The helpers take handles as plain
// integers, and the function here makes that conversion. Settings and the last exit code are
// globals shared by all tests of the program, and no fixture resets them. A test that changes a
// setting has to put it back itself.
int64_t HandleValue(const void* handle) { return reinterpret_cast<intptr_t>(handle); }

// GetTempPathA ends its result with a backslash, so callers append a file name directly.
std::string TempFolder() {
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  return temp;
}

TEST(HandleHelpers, KindsOfHandles) {
  // A popup window needs no parent, so the list box can stand alone and is never shown.
  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(IsHandleKind(HandleValue(list), "LISTBOX"));
  // The start of the class name is enough for a match, "LIST" for a LISTBOX.
  EXPECT_TRUE(IsHandleKind(HandleValue(list), "LIST"));
  EXPECT_FALSE(IsHandleKind(HandleValue(list), "COMBOBOX"));
  DestroyWindow(list);

  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 4, 4);
  HDC memory = CreateCompatibleDC(screen);
  EXPECT_EQ(GetHandleKind(HandleValue(bitmap)), "BitMap");
  EXPECT_EQ(GetHandleKind(HandleValue(memory)), "MemDC");
  EXPECT_EQ(GetHandleKind(HandleValue(GetModuleHandleA("kernel32.dll"))), "Module");
  EXPECT_EQ(GetHandleKind(HandleValue(LoadIconA(nullptr, IDI_APPLICATION))), "Icon");
  EXPECT_EQ(GetHandleKind(0), "");
  // The memory DC was created and is deleted, while the screen DC was only borrowed and is
  // released. The icon is a shared system icon and must not be destroyed.
  DeleteDC(memory);
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
}

TEST(HandleHelpers, IconBecomesABitmapTwiceTheHotSpot) {
  HICON icon = LoadIconA(nullptr, IDI_APPLICATION);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  // GetIconInfo makes new bitmaps that the caller has to delete. A monochrome icon has no colour
  // bitmap, hence the test for null. The hot spot in info stays valid and is used below.
  DeleteObject(info.hbmMask);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  HDC screen = GetDC(nullptr);
  HBITMAP bitmap = IconToBitmap(screen, icon, RGB(1, 2, 3));
  ASSERT_NE(bitmap, nullptr);
  BITMAP b;
  GetObjectA(bitmap, sizeof b, &b);
  // The hot spot of an icon is its centre, so twice its position is the full size: 16 gives 32.
  EXPECT_EQ(b.bmWidth, 2 * int(info.xHotspot));
  EXPECT_EQ(b.bmHeight, 2 * int(info.yHotspot));
  DeleteObject(bitmap);
  ReleaseDC(nullptr, screen);
}

TEST(HandleHelpers, FifteenBitColoursAndRasterOperations) {
  const int32_t saved = Settings.TrueColor;
  Settings.TrueColor = 0;
  // With TrueColor 0 the value holds 5 bits per colour: red lowest, then green from 32 and blue
  // from 1024. The results fit 8 * n + 7, so 31 gives 255 and 1 gives 15, while 0 stays 0.
  EXPECT_EQ(ToColorRef(31), RGB(255, 0, 0));
  EXPECT_EQ(ToColorRef(1024), RGB(0, 0, 15));
  EXPECT_EQ(ToColorRef(32), RGB(0, 15, 0));
  EXPECT_EQ(ToColorRef(0), RGB(0, 0, 0));
  Settings.TrueColor = 1;
  EXPECT_EQ(ToColorRef(0x123456), COLORREF(0x123456));
  Settings.TrueColor = saved;

  const DWORD rops[] = {SRCCOPY, SRCAND, SRCPAINT, SRCINVERT, DSTINVERT};
  for (int mode = 0; mode < 5; ++mode) EXPECT_EQ(DrawModeToRop(mode), rops[mode]);
  // Modes outside 0 to 4 fall back to a plain copy.
  EXPECT_EQ(DrawModeToRop(5), DWORD(SRCCOPY));
  EXPECT_EQ(DrawModeToRop(-1), DWORD(SRCCOPY));
}

TEST(SystemHelpers, FileNamesAndSizes) {
  EXPECT_EQ(GetBaseFileName("C:\\DATA\\ADDR.DBF"), "ADDR");
  EXPECT_EQ(GetBaseFileName("C:README"), "README");
  // Only the part after the last dot is taken off.
  EXPECT_EQ(GetBaseFileName("a.b.c"), "a.b");
  EXPECT_EQ(GetFileSizeByName(TempFolder() + "tm_no_such_file_*.none"), -1);

  // The two halves of the size make one number: a sparse file of 5 GiB.
  const std::string big = TempFolder() + "tm_five_gib.bin";
  HANDLE file = CreateFileA(big.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  LARGE_INTEGER size;
  // 5 GiB is 5368709120 and does not fit in 32 bits: the high half is 1 and the low half
  // 1073741824. A helper that lost the high half would report 1 GiB.
  size.QuadPart = 5LL << 30;
  // SetEndOfFile sets the length at the current file pointer, so the pointer must be moved first.
  // No data has to be written.
  SetFilePointerEx(file, size, nullptr, FILE_BEGIN);
  SetEndOfFile(file);
  CloseHandle(file);
  EXPECT_EQ(GetFileSizeByName(TempFolder() + "tm_five_gib.*"), 5LL << 30);
  DeleteFileA(big.c_str());
}

TEST(SystemHelpers, OemTextRoundTrip) {
  // The literal is split because a hex escape takes in every hex digit that follows, and the "e"
  // would become part of it.
  const std::string text = "Gr\xFC\xDF" "e";  // "Grüße"
  EXPECT_EQ(OemToAnsiText(AnsiToOemText(text)), text);
  EXPECT_EQ(AnsiToOemText("plain"), "plain");
}

TEST(ProcessHelpers, ProgramPathsWithBlanksAreQuotedWhenTheyExist) {
  const std::string folder = TempFolder() + "tm dir with blanks";
  CreateDirectoryA(folder.c_str(), nullptr);
  const std::string program = folder + "\\tool.exe";
  // The quoting depends on the file being there, but not on its content, so an empty file will do.
  HANDLE file = CreateFileA(program.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  CloseHandle(file);
  EXPECT_EQ(QuoteProgramPath(program + " /x \"y\""), "\"" + program + "\" /x \"y\"");
  EXPECT_EQ(QuoteProgramPath(program), "\"" + program + "\"");
  // The path is quoted even without its extension, although only tool.exe exists.
  EXPECT_EQ(QuoteProgramPath(folder + "\\tool"), "\"" + folder + "\\tool\"");
  EXPECT_EQ(QuoteProgramPath("\"" + program + "\" 1"), "\"" + program + "\" 1");
  EXPECT_EQ(QuoteProgramPath(folder + "\\missing.exe 1"), folder + "\\missing.exe 1");
  EXPECT_EQ(QuoteProgramPath("cmd.exe /c exit 3"), "cmd.exe /c exit 3");
  // The file goes first because RemoveDirectoryA removes only empty folders.
  DeleteFileA(program.c_str());
  RemoveDirectoryA(folder.c_str());
}

// An exit code of 259 (the value that means "still running" to the exit
// code query) ends the wait all the same.
TEST(ProcessHelpers, WaitReadsTheExitCode) {
  EXPECT_TRUE(RunProcessWait("cmd.exe /c exit 259", 0));
  EXPECT_EQ(LastProcessExitCode, 259);
  EXPECT_TRUE(RunProcessWait("cmd.exe /c exit 3", 0));
  EXPECT_EQ(LastProcessExitCode, 3);
  EXPECT_FALSE(RunProcessWait("tm_no_such_program_here.exe", 0));
  // A program that cannot be started leaves the exit code of the previous run in place, so the
  // return value has to be checked before the code is used.
  EXPECT_EQ(LastProcessExitCode, 3);
}

TEST(ProcessHelpers, StartedProcessesAndExitCodes) {
  // The table is global and may already exist from another test, so it is created only when it is
  // missing.
  if (!ThreadTable) CreateProgramQueues();
  const uint32_t id = RunProcess("cmd.exe /c exit 0", -1);
  ASSERT_NE(id, 0u);
  EXPECT_NE(ThreadTable->GetValue(id), 0u);
  // This process is still running, so the query gives 259, the "still running" value. An id that
  // belongs to no process gives -1.
  EXPECT_EQ(GetProcessExitCode(GetCurrentProcessId()), 259);
  EXPECT_EQ(GetProcessExitCode(0xFFFFFFF0u), -1);
  EXPECT_TRUE(LoadOpenThread());
  EXPECT_NE(OpenThreadProc, nullptr);
}

}  // namespace
