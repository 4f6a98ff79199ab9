// The unzip engine's entry: arguments, buffers, the extraction root, the archives named by the
// archive argument (wildcards allowed) and the summary.
#include "unzip/unzip.h"

#include <windows.h>

#include <stdio.h>

#include <algorithm>
#include <memory>
#include <new>

#include "framework/app/orlix.h"
#include "framework/os/osysfile.h"
#include "framework/os/owned.h"
#include "unzip/unziparchive.h"
#include "unzip/unzipconsole.h"
#include "unzip/unzipfiles.h"
#include "unzip/zipmatch.h"

namespace {

// The files in the argument's folder whose names match its last part, in name order.
std::vector<std::string> MatchingFiles(const std::string &argument) {
  size_t cut = argument.find_last_of("/:");
  std::string folder = cut == std::string::npos ? std::string() : argument.substr(0, cut + 1);
  std::string pattern = cut == std::string::npos ? argument : argument.substr(cut + 1);
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  // Every entry in the folder is listed and then filtered with ZipMatch, so patterns follow the
  // engine's matching rules rather than the system's.
  OWNEDFIND search(FindFirstFileA((folder.empty() ? std::string("*") : folder + "*").c_str(), &found));
  if (!search.IsValid())
    return names;
  do {
    // Folders are skipped, and each kept name carries the folder prefix so it can be opened as it
    // stands.
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && ZipMatch(pattern.c_str(), found.cFileName, true))
      names.push_back(folder + found.cFileName);
  } while (FindNextFileA(search.Get(), &found));
  // std::sort compares bytes, so upper-case names come before lower-case ones.
  std::sort(names.begin(), names.end());
  return names;
}

// The archives an argument names: the file itself when it exists, the files its wildcards
// match, or else the name with ".zip" appended when that one exists.
std::vector<std::string> ArchiveNames(const std::string &argument, bool *wildcard) {
  *wildcard = false;
  // An existing file is taken literally even if its name contains "[", before any wildcard
  // reading.
  if (OSYS::IsFile(argument.c_str()))
    return {argument};
  if (argument.find_first_of("*?[") != std::string::npos) {
    *wildcard = true;
    // A wildcard that matches nothing yields an empty list, which RunArchives reports as no
    // zipfiles found.
    return MatchingFiles(argument);
  }
  if (OSYS::IsFile((argument + ".zip").c_str()))
    return {argument + ".zip"};
  // The caller still gets exactly one name to try, and the non-wildcard paths rely on this.
  return {argument};
}

const char *Plural(int n) { return n == 1 ? "" : "s"; }

// Counts of the archives by outcome, written after a wildcard named several.
struct UNZIPTALLY {
  int good = 0, warned = 0, fatal = 0, noDirectory = 0, folders = 0;

  void Add(int result) {
    // Any result not named here counts as fatal.
    int &count = result == UNZIP_OK         ? good
                 : result == UNZIP_WARNING  ? warned
                 : result == UNZIP_NOZIP    ? noDirectory
                 : result == UNZIP_ISFOLDER ? folders
                                            : fatal;
    count++;
  }
  void Write(ZIPREPORT &out) const {
    if (good)
      out.Say("%d archive%s successfully processed.\n", good, Plural(good));
    if (warned)
      out.Say("%d archive%s had warnings but no fatal errors.\n", warned, Plural(warned));
    if (fatal)
      out.Say("%d archive%s had fatal errors.\n", fatal, Plural(fatal));
    if (noDirectory)
      out.Say("%d file%s had no zipfile directory.\n", noDirectory, Plural(noDirectory));
    if (folders)
      out.Say("%d name%s matched a folder, not a zipfile.\n", folders, Plural(folders));
  }
};

int RunArchives(const UNZIPOPTIONS &options, UNZIPPATHS &paths, const UNZIPBUFFERS &buffers, ZIPREPORT &report,
                ZIPREPORT &progress) {
  bool wildcard = false;
  std::vector<std::string> names = ArchiveNames(options.archive, &wildcard);
  if (names.empty()) {
    progress.Say("No zipfiles found.\n");
    return UNZIP_NOZIP;
  }
  int result = UNZIP_OK;
  UNZIPTALLY tally;
  for (const std::string &name : names) {
    int archive = UnzipProcessArchive(name, options, paths, buffers, report, progress);
    tally.Add(archive);
    // The run returns the highest code returned by any of its archives.
    result = std::max(result, archive);
  }
  // A single existing name that holds no zipfile directory is tried once more with ".zip".
  if (!wildcard && result == UNZIP_NOZIP && OSYS::IsFile((names[0] + ".zip").c_str()))
    result = UnzipProcessArchive(names[0] + ".zip", options, paths, buffers, report, progress);
  // The summary is written for every wildcard argument, even one that matched a single archive.
  if (wildcard)
    tally.Write(progress);
  return result;
}

int PrepareRoot(const UNZIPOPTIONS &options, UNZIPPATHS &paths, ZIPREPORT &report) {
  // When the options write no files, no root is prepared, and a given -d only draws a caution.
  if (!options.Writes()) {
    if (options.haveRoot)
      report.Message("caution:  not extracting; -d ignored\n");
    return UNZIP_OK;
  }
  // An empty string asks for the root to be prepared without a -d folder.
  return paths.PrepareRoot(options.haveRoot ? options.root : std::string(), options.freshen);
}

std::string Joined(int argc, char **argv) {
  std::string line;
  for (int i = 0; i < argc; i++)
    line += std::string(i ? " " : "") + (argv[i] ? argv[i] : "<NULL>");
  return line;
}

} // namespace

int UnzipRun(int argc, char **argv) {
  LOGIT("UNZIP::UnzipRun %s\n", Joined(argc, argv).c_str());
  UNZIPCONSOLE report(stderr, TRUE);
  UNZIPCONSOLE progress(stdout, FALSE);
  UNZIPOPTIONS options;
  bool none = false;
  int result = UnzipParseOptions(argc, argv, &options, &none, report);
  // When parsing succeeds but sets none, the run ends without touching any archive.
  if (result != UNZIP_OK || none)
    return result;
  if (options.listVerbose)
    UnzipListing.Clear();
  UNZIPPATHS paths(report);
  result = PrepareRoot(options, paths, report);
  if (result != UNZIP_OK)
    return result;
  // With nothrow a failed allocation leaves a null pointer, which is turned into UNZIP_NOBUFFERS
  // instead of an exception.
  std::unique_ptr<uint8_t[]> input(new (std::nothrow) uint8_t[UNZIPFILES_INPUTBUFFER]);
  std::unique_ptr<uint8_t[]> output(new (std::nothrow) uint8_t[UNZIPFILES_OUTPUTBUFFER]);
  if (!input || !output) {
    report.Message("error:  can't allocate unzip buffers\n");
    return UNZIP_NOBUFFERS;
  }
  // Both buffers are shared by every archive in the run and released when UnzipRun returns.
  result = RunArchives(options, paths, UNZIPBUFFERS{input.get(), output.get()}, report, progress);
  LOGIT("UNZIP::UnzipRun returns %d\n", result);
  return result;
}
