// Registration of the firewall stand-in and access to its list and call record.
#include "tests/support/firewallstandin.h"

#include <windows.h>

#include <sstream>

namespace TESTSUPPORT {

namespace {

// Register writes these two classes under Software\Classes\CLSID, and the destructor puts back
// what was there before.
const wchar_t MANAGERCLASS[] = L"{304CE942-6E39-40D8-943A-B913C40C9CD4}";
const wchar_t APPLICATIONCLASS[] = L"{EC9846B3-2762-4A6B-A214-6ACB603462D2}";

// Reads a REG_SZ value under HKEY_LOCAL_MACHINE; an empty name reads the key's default value. size
// keeps one character free, so the text stays terminated. A missing key or value, another type or
// a text too long gives false, which Register records as a value that did not exist.
bool ReadValue(const std::wstring &key, const std::wstring &name, std::wstring *value) {
  wchar_t text[MAX_PATH] = L"";
  DWORD size = sizeof(text) - sizeof(wchar_t);
  if (RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), name.empty() ? nullptr : name.c_str(), RRF_RT_REG_SZ, nullptr, text,
                   &size))
    return false;
  *value = text;
  return true;
}

void WriteValue(const std::wstring &key, const std::wstring &name, const std::wstring &value) {
  // The byte count includes the terminating null: "Both" is 5 wide characters, 10 bytes.
  RegSetKeyValueW(HKEY_LOCAL_MACHINE, key.c_str(), name.empty() ? nullptr : name.c_str(), REG_SZ, value.c_str(),
                  static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// The first call measures the length, terminator included. A failed conversion (n of 0) still
// allocates one null character, so the result comes out empty. The resize drops the counted
// terminator.
std::wstring Widen(const std::string &text, UINT codepage) {
  int n = MultiByteToWideChar(codepage, 0, text.c_str(), -1, nullptr, 0);
  std::wstring result(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  MultiByteToWideChar(codepage, 0, text.c_str(), -1, &result[0], n);
  result.resize(wcslen(result.c_str()));
  return result;
}

} // namespace

FIREWALLSTANDIN::FIREWALLSTANDIN() {
  // The folder is set and any failure list from before is cleared before the classes are
  // registered. Programs started afterwards inherit both variables.
  SetEnvironmentVariableA("ORLIX_FIREWALL_DIR", Folder.Path().c_str());
  SetEnvironmentVariableA("ORLIX_FIREWALL_FAIL", nullptr);
  // The library is looked for in the ORLIX_TOOLS_DIR folder and widened with the ANSI code page
  // for the registry.
  std::wstring library = Widen(Env("ORLIX_TOOLS_DIR") + "\\fwstandin.dll", CP_ACP);
  Register(MANAGERCLASS, library);
  Register(APPLICATIONCLASS, library);
}

void FIREWALLSTANDIN::Register(const wchar_t *clsid, const std::wstring &library) {
  std::wstring key = std::wstring(L"Software\\Classes\\CLSID\\") + clsid + L"\\InprocServer32";
  // The default value names the library, and ThreadingModel "Both" lets COM load it in either kind
  // of apartment.
  const std::pair<const wchar_t *, std::wstring> values[] = {{L"", library}, {L"ThreadingModel", L"Both"}};
  for (const auto &value : values) {
    // Each value is saved before it is overwritten, so the destructor can restore it or, when it
    // did not exist, delete it.
    SAVEDVALUE saved{key, value.first, false, L""};
    saved.Existed = ReadValue(key, saved.Name, &saved.Value);
    Saved.push_back(saved);
    WriteValue(key, value.first, value.second);
  }
}

FIREWALLSTANDIN::~FIREWALLSTANDIN() {
  // Objects of the stand-in must not outlive its registration.
  CoFreeUnusedLibraries();
  for (const SAVEDVALUE &saved : Saved) {
    if (saved.Existed)
      WriteValue(saved.Key, saved.Name, saved.Value);
    else
      RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, saved.Key.c_str(), saved.Name.empty() ? nullptr : saved.Name.c_str());
  }
  SetEnvironmentVariableA("ORLIX_FIREWALL_DIR", nullptr);
  SetEnvironmentVariableA("ORLIX_FIREWALL_FAIL", nullptr);
}

std::vector<FIREWALLENTRY> FIREWALLSTANDIN::List() const {
  std::vector<FIREWALLENTRY> list;
  for (const std::string &line : Lines(ReadFile(Folder.File("firewall.txt")))) {
    // Lines have the form SetList writes, "enabled<TAB>path<TAB>name": "1\tC:\app.exe\tApp" gives
    // an enabled entry for C:\app.exe named App. Lines with fewer than two tabs are dropped. Only
    // a leading '1' means enabled.
    size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 + 1);
    if (tab1 != std::string::npos && tab2 != std::string::npos)
      list.push_back(FIREWALLENTRY{line[0] == '1', line.substr(tab1 + 1, tab2 - tab1 - 1), line.substr(tab2 + 1)});
  }
  return list;
}

void FIREWALLSTANDIN::SetList(const std::vector<FIREWALLENTRY> &list) {
  std::string content;
  for (const FIREWALLENTRY &entry : list)
    content += std::string(entry.Enabled ? "1" : "0") + "\t" + entry.Path + "\t" + entry.Name + "\n";
  WriteFile(Folder.File("firewall.txt"), content);
}

std::vector<std::string> FIREWALLSTANDIN::Calls() const { return Lines(ReadFile(Folder.File("firewallcalls.txt"))); }

void FIREWALLSTANDIN::FailCalls(const char *methods) {
  // An empty list removes the variable instead of setting it to an empty string. Programs started
  // after this call inherit the current value.
  SetEnvironmentVariableA("ORLIX_FIREWALL_FAIL", *methods ? methods : nullptr);
}

} // namespace TESTSUPPORT
