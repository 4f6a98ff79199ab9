// Shared helpers of the test programs: fresh temporary folders and whole-file reads and writes.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace TESTSUPPORT {

// A new empty folder below the prefix's temporary folder; removed with its content by the destructor.
class TEMPFOLDER {
public:
  TEMPFOLDER();
  ~TEMPFOLDER();
  TEMPFOLDER(const TEMPFOLDER &) = delete;
  TEMPFOLDER &operator=(const TEMPFOLDER &) = delete;
  const std::string &Path() const { return Folder; }
  std::string File(const std::string &name) const { return Folder + "\\" + name; }

private:
  std::string Folder;
};

// Makes the current folder a fresh temporary one for the object's lifetime.
class INFOLDER {
public:
  INFOLDER();
  ~INFOLDER();
  INFOLDER(const INFOLDER &) = delete;
  INFOLDER &operator=(const INFOLDER &) = delete;
  const TEMPFOLDER &Folder() const { return Temp; }

private:
  TEMPFOLDER Temp;
  std::string Previous;
};

// Removes what folder holds, or folder with everything in it; links inside are removed as links.
void EmptyFolder(const std::string &folder);
void RemoveTree(const std::string &folder);
std::string ReadFile(const std::string &path);
bool WriteFile(const std::string &path, const std::string &content);
bool FileExists(const std::string &path);
bool FolderExists(const std::string &path);
// Sets an environment variable of this process (and so of the programs it starts) for a scope; the
// value it had before, or none, comes back at the end.
class ENVVAR {
public:
  ENVVAR(const char *name, const std::string &value);
  ~ENVVAR() { SetEnvironmentVariableA(Name, Had ? Saved.c_str() : nullptr); }
  ENVVAR(const ENVVAR &) = delete;
  ENVVAR &operator=(const ENVVAR &) = delete;

private:
  const char *Name;
  bool Had = false;
  std::string Saved;
};

// The lines of text that are not empty.
std::vector<std::string> Lines(const std::string &text);

// An environment variable of the test run, such as ORLIX_DIST_DIR; empty when unset.
std::string Env(const char *name);

// The shell's folder csidl (CSIDL_PROGRAMS, ...), whether it exists or not.
std::string ShellFolder(int csidl);
bool KeyExists(HKEY root, const std::string &key);
// A text value of a registry key (its default value when name is NULL); "<none>" when it cannot be read.
std::string RegistryText(HKEY root, const std::string &key, const char *name = nullptr);
typedef std::vector<std::pair<std::string, std::string>> REGVALUES;
// The values of a key in the order the registry keeps them, each name followed by "(not REG_SZ)" when the
// value holds no text; empty when the key is missing.
REGVALUES RegistryValues(HKEY root, const std::string &key);
// Writes the values as texts, making the key where it is missing; false when a write fails.
bool WriteRegistryTexts(HKEY root, const std::string &key, const REGVALUES &values);

} // namespace TESTSUPPORT

namespace TESTSUPPORT {

// Number of reports in "assert.log" of the current folder whose condition is condition.
int AssertionsLogged(const std::string &condition);

} // namespace TESTSUPPORT
