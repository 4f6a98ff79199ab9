// What the benchmarks under Wine measure against: a payload tree read into memory and written back by a
// plain loop of CreateFile, WriteFile, SetFileTime, SetFileAttributes and CloseHandle.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace RAWWRITE {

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

inline bool ReadAll(const std::string &path, std::vector<char> *data) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    return false;
  DWORD size = GetFileSize(file, nullptr), got = 0;
  data->resize(size);
  BOOL read = size == 0 || ReadFile(file, data->data(), size, &got, nullptr);
  CloseHandle(file);
  return read && got == size;
}

inline void Collect(const std::string &root, const std::string &below, PAYLOAD *payload) {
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

inline double Seconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The floor: what writing the files takes with nothing but the calls that make them.
inline bool RunRaw(const PAYLOAD &payload, const std::string &folder) {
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

// Best times of the measured side and the raw side over rounds, the order alternating so that a warm or
// cold cache favours neither; false when a run failed (what names the failed side).
template <class MEASURED, class RAW>
bool BestOfRounds(int rounds, MEASURED measured, RAW raw, double *measuredbest, double *rawbest, const char **what) {
  *measuredbest = *rawbest = 1e9;
  for (int round = 0; round < rounds; round++) {
    for (int side = 0; side < 2; side++) {
      bool measuredTurn = (side + round) % 2 == 0;
      double start = Seconds();
      bool ok = measuredTurn ? measured(round) : raw(round);
      double took = Seconds() - start;
      if (!ok) {
        *what = measuredTurn ? "measured" : "raw";
        return false;
      }
      double &best = measuredTurn ? *measuredbest : *rawbest;
      if (took < best)
        best = took;
    }
  }
  return true;
}

} // namespace RAWWRITE
