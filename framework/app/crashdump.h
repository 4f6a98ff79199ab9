// Crash dumps: the dump kinds, the dump file's name, its gzip copy, the report address and the handler.
#pragma once

#include <windows.h>

#include "framework/text/strings.h"

#define CRASHDUMP_RESERVESIZE (64 * 1024)
// The dump writer runs on a thread of its own: a faulting thread may have no stack left.
#define CRASHDUMP_HELPERSTACK (512 * 1024)
#define CRASHDUMP_GZIPPIECE 4096
// Names carry no counter, then 1 to CRASHDUMP_MAXCOUNTER.
#define CRASHDUMP_MAXCOUNTER 99
#define CRASHDUMP_REPORTPAGE "https://www.orlix.example/common/crashreport.php?filename="

struct CRASHDUMPKIND {
  const char *Name;
  unsigned long Type; // the minidump type flags handed to the writer
};

// The kind of a level: level modulo 5 picks TINY, MINI, ORLIX, MIDI or MAXI.
const CRASHDUMPKIND &CrashDumpKind(int level);
// "SETUP100" for Setup 1.00: name and version without dots, upper-cased.
STRING CrashProgramTag(const STRING &name, const STRING &version);
// The user name as a part of a file name: blanks, and characters that no file name may hold, become "_".
STRING CrashUserPart(const STRING &user);
// The first name folder\OrLix.CrashInfo.<tag>.<user><counter>.<kind>.dmp for which neither the name nor
// the name with ".gz" exists; the counter is empty, then 1 to 99; when all are taken, 99 again.
STRING CrashDumpFileName(const STRING &folder, const STRING &tag, const STRING &user, const char *kind);
// The crash-report page for a dump file name (without folder); the name goes in as percent-encoded
// UTF-8 of the ANSI text, german adds "&html=htm".
STRING CrashReportAddress(const STRING &filename, BOOL german);
// Compresses path into path + ".gz" (gzip, in 4096-byte pieces) and deletes path when the copy is
// complete: the whole file was read, every write took its full count and the close succeeded.
// Otherwise the partial ".gz" is deleted and path stays. TRUE when the copy is complete.
BOOL GzipDumpFile(const STRING &path);

// The handler: writes the dump of the faulting thread threadid (fault may be NULL) after asking the
// user. TRUE when the process is to end without the system's own report, FALSE when no dump writer is
// available and the system's default handling is to follow.
BOOL WriteDumpToFileHandler(EXCEPTION_POINTERS *fault, DWORD threadid);
// The process's unhandled-fault filter: runs the handler on a helper thread with a stack of its own
// while the faulting thread waits.
LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS *fault);
