// Binds the Winsock functions by name from the system directory's
// ws2_32.dll and starts Winsock once for the process.
#include "services/ftp_mail/winsock_api.h"

#include <windows.h>

#include "builtins/system_library.h"

namespace {

template <typename T>
void Bind(HMODULE library, T& entry, const char* name, bool& all) {
  entry = library ? reinterpret_cast<T>(reinterpret_cast<void*>(GetProcAddress(library, name)))
                  : nullptr;
  if (!entry) all = false;
}

}  // namespace

const TWinsock& Winsock() {
  static TWinsock w = [] {
    TWinsock n;
    HMODULE library = LoadSystemLibrary("ws2_32.dll");
    bool all = library != nullptr;
    Bind(library, n.Startup, "WSAStartup", all);
    Bind(library, n.Socket, "socket", all);
    Bind(library, n.Connect, "connect", all);
    Bind(library, n.Bind, "bind", all);
    Bind(library, n.Listen, "listen", all);
    Bind(library, n.Accept, "accept", all);
    Bind(library, n.Send, "send", all);
    Bind(library, n.Recv, "recv", all);
    Bind(library, n.Select, "select", all);
    Bind(library, n.CloseSocket, "closesocket", all);
    Bind(library, n.IoCtl, "ioctlsocket", all);
    Bind(library, n.GetSockName, "getsockname", all);
    Bind(library, n.GetPeerName, "getpeername", all);
    Bind(library, n.GetAddrInfo, "getaddrinfo", all);
    Bind(library, n.FreeAddrInfo, "freeaddrinfo", all);
    Bind(library, n.SetSockOpt, "setsockopt", all);
    WSADATA data;
    n.Loaded = all && n.Startup(MAKEWORD(2, 2), &data) == 0;
    return n;
  }();
  return w;
}
