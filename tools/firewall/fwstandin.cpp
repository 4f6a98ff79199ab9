// A stand-in for the Windows Firewall's COM objects: the firewall manager and the authorised
// application, with the policy, profile and application list behind them. The list lives in
// "firewall.txt" (one line per program: 1 or 0 for enabled, a tab, the program path, a tab, the name;
// UTF-8) and every call is appended to "firewallcalls.txt", both in the folder named by
// ORLIX_FIREWALL_DIR (else beside this library). Methods named in ORLIX_FIREWALL_FAIL (separated by
// ",") answer E_ACCESSDENIED, as the real firewall does for a user without rights.
#include <windows.h>

#include <netfw.h>

#include <string>
#include <vector>

namespace {

// Set once in DllMain on process attach. Folder needs it to find this library's own path when
// ORLIX_FIREWALL_DIR is unset.
HMODULE Module;
// Counts the live OBJECT instances of every interface. DllCanUnloadNow answers from it, and the
// two static factories are not counted.
LONG Objects;

// The only two class ids DllGetClassObject serves. Any other id gets CLASS_E_CLASSNOTAVAILABLE.
const CLSID MANAGERCLASS = {0x304CE942, 0x6E39, 0x40D8, {0x94, 0x3A, 0xB9, 0x13, 0xC4, 0x0C, 0x9C, 0xD4}};
const CLSID APPLICATIONCLASS = {0xEC9846B3, 0x2762, 0x4A6B, {0xA2, 0x14, 0x6A, 0xCB, 0x60, 0x34, 0x62, 0xD2}};

// Gives an empty string both when the variable is unset and when its value needs MAX_PATH
// characters or more. In the second case GetEnvironmentVariableW returns the size it would need,
// which is at least MAX_PATH.
std::wstring Environment(const wchar_t *name) {
  wchar_t value[MAX_PATH] = L"";
  DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(value) : std::wstring();
}

// The environment variable wins over the library's folder. That folder is the module path cut
// before its last backslash, so "C:\t\fw.dll" gives "C:\t".
std::wstring Folder() {
  std::wstring folder = Environment(L"ORLIX_FIREWALL_DIR");
  if (!folder.empty())
    return folder;
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(Module, path, MAX_PATH);
  folder = path;
  return folder.substr(0, folder.find_last_of(L'\\'));
}

// The first call asks for the size including the terminating null. For L"ab" that is 3, so the
// buffer is "ab\0" and the strlen resize trims it back to 2 bytes.
std::string Utf8(const std::wstring &text) {
  int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string result(static_cast<size_t>(n > 0 ? n : 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &result[0], n, nullptr, nullptr);
  result.resize(strlen(result.c_str()));
  return result;
}

// Mirrors Utf8 in the other direction: it sizes first, converts, then drops the converted null.
std::wstring Wide(const std::string &text) {
  int n = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
  std::wstring result(static_cast<size_t>(n > 0 ? n : 1), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &result[0], n);
  result.resize(wcslen(result.c_str()));
  return result;
}

// A file that is missing or cannot be opened reads as empty, which LoadList turns into an empty
// list. Writers are allowed to share the file while it is read.
std::string ReadWhole(const std::wstring &path) {
  std::string content;
  HANDLE file =
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return content;
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(file, buffer, sizeof(buffer), &n, nullptr) && n > 0)
    content.append(buffer, n);
  CloseHandle(file);
  return content;
}

// Append mode creates the file if needed and writes at its end. Otherwise the file is replaced
// whole. Open and write failures are not reported to the caller.
void WriteWhole(const std::wstring &path, const std::string &content, bool append) {
  HANDLE file = CreateFileW(path.c_str(), append ? FILE_APPEND_DATA : GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                            append ? OPEN_ALWAYS : CREATE_ALWAYS, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return;
  DWORD n = 0;
  WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &n, nullptr);
  CloseHandle(file);
}

// Every recorded call becomes one UTF-8 line appended to firewallcalls.txt, in call order.
void Record(const std::wstring &call) { WriteWhole(Folder() + L"\\firewallcalls.txt", Utf8(call) + "\n", true); }

// Records the call and tells whether it is to fail.
bool Called(const wchar_t *method, const std::wstring &argument = L"") {
  // The call is written to the log before the failure check, so a call told to fail still shows up
  // in the log.
  Record(argument.empty() ? std::wstring(method) : std::wstring(method) + L" " + argument);
  // Wrapping both the list and the name in commas makes only whole names match. "Item" is found in
  // ",Add,Item," but not in ",Items,". Spaces are not trimmed, so the names must be listed
  // exactly.
  std::wstring failing = L"," + Environment(L"ORLIX_FIREWALL_FAIL") + L",";
  return failing.find(L"," + std::wstring(method) + L",") != std::wstring::npos;
}

// A null BSTR becomes an empty string. The length comes from the BSTR itself rather than from a
// terminating null.
std::wstring Text(BSTR text) { return text ? std::wstring(text, SysStringLen(text)) : std::wstring(); }

struct ENTRY {
  bool Enabled;
  std::wstring Path;
  std::wstring Name;
};

// The list is read afresh from firewall.txt on every call, so edits a test makes to the file
// between calls are seen at once.
std::vector<ENTRY> LoadList() {
  std::vector<ENTRY> list;
  std::string content = ReadWhole(Folder() + L"\\firewall.txt");
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    std::string line = content.substr(start, end == std::string::npos ? std::string::npos : end - start);
    start = end == std::string::npos ? content.size() : end + 1;
    // A line needs two tabs to count. Everything after the second tab, tabs included, becomes the
    // name. Lines lacking either tab, blank lines among them, are skipped.
    size_t tab1 = line.find('\t'), tab2 = line.find('\t', tab1 == std::string::npos ? 0 : tab1 + 1);
    if (tab1 == std::string::npos || tab2 == std::string::npos)
      continue;
    // Only a leading '1' means enabled; any other first character means disabled. The line cannot
    // be empty here, because a tab was found in it.
    list.push_back(ENTRY{line[0] == '1', Wide(line.substr(tab1 + 1, tab2 - tab1 - 1)), Wide(line.substr(tab2 + 1))});
  }
  return list;
}

// Rewrites the whole file in the same layout LoadList reads, one newline-terminated line per
// entry.
void SaveList(const std::vector<ENTRY> &list) {
  std::string content;
  for (const ENTRY &entry : list)
    content += std::string(entry.Enabled ? "1" : "0") + "\t" + Utf8(entry.Path) + "\t" + Utf8(entry.Name) + "\n";
  WriteWhole(Folder() + L"\\firewall.txt", content, false);
}

// Program paths are compared as the system compares file names.
size_t Find(const std::vector<ENTRY> &list, const std::wstring &path) {
  for (size_t i = 0; i < list.size(); i++)
    if (CompareStringOrdinal(list[i].Path.c_str(), -1, path.c_str(), -1, TRUE) == CSTR_EQUAL)
      return i;
  // When no entry matches, the result is list.size(), which callers test against.
  return list.size();
}

// The result of Remove and Item for a path that is not in the list.
const HRESULT NOTLISTED = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

// IUnknown and an IDispatch without type information for one interface.
template <class INTERFACE> class OBJECT : public INTERFACE {
public:
  // Each object raises the module's count when built and lowers it when destroyed, so
  // DllCanUnloadNow sees every outstanding object.
  OBJECT() { InterlockedIncrement(&Objects); }
  virtual ~OBJECT() { InterlockedDecrement(&Objects); }
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    // IUnknown and IDispatch requests hand back the same INTERFACE pointer. That works because
    // INTERFACE derives from IDispatch, so there is one identity and one reference count per
    // object.
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(INTERFACE)) {
      *out = static_cast<INTERFACE *>(this);
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&References)); }
  // The object deletes itself when the last reference goes, so nothing may use it after the
  // Release that returns 0.
  ULONG STDMETHODCALLTYPE Release() override {
    LONG n = InterlockedDecrement(&References);
    if (n == 0)
      delete this;
    return static_cast<ULONG>(n);
  }
  // Reporting no type information, with Invoke unimplemented, leaves callers only the interface's
  // own methods.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *, UINT *) override {
    return E_NOTIMPL;
  }

private:
  // Starts at 1 so the creator owns a reference. HandOut and CreateInstance rely on that.
  LONG References = 1;
};

// Hands out a new object through an out-parameter, as the interfaces' getters do.
template <class INTERFACE> HRESULT HandOut(INTERFACE *object, INTERFACE **out) {
  *out = object;
  // No AddRef here: the reference the object was created with passes to the caller, who must
  // Release it.
  return S_OK;
}

// Holds its own copy of an entry. Setting fields changes only this copy; the file changes only
// when the object is passed to APPLICATIONS::Add.
class APPLICATION : public OBJECT<INetFwAuthorizedApplication> {
public:
  APPLICATION() = default;
  explicit APPLICATION(const ENTRY &entry) : Entry(entry) {}
  const ENTRY &Data() const { return Entry; }

  // The getters other than get_Enabled are neither recorded nor able to fail.
  HRESULT STDMETHODCALLTYPE get_Name(BSTR *name) override { return Get(Entry.Name, name); }
  HRESULT STDMETHODCALLTYPE put_Name(BSTR name) override { return Put(L"put_Name", name, &Entry.Name); }
  HRESULT STDMETHODCALLTYPE get_ProcessImageFileName(BSTR *path) override { return Get(Entry.Path, path); }
  HRESULT STDMETHODCALLTYPE put_ProcessImageFileName(BSTR path) override {
    return Put(L"put_ProcessImageFileName", path, &Entry.Path);
  }
  HRESULT STDMETHODCALLTYPE get_IpVersion(NET_FW_IP_VERSION *version) override {
    *version = NET_FW_IP_VERSION_ANY;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_IpVersion(NET_FW_IP_VERSION) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Scope(NET_FW_SCOPE *scope) override {
    *scope = NET_FW_SCOPE_ALL;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_Scope(NET_FW_SCOPE) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_RemoteAddresses(BSTR *) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_RemoteAddresses(BSTR) override { return E_NOTIMPL; }
  // This is the one getter that is recorded and can fail. The log line carries the program path.
  HRESULT STDMETHODCALLTYPE get_Enabled(VARIANT_BOOL *enabled) override {
    if (Called(L"get_Enabled", Entry.Path))
      return E_ACCESSDENIED;
    *enabled = Entry.Enabled ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
  }
  // Unlike the other setters, this one is not recorded and never fails.
  HRESULT STDMETHODCALLTYPE put_Enabled(VARIANT_BOOL enabled) override {
    Entry.Enabled = enabled != VARIANT_FALSE;
    return S_OK;
  }

private:
  static HRESULT Get(const std::wstring &field, BSTR *value) {
    *value = SysAllocString(field.c_str());
    return *value ? S_OK : E_OUTOFMEMORY;
  }
  // The new value is logged before the failure check. When the call fails, the field keeps its old
  // value.
  static HRESULT Put(const wchar_t *method, BSTR value, std::wstring *field) {
    if (Called(method, Text(value)))
      return E_ACCESSDENIED;
    *field = Text(value);
    return S_OK;
  }

  // A new application is enabled, as the firewall's own is.
  ENTRY Entry{true, L"", L""};
};

// Keeps no state: each method loads firewall.txt, and Add and Remove save the whole list back.
class APPLICATIONS : public OBJECT<INetFwAuthorizedApplications> {
public:
  // Not recorded and never fails. It counts only the lines that LoadList accepts.
  HRESULT STDMETHODCALLTYPE get_Count(LONG *count) override {
    *count = static_cast<LONG>(LoadList().size());
    return S_OK;
  }
  // Adding a listed program replaces its entry.
  HRESULT STDMETHODCALLTYPE Add(INetFwAuthorizedApplication *application) override {
    BSTR path = nullptr, name = nullptr;
    // If get_Enabled fails (for example when it is listed in ORLIX_FIREWALL_FAIL), enabled stays
    // VARIANT_TRUE. A failing name or path getter leaves a null BSTR, which becomes an empty
    // string.
    VARIANT_BOOL enabled = VARIANT_TRUE;
    application->get_ProcessImageFileName(&path);
    application->get_Name(&name);
    application->get_Enabled(&enabled);
    ENTRY entry{enabled != VARIANT_FALSE, Text(path), Text(name)};
    SysFreeString(path);
    SysFreeString(name);
    // The log line has the form "Add C:\p.exe|Name|enabled". It is written before the list is
    // touched, so a failing Add leaves the file unchanged.
    if (Called(L"Add", entry.Path + L"|" + entry.Name + (entry.Enabled ? L"|enabled" : L"|disabled")))
      return E_ACCESSDENIED;
    std::vector<ENTRY> list = LoadList();
    // A match found case-insensitively is overwritten, path spelling included. A path not yet
    // listed is appended at the end.
    size_t at = Find(list, entry.Path);
    if (at < list.size())
      list[at] = entry;
    else
      list.push_back(entry);
    SaveList(list);
    return S_OK;
  }
  // When the path is unlisted, the result is NOTLISTED and the file is not rewritten.
  HRESULT STDMETHODCALLTYPE Remove(BSTR path) override {
    if (Called(L"Remove", Text(path)))
      return E_ACCESSDENIED;
    std::vector<ENTRY> list = LoadList();
    size_t at = Find(list, Text(path));
    if (at == list.size())
      return NOTLISTED;
    list.erase(list.begin() + static_cast<ptrdiff_t>(at));
    SaveList(list);
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE Item(BSTR path, INetFwAuthorizedApplication **application) override {
    *application = nullptr;
    if (Called(L"Item", Text(path)))
      return E_ACCESSDENIED;
    std::vector<ENTRY> list = LoadList();
    size_t at = Find(list, Text(path));
    // Returns a new object holding a copy of the entry. Changing that object does not change the
    // file.
    return at == list.size() ? NOTLISTED : HandOut<INetFwAuthorizedApplication>(new APPLICATION(list[at]), application);
  }
  HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown **) override { return E_NOTIMPL; }
};

class PROFILE : public OBJECT<INetFwProfile> {
public:
  HRESULT STDMETHODCALLTYPE get_Type(NET_FW_PROFILE_TYPE *type) override {
    *type = NET_FW_PROFILE_STANDARD;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE get_FirewallEnabled(VARIANT_BOOL *enabled) override {
    *enabled = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_FirewallEnabled(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_ExceptionsNotAllowed(VARIANT_BOOL *) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_ExceptionsNotAllowed(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_NotificationsDisabled(VARIANT_BOOL *) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE put_NotificationsDisabled(VARIANT_BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_UnicastResponsesToMulticastBroadcastDisabled(VARIANT_BOOL *) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE put_UnicastResponsesToMulticastBroadcastDisabled(VARIANT_BOOL) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE get_RemoteAdminSettings(INetFwRemoteAdminSettings **) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_IcmpSettings(INetFwIcmpSettings **) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_GloballyOpenPorts(INetFwOpenPorts **) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE get_Services(INetFwServices **) override { return E_NOTIMPL; }
  // Each call builds a new list object, and each of those reads the file on its own.
  HRESULT STDMETHODCALLTYPE get_AuthorizedApplications(INetFwAuthorizedApplications **list) override {
    *list = nullptr;
    if (Called(L"get_AuthorizedApplications"))
      return E_ACCESSDENIED;
    return HandOut<INetFwAuthorizedApplications>(new APPLICATIONS, list);
  }
};

class POLICY : public OBJECT<INetFwPolicy> {
public:
  HRESULT STDMETHODCALLTYPE get_CurrentProfile(INetFwProfile **profile) override {
    *profile = nullptr;
    if (Called(L"get_CurrentProfile"))
      return E_ACCESSDENIED;
    return HandOut<INetFwProfile>(new PROFILE, profile);
  }
  // The requested type is ignored. The call is recorded and made to fail under the name
  // get_CurrentProfile, not its own.
  HRESULT STDMETHODCALLTYPE GetProfileByType(NET_FW_PROFILE_TYPE, INetFwProfile **profile) override {
    return get_CurrentProfile(profile);
  }
};

class MANAGER : public OBJECT<INetFwMgr> {
public:
  HRESULT STDMETHODCALLTYPE get_LocalPolicy(INetFwPolicy **policy) override {
    *policy = nullptr;
    if (Called(L"get_LocalPolicy"))
      return E_ACCESSDENIED;
    return HandOut<INetFwPolicy>(new POLICY, policy);
  }
  HRESULT STDMETHODCALLTYPE get_CurrentProfileType(NET_FW_PROFILE_TYPE *type) override {
    *type = NET_FW_PROFILE_STANDARD;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE RestoreDefaults() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsPortAllowed(BSTR, NET_FW_IP_VERSION, LONG, BSTR, NET_FW_IP_PROTOCOL, VARIANT *,
                                          VARIANT *) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE IsIcmpTypeAllowed(NET_FW_IP_VERSION, BSTR, BYTE, VARIANT *, VARIANT *) override {
    return E_NOTIMPL;
  }
};

// One factory serves managers and another serves applications. Both live for the whole life of the
// library, so reference counting them does nothing.
class FACTORY : public IClassFactory {
public:
  explicit FACTORY(bool manager) : Manager(manager) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IClassFactory)) {
      *out = static_cast<IClassFactory *>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // Factories are static objects.
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // Aggregation is refused before anything is recorded. The log line names the class as
  // CreateManager or CreateApplication.
  HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown *outer, REFIID iid, void **out) override {
    *out = nullptr;
    if (outer)
      return CLASS_E_NOAGGREGATION;
    if (Called(Manager ? L"CreateManager" : L"CreateApplication"))
      return E_ACCESSDENIED;
    IDispatch *object = Manager ? static_cast<IDispatch *>(new MANAGER) : static_cast<IDispatch *>(new APPLICATION);
    // QueryInterface adds the caller's reference and Release then drops the creator's one. On
    // success the caller ends up holding the only reference; when the interface is not supported,
    // that Release deletes the object.
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release();
    return hr;
  }
  HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

private:
  bool Manager;
};

FACTORY ManagerFactory(true);
FACTORY ApplicationFactory(false);

} // namespace

// Only process attach is acted on, and the library never refuses to load.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH)
    Module = instance;
  return TRUE;
}

// Hands out the static factory for the two known class ids. A request for anything but IUnknown or
// IClassFactory gets E_NOINTERFACE from the factory.
extern "C" __declspec(dllexport) HRESULT WINAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void **out) {
  if (clsid == MANAGERCLASS)
    return ManagerFactory.QueryInterface(iid, out);
  if (clsid == APPLICATIONCLASS)
    return ApplicationFactory.QueryInterface(iid, out);
  *out = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

// Unloading is allowed only once every manager, policy, profile, list and application object has
// been released.
extern "C" __declspec(dllexport) HRESULT WINAPI DllCanUnloadNow() { return Objects == 0 ? S_OK : S_FALSE; }
