// Private folders: an unguessable name from the system's random source, created exclusively with an
// access list of their own.
#include "framework/os/privatefolder.h"

#include <windows.h>

#include <sddl.h>

#include "framework/app/orlix.h"
#include "framework/os/owned.h"
#include "framework/text/paths.h"

// The system's random source (advapi32's RtlGenRandom); its header cannot be included beside STRING.
extern "C" BOOLEAN WINAPI SystemFunction036(PVOID buffer, ULONG length);

namespace {

const int NAME_BYTES = 16;
const int ATTEMPTS = 8;

STRING RandomName(const char *prefix) {
  unsigned char bytes[NAME_BYTES];
  if (!SystemFunction036(bytes, sizeof(bytes)))
    return STRING();
  STRING name(prefix);
  for (unsigned char byte : bytes) {
    STRING digits;
    digits.Format("%02x", byte);
    name = name + digits;
  }
  return name;
}

// "S-1-5-21-..." of the process's user; a null STRING when the token cannot tell.
STRING UserSid() {
  OWNEDHANDLE token;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.Receive()))
    return STRING();
  union {
    TOKEN_USER User;
    char Space[256];
  } info;
  DWORD size = 0;
  char *text = nullptr;
  if (!GetTokenInformation(token.Get(), TokenUser, &info, sizeof(info), &size) ||
      !ConvertSidToStringSidA(info.User.User.Sid, &text))
    return STRING();
  OWNEDLOCAL owner(text);
  return STRING(text);
}

// Full access for the user, the administrators and the system; nothing inherited from the parent.
OWNEDLOCAL PrivateDescriptor() {
  STRING sid = UserSid();
  OWNEDLOCAL descriptor;
  if (sid.IsNull())
    return descriptor;
  STRING sddl = "D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;" + sid + ")";
  PSECURITY_DESCRIPTOR made = nullptr;
  if (ConvertStringSecurityDescriptorToSecurityDescriptorA(sddl.Ptr(), SDDL_REVISION_1, &made, nullptr))
    descriptor.Reset(made);
  return descriptor;
}

} // namespace

namespace OSYS {

FILENAME CreatePrivateFolder(const FILENAME &parent, const char *prefix) {
  OWNEDLOCAL descriptor = PrivateDescriptor();
  if (!descriptor.IsValid()) {
    LOGIT("OSYS::CreatePrivateFolder no access list for %s: %lu\n", parent.Ptr(), GetLastError());
    return FILENAME();
  }
  SECURITY_ATTRIBUTES attributes = {sizeof(attributes), descriptor.Get(), FALSE};
  for (int attempt = 0; attempt < ATTEMPTS; attempt++) {
    STRING name = RandomName(prefix);
    if (name.IsNull())
      break;
    FILENAME folder = FILENAME::Literal(PATHS::Join(parent, name));
    // Fails on an existing name, whoever made it: the folder is ours only when this call created it.
    if (CreateDirectoryA(folder.Ptr(), &attributes)) {
      LOGIT("OSYS::CreatePrivateFolder %s\n", folder.Ptr());
      return folder;
    }
    DWORD error = GetLastError();
    LOGIT("OSYS::CreatePrivateFolder %s failed: %lu\n", folder.Ptr(), error);
    if (error != ERROR_ALREADY_EXISTS)
      break;
  }
  return FILENAME();
}

} // namespace OSYS
