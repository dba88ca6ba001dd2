// FTP.LISTDIR's listing over a control connection of its own (see
// ftp_listing.h for why): log in, enter the directory, set the type, open
// the data connection as the session does (passive: we connect to the port
// the server names; active: the server connects to a port we name), LIST,
// read the data to its end, read the final reply, QUIT. Every wait is
// bounded by the session's time-out. The data connection is made to, or
// accepted only from, the address of the control connection's server.
#include "services/ftp_mail/winsock_api.h"

#include <windows.h>

#include "services/ftp_mail/ftp_listing.h"

#include <cstdint>
#include <string>

namespace {

// One socket, closed when it goes out of scope.
class TSocket {
 public:
  TSocket() = default;
  ~TSocket() { Reset(); }
  TSocket(const TSocket&) = delete;
  TSocket& operator=(const TSocket&) = delete;
  SOCKET Get() const { return S; }
  bool Open() const { return S != INVALID_SOCKET; }
  void Reset(SOCKET s = INVALID_SOCKET) {
    if (S != INVALID_SOCKET) Winsock().CloseSocket(S);
    S = s;
  }

 private:
  SOCKET S = INVALID_SOCKET;
};

// A port in network byte order (htons, without binding it from Winsock).
u_short NetPort(uint16_t port) { return static_cast<u_short>((port >> 8) | (port << 8)); }
uint16_t HostPort(u_short port) { return static_cast<uint16_t>((port >> 8) | (port << 8)); }

void SetTimeouts(SOCKET s, int32_t seconds) {
  const DWORD ms = seconds > 0 ? static_cast<DWORD>(seconds) * 1000 : 0;
  Winsock().SetSockOpt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
  Winsock().SetSockOpt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
}

// Waits until the socket can be read (a connection to accept) or written
// (a connection made); false when the time ran out first. A time-out of 0
// waits without end, as the session's own time-outs do.
bool Wait(SOCKET s, bool forWrite, int32_t seconds) {
  fd_set set, failed;
  FD_ZERO(&set);
  FD_SET(s, &set);
  FD_ZERO(&failed);
  FD_SET(s, &failed);
  timeval limit{seconds, 0};
  return Winsock().Select(0, forWrite ? nullptr : &set, forWrite ? &set : nullptr,
                          forWrite ? &failed : nullptr, seconds > 0 ? &limit : nullptr) > 0;
}

// The IPv4 address that the socket's own end (or its peer) has.
bool AddressOf(SOCKET s, bool peer, sockaddr_in& address) {
  address = {};
  int length = sizeof address;
  sockaddr* a = reinterpret_cast<sockaddr*>(&address);
  const int r = peer ? Winsock().GetPeerName(s, a, &length) : Winsock().GetSockName(s, a, &length);
  return r == 0 && address.sin_family == AF_INET;
}

// Opens a TCP connection within the time-out; the socket blocks afterwards
// and has the time-out on sending and receiving.
bool ConnectTo(TSocket& socket, const sockaddr_in& address, int32_t seconds) {
  const TWinsock& ws = Winsock();
  socket.Reset(ws.Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!socket.Open()) return false;
  u_long nonBlocking = 1;
  ws.IoCtl(socket.Get(), FIONBIO, &nonBlocking);
  bool made = ws.Connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address),
                         sizeof address) == 0;
  // A connection under way shows as writable when made; a refused one too
  // on some systems, so the peer's address tells which it is.
  sockaddr_in peer;
  if (!made) made = Wait(socket.Get(), true, seconds) && AddressOf(socket.Get(), true, peer);
  nonBlocking = 0;
  ws.IoCtl(socket.Get(), FIONBIO, &nonBlocking);
  if (!made) {
    socket.Reset();
    return false;
  }
  SetTimeouts(socket.Get(), seconds);
  return true;
}

bool Resolve(const std::string& host, uint16_t port, sockaddr_in& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  if (Winsock().GetAddrInfo(host.c_str(), nullptr, &hints, &found) != 0 || !found) return false;
  address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
  address.sin_port = NetPort(port);
  Winsock().FreeAddrInfo(found);
  return true;
}

// The control connection: commands out, replies in, the last reply kept.
class TControl {
 public:
  explicit TControl(int32_t seconds) : Seconds(seconds) {}
  TSocket Socket;
  TFtpReply Last;
  const int32_t Seconds;

  // Sends one command and reads its reply; the reply's code, 0 when none came.
  int32_t Command(const std::string& text) {
    const std::string line = text + "\r\n";
    return Send(line) && ReadReply() ? Last.Code : 0;
  }

  // Sends the password; the copy of the command line is overwritten after.
  int32_t Password(const std::string& password) {
    std::string line = "PASS " + password + "\r\n";
    const bool sent = Send(line);
    SecureZeroMemory(line.data(), line.size());
    return sent && ReadReply() ? Last.Code : 0;
  }

  // One reply into Last: a line "nnn text", or the lines from "nnn-text" up
  // to the one that begins with the same code and a blank.
  bool ReadReply() {
    std::string line;
    if (!ReadLine(line) || line.size() < 3) return false;
    int32_t code = 0;
    for (size_t i = 0; i < 3; ++i) {
      if (line[i] < '0' || line[i] > '9') return false;
      code = code * 10 + (line[i] - '0');
    }
    if (line.size() > 3 && line[3] == '-') {
      const std::string end = line.substr(0, 3) + " ";
      do {
        if (!ReadLine(line)) return false;
      } while (line.compare(0, 4, end) != 0);
    }
    Last.Code = code;
    Last.Line = line;
    return true;
  }

 private:
  std::string Received;  // bytes after the last line handed out

  bool Send(const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
      const int n = Winsock().Send(Socket.Get(), data.data() + done,
                                   static_cast<int>(data.size() - done), 0);
      if (n <= 0) return false;
      done += static_cast<size_t>(n);
    }
    return true;
  }

  bool ReadLine(std::string& line) {
    for (;;) {
      const size_t end = Received.find('\n');
      if (end != std::string::npos) {
        line = Received.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Received.erase(0, end + 1);
        return true;
      }
      char buffer[4096];
      if (Received.size() > 65536) return false;
      const int n = Winsock().Recv(Socket.Get(), buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      Received.append(buffer, static_cast<size_t>(n));
    }
  }
};

bool Positive(int32_t code) { return code >= 200 && code < 300; }
bool Preliminary(int32_t code) { return code >= 100 && code < 200; }

// Passive: PASV names the port (after the code: h1,h2,h3,h4,p1,p2); the
// data connection goes to that port on the control connection's server.
bool OpenPassive(TControl& control, const sockaddr_in& server, TSocket& data) {
  if (control.Command("PASV") != 227) return false;
  const std::string& text = control.Last.Line;
  size_t at = text.find_first_of("0123456789", 4);
  int32_t numbers[6];
  for (int i = 0; i < 6; ++i) {
    if (at >= text.size() || text[at] < '0' || text[at] > '9') return false;
    int32_t value = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
      value = value * 10 + (text[at++] - '0');
      if (value > 255) return false;
    }
    numbers[i] = value;
    if (i < 5 && (at >= text.size() || text[at++] != ',')) return false;
  }
  sockaddr_in address = server;
  address.sin_port = NetPort(static_cast<uint16_t>(numbers[4] * 256 + numbers[5]));
  return ConnectTo(data, address, control.Seconds);
}

// Active: a port of our own on the control connection's local address,
// named to the server with PORT.
bool OpenListener(TControl& control, TSocket& listener) {
  const TWinsock& ws = Winsock();
  sockaddr_in local;
  if (!AddressOf(control.Socket.Get(), false, local)) return false;
  local.sin_port = 0;
  listener.Reset(ws.Socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!listener.Open() ||
      ws.Bind(listener.Get(), reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
      ws.Listen(listener.Get(), 1) != 0 || !AddressOf(listener.Get(), false, local))
    return false;
  const auto& b = local.sin_addr.S_un.S_un_b;
  const uint16_t port = HostPort(local.sin_port);
  const std::string command = "PORT " + std::to_string(b.s_b1) + "," + std::to_string(b.s_b2) +
                              "," + std::to_string(b.s_b3) + "," + std::to_string(b.s_b4) +
                              "," + std::to_string(port >> 8) + "," + std::to_string(port & 255);
  return Positive(control.Command(command));
}

// The server's connection to our port, taken only from the server's address.
bool AcceptFromServer(TSocket& listener, const sockaddr_in& server, int32_t seconds,
                      TSocket& data) {
  if (!Wait(listener.Get(), false, seconds)) return false;
  data.Reset(Winsock().Accept(listener.Get(), nullptr, nullptr));
  sockaddr_in peer;
  if (!data.Open() || !AddressOf(data.Get(), true, peer) ||
      peer.sin_addr.s_addr != server.sin_addr.s_addr)
    return false;
  SetTimeouts(data.Get(), seconds);
  return true;
}

bool ReadToEnd(SOCKET s, std::string& into) {
  char buffer[65536];
  for (;;) {
    const int n = Winsock().Recv(s, buffer, sizeof buffer, 0);
    if (n == 0) return true;
    if (n < 0) return false;
    into.append(buffer, static_cast<size_t>(n));
  }
}

bool LogIn(TControl& control, const TFtpLogin& login) {
  // The greeting; 120 announces the 220 that follows.
  do {
    if (!control.ReadReply()) return false;
  } while (Preliminary(control.Last.Code));
  if (!Positive(control.Last.Code)) return false;
  int32_t code = control.Command("USER " + login.User);
  if (code == 331) code = control.Password(login.Password);
  return Positive(code);
}

bool List(TControl& control, const TFtpLogin& login, const sockaddr_in& server,
          const std::string& dir, bool binary, std::string& listing) {
  if (!LogIn(control, login)) return false;
  if (!Positive(control.Command("CWD " + dir))) return false;
  if (!Positive(control.Command(binary ? "TYPE I" : "TYPE A"))) return false;
  TSocket data, listener;
  if (login.Passive ? !OpenPassive(control, server, data) : !OpenListener(control, listener))
    return false;
  if (!Preliminary(control.Command("LIST"))) return false;
  if (!login.Passive && !AcceptFromServer(listener, server, control.Seconds, data)) return false;
  listener.Reset();
  if (!ReadToEnd(data.Get(), listing)) return false;
  data.Reset();
  return control.ReadReply() && Positive(control.Last.Code);
}

}  // namespace

bool ReadFtpListing(const TFtpLogin& login, const std::string& dir, bool binary,
                    std::string& listing, TFtpReply& last) {
  listing.clear();
  last = {};
  sockaddr_in server;
  if (!Winsock().Loaded || !Resolve(login.Host, login.Port, server)) return false;
  TControl control(login.TimeoutSeconds);
  if (!ConnectTo(control.Socket, server, control.Seconds)) return false;
  const bool listed = List(control, login, server, dir, binary, listing);
  last = control.Last;
  control.Command("QUIT");
  if (!listed) listing.clear();
  return listed;
}

bool PathOfPwdReply(const std::string& reply, std::string& path) {
  path.clear();
  const size_t open = reply.find('"');
  if (open == std::string::npos) return false;
  for (size_t i = open + 1; i < reply.size(); ++i) {
    if (reply[i] != '"') {
      path += reply[i];
    } else if (i + 1 < reply.size() && reply[i + 1] == '"') {
      path += '"';
      ++i;
    } else {
      return true;
    }
  }
  return false;
}
