// Hosts the mail send dialog for tests, as the uninstaller will: a program of the framework with the
// shipped language modules, its own owner window and a real EMAIL.
//
//   maildialog.exe dialog SERVER RECEIVER SENDER SUBJECT BODY CAPTION RESULTFILE [/LANG:GER]
//       runs the dialog owned by a window titled "Mail dialog owner"; RESULTFILE receives the mail's
//       fields after it closed; the exit code is the mail's Sent.
#include <windows.h>

#include <string.h>

#include <string>
#include <vector>

#include "framework/app/approot.h"
#include "framework/net/email.h"
#include "framework/ui/windows_win32.h"
#include "lang/resource_ids.h"

namespace {

bool Save(const std::string &path, const STRING &text) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  WriteFile(file, text.Ptr(), static_cast<DWORD>(text.Length()), &written, nullptr);
  CloseHandle(file);
  return written == static_cast<DWORD>(text.Length());
}

int Dialog(const std::vector<std::string> &a) {
  EMAIL mail(a[4].c_str(), a[3].c_str(), a[5].c_str(), a[6].c_str(), a[2].c_str());
  WINDOW owner(WS_OVERLAPPEDWINDOW | WS_VISIBLE, "Mail dialog owner", 20, 20, 300, 200, nullptr, 0, 0, nullptr,
               nullptr);
  int sent = mail.SendMailDialog(owner.Hwnd(), IDD_SENDMAIL, a[7].c_str());
  STRING result;
  result.Format("sent=%d\r\nreceiver=%s\r\nsender=%s\r\nsubject=%s\r\n", sent, mail.Receivers.Get(0)->Ptr(),
                mail.Sender.Ptr(), mail.Subject.Ptr());
  Save(a[8], result);
  return sent;
}

int MailDialogMain(int argc, char **argv, char **) {
  char dist[MAX_PATH] = "";
  GetEnvironmentVariableA("ORLIX_DIST_DIR", dist, sizeof(dist));
  AppInit((std::string(dist) + "\\setup.exe").c_str(), "setup", "1.00", "maildialog");
  // The words from the mode on; switches such as /LANG:GER are the framework's.
  std::vector<std::string> a;
  for (int i = 1; i < argc; i++)
    if (argv[i][0] != '/' && (!a.empty() || !strcmp(argv[i], "dialog")))
      a.push_back(argv[i]);
  a.insert(a.begin(), std::string());
  if (a.size() >= 9 && a[1] == "dialog")
    return Dialog(a);
  return 2;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return OrlixEntry(MailDialogMain); }
