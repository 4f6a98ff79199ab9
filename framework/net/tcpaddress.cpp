// Destinations: the address syntax, the resolver and the texts of socket errors.
#include <string.h>

#include "framework/app/orlix.h"
#include "framework/net/tcpio.h"

namespace {

BOOL HasLetter(const STRING &text) {
  for (STRING_SIZE_T i = 0; i < text.Length(); i++) {
    char c = text.Ptr()[i];
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
      return TRUE;
  }
  return FALSE;
}

// "010.001.002.003" becomes "10.1.2.3"; anything that is not four dotted decimal numbers stays.
STRING WithoutLeadingZeros(const STRING &host) {
  // A letter anywhere means a host name, which is returned as it is.
  if (HasLetter(host))
    return host;
  unsigned parts[4] = {0, 0, 0, 0};
  int part = 0, digits = 0;
  for (const char *p = host.Ptr();; p++) {
    // The nine-digit cap keeps a part within unsigned range; a tenth digit falls to the else
    // branch and the host comes back unchanged. Parts are not checked against 255.
    if (*p >= '0' && *p <= '9' && digits < 9) {
      parts[part] = parts[part] * 10 + static_cast<unsigned>(*p - '0');
      digits++;
    } else if ((*p == '.' && part < 3 && digits) || (*p == 0 && part == 3 && digits)) {
      if (*p == 0)
        break;
      part++;
      digits = 0;
    } else {
      return host;
    }
  }
  STRING result;
  result.Format("%u.%u.%u.%u", parts[0], parts[1], parts[2], parts[3]);
  return result;
}

int ServicePort(const STRING &port) {
  // A service name such as "smtp" gives its registered TCP port; otherwise the port text is
  // converted with ToInt.
  servent *service = getservbyname(port.Ptr(), "tcp");
  return service ? ntohs(service->s_port) : port.ToInt();
}

STRING NameInfo(const sockaddr_storage &address, int length, int flags) {
  char name[NI_MAXHOST] = "";
  // An empty STRING on failure; with NI_NAMEREQD that includes an address that has no name.
  if (getnameinfo(reinterpret_cast<const sockaddr *>(&address), length, name, sizeof(name), nullptr, 0, flags) != 0)
    return STRING();
  return STRING(name);
}

BOOL IsNumericHost(const char *host) {
  addrinfo hints = {};
  hints.ai_flags = AI_NUMERICHOST;
  addrinfo *found = nullptr;
  // Succeeds only for a literal address text, since AI_NUMERICHOST allows no name lookup.
  if (getaddrinfo(host, nullptr, &hints, &found) != 0)
    return FALSE;
  freeaddrinfo(found);
  return TRUE;
}

} // namespace

void TCP::SplitDestination(const char *destination, STRING *host, STRING *port) {
  STRING text(StringCheckNull(destination, "SplitDestination"));
  // Leading blanks and the marks ":", "*" and "#" go first, so "*host:25" splits like "host:25".
  text.Strip('L', " :*#");
  STRING_SIZE_T bracket = text.Pos("]");
  STRING_SIZE_T separator = -1;
  // A closing bracket means a bracketed IPv6 literal: only a colon after it separates the port, so
  // the colons inside the brackets stay in the host.
  if (bracket >= 0) {
    separator = text.Pos(":", bracket);
    *host = separator >= 0 ? text.Left(separator) : text;
    host->Replace("[", "", 1);
    host->Replace("]", "", 1);
  } else {
    // Without brackets the first blank or colon ends the host: "mail:25" and "mail 25" both give
    // host "mail" and port "25".
    for (STRING_SIZE_T i = 0; i < text.Length() && separator < 0; i++)
      if (text.Ptr()[i] == ' ' || text.Ptr()[i] == ':')
        separator = i;
    *host = separator >= 0 ? text.Left(separator) : text;
  }
  *port = separator >= 0 ? text.Mid(separator + 1) : STRING("");
  host->Strip('B', " \t");
  // Colons are stripped from the port too, so "host::25" still gives "25"; "host" or "host:" ends
  // with an empty port, replaced by the default.
  port->Strip('B', ": \t");
  if (port->IsEmpty())
    *port = TCPIPIO_DEFAULTPORT;
  *host = WithoutLeadingZeros(*host);
}

std::unique_ptr<TCPHOSTRECORD> TCPIPIO::Resolv(const char *destination, STRING *name, int *port, STRING *errortext,
                                               BOOL noreverselookup) {
  LOGIT("TCPIPIO::Resolv dest= %s, no_iptoname= %d\n", StringCheckNull(destination, "Resolv"), noreverselookup);
  STRING host, service;
  TCP::SplitDestination(destination, &host, &service);
  addrinfo hints = {};
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_protocol = IPPROTO_TCP;
  addrinfo *found = nullptr;
  int rc = getaddrinfo(host.Ptr(), service.Ptr(), &hints, &found);
  // On failure the caller still gets a port number and the host text; rc 0 with no result reads
  // the last socket error instead.
  if (rc != 0 || !found) {
    *errortext = TCP::GetLastErrorString(rc ? rc : TCP_LASTSOCKETERROR);
    *port = ServicePort(service);
    *name = host;
    return nullptr;
  }
  std::unique_ptr<TCPHOSTRECORD> record(new TCPHOSTRECORD);
  // At most TCPIPIO_MAXADDRESSES results are copied; the rest are dropped.
  for (addrinfo *ai = found; ai && record->Count < TCPIPIO_MAXADDRESSES; ai = ai->ai_next) {
    sockaddr_storage &slot = record->Addresses[record->Count];
    // The second test skips an address too long for a slot whatever the assertion handler returns,
    // so memcpy never gets more than the slot holds.
    if (!ORLIX_ASSERT_TEXT(sizeof(slot) >= ai->ai_addrlen, "sizeof(hnm->rcaddr[i])>=ai->ai_addrlen", nullptr) ||
        sizeof(slot) < ai->ai_addrlen)
      continue;
    memcpy(&slot, ai->ai_addr, ai->ai_addrlen);
    record->Lengths[record->Count++] = static_cast<int>(ai->ai_addrlen);
  }
  freeaddrinfo(found);
  // Every result was skipped: reported as host not found.
  if (record->Count == 0) {
    *errortext = TCP::GetLastErrorString(WSAHOST_NOT_FOUND);
    *name = host;
    return nullptr;
  }
  // Numeric and Name describe only the first address, though later ones may be tried when
  // connecting.
  record->Numeric = NameInfo(record->Addresses[0], record->Lengths[0], NI_NUMERICHOST);
  // Without reverse lookup a name given as text is kept, while a literal address gets "<unknown>"
  // instead of a name.
  if (noreverselookup)
    record->Name = IsNumericHost(host.Ptr()) ? STRING("<unknown>") : host;
  else
    record->Name = NameInfo(record->Addresses[0], record->Lengths[0], NI_NAMEREQD).Default("<unknown>");
  *port = TCP::AddressPort(record->Addresses[0]);
  *name = record->Name;
  *errortext = "";
  return record;
}

int TCP::AddressPort(const sockaddr_storage &address) {
  // Any family other than AF_INET6 is read as IPv4.
  if (address.ss_family == AF_INET6)
    return ntohs(reinterpret_cast<const sockaddr_in6 &>(address).sin6_port);
  return ntohs(reinterpret_cast<const sockaddr_in &>(address).sin_port);
}

STRING TCP::GetLastErrorString(int code) {
  // Codes below WSABASEERR count as offsets, so 5 becomes WSABASEERR + 5; negative codes other
  // than TCP_LASTSOCKETERROR pass unchanged.
  if (code == TCP_LASTSOCKETERROR)
    code = WSAGetLastError();
  else if (code > 0 && code < WSABASEERR)
    code += WSABASEERR;
  if (code == 0)
    return STRING("");
  wchar_t text[256] = L"";
  DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                           static_cast<DWORD>(code), 0, text, 256, nullptr);
  // n is the count of characters FormatMessageW wrote, 0 when the system has no text.
  STRING result(text, static_cast<STRING_SIZE_T>(n));
  result.Strip('R', "\r\n");
  // Some systems have no text for some socket errors; the number still tells.
  if (result.IsEmpty())
    result.Format("socket error %d", code);
  LOGIT("TCP::GetLastErrorString lasterr=%d, errbuf=%s\n", code, result.Ptr());
  return result;
}

STRING TCP::GetLastSocketErrorString(SOCKET socket, int *code) {
  int error = 0;
  int length = sizeof(error);
  // SO_ERROR reads and clears the socket's pending error; if getsockopt fails, error stays 0 and
  // the text returned is empty.
  getsockopt(socket, SOL_SOCKET, SO_ERROR, reinterpret_cast<char *>(&error), &length);
  if (code)
    *code = error;
  STRING text = TCP::GetLastErrorString(error);
  LOGIT("TCP::GetLastSocketErrorString lasterr=%d, errbuf=%s\n", error, text.Ptr());
  return text;
}
