// The TCP helpers of line protocols: Winsock start-up, one line in, one command out.
#include <string.h>

#include "framework/app/orlix.h"
#include "framework/net/tcpio.h"

#define TCP_WINSOCKVERSION 0x0101

BOOL TCP::InitWinsock() {
  WSADATA data = {};
  int rc = WSAStartup(TCP_WINSOCKVERSION, &data);
  LOGIT("TCP::InitWinsock WSAStartup vers= %x, highvers= %x, desc= %s, status= %s, maxsocket %d, maxuppdgram= %d\n",
        data.wVersion, data.wHighVersion, data.szDescription, data.szSystemStatus, data.iMaxSockets, data.iMaxUdpDg);
  return rc == 0;
}

BOOL TCP::ReadLine(BASEIO *device, char *buffer, int size, int timeout) {
  if (!buffer || size < 1)
    return FALSE;
  memset(buffer, 0, static_cast<size_t>(size));
  int length = size - 1;
  BOOL ok = device->Read(buffer, &length, timeout, "\n");
  if (ok) {
    if (length > 0 && buffer[length - 1] == '\n')
      length--;
    buffer[length] = 0;
    int kept = 0;
    for (int i = 0; i < length; i++)
      if (buffer[i] != '\r')
        buffer[kept++] = buffer[i];
    buffer[kept] = 0;
  }
  LOGIT("TCP::ReadLine ok= %d, l= %d, data= %s\n", ok, length, buffer);
  return ok;
}

namespace {

// The trace's copy of a command: no password of a PASS or IMAP LOGIN command.
STRING LoggedCommand(const char *command) {
  STRING logged(command);
  STRING_SIZE_T at = logged.Pos("PASS ");
  if (at >= 0)
    logged.Truncate(at + 5).Append("******");
  at = logged.Pos("LOGIN ");
  if (logged.Pos("IMAP") >= 0 && at >= 0)
    logged.Truncate(at + 6).Append("******");
  return logged;
}

} // namespace

int TCP::WriteCmd(BASEIO *device, const char *command, char *reply, int size, int timeout) {
  command = StringCheckNull(command, "WriteCmd");
  LOGIT("TCP::WriteCmd %s\n", LoggedCommand(command).Ptr());
  STRING line = STRING(command) + "\r\n";
  // A command that did not go out has no reply to wait for.
  if (!device->Write(line.Ptr(), line.Length()))
    return 0;
  if (!reply || timeout == 0)
    return 1;
  BOOL ok = ReadLine(device, reply, size, timeout);
  LOGIT("TCP::WriteCmd returned %s\n", reply);
  return ok;
}

BOOL TCP::WriteSecret(BASEIO *device, const char *line) {
  LOGIT("TCP::WriteCmd <hidden>\n");
  STRING text = STRING(StringCheckNull(line, "WriteSecret")) + "\r\n";
  device->HideBytes(TRUE);
  BOOL ok = device->Write(text.Ptr(), text.Length());
  device->HideBytes(FALSE);
  return ok;
}
