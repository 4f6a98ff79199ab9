// One archive opened once for all the members the copy engine extracts from it.
#include "unzip/unzipsession.h"

#include <windows.h>

#include <algorithm>
#include <new>

#include "framework/app/orlix.h"
#include "framework/os/osysfile.h"
#include "unzip/unziparchive.h"
#include "unzip/unzipcodepage.h"
#include "unzip/unzipextract.h"
#include "unzip/zipmatch.h"

namespace {

std::string Slashes(std::string text) {
  std::replace(text.begin(), text.end(), '\\', '/');
  return text;
}

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool FoldedLess(const std::string &a, const std::string &b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Folded(x) < Folded(y); });
}

// Orders entry indices by their members' names, case ignored, and finds a name among them.
struct BYNAME {
  const std::vector<ZIPMEMBER> &entries;
  bool operator()(uint32_t a, uint32_t b) const { return FoldedLess(entries[a].name, entries[b].name); }
  bool operator()(uint32_t a, const std::string &name) const { return FoldedLess(entries[a].name, name); }
  bool operator()(const std::string &name, uint32_t b) const { return FoldedLess(name, entries[b].name); }
};

} // namespace

UNZIPSESSION::UNZIPSESSION() : Report(stderr, TRUE), Progress(stdout, FALSE) { Options.quiet = 2; }

int UNZIPSESSION::Open(const std::string &path) {
  Archive = Slashes(path);
  if (!OSYS::IsFile(Archive.c_str()) && OSYS::IsFile((Archive + ".zip").c_str()))
    Archive += ".zip";
  int result = Read(Archive);
  // A file without a zipfile directory is tried once more with ".zip".
  if (result == UNZIP_NOZIP && OSYS::IsFile((Archive + ".zip").c_str())) {
    Archive += ".zip";
    result = Read(Archive);
  }
  LOGIT("UNZIP::UNZIPSESSION::Open %s: %u members, result %d\n", Archive.c_str(), static_cast<unsigned>(Entries.size()),
        result);
  return result;
}

void UNZIPSESSION::Close() {
  Directory.reset();
  File.reset();
  Entries.clear();
  ByName.clear();
  Paths.reset();
}

// The members stay extractable after a fault in the directory's later entries, each extraction then
// failing with the directory's result as the engine's own call does.
int UNZIPSESSION::Read(const std::string &archive) {
  Close();
  if (!Input)
    Input.reset(new (std::nothrow) uint8_t[UNZIPFILES_INPUTBUFFER]);
  if (!Output)
    Output.reset(new (std::nothrow) uint8_t[UNZIPFILES_OUTPUTBUFFER]);
  if (!Input || !Output) {
    Report.Message("error:  can't allocate unzip buffers\n");
    return UNZIP_NOBUFFERS;
  }
  std::unique_ptr<UNZIPARCHIVEFILE> file(new UNZIPARCHIVEFILE(Input.get()));
  int result = UnzipOpenArchive(archive, *file, Report);
  if (result != UNZIP_OK)
    return result;
  std::unique_ptr<ZIPDIRECTORY> directory(new ZIPDIRECTORY(*file, Report, archive, false));
  result = directory->Open();
  if (result >= UNZIP_BADZIP)
    return result;
  ZIPMEMBER member;
  while (directory->Next(&member)) {
    UnzipNameToCodePage(&member);
    ByName.push_back(static_cast<uint32_t>(Entries.size()));
    Entries.push_back(member);
  }
  std::stable_sort(ByName.begin(), ByName.end(), BYNAME{Entries});
  Listed = directory->Result();
  File = std::move(file);
  Directory = std::move(directory);
  return Listed;
}

int UNZIPSESSION::Extract(const std::string &name, const std::string &folder) {
  if (!Directory) {
    int opened = Read(Archive);
    if (!Directory)
      return opened;
  }
  int result = PrepareRoot(Slashes(folder));
  if (result != UNZIP_OK)
    return result;
  std::string pattern = ZipLiteralPattern(Slashes(name).c_str());
  UNZIPEXTRACTOR extractor(Options, Report, Progress, *Directory, *File, *Paths, Output.get());
  bool found = false, stop = false;
  for (uint32_t index : Named(name)) {
    const ZIPMEMBER &member = Entries[index];
    if (stop || !ZipMatch(pattern.c_str(), member.name.c_str(), member.lowerCase))
      continue;
    found = true;
    result = std::max(result, extractor.Extract(member, &stop));
  }
  if (!found) {
    Report.Say("caution: filename not matched:  %s\n", pattern.c_str());
    result = std::max(result, static_cast<int>(UNZIP_WARNING));
  }
  result = std::max(result, Listed);
  // After a failure the next try examines the folders anew.
  if (result != UNZIP_OK)
    Paths.reset();
  return result;
}

// The folders below a root are examined once while extraction into it goes well.
int UNZIPSESSION::PrepareRoot(const std::string &folder) {
  if (Paths && folder == Root)
    return UNZIP_OK;
  Root = folder;
  Paths.reset(new UNZIPPATHS(Report));
  int result = Paths->PrepareRoot(folder, false);
  if (result != UNZIP_OK)
    Paths.reset();
  return result;
}

// The entries that may carry name: those whose names equal it when case is ignored, in directory order.
std::vector<uint32_t> UNZIPSESSION::Named(const std::string &name) const {
  auto range = std::equal_range(ByName.begin(), ByName.end(), Slashes(name), BYNAME{Entries});
  return std::vector<uint32_t>(range.first, range.second);
}
