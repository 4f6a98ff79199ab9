// Adds a PostScript printer to the test prefix and makes it the default: Wine's PostScript driver with
// the printer description that Wine's spooler carries, on port "LPT1:", which the spooler writes into
// the Unix file named under HKCU\Software\Wine\Printing\Spooler (tests point it at a file of their own).
// Running it again changes nothing. Exit code 0 when the printer is ready.
#include <windows.h>
#include <winspool.h>

#include <stdio.h>
#include <string>

namespace {

const wchar_t PRINTERNAME[] = L"OrLix Test Printer";
const wchar_t DRIVERNAME[] = L"Wine PostScript Driver";
const wchar_t PPDNAME[] = L"orlixtest.ppd";

BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) {
  *reinterpret_cast<LPWSTR *>(found) = name;
  return FALSE;
}

bool WriteWhole(const std::wstring &path, const void *data, DWORD size) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD written = 0;
  bool ok = WriteFile(file, data, size, &written, nullptr) && written == size;
  CloseHandle(file);
  return ok;
}

// Wine's AddPrinterDriverEx does not copy the data file: it goes into the driver folder and its
// version folder "3", where the driver looks for it.
bool InstallDescription() {
  HMODULE spooler = GetModuleHandleW(L"winspool.drv");
  LPWSTR name = nullptr;
  EnumResourceNamesW(spooler, L"PPDFILE", TakeFirstName, reinterpret_cast<LONG_PTR>(&name));
  HRSRC resource = name ? FindResourceW(spooler, name, L"PPDFILE") : nullptr;
  const void *data = resource ? LockResource(LoadResource(spooler, resource)) : nullptr;
  if (!data) {
    fprintf(stderr, "testprinter: Wine's spooler carries no printer description\n");
    return false;
  }
  wchar_t folder[MAX_PATH];
  DWORD needed = 0;
  if (!GetPrinterDriverDirectoryW(nullptr, nullptr, 1, reinterpret_cast<BYTE *>(folder), sizeof(folder), &needed))
    return false;
  std::wstring driverfolder(folder), versionfolder = driverfolder + L"\\3";
  CreateDirectoryW(versionfolder.c_str(), nullptr);
  DWORD size = SizeofResource(spooler, resource);
  return WriteWhole(driverfolder + L"\\" + PPDNAME, data, size) &&
         WriteWhole(versionfolder + L"\\" + PPDNAME, data, size);
}

bool AddDriver() {
  DRIVER_INFO_3W driver = {};
  driver.cVersion = 3;
  driver.pName = const_cast<wchar_t *>(DRIVERNAME);
  driver.pDriverPath = const_cast<wchar_t *>(L"wineps.drv");
  driver.pDataFile = const_cast<wchar_t *>(PPDNAME);
  driver.pConfigFile = const_cast<wchar_t *>(L"wineps.drv");
  if (AddPrinterDriverExW(nullptr, 3, reinterpret_cast<BYTE *>(&driver), APD_COPY_NEW_FILES))
    return true;
  fprintf(stderr, "testprinter: AddPrinterDriverEx failed: %lu\n", GetLastError());
  return false;
}

bool AddTestPrinter() {
  HANDLE printer = nullptr;
  if (OpenPrinterW(const_cast<wchar_t *>(PRINTERNAME), &printer, nullptr)) {
    ClosePrinter(printer);
    return true;
  }
  PRINTER_INFO_2W info = {};
  info.pPrinterName = const_cast<wchar_t *>(PRINTERNAME);
  info.pPortName = const_cast<wchar_t *>(L"LPT1:");
  info.pDriverName = const_cast<wchar_t *>(DRIVERNAME);
  info.pPrintProcessor = const_cast<wchar_t *>(L"WinPrint");
  info.pDatatype = const_cast<wchar_t *>(L"RAW");
  info.Attributes = PRINTER_ATTRIBUTE_LOCAL;
  printer = AddPrinterW(nullptr, 2, reinterpret_cast<BYTE *>(&info));
  if (!printer) {
    fprintf(stderr, "testprinter: AddPrinter failed: %lu\n", GetLastError());
    return false;
  }
  ClosePrinter(printer);
  return true;
}

// Until a test names a file, documents go nowhere.
bool MapPort() {
  HKEY key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\Printing\\Spooler", 0, nullptr, 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key, nullptr))
    return false;
  bool ok = RegQueryValueExW(key, L"LPT1:", nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS;
  const wchar_t nowhere[] = L"/dev/null";
  if (!ok)
    ok = RegSetValueExW(key, L"LPT1:", 0, REG_SZ, reinterpret_cast<const BYTE *>(nowhere), sizeof(nowhere)) ==
         ERROR_SUCCESS;
  RegCloseKey(key);
  return ok;
}

} // namespace

int main() {
  if (!InstallDescription() || !AddDriver() || !AddTestPrinter() || !MapPort())
    return 1;
  if (!SetDefaultPrinterW(PRINTERNAME)) {
    fprintf(stderr, "testprinter: SetDefaultPrinter failed: %lu\n", GetLastError());
    return 1;
  }
  printf("testprinter: \"%ls\" is the default printer\n", PRINTERNAME);
  return 0;
}
