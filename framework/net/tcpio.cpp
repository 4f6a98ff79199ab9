// The TCP/IP device: connecting within a time-out, reads and writes through select, the drop and
// the status table.
#include "framework/net/tcpio.h"

#include <time.h>

#include <utility>

#include "framework/app/orlix.h"
#include "framework/net/netlog.h"
#include "framework/os/osys_win32.h"

// Milliseconds each select in DevWrite waits for room to send before it checks again.
#define TCPIPIO_WRITEWAIT 2500
#define TCPIPIO_DUMPWIDTH 16

namespace {

// Maps a LastError code to the class and the text that QueryStatus reports.
struct ERRORENTRY {
  int Code;
  int Class;
  const char *Text;
};

// A text ending in "*" is reported with the system's text in parentheses in its place.
const ERRORENTRY ERRORTABLE[] = {
    {0, 200, "No Error"},
    {TCPIPIO_ERR_NORESPONSE, 400, "No response. *"},
    {TCPIPIO_ERR_NOSOCKET, 500, "No TCP/IP socket or service. *"},
    {TCPIPIO_ERR_HOSTNOTFOUND, 500, "Host not found. *"},
    {TCPIPIO_ERR_DISCONNECTED, 500, "Remote disconnected"},
    {TCPIPIO_ERR_RECV, 500, "Recv failed"},
    {TCPIPIO_ERR_IOCTL, 500, "Error Ioctl failed. *"},
    {TCPIPIO_ERR_LISTEN, 500, "Listen failed. *"},
    {TCPIPIO_ERR_ACCEPT, 500, "Accept failed. *"},
    {TCPIPIO_ERR_BIND, 500, "Bind failed. *"},
};

const ERRORENTRY *FindError(int code) {
  for (const ERRORENTRY &entry : ERRORTABLE)
    if (entry.Code == code)
      return &entry;
  return nullptr;
}

// Whole seconds, used for LastActivity and IDLE_TIME.
int64_t Now() { return static_cast<int64_t>(time(nullptr)); }

void SetBlocking(SOCKET socket, BOOL blocking) {
  // FIONBIO takes the opposite sense: nonzero means non-blocking.
  u_long nonblocking = blocking ? 0 : 1;
  ioctlsocket(socket, FIONBIO, &nonblocking);
}

} // namespace

TCPIPIO::TCPIPIO(const char *ourid, const char *calltype, const char *parm)
    : BASEIO(ourid, calltype, parm, DEVFLAG_LATESTART | DEVFLAG_NODAEMON) {
  SetOurId(ourid);
  LOGIT("TCPIPIO::TCPIPIO this= %p, this->OurId= %s\n", static_cast<void *>(this), OurId.Ptr());
  // The Winsock start-up result decides DevIsReady; when it fails, OwnName and PeerName are left
  // unset.
  WinsockOk = TCP::InitWinsock();
  if (WinsockOk) {
    OwnName = OSYS::GetComputerName();
    PeerName = "<unknown>";
  }
  ConstructorDone.Set();
  LOGIT("TCPIPIO::TCPIPIO done\n");
}

TCPIPIO::~TCPIPIO() {
  LOGIT("TCPIPIO::~TCPIPIO this= %p\n", static_cast<void *>(this));
  // The call is dropped while Winsock is still started; WSACleanup comes last and pairs only with
  // a successful WSAStartup in the constructor.
  if (DevIsConnected()) {
    DropCall();
    LOGIT("TCPIPIO::~TCPIPIO after DropCall()\n");
  }
  ORLIX_ASSERT_TEXT(!DevIsConnected(), "!this->DevIsConnected()", nullptr);
  KillDaemon(TRUE);
  if (WinsockOk)
    WSACleanup();
}

void TCPIPIO::SetOurId(const char *ourid) {
  STRING id(StringCheckNull(ourid, "SetOurId"));
  // An id with a colon is rewritten as port[host]: "mail:25" becomes "25[mail]".
  if (id.Pos(":") >= 0) {
    STRING host, port;
    TCP::SplitDestination(id.Ptr(), &host, &port);
    id.Format("%s[%s]", port.Ptr(), host.Ptr());
  }
  BASEIO::SetOurId(id.Ptr());
}

BOOL TCPIPIO::AcceptCall() {
  LOGIT("TCPIPIO::AcceptCall not supported: this device only calls out\n");
  return FALSE;
}

int TCPIPIO::Select(SOCKET socket, int *read, int *write, BOOL connectrequest, int timeout, STRING *errortext) {
  // Milliseconds are split into seconds and microseconds: 2500 gives 2 s and 500000 us.
  timeval wait = {timeout / 1000, (timeout % 1000) * 1000};
  fd_set readset, writeset, exceptset;
  FD_ZERO(&readset);
  FD_ZERO(&writeset);
  FD_ZERO(&exceptset);
  if (read && *read)
    FD_SET(socket, &readset);
  if (write && *write)
    FD_SET(socket, &writeset);
  // The exception set is always watched, since it reports both a failed connect and urgent data.
  FD_SET(socket, &exceptset);
  // From here *read and *write are outputs, reset so that a time-out or a failure reports neither.
  if (read)
    *read = 0;
  if (write)
    *write = 0;
  LOGIT(NETLOG_SOCKET, "TCPIPIO::Select for skt %d before select timout= %d/%d\n", static_cast<int>(socket),
        static_cast<int>(wait.tv_sec), static_cast<int>(wait.tv_usec));
  // A negative time-out waits without limit; Winsock ignores the first argument, which is kept for
  // the select signature.
  int rc = select(static_cast<int>(socket) + 1, &readset, &writeset, &exceptset, timeout < 0 ? nullptr : &wait);
  if (rc < 0) {
    if (errortext)
      *errortext = TCP::GetLastErrorString(TCP_LASTSOCKETERROR);
    LOGIT("TCPIPIO::Select for skt %d failed with %s\n", static_cast<int>(socket), errortext ? errortext->Ptr() : "");
    return -1;
  }
  if (rc == 0)
    return 0;
  if (FD_ISSET(socket, &exceptset)) {
    // A failed connection is reported here and never as writable; a made one may already carry
    // urgent data, which a later read drops.
    if (connectrequest && !FD_ISSET(socket, &writeset))
      return -1;
  }
  if (FD_ISSET(socket, &exceptset) && !connectrequest) {
    // Urgent data: no protocol of ours has any, and left pending it would wake every select.
    char urgent = 0;
    // Reads at most the one urgent byte; the result is only logged.
    int dropped = recv(socket, &urgent, 1, MSG_OOB);
    LOGIT("TCPIPIO::Select for skt %d dropped %d byte of urgent data\n", static_cast<int>(socket), dropped);
  }
  int ready = 0;
  // ready counts the requested sets that fired, so with both requested it can be 2.
  if (read)
    ready += *read = FD_ISSET(socket, &readset) ? 1 : 0;
  if (write)
    ready += *write = FD_ISSET(socket, &writeset) ? 1 : 0;
  return ready;
}

// One address of the record: connected within what is left of the deadline, or closed again.
BOOL TCPIPIO::ConnectTo(const TCPHOSTRECORD &host, int index, uint64_t deadline) {
  const sockaddr_storage &address = host.Addresses[index];
  // OWNEDSOCKET closes the socket on every early return; only a success moves it into Socket.
  OWNEDSOCKET owned(::socket(address.ss_family, SOCK_STREAM, IPPROTO_TCP));
  SOCKET socket = owned.Get();
  if (!owned.IsValid()) {
    LastError = TCPIPIO_ERR_NOSOCKET;
    LastErrorString = TCP::GetLastErrorString(TCP_LASTSOCKETERROR);
    return FALSE;
  }
  LOGIT("TCPIPIO::MakeCall after socket(): sock= %d\n", static_cast<int>(socket));
  // Non-blocking, so connect returns at once and select with the deadline bounds the wait.
  SetBlocking(socket, FALSE);
  int rc = connect(socket, reinterpret_cast<const sockaddr *>(&address), host.Lengths[index]);
  int error = rc == 0 ? 0 : WSAGetLastError();
  // WSAEWOULDBLOCK is the usual non-blocking answer; the connect is then awaited for what is left
  // until the deadline, 0 ms (a mere poll) once it has passed.
  if (rc != 0 && (error == WSAEWOULDBLOCK || error == WSAEINPROGRESS)) {
    uint64_t now = BaseioClock();
    int left = now < deadline ? static_cast<int>(deadline - now) : 0;
    int read = 1, write = 1;
    rc = Select(socket, &read, &write, TRUE, left, &LastErrorString);
    // Writable means connected; a time-out, a failure or an exception without writability is a
    // failed attempt.
    if (rc > 0 && write) {
      LOGIT("TCPIPIO::MakeCall sock %d in writefds\n", static_cast<int>(socket));
      rc = 0;
    } else {
      rc = -1;
    }
  }
  if (rc != 0) {
    LastError = TCPIPIO_ERR_NORESPONSE;
    int code = 0;
    // The reason is chosen in order: the socket's own pending error, then a time-out text if the
    // deadline has passed, then any text select left, else the connect error or the last socket
    // error.
    STRING reason = TCP::GetLastSocketErrorString(socket, &code);
    if (code != 0)
      LastErrorString = reason;
    else if (BaseioClock() >= deadline)
      LastErrorString = TCP::GetLastErrorString(WSAETIMEDOUT);
    else if (LastErrorString.IsEmpty())
      LastErrorString = TCP::GetLastErrorString(error ? error : TCP_LASTSOCKETERROR);
    return FALSE;
  }
  LOGIT("TCPIPIO::MakeCall after connect(): rc= %d\n", rc);
  // The numeric part is the record's, which belongs to its first address even when a later one
  // connected.
  PeerName.Format("%s (%s)", host.Name.Ptr(), host.Numeric.Ptr());
  LastError = 0;
  // The move makes DevIsConnected true, and owned no longer closes the socket.
  Socket = std::move(owned);
  LastActivity = Now();
  return TRUE;
}

BOOL TCPIPIO::MakeCall(const char *destination) {
  LOGIT("TCPIPIO::MakeCall\n");
  if (!CheckAlive())
    return FALSE;
  ORLIX_ASSERT_TEXT(!DevIsConnected(), "!this->DevIsConnected()", nullptr);
  // Already connected: the assertion reports it and the existing connection is kept.
  if (DevIsConnected())
    return TRUE;
  LastErrorString = "";
  LOGIT("TCPIPIO::MakeCall(%s)\n", StringCheckNull(destination, "MakeCall"));
  int port = 0;
  STRING errortext;
  // Resolv writes the name straight into PeerName; reverse lookup is skipped when IpToName is off.
  std::unique_ptr<TCPHOSTRECORD> host = Resolv(destination, &PeerName, &port, &errortext, !IpToName);
  if (!host) {
    LastError = TCPIPIO_ERR_HOSTNOTFOUND;
    LastErrorString = errortext;
  } else {
    LOGIT("TCPIPIO::MakeCall after resolv() hnm= %p host %s/%s, port= %d\n", static_cast<void *>(host.get()),
          host->Name.Ptr(), host->Numeric.Ptr(), port);
    CallHost(*host);
  }
  LOGIT("TCPIPIO::MakeCall done, lasterror= %d WSABASEERR+%d\n", LastError, LastError ? LastError - WSABASEERR : 0);
  return DevIsConnected();
}

BOOL TCPIPIO::CallHost(const TCPHOSTRECORD &host) {
  // One deadline covers all addresses; any negative ConnectTimeout means TCPIPIO_CONNECTTIMEOUT,
  // 60000 ms. The first address is tried even when no time is left.
  uint64_t deadline =
      BaseioClock() + static_cast<uint64_t>(ConnectTimeout < 0 ? TCPIPIO_CONNECTTIMEOUT : ConnectTimeout);
  // Every address the name has is tried while time is left: a server may listen on only one of them.
  for (int i = 0; i < host.Count && !DevIsConnected() && (i == 0 || BaseioClock() < deadline); i++) {
    // Port 0 cannot be connected to: its error is recorded and the next address tried.
    if (TCP::AddressPort(host.Addresses[i]) < 1) {
      LastError = TCPIPIO_ERR_NOSOCKET;
      LastErrorString = TCP::GetLastErrorString(WSAEADDRNOTAVAIL);
    } else {
      ConnectTo(host, i, deadline);
    }
  }
  return DevIsConnected();
}

int TCPIPIO::DevGetNumAvail() {
  if (!DevIsConnected())
    return 0;
  u_long avail = 0;
  // FIONREAD gives the bytes readable without blocking; on failure 0 is returned with LastError
  // set, so callers see an empty socket.
  if (ioctlsocket(Socket.Get(), FIONREAD, &avail) != 0) {
    LastError = TCPIPIO_ERR_IOCTL;
    LastErrorString = TCP::GetLastErrorString(TCP_LASTSOCKETERROR);
    return 0;
  }
  LOGIT(NETLOG_SOCKET, "TCPIPIO::DevGetNumAvail avail=%d \n", static_cast<int>(avail));
  return static_cast<int>(avail);
}

BOOL TCPIPIO::DevRead(void *buffer, int *length, int timeout) {
  LOGIT("TCPIPIO::DevRead %d\n", *length);
  // *length is 0 on every failure path.
  int wanted = *length;
  *length = 0;
  if (!DevIsConnected())
    return FALSE;
  int read = 1;
  int rc = Select(Socket.Get(), &read, nullptr, FALSE, timeout, &LastErrorString);
  if (rc > 0) {
    // The socket does not block: recv takes what is there, 0 means the peer has closed, and a
    // wake-up without data (after urgent data) is no reason to drop the connection.
    int n = recv(Socket.Get(), static_cast<char *>(buffer), wanted, 0);
    if (n > 0) {
      *length = n;
      LastActivity = Now();
      LOGIT("TCPIPIO::DevRead done ok=%d *plen=%d\n", TRUE, n);
      TraceDump("RCV", buffer, n);
      return TRUE;
    }
    // WSAEWOULDBLOCK after a wake-up means nothing to read now: FALSE without a drop and with
    // LastError untouched.
    if (n < 0 && WSAGetLastError() == WSAEWOULDBLOCK)
      return FALSE;
    // n == 0 (the peer closed) or any other recv error ends the connection.
    LastError = TCPIPIO_ERR_DISCONNECTED;
    LastErrorString = TCP::GetLastErrorString(TCP_LASTSOCKETERROR);
    LOGIT("TCPIPIO::DevRead read disconnect rc=%d, lasterror= %d\n", rc, LastError);
    DropCall();
  } else if (rc < 0) {
    LastError = TCPIPIO_ERR_RECV;
    LOGIT("TCPIPIO::DevRead read error rc=%d, lasterror= %d\n", rc, LastError);
    // After a select failure the connection is dropped only when Parm reads as 0; otherwise the
    // socket stays open.
    if (Parm.ToInt() == 0)
      DropCall();
  }
  LOGIT("TCPIPIO::DevRead done ok=%d rrc= %d, *plen=%d\n", FALSE, rc, *length);
  return FALSE;
}

BOOL TCPIPIO::DevWrite(const void *bytes, int length) {
  LOGIT("TCPIPIO::DevWrite l=%d on skt= %d \n", length, static_cast<int>(Socket.Get()));
  if (!DevIsConnected())
    return FALSE;
  const char *data = static_cast<const char *>(bytes);
  int done = 0, rc = 0;
  {
    // WriteLock serializes whole writes, so buffers from two threads do not interleave.
    MUTEXLOCK lock(WriteLock);
    while (done < length) {
      int write = 1;
      // A time-out only loops again; the loop ends when all bytes are sent or select or send
      // fails.
      rc = Select(Socket.Get(), nullptr, &write, FALSE, TCPIPIO_WRITEWAIT, &LastErrorString);
      if (rc < 0)
        break;
      if (rc == 0 || !write) {
        LOGIT("TCPIPIO::DevWrite select for write failed, rrc= %d\n", rc);
        continue;
      }
      LOGIT("TCPIPIO::DevWrite pending done ok on skt= %d\n", static_cast<int>(Socket.Get()));
      // send may take fewer bytes than offered; done advances by what it took and the rest goes
      // out in the next pass.
      rc = send(Socket.Get(), data + done, length - done, 0);
      if (rc < 0)
        break;
      if (rc < length - done)
        LOGIT("TCPIPIO::DevWrite wrote partial packet. thismany= %d, howmany= %d, l= %d\n", rc, length - done, length);
      done += rc;
    }
  }
  // Any failure drops the connection; how many bytes had already gone out is not reported.
  if (rc < 0) {
    LastErrorString = TCP::GetLastErrorString(TCP_LASTSOCKETERROR);
    LOGIT("TCPIPIO::DevWrite error rc=%d on skt=%d, error=%s\n", rc, static_cast<int>(Socket.Get()), LastErrorString.Ptr());
    DropCall();
    return FALSE;
  }
  // The dump shows the whole buffer, and only once all of it was sent.
  TraceDump("SEND", bytes, length);
  LastActivity = Now();
  LOGIT("TCPIPIO::DevWrite done rc= %d, l=%d\n", rc, length);
  return TRUE;
}

BOOL TCPIPIO::DropCall() {
  LOGIT("TCPIPIO::DropCall socket= %d\n", static_cast<int>(Socket.Get()));
  if (DevIsConnected()) {
    // Not connected any more from here on, whatever the shutdown says.
    OWNEDSOCKET dropped(std::move(Socket));
    SOCKET socket = dropped.Get();
    // SD_BOTH stops both directions before the close; a failure is only logged.
    int rc = shutdown(socket, SD_BOTH);
    LOGIT("TCPIPIO::DropCall shutdown(%d) done, err= %d\n", static_cast<int>(socket), rc ? WSAGetLastError() : 0);
    SetBlocking(socket, TRUE);
    LOGIT("TCPIPIO::DropCall before soclose(%d)\n", static_cast<int>(socket));
    // Reset closes the socket; Socket was already emptied by the move, so DevIsConnected is
    // already false.
    dropped.Reset();
    LOGIT("TCPIPIO::DropCall soclose(%d) done\n", static_cast<int>(socket));
    LastError = 0;
    PeerName = "<unknown>";
  }
  LOGIT("TCPIPIO::DropCall done\n");
  // TRUE whenever no connection remains, including when there was none.
  return !DevIsConnected();
}

STRING TCPIPIO::QueryStatus(const char *name) {
  STRING request(StringCheckNull(name, "QueryStatus"));
  STRING answer;
  // Looked up once for the LASTERROR requests; null for codes outside ERRORTABLE, such as raw
  // Winsock codes.
  const ERRORENTRY *error = FindError(LastError);
  if (request == "ONLINE")
    return STRING(DevIsConnected() ? "1" : "0");
  if (request == "OWNID")
    return OwnName;
  if (request == "CALLERID" || request == "PEERIP")
    return PeerName;
  if (request == "DEVICENAME")
    return STRING("TCPIP");
  if (request == "SOCKET")
    return STRING(DevIsConnected() ? static_cast<int>(Socket.Get()) : -1);
  if (request == "ACCEPTPORT") {
    sockaddr_storage local = {};
    int length = sizeof(local);
    // Local port of the connected socket, -1 when unconnected or when getsockname fails; sin_port
    // sits at the same offset as sin6_port, so this also reads IPv6 ports.
    if (!DevIsConnected() || getsockname(Socket.Get(), reinterpret_cast<sockaddr *>(&local), &length) != 0)
      return STRING(-1);
    const sockaddr_in &v4 = reinterpret_cast<const sockaddr_in &>(local);
    return STRING(static_cast<int>(ntohs(v4.sin_port)));
  }
  if (request == "BANDWIDTH")
    return STRING("10000000");
  if (request == "IDLE_TIME")
    return STRING(static_cast<int>(Now() - LastActivity));
  if (request == "LASTERROR")
    return STRING(LastError);
  if (request == "LASTERRORSTRING") {
    // A code outside the table is returned as its number.
    if (!error)
      return STRING(LastError);
    answer = error->Text;
    // "Host not found. *" becomes "Host not found. (" followed by LastErrorString and ")".
    if (answer.Length() > 0 && answer.Ptr()[answer.Length() - 1] == '*')
      answer.Truncate(answer.Length() - 1).Append("(").Append(LastErrorString).Append(")");
    return answer;
  }
  if (request == "LASTERRORCLASS")
    return STRING(error ? error->Class : 599);
  if (request == "WSALASTERRORSTRING")
    return LastErrorString;
  // An unknown request raises the assertion with its name between stars and yields an empty text.
  answer.Format("*%s*", request.Ptr());
  ORLIX_ASSERT_TEXT(FALSE, "FALSE", answer.Ptr());
  return STRING("");
}

// 16 bytes a line: hex, then the printable characters; an extra blank after the eighth byte in both.
void TCPIPIO::TraceDump(const char *title, const void *bytes, int length) {
  if (!ByteTraceOn())
    return;
  LOGIT("TCPIPIO::%s : \n", title);
  const unsigned char *data = static_cast<const unsigned char *>(bytes);
  // A 20-byte buffer gives two lines: 16 bytes, then 4.
  for (int line = 0; line < length; line += TCPIPIO_DUMPWIDTH) {
    STRING hex(""), text("");
    for (int i = line; i < line + TCPIPIO_DUMPWIDTH && i < length; i++) {
      // The extra blank before a line's ninth byte splits the 16 into two groups of 8.
      if (i - line == 8) {
        hex.Append(" ");
        text.Append(" ");
      }
      hex.AppendFormat("%02x ", data[i]);
      // Bytes 32 to 127 appear as themselves, all others as a dot.
      char c = data[i] >= 32 && data[i] <= 127 ? static_cast<char>(data[i]) : '.';
      text.AppendBytes(&c, 1);
    }
    LOGIT("    %s [%s]\n", hex.Ptr(), text.Ptr());
  }
}
