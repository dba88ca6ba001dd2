// The browser control hosted in an HTML window (a child window of the
// control-hosting class "AtlAxWin"): the calls the HTMLWIN members make on
// its browser interface. Each takes a reference for its one call and
// releases it; HeldBrowser hands out a reference that the window holds until
// it is destroyed. Kept apart from the value headers, whose type codes clash
// with the names of the automation headers.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>

// Registers the host's window class "AtlAxWin" (AtlAxWinInit, with the
// library loaded) and prepares the thread for the COM objects it hosts.
void StartControlHosting();

enum class BrowserOperation { GoHome, GoForward, GoBack, GoSearch, Stop, Refresh };

// The operation's answer, or the answer of the lookup when the window hosts
// no browser.
HRESULT RunBrowserOperation(HWND window, BrowserOperation operation);
// The busy value the control delivers (non-zero while it loads), 0 when it
// delivers none.
int32_t BrowserBusy(HWND window);
// Navigates to the URL (ANSI, at most 32767 characters used) with no flags,
// target frame, post data or headers.
HRESULT BrowserNavigate(HWND window, const std::string& url);

// The browser interface (IWebBrowser) of the window, the same pointer on
// every call for one window, with a reference the window releases when it is
// destroyed; null when the window hosts no browser.
void* HeldBrowser(HWND window);
