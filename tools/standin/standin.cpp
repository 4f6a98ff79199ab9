// A stand-in program for tests of program starts: records how it was started and exits with the code
// it is told.
//
//   standin.exe [--exit N] [--sleep MS] [--record FILE] [anything else...]
//
// The record goes to FILE, else to the file named by the environment variable STANDIN_RECORD, else
// to "standin.txt" in the working folder. It holds one "key=value" line each for the program file that
// runs, the command line, every argument, the working folder and the show state and title the starter
// asked for.
//
// As a product's service program (any copy named so): when STANDIN_LOG names a file, every call appends
// one line "arguments | folder | time" to it; the exit code then comes from STANDIN_EXITCODE when set.
// "/RUN" keeps it running until a "/STOP" of any copy ends it; "/STOP" returns once it has ended.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char STOPEVENT[] = "OrlixStandinServiceStop";
const char RUNNINGMUTEX[] = "OrlixStandinServiceRunning";
const DWORD RUNLIMIT = 120000;

void AppendLog(const char *log, int argc, char **argv) {
  FILE *out = fopen(log, "ab");
  if (!out)
    return;
  for (int i = 1; i < argc; i++)
    fprintf(out, "%s%s", i > 1 ? " " : "", argv[i]);
  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof(folder), folder);
  SYSTEMTIME now;
  GetLocalTime(&now);
  fprintf(out, " | %s | %02d:%02d:%02d.%03d\n", folder, now.wHour, now.wMinute, now.wSecond, now.wMilliseconds);
  fclose(out);
}

// Runs until stopped; the mutex tells a stopper when this process is gone.
void RunService() {
  HANDLE running = CreateMutexA(nullptr, TRUE, RUNNINGMUTEX);
  HANDLE stop = CreateEventA(nullptr, TRUE, FALSE, STOPEVENT);
  WaitForSingleObject(stop, RUNLIMIT);
  CloseHandle(stop);
  ReleaseMutex(running);
  CloseHandle(running);
}

void StopService() {
  HANDLE stop = OpenEventA(EVENT_MODIFY_STATE, FALSE, STOPEVENT);
  HANDLE running = OpenMutexA(SYNCHRONIZE, FALSE, RUNNINGMUTEX);
  if (stop)
    SetEvent(stop);
  if (running && WaitForSingleObject(running, RUNLIMIT) != WAIT_TIMEOUT)
    ReleaseMutex(running);
  // The process may still hold its file for a moment after it gave up the mutex.
  Sleep(200);
  if (running)
    CloseHandle(running);
  if (stop)
    CloseHandle(stop);
}

int ActAsService(const char *log, int argc, char **argv) {
  AppendLog(log, argc, argv);
  for (int i = 1; i < argc; i++) {
    if (lstrcmpiA(argv[i], "/RUN") == 0)
      RunService();
    else if (lstrcmpiA(argv[i], "/STOP") == 0)
      StopService();
  }
  char code[32] = "";
  return GetEnvironmentVariableA("STANDIN_EXITCODE", code, sizeof(code)) > 0 ? atoi(code) : 0;
}

} // namespace

int main(int argc, char **argv) {
  char log[MAX_PATH] = "";
  if (GetEnvironmentVariableA("STANDIN_LOG", log, sizeof(log)) > 0)
    return ActAsService(log, argc, argv);
  int exitcode = 0;
  int sleep = 0;
  const char *record = nullptr;
  for (int i = 1; i + 1 < argc; i++) {
    if (strcmp(argv[i], "--exit") == 0)
      exitcode = atoi(argv[++i]);
    else if (strcmp(argv[i], "--sleep") == 0)
      sleep = atoi(argv[++i]);
    else if (strcmp(argv[i], "--record") == 0)
      record = argv[++i];
  }
  char fromenv[MAX_PATH] = "";
  if (!record && GetEnvironmentVariableA("STANDIN_RECORD", fromenv, sizeof(fromenv)) > 0)
    record = fromenv;
  if (!record)
    record = "standin.txt";

  char folder[MAX_PATH] = "";
  GetCurrentDirectoryA(sizeof(folder), folder);
  STARTUPINFOA startup = {};
  startup.cb = sizeof(startup);
  GetStartupInfoA(&startup);

  char module[MAX_PATH] = "";
  GetModuleFileNameA(nullptr, module, sizeof(module));
  FILE *out = fopen(record, "wb");
  if (out) {
    fprintf(out, "module=%s\n", module);
    fprintf(out, "commandline=%s\n", GetCommandLineA());
    fprintf(out, "argc=%d\n", argc);
    for (int i = 0; i < argc; i++)
      fprintf(out, "argv%d=%s\n", i, argv[i]);
    fprintf(out, "folder=%s\n", folder);
    fprintf(out, "show=%d\n", (startup.dwFlags & STARTF_USESHOWWINDOW) ? startup.wShowWindow : -1);
    fprintf(out, "title=%s\n", startup.lpTitle ? startup.lpTitle : "");
    fclose(out);
  }
  if (sleep > 0)
    Sleep(static_cast<DWORD>(sleep));
  return exitcode;
}
