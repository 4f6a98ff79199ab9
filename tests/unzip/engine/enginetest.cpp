// Helpers of the unzip engine tests.
#include "tests/unzip/engine/enginetest.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include "tests/support/testsupport.h"
#include "unzip/unzip.h"

std::string FixtureDir() { return TESTSUPPORT::Env("ORLIX_ZIPFIXTURES"); }

std::string Fixture(const std::string &name) { return FixtureDir() + "\\" + name; }

// The result is empty when ORLIX_SHARED_DIR is unset or has no zipdata folder below it.
std::string SharedZipData() {
  std::string shared = TESTSUPPORT::Env("ORLIX_SHARED_DIR");
  if (shared.empty())
    return std::string();
  std::string folder = shared + "\\zipdata";
  return TESTSUPPORT::FolderExists(folder) ? folder : std::string();
}

namespace {

// Points the standard error stream at a file for its lifetime.
class STDERRCAPTURE {
public:
  STDERRCAPTURE() : File(TESTSUPPORT::Env("TEMP") + "\\unzip_messages.txt") {
    // stderr is flushed before fd 2 is switched, so text written earlier goes to the old target.
    // _dup keeps the original descriptor for Restore.
    fflush(stderr);
    Saved = _dup(2);
    int fd = _open(File.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0600);
    _dup2(fd, 2);
    // fd 2 now refers to the file, so the extra descriptor is closed.
    _close(fd);
  }
  ~STDERRCAPTURE() {
    Restore();
    DeleteFileA(File.c_str());
  }
  // Restore runs first so that all captured output is flushed into the file before it is read.
  std::string Text() {
    Restore();
    return TESTSUPPORT::ReadFile(File);
  }

private:
  void Restore() {
    // Saved is -1 once restored. That makes the second call, from the destructor after Text, do
    // nothing.
    if (Saved < 0)
      return;
    fflush(stderr);
    _dup2(Saved, 2);
    _close(Saved);
    Saved = -1;
  }

  std::string File;
  int Saved;
};

} // namespace

// argv[0] is "unzip" and the list ends in a null pointer. The pointers point into the strings of
// all, which is not changed after they are taken.
int Unzip(const std::vector<std::string> &arguments, std::string *messages) {
  std::vector<std::string> all = {"unzip"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (std::string &argument : all)
    argv.push_back(&argument[0]);
  argv.push_back(nullptr);
  // The capture is made just before UnzipRun, so only its messages land in the file.
  STDERRCAPTURE capture;
  int result = UnzipRun(static_cast<int>(all.size()), argv.data());
  if (messages)
    *messages = capture.Text();
  return result;
}

// The UTC write time is turned into local time and stored as year, month, day, hour, minute and
// second. On failure, fields is left unchanged.
bool LocalWriteTime(const std::string &path, int fields[6]) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME local;
  SYSTEMTIME t;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) ||
      !FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToSystemTime(&local, &t))
    return false;
  int values[6] = {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
  for (int i = 0; i < 6; i++)
    fields[i] = values[i];
  return true;
}

// A missing path gives INVALID_FILE_ATTRIBUTES.
unsigned long Attributes(const std::string &path) { return GetFileAttributesA(path.c_str()); }
