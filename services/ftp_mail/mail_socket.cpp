// The mail connection over Winsock with TLS through SChannel. The libraries
// are loaded on first use by full system path. The certificate check is our
// own (SChannel is told to leave it to us): the chain must lead to a trusted
// root and name the host, by the system's SSL chain policy.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#define SECURITY_WIN32
#include <schannel.h>
#include <security.h>
#include <sspi.h>
#include <wincrypt.h>

#include "services/ftp_mail/mail_socket.h"
#include "services/ftp_mail/winsock_api.h"

#include <cstring>
#include <string>
#include <vector>

#include "builtins/system_library.h"

namespace {

// Carries the mail dialogue over a TCP socket, in clear or through SChannel. SetUpMailTls has to
// succeed before StartTls, because it fills the one TTls that the connections share, and Connect
// has to come first too, because StartTls uses its socket and host name. Send writes plain bytes
// or encrypted records, depending on Secure. On the way in, ReadLine cuts lines from Plain and
// ReadMore refills it, by way of Raw once TLS is on. Close gives back the context and the socket.
struct TCrypt {
  decltype(&CertGetCertificateChain) GetChain = nullptr;
  decltype(&CertVerifyCertificateChainPolicy) VerifyPolicy = nullptr;
  decltype(&CertFreeCertificateChain) FreeChain = nullptr;
  decltype(&CertFreeCertificateContext) FreeCert = nullptr;
};

// SChannel's function table and the client credentials, made once.
struct TTls {
  PSecurityFunctionTableA Sspi = nullptr;
  TCrypt Crypt;
  CredHandle Credentials{};
  // Set last, once the functions and credentials are there; StartTls refuses to run without it.
  bool Ready = false;
};

TTls& Tls() {
  static TTls t;
  return t;
}

// As many wide characters as bytes are enough room; empty or failed conversion gives an empty
// text.
std::wstring Widen(const std::string& text) {
  std::wstring wide(text.size(), L'\0');
  const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                    wide.data(), static_cast<int>(wide.size()));
  wide.resize(n > 0 ? n : 0);
  return wide;
}

}  // namespace

bool SetUpMailTls() {
  TTls& t = Tls();
  if (t.Ready) return true;
  HMODULE secur = LoadSystemLibrary("secur32.dll");
  HMODULE crypt = LoadSystemLibrary("crypt32.dll");
  if (!secur || !crypt) return false;
  auto init = reinterpret_cast<INIT_SECURITY_INTERFACE_A>(
      reinterpret_cast<void*>(GetProcAddress(secur, "InitSecurityInterfaceA")));
  bool all = init != nullptr;
  BindLibraryEntry(crypt, t.Crypt.GetChain, "CertGetCertificateChain", all);
  BindLibraryEntry(crypt, t.Crypt.VerifyPolicy, "CertVerifyCertificateChainPolicy", all);
  BindLibraryEntry(crypt, t.Crypt.FreeChain, "CertFreeCertificateChain", all);
  BindLibraryEntry(crypt, t.Crypt.FreeCert, "CertFreeCertificateContext", all);
  if (!all) return false;
  t.Sspi = init();
  if (!t.Sspi) return false;
  SCHANNEL_CRED cred{};
  cred.dwVersion = SCHANNEL_CRED_VERSION;
  // With manual validation the handshake itself accepts any certificate, so CertificateTrusted in
  // StartTls is the check that decides. The second flag keeps SChannel from choosing a client
  // certificate by itself.
  cred.dwFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
  TimeStamp expiry;
  char package[] = UNISP_NAME_A;
  if (t.Sspi->AcquireCredentialsHandleA(nullptr, package, SECPKG_CRED_OUTBOUND, nullptr, &cred,
                                        nullptr, nullptr, &t.Credentials, &expiry) != SEC_E_OK)
    return false;
  t.Ready = true;
  return true;
}

struct TMailSocket::TState {
  SOCKET Socket = INVALID_SOCKET;
  // Kept from Connect, as StartTls needs it for the handshake and the certificate check.
  std::string Host;
  bool Secure = false;
  CtxtHandle Context{};
  // Tells Close whether Context holds something to delete.
  bool HasContext = false;
  // Header, trailer and largest payload of a record, filled in at the end of StartTls.
  SecPkgContext_StreamSizes Sizes{};
  std::string Raw;    // received bytes not yet decrypted
  std::string Plain;  // received text not yet handed out
};

TMailSocket::TMailSocket() : State(std::make_unique<TState>()) {}
TMailSocket::~TMailSocket() { Close(); }

bool TMailSocket::Connect(const std::string& host, uint16_t port, int32_t timeoutSeconds) {
  const TWinsock& ws = Winsock();
  if (!ws.Loaded) return false;
  State->Host = host;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo* found = nullptr;
  const std::string service = std::to_string(port);
  if (ws.GetAddrInfo(host.c_str(), service.c_str(), &hints, &found) != 0) return false;
  for (addrinfo* a = found; a; a = a->ai_next) {
    SOCKET s = ws.Socket(a->ai_family, a->ai_socktype, a->ai_protocol);
    if (s == INVALID_SOCKET) continue;
    // Winsock takes these timeouts in milliseconds, so 20 seconds becomes 20000; they apply to
    // each single receive or send, not to the whole dialogue.
    const DWORD ms = static_cast<DWORD>(timeoutSeconds) * 1000;
    ws.SetSockOpt(s, SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
    ws.SetSockOpt(s, SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&ms), sizeof ms);
    if (ws.Connect(s, a->ai_addr, static_cast<int>(a->ai_addrlen)) == 0) {
      State->Socket = s;
      break;
    }
    // Reached only when this address failed; the next one gets a new socket, as its family may
    // differ.
    ws.CloseSocket(s);
  }
  // Freed only after the loop, because ai_addr points into this list.
  ws.FreeAddrInfo(found);
  return State->Socket != INVALID_SOCKET;
}

namespace {

// One send may take only part of the data, so the loop goes on with the rest. The limit keeps the
// size within an int: 150000 bytes go as 65536, 65536 and 18928 if each is taken whole.
bool SendRaw(SOCKET s, const char* data, size_t size) {
  while (size > 0) {
    const int n = Winsock().Send(s, data, static_cast<int>(size > 65536 ? 65536 : size), 0);
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Appends what one receive brings, which may be part of a line or record; a closed connection, an
// error and a timeout all give false.
bool RecvRaw(SOCKET s, std::string& into) {
  char buffer[16384];
  const int n = Winsock().Recv(s, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  into.append(buffer, static_cast<size_t>(n));
  return true;
}

// The system's SSL policy over the server's certificate chain, for the host.
bool CertificateTrusted(TTls& t, CtxtHandle& context, const std::string& host) {
  PCCERT_CONTEXT cert = nullptr;
  if (t.Sspi->QueryContextAttributesA(&context, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &cert) !=
          SEC_E_OK ||
      !cert)
    return false;
  bool trusted = false;
  char serverAuth[] = szOID_PKIX_KP_SERVER_AUTH;
  LPSTR usages[] = {serverAuth};
  CERT_CHAIN_PARA chainPara{};
  chainPara.cbSize = sizeof chainPara;
  chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
  chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
  chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = usages;
  PCCERT_CHAIN_CONTEXT chain = nullptr;
  // The certificate's own store is passed along because it holds the intermediate certificates the
  // server sent. Success only means that a chain was built, not that it is trusted.
  if (t.Crypt.GetChain(nullptr, cert, nullptr, cert->hCertStore, &chainPara, 0, nullptr,
                       &chain) &&
      chain) {
    // Has to live until VerifyPolicy returns, since ssl only points to it.
    std::wstring name = Widen(host);
    SSL_EXTRA_CERT_CHAIN_POLICY_PARA ssl{};
    ssl.cbSize = sizeof ssl;
    ssl.dwAuthType = AUTHTYPE_SERVER;
    ssl.pwszServerName = name.data();
    CERT_CHAIN_POLICY_PARA policy{};
    policy.cbSize = sizeof policy;
    policy.pvExtraPolicyPara = &ssl;
    CERT_CHAIN_POLICY_STATUS status{};
    status.cbSize = sizeof status;
    // A true return only says that the policy could be checked; the verdict is in dwError, so both
    // are needed.
    trusted = t.Crypt.VerifyPolicy(CERT_CHAIN_POLICY_SSL, chain, &policy, &status) &&
              status.dwError == 0;
    t.Crypt.FreeChain(chain);
  }
  t.Crypt.FreeCert(cert);
  return trusted;
}

}  // namespace

bool TMailSocket::StartTls() {
  TTls& t = Tls();
  TState& st = *State;
  if (!t.Ready || st.Socket == INVALID_SOCKET) return false;
  // ISC_REQ_ALLOCATE_MEMORY lets SChannel allocate the outgoing token, which is why it is given
  // back with FreeContextBuffer below.
  const ULONG wanted = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT |
                       ISC_REQ_CONFIDENTIALITY | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM;
  std::vector<char> target(st.Host.begin(), st.Host.end());
  target.push_back('\0');
  std::string incoming;
  bool first = true;
  for (;;) {
    // The empty second buffer is where SChannel reports bytes it did not use.
    SecBuffer inBuffers[2] = {
        {static_cast<ULONG>(incoming.size()), SECBUFFER_TOKEN, incoming.data()},
        {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc inDesc{SECBUFFER_VERSION, 2, inBuffers};
    SecBuffer outBuffer{0, SECBUFFER_TOKEN, nullptr};
    SecBufferDesc outDesc{SECBUFFER_VERSION, 1, &outBuffer};
    ULONG attributes = 0;
    // The first call has no context and no input and creates st.Context; later calls pass that
    // context back with the server's bytes.
    const SECURITY_STATUS status = t.Sspi->InitializeSecurityContextA(
        &t.Credentials, first ? nullptr : &st.Context, target.data(), wanted, 0, 0,
        first ? nullptr : &inDesc, 0, first ? &st.Context : nullptr, &outDesc, &attributes,
        nullptr);
    if (first && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED)) st.HasContext = true;
    first = false;
    // Sent before the status is judged, because the call that finishes the handshake can still
    // produce a token for the server.
    if (outBuffer.cbBuffer > 0 && outBuffer.pvBuffer) {
      const bool sent = SendRaw(st.Socket, static_cast<const char*>(outBuffer.pvBuffer),
                                outBuffer.cbBuffer);
      t.Sspi->FreeContextBuffer(outBuffer.pvBuffer);
      if (!sent) return false;
    }
    // The server's token is not complete yet: incoming is kept and the next receive is appended to
    // it.
    if (status == SEC_E_INCOMPLETE_MESSAGE) {
      if (!RecvRaw(st.Socket, incoming)) return false;
      continue;
    }
    if (status != SEC_E_OK && status != SEC_I_CONTINUE_NEEDED) return false;
    // Unused bytes stand at the end: of 500 received with 120 left over, the first 380 are erased.
    if (inBuffers[1].BufferType == SECBUFFER_EXTRA && inBuffers[1].cbBuffer > 0)
      incoming.erase(0, incoming.size() - inBuffers[1].cbBuffer);
    else
      incoming.clear();
    if (status == SEC_E_OK) break;
    // Left-over bytes may already be the next token, so waiting for the server here could block
    // until the timeout.
    if (incoming.empty() && !RecvRaw(st.Socket, incoming)) return false;
  }
  // Checked before Secure is set, so a refused certificate never leads to encrypted sending.
  if (!CertificateTrusted(t, st.Context, st.Host)) return false;
  if (t.Sspi->QueryContextAttributesA(&st.Context, SECPKG_ATTR_STREAM_SIZES, &st.Sizes) !=
      SEC_E_OK)
    return false;
  // Bytes behind the handshake are already encrypted records, which ReadMore has to decrypt first.
  // Clear text from before the switch is dropped, so that it cannot pass for a reply received over
  // TLS.
  st.Raw = incoming;
  st.Plain.clear();
  st.Secure = true;
  return true;
}

bool TMailSocket::Send(const std::string& data) {
  TState& st = *State;
  if (st.Socket == INVALID_SOCKET) return false;
  if (!st.Secure) return SendRaw(st.Socket, data.data(), data.size());
  TTls& t = Tls();
  std::vector<char> record;
  for (size_t done = 0; done < data.size();) {
    // A record has a largest payload: with 16384, a text of 40000 bytes goes out as 16384, 16384
    // and 7232.
    const size_t chunk = std::min<size_t>(data.size() - done, st.Sizes.cbMaximumMessage);
    // Header, payload and trailer lie next to each other and are encrypted in place, so one send
    // covers the record.
    record.assign(st.Sizes.cbHeader + chunk + st.Sizes.cbTrailer, 0);
    std::memcpy(record.data() + st.Sizes.cbHeader, data.data() + done, chunk);
    SecBuffer buffers[4] = {
        {st.Sizes.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
        {static_cast<ULONG>(chunk), SECBUFFER_DATA, record.data() + st.Sizes.cbHeader},
        {st.Sizes.cbTrailer, SECBUFFER_STREAM_TRAILER,
         record.data() + st.Sizes.cbHeader + chunk},
        {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    if (t.Sspi->EncryptMessage(&st.Context, 0, &desc, 0) != SEC_E_OK) return false;
    // Added up after encrypting, as the trailer can turn out shorter than the room kept for it.
    const size_t size = buffers[0].cbBuffer + buffers[1].cbBuffer + buffers[2].cbBuffer;
    if (!SendRaw(st.Socket, record.data(), size)) return false;
    done += chunk;
  }
  return true;
}

// Returns true only once Plain has grown; with TLS that can take several receives, or none if Raw
// already holds a whole record.
bool TMailSocket::ReadMore() {
  TState& st = *State;
  if (st.Socket == INVALID_SOCKET) return false;
  if (!st.Secure) return RecvRaw(st.Socket, st.Plain);
  TTls& t = Tls();
  for (;;) {
    if (!st.Raw.empty()) {
      SecBuffer buffers[4] = {{static_cast<ULONG>(st.Raw.size()), SECBUFFER_DATA, st.Raw.data()},
                              {0, SECBUFFER_EMPTY, nullptr},
                              {0, SECBUFFER_EMPTY, nullptr},
                              {0, SECBUFFER_EMPTY, nullptr}};
      SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
      const SECURITY_STATUS status = t.Sspi->DecryptMessage(&st.Context, &desc, 0, nullptr);
      if (status == SEC_E_OK) {
        // Decryption works in place, so these bytes still lie inside Raw and are copied out before
        // Raw is replaced.
        std::string extra;
        bool gotData = false;
        for (const SecBuffer& b : buffers) {
          if (b.BufferType == SECBUFFER_DATA && b.cbBuffer > 0) {
            st.Plain.append(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
            gotData = true;
          }
          if (b.BufferType == SECBUFFER_EXTRA && b.cbBuffer > 0)
            extra.assign(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
        }
        st.Raw = extra;
        // A record can carry no text; the loop then goes on with what is left in Raw.
        if (gotData) return true;
        continue;
      }
      if (status != SEC_E_INCOMPLETE_MESSAGE) return false;  // closed or broken
    }
    if (!RecvRaw(st.Socket, st.Raw)) return false;
  }
}

bool TMailSocket::ReadLine(std::string& line) {
  TState& st = *State;
  for (;;) {
    const size_t end = st.Plain.find('\n');
    if (end != std::string::npos) {
      line = st.Plain.substr(0, end);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // Text behind the line end stays for the next call, since one receive can bring several
      // lines.
      st.Plain.erase(0, end + 1);
      return true;
    }
    // Gives up on a line that passes 65536 bytes without an end, so Plain cannot grow without
    // limit.
    if (st.Plain.size() > 65536 || !ReadMore()) return false;
  }
}

// May be called again, as the destructor does after an explicit Close: the flags and the socket
// value are reset, so nothing is released twice.
void TMailSocket::Close() {
  TState& st = *State;
  if (st.HasContext) Tls().Sspi->DeleteSecurityContext(&st.Context);
  st.HasContext = false;
  st.Secure = false;
  if (st.Socket != INVALID_SOCKET) Winsock().CloseSocket(st.Socket);
  st.Socket = INVALID_SOCKET;
}
