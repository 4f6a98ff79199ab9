// Reads back the crash dumps the program writes: the gzip copies and the minidump inside.
#include "tests/support/minidump.h"

#include <dbghelp.h>
#include <zlib.h>

namespace TESTSUPPORT {

namespace {
// Compared with the header's Signature to reject data that is not a minidump.
const ULONG32 MINIDUMPSIGNATURE = 0x504D444D; // "MDMP"
}

std::vector<std::string> CrashDumpsIn(const std::string &folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // Returns bare file names in the order the search yields them. No match, or a folder that cannot
  // be searched, gives an empty list.
  HANDLE search = FindFirstFileA((folder + "\\OrLix.CrashInfo.*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return names;
  do
    names.push_back(found.cFileName);
  while (FindNextFileA(search, &found));
  FindClose(search);
  return names;
}

std::string Gunzip(const std::string &path) {
  std::string content;
  gzFile gz = gzopen(path.c_str(), "rb");
  if (!gz)
    return content;
  std::vector<char> buffer(1 << 16);
  int got;
  // Reads 64 KiB at a time until gzread returns 0 at the end or a negative value on error.
  // Anything read before an error is kept.
  while ((got = gzread(gz, buffer.data(), static_cast<unsigned>(buffer.size()))) > 0)
    content.append(buffer.data(), static_cast<size_t>(got));
  gzclose(gz);
  return content;
}

MINIDUMPINFO ReadMinidump(const std::string &data) {
  MINIDUMPINFO dump;
  if (data.size() < sizeof(MINIDUMP_HEADER))
    return dump;
  const MINIDUMP_HEADER *header = reinterpret_cast<const MINIDUMP_HEADER *>(data.data());
  // The whole stream directory must lie inside data before any entry of it is read.
  if (header->Signature != MINIDUMPSIGNATURE ||
      header->StreamDirectoryRva + header->NumberOfStreams * sizeof(MINIDUMP_DIRECTORY) > data.size())
    return dump;
  dump.Valid = true;
  dump.Flags = header->Flags;
  const MINIDUMP_DIRECTORY *streams =
      reinterpret_cast<const MINIDUMP_DIRECTORY *>(data.data() + header->StreamDirectoryRva);
  for (ULONG32 i = 0; i < header->NumberOfStreams; i++) {
    const MINIDUMP_LOCATION_DESCRIPTOR &where = streams[i].Location;
    // Each exception stream must fit inside data. With several, the last one's thread and code are
    // kept. A dump without one is still Valid, with both left at 0.
    if (streams[i].StreamType != ExceptionStream || where.Rva + sizeof(MINIDUMP_EXCEPTION_STREAM) > data.size())
      continue;
    const MINIDUMP_EXCEPTION_STREAM *exception =
        reinterpret_cast<const MINIDUMP_EXCEPTION_STREAM *>(data.data() + where.Rva);
    dump.ThreadId = exception->ThreadId;
    dump.ExceptionCode = exception->ExceptionRecord.ExceptionCode;
  }
  return dump;
}

} // namespace TESTSUPPORT
