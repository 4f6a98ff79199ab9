// One member from the archive to its file: checks, path, decision, decoding, time, attributes, CRC.
#include "unzip/unzipextract.h"

#include <stdio.h>

#include <memory>
#include <new>

#include "unzip/explode.h"
#include "unzip/inflate.h"
#include "unzip/unreduce.h"
#include "unzip/unshrink.h"
#include "unzip/zipnames.h"

#define UNZIPEXTRACT_STOREDSTEP 32768
// The version of the format the engine implements, as version-needed values: 4.5 reads Zip64.
#define UNZIPEXTRACT_CANDO 45
// FILETIME counts 100 ns; DOS times have a precision of two seconds.
#define UNZIPEXTRACT_TWOSECONDS 20000000ULL

namespace {

struct METHOD {
  unsigned first, last;
  const char *action;
  const char *memoryQuiet, *memory; // "not enough memory" texts, with and without the file name
  const char *badQuiet, *bad;       // "invalid data" texts
};

const METHOD METHODS[] = {
    {ZIPFORMAT_METHOD_STORED, ZIPFORMAT_METHOD_STORED, "extracting", "not enough memory to extract ",
     "not enough memory for extraction", "", ""},
    {ZIPFORMAT_METHOD_SHRUNK, ZIPFORMAT_METHOD_SHRUNK, "unshrinking", "not enough memory to unshrink ",
     "not enough memory for unshrink operation", "invalid compressed (shrunk) data for ",
     "invalid compressed data for unshrink format"},
    {ZIPFORMAT_METHOD_REDUCED1, ZIPFORMAT_METHOD_REDUCED4, "unreducing", "not enough memory to unreduce ",
     "not enough memory for unreduce operation", "invalid compressed (reduced) data for ",
     "invalid compressed data for unreduce format"},
    {ZIPFORMAT_METHOD_IMPLODED, ZIPFORMAT_METHOD_IMPLODED, "exploding", "not enough memory to explode ",
     "not enough memory for explode operation", "invalid compressed (imploded) data for ",
     "invalid compressed data for explode format"},
    {ZIPFORMAT_METHOD_DEFLATED, ZIPFORMAT_METHOD_DEFLATED, "inflating", "not enough memory to inflate ",
     "not enough memory for inflate operation", "invalid compressed (deflated) data for ",
     "invalid compressed data for inflate format"},
};

// Only methods that passed the skip checks reach here, and each of them has an entry.
const METHOD &MethodOf(unsigned method) {
  for (const METHOD &entry : METHODS)
    if (method >= entry.first && method <= entry.last)
      return entry;
  return METHODS[0];
}

// Method 0: the compressed bytes are the data, but never more of them than declared.
DECODE_RESULT CopyStored(const DECODE_STREAMS &s) {
  std::unique_ptr<uint8_t[]> piece(new (std::nothrow) uint8_t[UNZIPEXTRACT_STOREDSTEP]);
  if (!piece)
    return DECODE_NO_MEMORY;
  uint64_t left = s.compressedSize;
  uint64_t room = s.declaredSize;
  while (left > 0) {
    size_t wanted = left < UNZIPEXTRACT_STOREDSTEP ? static_cast<size_t>(left) : UNZIPEXTRACT_STOREDSTEP;
    size_t got = 0;
    if (!s.source->Read(piece.get(), wanted, &got))
      return DECODE_READ_FAILED;
    if (got == 0)
      return DECODE_INPUT_SHORT;
    size_t fits = got < room ? got : static_cast<size_t>(room);
    if (fits && !s.sink->Write(piece.get(), fits))
      return DECODE_WRITE_FAILED;
    if (fits < got)
      return DECODE_OUTPUT_OVERRUN;
    left -= got;
    room -= got;
  }
  return DECODE_OK;
}

DECODE_RESULT Decode(const ZIP_CENTRALHEADER &h, const DECODE_STREAMS &streams) {
  switch (h.method) {
  case ZIPFORMAT_METHOD_STORED:
    return CopyStored(streams);
  case ZIPFORMAT_METHOD_SHRUNK:
    return Unshrink(streams);
  case ZIPFORMAT_METHOD_IMPLODED:
    return Explode(streams, h.flags);
  case ZIPFORMAT_METHOD_DEFLATED:
    return Inflate(streams);
  default:
    // Reduced with factor 1 to 4.
    return Unreduce(streams, h.method - ZIPFORMAT_METHOD_SHRUNK);
  }
}

// The member's DOS date and time, read as local time, in UTC; false for an impossible date.
bool MemberTime(const ZIP_CENTRALHEADER &h, FILETIME *utc) {
  FILETIME local;
  if (!DosDateTimeToFileTime(h.date, h.time, &local))
    return false;
  if (!LocalFileTimeToFileTime(&local, utc))
    *utc = local;
  return true;
}

uint64_t Ticks(const FILETIME &t) { return static_cast<uint64_t>(t.dwHighDateTime) << 32 | t.dwLowDateTime; }

} // namespace

UNZIPEXTRACTOR::UNZIPEXTRACTOR(const UNZIPOPTIONS &options, ZIPREPORT &report, ZIPREPORT &progress,
                               ZIPDIRECTORY &directory, ZIPINPUT &input, UNZIPPATHS &paths, uint8_t *buffer)
    : Options(options), Report(report), Progress(progress), Directory(directory), Input(input), Paths(paths),
      Buffer(buffer) {}

int UNZIPEXTRACTOR::Extract(const ZIPMEMBER &member, bool *stop) {
  *stop = false;
  if (Skipped(member))
    return UNZIP_WARNING;
  uint64_t data = UINT64_MAX;
  int located = Directory.LocateData(member, &data);
  if (data == UINT64_MAX)
    return located;
  int result = Pass(member, data, stop);
  return result > located ? result : located;
}

int UNZIPEXTRACTOR::Pass(const ZIPMEMBER &member, uint64_t data, bool *stop) {
  if (Options.test) {
    Progress.Say("    testing: %-22s   ", member.name.c_str());
    int result = Output(member, data, INVALID_HANDLE_VALUE, stop);
    if (result == UNZIP_OK)
      Progress.Say("OK\n");
    return result;
  }
  if (Options.ToStandardOutput()) {
    fflush(stdout);
    return Output(member, data, GetStdHandle(STD_OUTPUT_HANDLE), stop);
  }
  std::string path;
  bool done = false;
  int result = MapPath(member, &path, &done);
  if (done)
    return result;
  OWNEDHANDLE file;
  bool fresh = false;
  if (!Create(member, path, file, &fresh, &result))
    return result;
  return WriteFile(member, path, data, file, fresh, stop);
}

bool UNZIPEXTRACTOR::Skipped(const ZIPMEMBER &member) {
  const ZIP_CENTRALHEADER &h = member.header;
  const char *name = member.name.c_str();
  unsigned cando = UNZIPEXTRACT_CANDO;
  unsigned needed = h.versionNeeded & 0xFF;
  if (needed > cando)
    Report.Say("   skipping: %-22s  need %s compat. v%u.%u (can do v%u.%u)\n", name,
               member.host == ZIPHOST_VMS ? "VMS" : "PK", needed / 10, needed % 10, cando / 10, cando % 10);
  else if (h.method == ZIPFORMAT_METHOD_TOKENIZED || h.method > ZIPFORMAT_METHOD_DEFLATED)
    Report.Say("   skipping: %-22s  compression method %d\n", name, h.method);
  else if (h.flags & ZIPFORMAT_FLAG_ENCRYPTED)
    Report.Say("   skipping: %-22s  encrypted (not supported)\n", name);
  else if (member.volumeLabel && Options.Writes())
    // Never relabels the user's drive, whatever "-$" says.
    Report.Say("   skipping: %-22s  %svolume label\n", name, "");
  else
    return false;
  return true;
}

int UNZIPEXTRACTOR::MapPath(const ZIPMEMBER &member, std::string *path, bool *done) {
  *done = true;
  if (member.foreignName) {
    Report.Say("error:  %s:  name has characters this system's code page cannot hold; not extracted\n",
               member.name.c_str());
    return UNZIP_ERROR;
  }
  ZIPNAME_RULES rules = {Options.junkPaths, Options.blanks || Paths.OnFatVolume(), Options.keepVersion};
  std::vector<std::string> parts;
  ZIPNAME_RESULT mapped = ZipMapName(member.name, rules, &parts);
  if (mapped == ZIPNAME_OUTSIDE) {
    Report.Say("error:  %s:  name leads outside the extraction folder or to a device; refused\n", member.name.c_str());
    return UNZIP_ERROR;
  }
  if (mapped == ZIPNAME_DOTS) {
    Report.Say("   skipping: %-22s  names the extraction folder itself\n", member.name.c_str());
    return UNZIP_WARNING;
  }
  if (mapped == ZIPNAME_EMPTY) {
    Report.Say("mapname:  conversion of %s failed\n", member.name.c_str());
    return UNZIP_BADZIP;
  }
  bool skip = false, created = false;
  bool folder = mapped == ZIPNAME_FOLDER;
  int result = Paths.BuildPath(parts, folder, member.name, Options.freshen, path, &skip, &created);
  if (result != UNZIP_OK || skip)
    return result;
  if (folder && created && !Options.quiet)
    Progress.Say("   creating: %-22s\n", member.name.c_str());
  *done = folder;
  return UNZIP_OK;
}

// A new file is made in one call; only a name that is taken needs the attribute read that the
// link check and the overwrite rules share. *fresh tells that the file did not exist before.
bool UNZIPEXTRACTOR::Create(const ZIPMEMBER &member, const std::string &path, OWNEDHANDLE &file, bool *fresh,
                            int *result) {
  *result = UNZIP_OK;
  *fresh = false;
  if (!Options.freshen) {
    file.Reset(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, Attributes(member), nullptr));
    if (file.IsValid()) {
      *fresh = true;
      return true;
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
      return CannotCreate(path, result);
  }
  WIN32_FILE_ATTRIBUTE_DATA existing;
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &existing)) {
    if (Options.freshen)
      return false;
    // Taken a moment ago, now not to be examined: a link that leads nowhere, or another program.
    Report.Say("error:  %s exists but cannot be examined; not replaced\n", path.c_str());
    *result = UNZIP_BADZIP;
    return false;
  }
  if (!Replaces(member, path, existing, result))
    return false;
  // Read-only, hidden and system files refuse to be replaced; the member's own attributes
  // follow when it is written.
  if (existing.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  file.Reset(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  return file.IsValid() || CannotCreate(path, result);
}

bool UNZIPEXTRACTOR::CannotCreate(const std::string &path, int *result) {
  Report.Say("error:  cannot create %s (error %lu)\n", path.c_str(), GetLastError());
  *result = UNZIP_WRITEFAILED;
  return false;
}

// Decides whether the member replaces the existing file at path; *result is the member's
// result when not.
bool UNZIPEXTRACTOR::Replaces(const ZIPMEMBER &member, const std::string &path,
                              const WIN32_FILE_ATTRIBUTE_DATA &existing, int *result) {
  if (existing.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) {
    Report.Say("error:  %s is a link; not replaced\n", path.c_str());
    *result = UNZIP_BADZIP;
    return false;
  }
  if (Options.never)
    return false;
  FILETIME memberTime;
  if (!(Options.freshen || Options.update) || !MemberTime(member.header, &memberTime))
    return true;
  uint64_t fileTime = Ticks(existing.ftLastWriteTime);
  fileTime = (fileTime + UNZIPEXTRACT_TWOSECONDS - 1) / UNZIPEXTRACT_TWOSECONDS * UNZIPEXTRACT_TWOSECONDS;
  return fileTime < Ticks(memberTime);
}

int UNZIPEXTRACTOR::WriteFile(const ZIPMEMBER &member, const std::string &path, uint64_t data, OWNEDHANDLE &file,
                              bool fresh, bool *stop) {
  if (!Options.quiet)
    Progress.Say("%11s: %-22s  %s%s", MethodOf(member.header.method).action, path.c_str(), "", "");
  int result = Output(member, data, file.Get(), stop);
  Finish(member, path, file, fresh);
  if (!Options.quiet && result == UNZIP_OK)
    Progress.Say("\n");
  return result;
}

int UNZIPEXTRACTOR::Output(const ZIPMEMBER &member, uint64_t data, HANDLE file, bool *stop) {
  UNZIPOUTPUT output(Buffer, file);
  ZIPDATASOURCE source(Input, data, member.header.compressedSize);
  DECODE_STREAMS streams = {&source, member.header.compressedSize, &output, member.header.size};
  DECODE_RESULT decoded = Decode(member.header, streams);
  // What was decoded before a fault is written all the same.
  if (!output.Flush() && (decoded == DECODE_OK || decoded == DECODE_INPUT_LEFT))
    decoded = DECODE_WRITE_FAILED;
  int result = Outcome(member, decoded, stop);
  if (result >= UNZIP_ERROR)
    return result;
  int crc = CheckCrc(member, output.Crc());
  return crc > result ? crc : result;
}

int UNZIPEXTRACTOR::Outcome(const ZIPMEMBER &member, DECODE_RESULT decoded, bool *stop) {
  const METHOD &method = MethodOf(member.header.method);
  const char *name = member.name.c_str();
  switch (decoded) {
  case DECODE_OK:
    return UNZIP_OK;
  case DECODE_INPUT_LEFT:
    // Only the methods without an end marker can tell that their recorded size is too large.
    if (member.header.method < ZIPFORMAT_METHOD_REDUCED1 || member.header.method > ZIPFORMAT_METHOD_IMPLODED)
      return UNZIP_OK;
    Report.Say("  warning:  %s:  compressed data longer than needed\n", name);
    return UNZIP_WARNING;
  case DECODE_BAD_DATA:
    MethodError(member, method.badQuiet, method.bad);
    return UNZIP_ERROR;
  case DECODE_NO_MEMORY:
    MethodError(member, method.memoryQuiet, method.memory);
    return UNZIP_NOMEMORY;
  case DECODE_INPUT_SHORT:
    // A deflate stream marks its own end: one cut short is bad data like any other.
    if (member.header.method == ZIPFORMAT_METHOD_DEFLATED) {
      MethodError(member, method.badQuiet, method.bad);
      return UNZIP_ERROR;
    }
    Report.Say("  error:  %s:  compressed data ends before the member does\n", name);
    return UNZIP_ERROR;
  case DECODE_OUTPUT_OVERRUN:
    Report.Say("  error:  %s:  data goes on beyond its declared size of %llu bytes\n", name,
               static_cast<unsigned long long>(member.header.size));
    return UNZIP_ERROR;
  case DECODE_READ_FAILED:
    Report.Say("  error:  %s:  the archive could not be read\n", name);
    return UNZIP_READFAILED;
  case DECODE_WRITE_FAILED:
    break;
  }
  Report.Say("\n%s:  write error (disk full?).  Continue? (y/n/^C) ", name);
  *stop = true;
  return UNZIP_WRITEFAILED;
}

void UNZIPEXTRACTOR::MethodError(const ZIPMEMBER &member, const char *quietText, const char *text) {
  if (Options.quiet)
    Report.Say("  error:  %s%s\n", quietText, member.name.c_str());
  else
    Report.Say("\n  error:  %s\n", text);
}

int UNZIPEXTRACTOR::CheckCrc(const ZIPMEMBER &member, uint32_t crc) {
  if (crc == member.header.crc)
    return UNZIP_OK;
  Report.Say("%s%s bad CRC %08lx  (should be %08lx)\n", Options.quiet ? member.name.c_str() : "",
             Options.quiet ? ":" : "", static_cast<unsigned long>(crc), static_cast<unsigned long>(member.header.crc));
  return UNZIP_ERROR;
}

// The time is set through the handle the data was written with, so no other program can come
// between writing and dating the file. A fresh file got its attributes when it was created.
void UNZIPEXTRACTOR::Finish(const ZIPMEMBER &member, const std::string &path, OWNEDHANDLE &file, bool fresh) {
  FILETIME written;
  if (MemberTime(member.header, &written) && !SetFileTime(file.Get(), nullptr, nullptr, &written))
    Report.Say("\nerror %lu when trying to set the file time\n", GetLastError());
  file.Reset();
  if (!fresh && !SetFileAttributesA(path.c_str(), Attributes(member)))
    Report.Say("\nwarning (%lu): could not set file attributes\n", GetLastError());
}

// What the member's DOS attributes give the file: never read-only, always the archive bit.
DWORD UNZIPEXTRACTOR::Attributes(const ZIPMEMBER &member) {
  return member.dosAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE);
}
