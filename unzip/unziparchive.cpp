// Walking one archive's directory and handing each selected member to the listing or the extractor.
#include "unzip/unziparchive.h"

#include <windows.h>

#include "framework/os/osysfile.h"
#include "unzip/unzip.h"
#include "unzip/unzipcodepage.h"
#include "unzip/unzipextract.h"
#include "unzip/unzipfiles.h"
#include "unzip/zipmatch.h"

// One used flag per pattern, all false until a member matches that pattern.
UNZIPSELECTION::UNZIPSELECTION(const std::vector<std::string> &includes, const std::vector<std::string> &excludes)
    : Includes(includes), Excludes(excludes), IncludeUsed(includes.size()), ExcludeUsed(excludes.size()) {}

bool UNZIPSELECTION::AnyMatch(const std::vector<std::string> &patterns, std::vector<bool> &used,
                              const ZIPMEMBER &member) {
  bool any = false;
  // The loop does not stop at the first match, so every pattern matching this member is marked
  // used.
  for (size_t i = 0; i < patterns.size(); i++)
    if (ZipMatch(patterns[i].c_str(), member.name.c_str(), member.lowerCase)) {
      used[i] = true;
      any = true;
    }
  return any;
}

bool UNZIPSELECTION::Selects(const ZIPMEMBER &member) {
  // An empty include list selects every member; an exclude match rejects even an included member;
  // exclude patterns are tried only on members the includes let through.
  if (!Includes.empty() && !AnyMatch(Includes, IncludeUsed, member))
    return false;
  return !AnyMatch(Excludes, ExcludeUsed, member);
}

bool UNZIPSELECTION::ReportUnmatched(ZIPREPORT &report) const {
  bool missing = false;
  // Only unmatched include patterns make the result true; unmatched excludes are reported as
  // cautions only.
  for (size_t i = 0; i < Includes.size(); i++)
    if (!IncludeUsed[i]) {
      report.Say("caution: filename not matched:  %s\n", Includes[i].c_str());
      missing = true;
    }
  for (size_t i = 0; i < Excludes.size(); i++)
    if (!ExcludeUsed[i])
      report.Say("caution: excluded filename not matched:  %s\n", Excludes[i].c_str());
  return missing;
}

namespace {

void ListMember(const ZIPMEMBER &member, const UNZIPOPTIONS &options, ZIPREPORT &progress) {
  // The verbose listing collects entries for the caller instead of printing them.
  if (options.listVerbose) {
    UnzipListing.Add(member.name.c_str(), member.header.size);
    return;
  }
  const ZIP_CENTRALHEADER &h = member.header;
  // DOS date bits: year since 1980 from bit 9, month from bit 5, day in the low 5 bits; time bits:
  // hour from bit 11, minutes from bit 5; seconds are not printed.
  progress.Say("%9llu  %04u-%02u-%02u %02u:%02u   %s\n", static_cast<unsigned long long>(h.size), (h.date >> 9) + 1980u,
               (h.date >> 5) & 15u, h.date & 31u, h.time >> 11, (h.time >> 5) & 63u, member.name.c_str());
}

// Results are compared as numbers, with the more severe result as the higher one.
int Higher(int a, int b) { return a > b ? a : b; }

} // namespace

int UnzipOpenArchive(const std::string &path, UNZIPARCHIVEFILE &file, ZIPREPORT &report) {
  if (OSYS::IsFolder(path.c_str())) {
    report.Say("error:  %s is a folder, not a zipfile\n", path.c_str());
    return UNZIP_ISFOLDER;
  }
  if (!file.Open(path)) {
    report.Say("error:  can't open zipfile [ %s ]\n", path.c_str());
    return UNZIP_NOZIP;
  }
  return UNZIP_OK;
}

int UnzipProcessArchive(const std::string &path, const UNZIPOPTIONS &options, UNZIPPATHS &paths,
                        const UNZIPBUFFERS &buffers, ZIPREPORT &report, ZIPREPORT &progress) {
  UNZIPARCHIVEFILE file(buffers.input);
  int result = UnzipOpenArchive(path, file, report);
  if (result != UNZIP_OK)
    return result;
  ZIPDIRECTORY directory(file, report, path, options.keepCase);
  result = directory.Open();
  // Results below UNZIP_BADZIP let the walk go on and are kept in result.
  if (result >= UNZIP_BADZIP)
    return result;
  if (options.comment)
    progress.Say("%s\n", directory.Comment().c_str());
  if (options.CommentOnly())
    return result;
  UNZIPSELECTION selection(options.includes, options.excludes);
  UNZIPEXTRACTOR extractor(options, report, progress, directory, file, paths, buffers.output);
  ZIPMEMBER member;
  bool stop = false;
  // The extractor sets stop after a write failure, which ends the walk with the remaining members
  // unvisited.
  while (!stop && directory.Next(&member)) {
    // Names are converted before selection, so patterns match the converted name.
    UnzipNameToCodePage(&member);
    if (!selection.Selects(member))
      continue;
    if (options.Lists())
      ListMember(member, options, progress);
    else
      result = Higher(result, extractor.Extract(member, &stop));
  }
  // A member asked for and not there was not extracted: no success, though a listing of it is empty.
  if (selection.ReportUnmatched(report) && !options.Lists())
    result = Higher(result, UNZIP_WARNING);
  // The directory's own result covers faults found while walking it.
  return Higher(result, directory.Result());
}
