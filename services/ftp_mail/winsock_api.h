// The Winsock functions of the mail connection and of the FTP listing
// connection, bound from the system's ws2_32.dll on first use, so that
// programs that never open a socket do not load it.
#pragma once
#include <winsock2.h>
#include <ws2tcpip.h>

struct TWinsock {
  decltype(&WSAStartup) Startup = nullptr;
  decltype(&socket) Socket = nullptr;
  decltype(&connect) Connect = nullptr;
  decltype(&bind) Bind = nullptr;
  decltype(&listen) Listen = nullptr;
  decltype(&accept) Accept = nullptr;
  decltype(&send) Send = nullptr;
  decltype(&recv) Recv = nullptr;
  decltype(&select) Select = nullptr;
  decltype(&closesocket) CloseSocket = nullptr;
  decltype(&ioctlsocket) IoCtl = nullptr;
  decltype(&getsockname) GetSockName = nullptr;
  decltype(&getpeername) GetPeerName = nullptr;
  decltype(&getaddrinfo) GetAddrInfo = nullptr;
  decltype(&freeaddrinfo) FreeAddrInfo = nullptr;
  decltype(&setsockopt) SetSockOpt = nullptr;
  bool Loaded = false;  // every function bound and Winsock started
};

// The table, bound and started (WSAStartup) on the first call.
const TWinsock& Winsock();
