// A stand-in program for tests of program starts: records how it was started and exits with the code
// it is told.
//
//   standin.exe [--exit N] [--sleep MS] [--record FILE] [anything else...]
//
// The record goes to FILE, else to the file named by the environment variable STANDIN_RECORD, else
// to "standin.txt" in the working folder. It holds one "key=value" line each for the program file that
// runs, the command line, every argument, the working folder and the show state and title the starter
// asked for.
#include <windows.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv) {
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
