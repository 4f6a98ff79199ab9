// Extraction against its floor, under Wine: the engine extracts a payload archive, and a plain
// loop of CreateFile, WriteFile, SetFileTime, SetFileAttributes and CloseHandle writes the same
// files; both are timed in one run, best of a few rounds, and the ratio is printed.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "unzip/unzip.h"

#define EXTRACTBENCH_ROUNDS 3

namespace {

struct PAYLOADFILE {
  std::string path; // below the extraction folder
  std::vector<char> data;
  FILETIME written;
  DWORD attributes;
};

// The extracted tree: folders parents first, then the files.
struct PAYLOAD {
  std::vector<std::string> folders;
  std::vector<PAYLOADFILE> files;
};

bool ReadAll(const std::string &path, std::vector<char> *data) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD size = GetFileSize(file, nullptr), got = 0;
  data->resize(size);
  BOOL read = size == 0 || ReadFile(file, data->data(), size, &got, nullptr);
  CloseHandle(file);
  return read && got == size;
}

void Collect(const std::string &root, const std::string &below, PAYLOAD *payload) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((root + below + "*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE)
    return;
  std::vector<std::string> folders;
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..")
      continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      folders.push_back(below + name);
      continue;
    }
    PAYLOADFILE file = {below + name, {}, found.ftLastWriteTime, found.dwFileAttributes};
    if (ReadAll(root + file.path, &file.data))
      payload->files.push_back(std::move(file));
  } while (FindNextFileA(search, &found));
  FindClose(search);
  for (const std::string &folder : folders) {
    payload->folders.push_back(folder);
    Collect(root, folder + "\\", payload);
  }
}

double Seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

int RunEngine(const std::string &archive, const std::string &folder) {
  std::vector<std::string> arguments = {"unzip", "-qq", archive, "-d", folder};
  std::vector<char *> argv;
  for (std::string &argument : arguments)
    argv.push_back(&argument[0]);
  return UnzipRun(static_cast<int>(argv.size()), argv.data());
}

// The floor: what writing the files takes with nothing but the calls that make them.
bool RunRaw(const PAYLOAD &payload, const std::string &folder) {
  CreateDirectoryA(folder.c_str(), nullptr);
  for (const std::string &sub : payload.folders)
    CreateDirectoryA((folder + "\\" + sub).c_str(), nullptr);
  for (const PAYLOADFILE &file : payload.files) {
    std::string path = folder + "\\" + file.path;
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
      return false;
    DWORD written = 0;
    BOOL ok = WriteFile(handle, file.data.data(), static_cast<DWORD>(file.data.size()), &written, nullptr) &&
              SetFileTime(handle, nullptr, nullptr, &file.written);
    CloseHandle(handle);
    if (!ok || !SetFileAttributesA(path.c_str(), file.attributes))
      return false;
  }
  return true;
}

bool Measure(const std::string &work, const std::string &archive, int index) {
  std::string reference = work + "\\reference" + std::to_string(index);
  if (RunEngine(archive, reference) != 0) {
    printf("%s: the engine failed\n", archive.c_str());
    return false;
  }
  PAYLOAD payload;
  Collect(reference + "\\", "", &payload);
  double engine = 1e9, raw = 1e9;
  for (int round = 0; round < EXTRACTBENCH_ROUNDS; round++) {
    std::string suffix = std::to_string(index) + "_" + std::to_string(round);
    // Alternating the order keeps a warm or cold cache from favouring one side.
    for (int side = 0; side < 2; side++) {
      bool engineTurn = (side + round) % 2 == 0;
      double start = Seconds();
      bool ok =
          engineTurn ? RunEngine(archive, work + "\\engine" + suffix) == 0 : RunRaw(payload, work + "\\raw" + suffix);
      double took = Seconds() - start;
      if (!ok) {
        printf("%s: the %s run failed\n", archive.c_str(), engineTurn ? "engine" : "raw");
        return false;
      }
      double &best = engineTurn ? engine : raw;
      best = std::min(best, took);
    }
  }
  size_t bytes = 0;
  for (const PAYLOADFILE &file : payload.files)
    bytes += file.data.size();
  const char *name = strrchr(archive.c_str(), '\\') ? strrchr(archive.c_str(), '\\') + 1 : archive.c_str();
  printf("%-12s %7zu files %4zu folders %6.1f MB %9.2f s %9.2f s %8.2f\n", name, payload.files.size(),
         payload.folders.size(), bytes / 1e6, engine, raw, engine / raw);
  return true;
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: extract_bench WORKFOLDER ARCHIVE...\n");
    return 2;
  }
  printf("%-12s %7s %13s %9s %11s %11s %8s\n", "archive", "", "", "", "engine", "raw loop", "ratio");
  for (int i = 2; i < argc; i++)
    if (!Measure(argv[1], argv[i], i - 1))
      return 1;
  return 0;
}
