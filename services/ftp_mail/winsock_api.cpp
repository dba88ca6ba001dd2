// Binds the Winsock functions by name from the system directory's
// ws2_32.dll and starts Winsock once for the process.
#include "services/ftp_mail/winsock_api.h"

#include <windows.h>

#include "builtins/system_library.h"

// The table is a function-local static filled by a lambda, so the first caller does the whole
// binding and later calls get the same table back. One flag is handed through all the bindings and
// decides whether Startup is called at all. Callers read the outcome from Loaded.
const TWinsock& Winsock() {
  static TWinsock w = [] {
    TWinsock n;
    HMODULE library = LoadSystemLibrary("ws2_32.dll");
    bool all = library != nullptr;
    BindLibraryEntry(library, n.Startup, "WSAStartup", all);
    BindLibraryEntry(library, n.Socket, "socket", all);
    BindLibraryEntry(library, n.Connect, "connect", all);
    BindLibraryEntry(library, n.Bind, "bind", all);
    BindLibraryEntry(library, n.Listen, "listen", all);
    BindLibraryEntry(library, n.Accept, "accept", all);
    BindLibraryEntry(library, n.Send, "send", all);
    BindLibraryEntry(library, n.Recv, "recv", all);
    BindLibraryEntry(library, n.Select, "select", all);
    BindLibraryEntry(library, n.CloseSocket, "closesocket", all);
    BindLibraryEntry(library, n.IoCtl, "ioctlsocket", all);
    BindLibraryEntry(library, n.GetSockName, "getsockname", all);
    BindLibraryEntry(library, n.GetPeerName, "getpeername", all);
    BindLibraryEntry(library, n.GetAddrInfo, "getaddrinfo", all);
    BindLibraryEntry(library, n.FreeAddrInfo, "freeaddrinfo", all);
    BindLibraryEntry(library, n.SetSockOpt, "setsockopt", all);
    WSADATA data;
    // Startup is called only while the flag is still true, so a library that did not load leaves
    // Loaded false without a call.
    n.Loaded = all && n.Startup(MAKEWORD(2, 2), &data) == 0;
    return n;
  }();
  return w;
}
