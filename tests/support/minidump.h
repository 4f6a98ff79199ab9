// Reads back the crash dumps the program writes: the gzip copies and the minidump inside.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace TESTSUPPORT {

// What a test checks in a minidump: the type it was written with and its exception stream.
struct MINIDUMPINFO {
  bool Valid = false; // the header and stream directory are sound
  unsigned long long Flags = 0;
  DWORD ExceptionCode = 0;
  DWORD ThreadId = 0;
};

// The names of the crash dumps ("OrLix.CrashInfo.*") in folder.
std::vector<std::string> CrashDumpsIn(const std::string &folder);
// The content of a gzip file; empty when it cannot be read.
std::string Gunzip(const std::string &path);
MINIDUMPINFO ReadMinidump(const std::string &data);

} // namespace TESTSUPPORT
