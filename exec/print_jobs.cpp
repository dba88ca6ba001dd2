// Opening, paging and ending print jobs.
#include "exec/print_jobs.h"

#include <commdlg.h>

#include <cmath>

#include "core/error_reporting.h"
#include "core/message_table.h"
#include "core/settings.h"
#include "gui/drawing_state.h"
#include "gui/main_window.h"
#include "gui/message_pump.h"

// Runs one print job at a time by pointing the drawing contexts at a printer. A start function
// obtains a printer context, which also sets the scale factors, and OpenJob starts the document
// and redirects DrawDC and BackingDC to it. NextPrintPage is valid only between that and
// EndPrintJob, which deletes the context and hands drawing back to the main window.
HDC PrinterDC = nullptr;
// Printer dots per dot at 300 dpi, so a 600 dpi printer gives 2.0.
double PrinterScaleX = 1.0, PrinterScaleY = 1.0;

namespace {

constexpr size_t MaxDocumentName = 32;
constexpr int PageUnitsWide = 640, PageUnitsHigh = 960;
constexpr int PageDotsWide = 2200, PageDotsHigh = 3300;  // 7 1/3 x 11 inches at 300 dpi

void ReadPrinterScale(HDC dc) {
  PrinterScaleX = GetDeviceCaps(dc, LOGPIXELSX) / 300.0;
  PrinterScaleY = GetDeviceCaps(dc, LOGPIXELSY) / 300.0;
}

// The logical page: 640 x 960 times PRINTRES units over 2200 x 3300 dots at
// 300 dpi, whatever the printer's resolution.
void SetPageMapping(bool pump) {
  // The extents below take effect only in a mode with free scaling.
  SetMapMode(PrinterDC, MM_ANISOTROPIC);
  SetWindowExtEx(PrinterDC, PageUnitsWide * Settings.PrintRes, PageUnitsHigh * Settings.PrintRes,
                 nullptr);
  if (pump) PumpMessages();
  // At 600 dpi the width is 2.0 * 2200 = 4400 dots; with PRINTRES 1, 640 units span it, 6.875 dots
  // each.
  SetViewportExtEx(PrinterDC, int(std::lround(PrinterScaleX * PageDotsWide)),
                   int(std::lround(PrinterScaleY * PageDotsHigh)), nullptr);
}

void OpenJob(HDC printer, const std::string& name) {
  PrinterDC = printer;
  const std::string title = name.substr(0, MaxDocumentName);
  DOCINFOA doc = {};
  doc.cbSize = sizeof doc;
  // The document information record: 20 bytes in a 32-bit build, its
  // pointers widened to 8 bytes here.
  static_assert(sizeof(DOCINFOA) == (sizeof(void*) == 4 ? 20 : 40), "DOCINFOA size");
  doc.lpszDocName = title.c_str();
  // OpenJob owns the context it is given, so a failed start deletes it here. A null context, as
  // from a missing default printer, ends in the same error.
  if (!PrinterDC || StartDocA(PrinterDC, &doc) <= 0) {
    if (PrinterDC) DeleteDC(PrinterDC);
    PrinterDC = nullptr;
    PrintJobActive = false;
    RaiseError(Err::PrintingImpossible, "");
    return;
  }
  StartPage(PrinterDC);
  SetPageMapping(true);
  DrawDC = BackingDC = PrinterDC;
  Settings.Pdc = GdiValue(PrinterDC);
  PrintJobActive = true;
}

}  // namespace

HDC GetDefaultPrinterDC() {
  char device[129] = {};
  GetProfileStringA("windows", "device", "", device, 128);
  const std::string value = device;
  const size_t first = value.find(',');
  const size_t second = first == std::string::npos ? first : value.find(',', first + 1);
  // The entry reads name,driver,port: "Laser,winspool,Ne00:" has commas at 5 and 14, which makes
  // the driver the 8 characters from 6. Fewer than two commas means no usable printer.
  if (second == std::string::npos) return nullptr;
  const std::string name = value.substr(0, first);
  const std::string driver = value.substr(first + 1, second - first - 1);
  const std::string port = value.substr(second + 1);
  HDC dc = CreateDCA(driver.c_str(), name.c_str(), port.c_str(), nullptr);
  if (dc) ReadPrinterScale(dc);
  return dc;
}

HDC ShowPrintDialog() {
  PRINTDLGA pd = {};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_PRINTSETUP | PD_RETURNDC | PD_USEDEVMODECOPIESANDCOLLATE;
  pd.nFromPage = 1;
  pd.nToPage = 100;
  pd.nMinPage = 1;
  pd.nMaxPage = 100;
  pd.nCopies = 1;
  if (!PrintDlgA(&pd)) return nullptr;
  // The dialog leaves both memory blocks to its caller; the context is passed on and becomes the
  // job's.
  if (pd.hDevMode) GlobalFree(pd.hDevMode);
  if (pd.hDevNames) GlobalFree(pd.hDevNames);
  if (pd.hDC) ReadPrinterScale(pd.hDC);
  return pd.hDC;
}

void StartPrintJob(const std::string& name) { OpenJob(GetDefaultPrinterDC(), name); }

void StartPrintJobWithDialog(const std::string& name) {
  HDC printer = ShowPrintDialog();
  // Cancelling the dialog starts no job and raises no error.
  if (printer) OpenJob(printer, name);
}

void NextPrintPage() {
  EndPage(PrinterDC);
  StartPage(PrinterDC);
  SetPageMapping(false);
  // A new page starts with the printer's own font; the program's comes back.
  if (CurrentFont) SelectObject(PrinterDC, GdiHandle<HFONT>(CurrentFont));
}

void EndPrintJob() {
  if (PrinterDC) {
    // Our pen, brush and font stay alive past the printer's context.
    SelectObject(PrinterDC, GetStockObject(BLACK_PEN));
    SelectObject(PrinterDC, GetStockObject(WHITE_BRUSH));
    SelectObject(PrinterDC, GetStockObject(SYSTEM_FONT));
    EndPage(PrinterDC);
    EndDoc(PrinterDC);
    DeleteDC(PrinterDC);
  }
  PrinterDC = nullptr;
  // Restored even without a printer context, so drawing goes to the window again in either case.
  DrawDC = MainWindowDC;
  BackingDC = MainBackingDC;
  Settings.Pdc = 0;
  PrintJobActive = false;
}
