// Extraction against its floor, under Wine: the engine extracts a payload archive, and a plain
// loop of CreateFile, WriteFile, SetFileTime, SetFileAttributes and CloseHandle writes the same
// files; both are timed in one run, best of a few rounds, and the ratio is printed.
#include <windows.h>

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench/rawwrite.h"
#include "unzip/unzip.h"

#define EXTRACTBENCH_ROUNDS 3

namespace {

using namespace RAWWRITE;

int RunEngine(const std::string &archive, const std::string &folder) {
  std::vector<std::string> arguments = {"unzip", "-qq", archive, "-d", folder};
  std::vector<char *> argv;
  for (std::string &argument : arguments)
    argv.push_back(&argument[0]);
  return UnzipRun(static_cast<int>(argv.size()), argv.data());
}

bool Measure(const std::string &work, const std::string &archive, int index) {
  std::string reference = work + "\\reference" + std::to_string(index);
  if (RunEngine(archive, reference) != 0) {
    printf("%s: the engine failed\n", archive.c_str());
    return false;
  }
  PAYLOAD payload;
  Collect(reference + "\\", "", &payload);
  std::string prefix = std::to_string(index) + "_";
  double engine = 0, raw = 0;
  const char *failed = "";
  if (!BestOfRounds(
          EXTRACTBENCH_ROUNDS,
          [&](int round) { return RunEngine(archive, work + "\\engine" + prefix + std::to_string(round)) == 0; },
          [&](int round) { return RunRaw(payload, work + "\\raw" + prefix + std::to_string(round)); }, &engine, &raw,
          &failed)) {
    printf("%s: the %s run failed\n", archive.c_str(), failed);
    return false;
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
