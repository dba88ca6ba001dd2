// Print jobs: the printer's context (default printer from WIN.INI or the
// print dialog), the document started on it with a fixed logical page of
// 640 x 960 times PRINTRES units, pages, and the end of the job that points
// drawing back at the main window.
#pragma once
#include <windows.h>

#include <string>

extern HDC PrinterDC;
// Dots per inch of the printer divided by 300, horizontally and vertically.
extern double PrinterScaleX, PrinterScaleY;

// The default printer's context (WIN.INI [windows] device = name,driver,port),
// 0 when there is none.
HDC GetDefaultPrinterDC();
// The print-setup dialog's printer context, 0 when cancelled.
HDC ShowPrintDialog();

// Opens a job named by the first 32 characters of name; on success DrawDC and
// BackingDC are the printer's context. No printer or a refused document:
// error 235, nothing changes.
void StartPrintJob(const std::string& name);
// The same with the printer chosen in the dialog; a cancelled dialog opens
// no job and reports nothing.
void StartPrintJobWithDialog(const std::string& name);
void NextPrintPage();
// Prints the page, ends the document and returns drawing to the window.
void EndPrintJob();
