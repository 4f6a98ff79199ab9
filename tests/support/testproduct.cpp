// The test product's names, payload and uninstall record.
#include "tests/support/testproduct.h"

namespace TESTSUPPORT {

const char UNINSTALLKEYS[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// The counter is static and is raised with InterlockedIncrement, so calls from any thread of the
// process get distinct numbers. The first call in process 812 gives "812_1".
std::string UniquePart() {
  static LONG counter;
  return std::to_string(GetCurrentProcessId()) + "_" + std::to_string(InterlockedIncrement(&counter));
}

std::string CopyFixture(const std::string &path) { return Env("ORLIX_COPYFIXTURES") + "\\" + path; }

void CopyPayload(const std::string &fixture, const std::string &folder) {
  // With TRUE, CopyFileA leaves an existing file in folder alone. An archive the fixture does not
  // have is simply not copied.
  for (const char *archive : {"setup.fil", "custom.fil"})
    CopyFileA(CopyFixture(fixture + "\\" + archive).c_str(), (folder + "\\" + archive).c_str(), TRUE);
}

// "C:\a\b" becomes "C:\\a\\b".
std::string CfgPath(const std::string &path) {
  std::string text;
  for (char c : path)
    text += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return text;
}

TESTPRODUCT::TESTPRODUCT(const std::string &keyprefix, const std::string &unique)
    : Unique(unique), Key(keyprefix + unique) {
  Target = Targets.Path() + "\\Demo Notes";
}

TESTPRODUCT::~TESTPRODUCT() {
  // RegDeleteTreeA removes the record together with its subkeys. When the record was never
  // written, the call fails and nothing happens.
  RegDeleteTreeA(HKEY_LOCAL_MACHINE, RecordKey().c_str());
  // An empty name would stand for the drive's root.
  if (!Target.empty())
    RemoveTree(Target);
}

} // namespace TESTSUPPORT
