// The names a crash dump gets: its kind, its file name and the address of the page that receives it.
#include <string.h>

#include <vector>

#include "framework/app/crashdump.h"
#include "framework/os/osysfile.h"
#include "framework/text/paths.h"

namespace {

const CRASHDUMPKIND DumpKinds[] = {
    {"TINY", 0x000},  // normal
    {"MINI", 0x150},  // process/thread data, indirectly referenced memory, scanned memory
    {"ORLIX", 0x155}, // as MINI, with handle data and data segments
    {"MIDI", 0x325},  // private read/write memory, process/thread data, unloaded modules, handles, data segments
    {"MAXI", 0x126},  // process/thread data, unloaded modules, handle data, full memory
};

BOOL NameTaken(const STRING &path) { return OSYS::Exists(path.Ptr()) || OSYS::Exists((path + ".gz").Ptr()); }

STRING DumpName(const STRING &folder, const STRING &tag, const STRING &user, int counter, const char *kind) {
  STRING name;
  name.Format("OrLix.CrashInfo.%s.%s", tag.Ptr(), user.Ptr());
  if (counter > 0)
    name.AppendFormat("%d", counter);
  name.AppendFormat(".%s.dmp", kind);
  return PATHS::Join(folder, name);
}

// The report page expects UTF-8; the file system's names are in the system's ANSI code page.
STRING Utf8OfAnsi(const STRING &text) {
  int wide = MultiByteToWideChar(CP_ACP, 0, text.Ptr(), text.Length(), nullptr, 0);
  if (wide <= 0)
    return STRING("");
  std::vector<WCHAR> buffer(static_cast<size_t>(wide));
  MultiByteToWideChar(CP_ACP, 0, text.Ptr(), text.Length(), buffer.data(), wide);
  int bytes = WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, nullptr, 0, nullptr, nullptr);
  STRING utf8("");
  if (bytes > 0) {
    utf8.Make(bytes, nullptr);
    WideCharToMultiByte(CP_UTF8, 0, buffer.data(), wide, utf8.Ptr(), bytes, nullptr, nullptr);
  }
  return utf8;
}

// Everything but the unreserved characters of an address goes in as "%XX".
STRING PercentEncoded(const STRING &text) {
  STRING encoded("");
  for (STRING_SIZE_T i = 0; i < text.Length(); i++) {
    unsigned char c = static_cast<unsigned char>(text.Ptr()[i]);
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || (c && strchr("-._~", c)))
      encoded.AppendBytes(&c, 1);
    else
      encoded.AppendFormat("%%%02X", c);
  }
  return encoded;
}

} // namespace

const CRASHDUMPKIND &CrashDumpKind(int level) {
  int index = level % 5;
  return DumpKinds[index < 0 ? index + 5 : index];
}

STRING CrashProgramTag(const STRING &name, const STRING &version) {
  STRING tag = name + version;
  tag.Replace(".", "", 1);
  return tag.ToUpper();
}

STRING CrashUserPart(const STRING &user) {
  STRING part(user.Ptr());
  for (STRING_SIZE_T i = 0; i < part.Length(); i++) {
    unsigned char c = static_cast<unsigned char>(part[i]);
    if (c < 0x20 || strchr(" \\/:*?\"<>|", c))
      part[i] = '_';
  }
  return part;
}

STRING CrashDumpFileName(const STRING &folder, const STRING &tag, const STRING &user, const char *kind) {
  for (int counter = 0; counter < CRASHDUMP_MAXCOUNTER; counter++) {
    STRING name = DumpName(folder, tag, user, counter, kind);
    if (!NameTaken(name))
      return name;
  }
  return DumpName(folder, tag, user, CRASHDUMP_MAXCOUNTER, kind);
}

STRING CrashReportAddress(const STRING &filename, BOOL german) {
  STRING address = STRING(CRASHDUMP_REPORTPAGE) + PercentEncoded(Utf8OfAnsi(filename));
  if (german)
    address.Append("&html=htm");
  return address;
}
