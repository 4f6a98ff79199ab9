// TCPIPIO: the device for an outgoing TCP connection through Winsock, and the TCP helpers that
// line-oriented protocols build on.
#pragma once

#include <stdint.h>
#include <winsock2.h>
#include <ws2tcpip.h>

#include <memory>

#include "framework/net/ios.h"
#include "framework/os/owned.h"

// LastError codes; QueryStatus("LASTERRORSTRING") gives their texts.
#define TCPIPIO_ERR_NORESPONSE 4096
#define TCPIPIO_ERR_NOSOCKET 4097
#define TCPIPIO_ERR_HOSTNOTFOUND 4098
#define TCPIPIO_ERR_DISCONNECTED 4099
#define TCPIPIO_ERR_RECV 4100
#define TCPIPIO_ERR_IOCTL 4101
#define TCPIPIO_ERR_LISTEN 4102
#define TCPIPIO_ERR_ACCEPT 4103
#define TCPIPIO_ERR_BIND 4104

#define TCPIPIO_DEFAULTPORT "23"
#define TCPIPIO_CONNECTTIMEOUT 60000
#define TCPIPIO_MAXADDRESSES 31
#define TCPIPIO_NAMESIZE 256
// TCP::GetLastErrorString reads WSAGetLastError() for this code.
#define TCP_LASTSOCKETERROR (-9999)

// What a destination resolved to: the addresses in the resolver's order, all of them tried in turn.
struct TCPHOSTRECORD {
  int Count = 0;
  sockaddr_storage Addresses[TCPIPIO_MAXADDRESSES];
  int Lengths[TCPIPIO_MAXADDRESSES];
  STRING Name;
  STRING Numeric;
};

class TCPIPIO : public BASEIO {
public:
  TCPIPIO(const char *ourid, const char *calltype, const char *parm);
  ~TCPIPIO() override;

  BOOL DevRead(void *buffer, int *length, int timeout) override;
  BOOL DevWrite(const void *bytes, int length) override;
  int DevGetNumAvail() override;
  BOOL DevIsConnected() override { return Socket.IsValid(); }
  BOOL DevIsReady() override { return WinsockOk; }
  // destination: host and port, see SplitDestination. TRUE when connected; otherwise LastError and
  // LastErrorString tell why.
  BOOL MakeCall(const char *destination) override;
  // Connects to the first address of host that answers within the connect time-out.
  BOOL CallHost(const TCPHOSTRECORD &host);
  // No part of the system accepts connections: always FALSE.
  BOOL AcceptCall() override;
  BOOL DropCall() override;
  void SetOurId(const char *ourid) override;
  STRING QueryStatus(const char *name) override;

  // -1: 60 s.
  void SetConnectTimeout(int ms) { ConnectTimeout = ms; }
  // socket in the read set when *read, in the write set when *write (both are then set to what
  // select found), always in the exception set. Above 0: ready; 0: time-out (or only urgent data,
  // which is dropped); -1: failed (the error text is set), or for a connect request a failed
  // connection.
  static int Select(SOCKET socket, int *read, int *write, BOOL connectrequest, int timeout, STRING *errortext);
  // NULL when the destination does not resolve: *port then holds the service's or the text's number
  // and *errortext the reason. name receives the record's name (the host on failure).
  static std::unique_ptr<TCPHOSTRECORD> Resolv(const char *destination, STRING *name, int *port, STRING *errortext,
                                               BOOL noreverselookup);

private:
  BOOL ConnectTo(const TCPHOSTRECORD &host, int index, uint64_t deadline);
  void TraceDump(const char *title, const void *bytes, int length);

  BOOL WinsockOk = FALSE;
  BOOL IpToName = TRUE;
  OWNEDSOCKET Socket;
  STRING PeerName;
  STRING OwnName;
  MUTEXSEM WriteLock;
  int ConnectTimeout = -1;
  int64_t LastActivity = 0;
};

namespace TCP {

// Splits a destination: leading blanks, ":", "*" and "#" dropped; "[v6 address]:port" or
// "host:port" (or "host port"); an empty port is "23"; a dotted quad loses its leading zeros.
void SplitDestination(const char *destination, STRING *host, STRING *port);
BOOL InitWinsock();
// The port of an IPv4 or IPv6 socket address.
int AddressPort(const sockaddr_storage &address);
// The system's text for a socket error; TCP_LASTSOCKETERROR reads WSAGetLastError(), codes below
// 10000 are offsets from WSABASEERR.
STRING GetLastErrorString(int code);
// The text of the socket's pending error, whose code goes to *code.
STRING GetLastSocketErrorString(SOCKET socket, int *code);
// One line into buffer (size bytes), without its line end and carriage returns. TRUE when a byte
// arrived; a line cut short by the time-out is delivered as it is.
BOOL ReadLine(BASEIO *device, char *buffer, int size, int timeout);
// Sends command and "\r\n"; 0 when it could not be written. With a reply buffer and a time-out
// reads one reply line (the ReadLine result), else 1.
int WriteCmd(BASEIO *device, const char *command, char *reply, int size, int timeout);
// Sends a line that carries a secret: the trace shows "<hidden>" and no byte dump. TRUE when written.
BOOL WriteSecret(BASEIO *device, const char *line);

} // namespace TCP
