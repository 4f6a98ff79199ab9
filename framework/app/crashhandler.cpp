// The crash handler: on an unhandled fault, a minidump of the process, its gzip copy and the offer to
// send it through the maker's crash-report page.
#include <windows.h>

#include <dbghelp.h>

#include "framework/app/approot.h"
#include "framework/app/crashdump.h"
#include "framework/app/crashlevel.h"
#include "framework/app/orlix.h"
#include "framework/app/orlix_win32.h"
#include "framework/os/osys_process.h"
#include "framework/os/osys_win32.h"
#include "framework/os/osysfile.h"
#include "framework/os/owned.h"
#include "framework/text/paths.h"

namespace {

typedef BOOL(WINAPI *MINIDUMPWRITEDUMP)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE, PMINIDUMP_EXCEPTION_INFORMATION,
                                        PMINIDUMP_USER_STREAM_INFORMATION, PMINIDUMP_CALLBACK_INFORMATION);

const char ENGLISHQUESTION[] =
    "The program %s has encountered an error and will be terminated.\n\nYou can choose to create a file "
    "containing crash-debugging information,\nwhich you can then upload or email to OrLix.\n\n Filename: %s\n (in "
    "folder '%s')\n\nDo you now want to create and send the crash-information (a web browser will open with an "
    "upload form to send the file)?";
const char GERMANQUESTION[] =
    "Das Programm %s hat einen Fehler verursacht und muss beendet werden.\n\nSie k\xf6nnen eine Datei mit "
    "Crash-Informationen erzeugen und diese dann\nper Web-Upload oder Email an OrLix senden.\n\n Filename: %s\n "
    "(im Ordner '%s')\n\nWollen Sie die Crash-Informationen erzeugen und an OrLix senden(zum Upload \xf6"
    "ffnet sich ein Web-Formular)?";

struct DUMPTARGET {
  STRING Folder;
  BOOL Fallback; // the program's folder: no web page is opened
};

// The desktop, or the program's folder when the desktop is unknown or missing.
DUMPTARGET TargetFolder() {
  STRING desktop = OSYS::GetSystemPath(OSYS_PATH_DESKTOP);
  if (!desktop.IsEmpty() && desktop != "\\" && OSYS::IsFolder(desktop.Ptr()))
    return DUMPTARGET{desktop, FALSE};
  return DUMPTARGET{GetProgramDirectory(), TRUE};
}

BOOL UserWantsDump(const STRING &tag, const STRING &path) {
  if (LogitActive())
    return TRUE;
  STRING text;
  text.Format(GetLocale() == LOCALE_ID_GERMAN ? GERMANQUESTION : ENGLISHQUESTION, tag.Ptr(), PATHS::NameOf(path).Ptr(),
              PATHS::FolderOf(path).Ptr());
  return YesNoMsgBox(nullptr, GetProgramName().Ptr(), text.Ptr());
}

// A dump that the writer could not finish is of no use to anyone: it goes.
BOOL WriteDump(MINIDUMPWRITEDUMP write, const STRING &path, unsigned long type, EXCEPTION_POINTERS *fault,
               DWORD threadid) {
  OWNEDHANDLE file(CreateFileA(path.Ptr(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.IsValid()) {
    LOGIT("ORLIXAPP::WriteDumpToFileHandler cannot create %s: %s\n", path.Ptr(), OSYS::GetLastErrorString().Ptr());
    return FALSE;
  }
  MINIDUMP_EXCEPTION_INFORMATION exception = {threadid, fault, FALSE};
  BOOL ok = write(GetCurrentProcess(), GetCurrentProcessId(), file.Get(), static_cast<MINIDUMP_TYPE>(type),
                  fault ? &exception : nullptr, nullptr, nullptr);
  DWORD error = GetLastError();
  file.Reset();
  if (!ok) {
    LOGIT("ORLIXAPP::WriteDumpToFileHandler MiniDumpWriteDump failed: %s\n",
          OSYS::GetLastErrorString(static_cast<int>(error)).Ptr());
    DeleteFileA(path.Ptr());
  }
  return ok;
}

void WriteAndOffer(MINIDUMPWRITEDUMP write, const DUMPTARGET &target, EXCEPTION_POINTERS *fault, DWORD threadid) {
  const CRASHDUMPKIND &kind = CrashDumpKind(GetCrashDumpLevel());
  STRING tag = CrashProgramTag(GetProgramName(), GetAppVersion());
  STRING path = CrashDumpFileName(target.Folder, tag, CrashUserPart(OSYS::GetUserName()), kind.Name);
  if (!UserWantsDump(tag, path) || !WriteDump(write, path, kind.Type, fault, threadid))
    return;
  GzipDumpFile(path);
  LOGIT("ORLIXAPP::WriteDumpToFileHandler dump file written (%s)\n", path.Ptr());
  if (!target.Fallback)
    OSYS::ShellOpen(nullptr, CrashReportAddress(PATHS::NameOf(path), GetLocale() == LOCALE_ID_GERMAN).Ptr());
}

// Only the system's own copy: a library planted beside the program must not run in a crash.
STRING SystemLibraryPath(const char *name) {
  char folder[MAX_PATH] = "";
  UINT length = GetSystemDirectoryA(folder, sizeof(folder));
  if (length == 0 || length >= sizeof(folder))
    return STRING("");
  return PATHS::Join(STRING(folder), STRING(name));
}

struct CRASHJOB {
  EXCEPTION_POINTERS *Fault;
  DWORD ThreadId;
  BOOL Result;
};

DWORD WINAPI RunCrashJob(void *parameter) {
  CRASHJOB *job = static_cast<CRASHJOB *>(parameter);
  job->Result = WriteDumpToFileHandler(job->Fault, job->ThreadId);
  return 0;
}

volatile LONG HandlerEntered = 0;
// The thread that writes the dump: the helper, or the faulting thread when no helper could start.
volatile DWORD WriterThreadId = 0;

// Waits for handle (for ever when NULL) while answering the messages that other threads send to this
// thread's windows: the helper's question box would otherwise wait for a thread that waits for it.
void WaitAnsweringSentMessages(HANDLE handle) {
  DWORD count = handle ? 1 : 0;
  while (MsgWaitForMultipleObjects(count, &handle, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + count) {
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

} // namespace

BOOL WriteDumpToFileHandler(EXCEPTION_POINTERS *fault, DWORD threadid) {
  LOGIT("ORLIXAPP::WriteDumpToFileHandler entered\n");
  DUMPTARGET target = TargetFolder();
  DLLINTERFACE library(SystemLibraryPath("dbghelp.dll").Ptr(), "MiniDumpWriteDump");
  MINIDUMPWRITEDUMP write = reinterpret_cast<MINIDUMPWRITEDUMP>(library.GetFunction());
  BOOL result = write != nullptr;
  if (!write)
    LOGIT("ORLIXAPP::WriteDumpToFileHandler failed to load dll or proc address (%p/%p)\n", library.GetHandle(),
          reinterpret_cast<void *>(write));
  else
    WriteAndOffer(write, target, fault, threadid);
  LOGIT("ORLIXAPP::WriteDumpToFileHandler finished\n");
  LogitSwitch("/LOGITCLOSE");
  return result;
}

LONG WINAPI CrashDumpFilter(EXCEPTION_POINTERS *fault) {
  if (InterlockedExchange(&HandlerEntered, 1)) {
    // The writer's own fault gets the system's handling; any other thread waits for the process to end.
    if (GetCurrentThreadId() == WriterThreadId)
      return EXCEPTION_CONTINUE_SEARCH;
    WaitAnsweringSentMessages(nullptr);
  }
  ReleaseCrashReserve();
  CRASHJOB job = {fault, GetCurrentThreadId(), FALSE};
  DWORD tid = 0;
  OWNEDHANDLE helper(CreateThread(nullptr, CRASHDUMP_HELPERSTACK, RunCrashJob, &job,
                                  CREATE_SUSPENDED | STACK_SIZE_PARAM_IS_A_RESERVATION, &tid));
  if (helper.IsValid()) {
    WriterThreadId = tid;
    ResumeThread(helper.Get());
    WaitAnsweringSentMessages(helper.Get());
  } else {
    WriterThreadId = job.ThreadId;
    RunCrashJob(&job);
  }
  return job.Result ? EXCEPTION_EXECUTE_HANDLER : EXCEPTION_CONTINUE_SEARCH;
}
