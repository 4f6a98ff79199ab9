// The copy engine's worker: stops the product's service, extracts the payload archives into the install
// folder, copies loose files, registers file types, writes the uninstall record, tells the hooks and
// restarts the service, reporting to the copy page through window messages.
#pragma once

#include <windows.h>

#include "framework/text/strings.h"
#include "setup/uninstallrecord.h"

// The windows the worker reports to; it changes them only through messages.
struct COPYWINDOWS {
  HWND Wizard;
  HWND Progress;
  HWND Page;
};

class COPYWORKER {
public:
  explicit COPYWORKER(const COPYWINDOWS &windows) : Windows(windows) {}
  // The whole work, from the status line to the page's end.
  void Run();
  // The installation proper, from the service stop to its restart; FALSE when it was abandoned (no
  // record written, no hook told).
  BOOL Install();

private:
  BOOL CopyAndRecord();
  BOOL StopService();
  void StartService();
  BOOL ExtractPayload();
  BOOL ExtractArchive(const char *archive, const STRING &askoverwrite, const STRING &protectedfiles, BOOL progress);
  BOOL AskRetry(const STRING &member);
  void Installed(const STRING &member);
  void CopyToDest();
  void RegisterTypes();
  void WriteRecord();
  void SendHookEvent8();
  void Complete(BOOL autonext);
  void Finish(BOOL completed);
  void SetStatus(int id);
  void SetProgress(int percent);
  void EnableButton(int id);

  COPYWINDOWS Windows;
  INSTALLEDLISTS Lists;
  int Percent = -1;
};

// The worker thread's entry; argument points at the page's COPYWINDOWS.
unsigned __stdcall CopyWorkerThread(void *argument);
