// The mail client's connection: a TCP connection through Winsock that can
// be switched to TLS through the system's SChannel, with the server's
// certificate chain and host name checked. Winsock, SChannel and the
// certificate functions are loaded the first time mail is sent.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

class TMailSocket {
 public:
  TMailSocket();
  ~TMailSocket();
  TMailSocket(const TMailSocket&) = delete;
  TMailSocket& operator=(const TMailSocket&) = delete;

  bool Connect(const std::string& host, uint16_t port, int32_t timeoutSeconds);
  // Runs the TLS handshake on the open connection and checks the server's
  // certificate for the host name; false (connection unusable) otherwise.
  bool StartTls();
  bool Send(const std::string& data);
  // One line without its line end; false when the connection ended first.
  bool ReadLine(std::string& line);
  void Close();

 private:
  struct TState;
  std::unique_ptr<TState> State;
  bool ReadMore();
};

// Loads what TLS needs and makes the client credentials once; false when the
// system cannot do TLS.
bool SetUpMailTls();
