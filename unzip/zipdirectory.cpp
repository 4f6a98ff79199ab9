// Finding and walking the central directory of a ZIP archive, with the checks and messages for
// prepended programs, missing bytes, wrong offsets and truncated directories.
#include "unzip/zipdirectory.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

// The end record may be followed by a comment of up to 65535 bytes.
#define ZIPDIRECTORY_ENDSEARCH 66000
// Follows the messages about a directory or offset that cannot be right.
#define ZIPDIRECTORY_BINARYHINT "  (please check that the archive was copied in binary mode)\n"

void ZIPREPORT::Say(const char *fmt, ...) {
  va_list args;
  va_start(args, fmt);
  va_list again;
  va_copy(again, args);
  int length = vsnprintf(nullptr, 0, fmt, args);
  va_end(args);
  std::vector<char> text(length > 0 ? (size_t)length + 1 : 1, 0);
  if (length > 0)
    vsnprintf(text.data(), text.size(), fmt, again);
  va_end(again);
  Message(text.data());
}

ZIPDIRECTORY::ZIPDIRECTORY(ZIPINPUT &input, ZIPREPORT &report, const std::string &archive, bool keepCase)
    : input(input), report(report), archive(archive), keepCase(keepCase) {}

int ZIPDIRECTORY::Raise(int code) {
  if (code > result)
    result = code;
  return result;
}

int ZIPDIRECTORY::Open() {
  size = input.Size();
  if (!FindEnd(&endPosition, &end)) {
    report.Say("error [%s]:  end-of-central-directory signature not found:\n"
               "  not a zipfile, or one disk of a multi-part archive\n",
               archive.c_str());
    uint8_t start[2];
    if (input.ReadAt(0, start, 2) && start[0] == 'M' && start[1] == 'Z')
      report.Say("note:  %s may be an executable, not an archive\n", archive.c_str());
    return Raise(UNZIP_NOZIP);
  }
  if (ReadZip64End() >= UNZIP_BADZIP || CheckDisks() >= UNZIP_BADZIP)
    return result;
  if (Empty()) {
    report.Say("warning [%s]:  zipfile is empty\n", archive.c_str());
    return Raise(UNZIP_WARNING);
  }
  FindExtraBytes();
  return CheckStart();
}

std::string ZIPDIRECTORY::Comment() {
  std::string comment(end.commentLength, '\0');
  if (end.commentLength && !input.ReadAt(endPosition + ZIPFORMAT_ENDSIZE, &comment[0], comment.size()))
    comment.clear();
  return comment;
}

bool ZIPDIRECTORY::FindEnd(uint64_t *found, ZIP_ENDRECORD *record) {
  size_t tail = size < ZIPDIRECTORY_ENDSEARCH ? (size_t)size : ZIPDIRECTORY_ENDSEARCH;
  std::vector<uint8_t> bytes(tail);
  if (tail < ZIPFORMAT_ENDSIZE || !input.ReadAt(size - tail, bytes.data(), tail))
    return false;
  long at = ZipFindEndRecord(bytes.data(), tail);
  if (at < 0)
    return false;
  *found = size - tail + (uint64_t)at;
  return ZipParseEndRecord(bytes.data() + at, record);
}

// Format notes: a Zip64 archive has the Zip64 end record and then its locator in front of the
// end record; the directory ends where the Zip64 end record starts.
int ZIPDIRECTORY::ReadZip64End() {
  directoryEnd = endPosition;
  uint8_t bytes[ZIPFORMAT_ZIP64ENDSIZE];
  ZIP_ZIP64LOCATOR locator;
  if (endPosition < ZIPFORMAT_ZIP64LOCATORSIZE)
    return result;
  uint64_t locatorAt = endPosition - ZIPFORMAT_ZIP64LOCATORSIZE;
  if (!input.ReadAt(locatorAt, bytes, ZIPFORMAT_ZIP64LOCATORSIZE) || !ZipParseZip64Locator(bytes, &locator))
    return result;
  uint64_t at = 0;
  if (!FindZip64End(locator, locatorAt, &at) || !input.ReadAt(at, bytes, sizeof(bytes)) ||
      !ZipParseZip64End(bytes, &end)) {
    // Bytes that only look like a locator at the end of a classic directory mean nothing.
    if (!NeedsZip64End())
      return result;
    report.Say("error [%s]:  Zip64 end-of-central-directory record not found\n", archive.c_str());
    return Raise(UNZIP_BADZIP);
  }
  directoryEnd = at;
  return CheckZip64Directory();
}

bool ZIPDIRECTORY::NeedsZip64End() const {
  return end.thisDisk == ZIPFORMAT_ZIP64MARK16 || end.directoryDisk == ZIPFORMAT_ZIP64MARK16 ||
         end.entriesHere == ZIPFORMAT_ZIP64MARK16 || end.entries == ZIPFORMAT_ZIP64MARK16 ||
         end.directorySize == ZIPFORMAT_ZIP64MARK32 || end.directoryOffset == ZIPFORMAT_ZIP64MARK32;
}

// The record is where the locator says; a program in front of the archive moves it, but then
// it still sits just before the locator.
bool ZIPDIRECTORY::FindZip64End(const ZIP_ZIP64LOCATOR &locator, uint64_t locatorAt, uint64_t *at) {
  if (locator.endOffset <= locatorAt && locatorAt - locator.endOffset >= ZIPFORMAT_ZIP64ENDSIZE &&
      HasSignature(locator.endOffset, ZIPFORMAT_ZIP64ENDSIG)) {
    *at = locator.endOffset;
    return true;
  }
  *at = locatorAt - ZIPFORMAT_ZIP64ENDSIZE;
  return locatorAt >= ZIPFORMAT_ZIP64ENDSIZE && HasSignature(*at, ZIPFORMAT_ZIP64ENDSIG);
}

// 64-bit values from the archive must fit in it before any offset is computed from them: the
// directory lies before its end record, and every entry takes at least a fixed header.
int ZIPDIRECTORY::CheckZip64Directory() {
  if (end.directorySize > directoryEnd || end.directoryOffset > directoryEnd) {
    report.Say("error [%s]:  Zip64 end record places the central directory (%llu bytes at offset %llu)\n"
               "  beyond the end of the archive\n",
               archive.c_str(), (unsigned long long)end.directorySize, (unsigned long long)end.directoryOffset);
    return Raise(UNZIP_BADZIP);
  }
  if (end.entries > end.directorySize / ZIPFORMAT_CENTRALSIZE || end.entriesHere > end.entries) {
    report.Say("error [%s]:  Zip64 end record counts %llu entries, more than its central directory\n"
               "  of %llu bytes can hold\n",
               archive.c_str(), (unsigned long long)end.entries, (unsigned long long)end.directorySize);
    return Raise(UNZIP_BADZIP);
  }
  return result;
}

int ZIPDIRECTORY::CheckDisks() {
  if (end.thisDisk == 1 && end.directoryDisk == 1) {
    report.Say("warning [%s]:  zipfile claims to be the last disk of a multi-part archive;\n"
               "  attempting to process it anyway as if all parts were joined in order\n",
               archive.c_str());
    return Raise(UNZIP_WARNING);
  }
  if (end.thisDisk != 0 || end.directoryDisk != 0) {
    report.Say("error [%s]:  zipfile is part of a multi-disk archive\n"
               "  (multi-disk archives are not supported)\n",
               archive.c_str());
    return Raise(UNZIP_MULTIDISK);
  }
  return result;
}

// A program in front of the archive moves every recorded offset by its length; the end
// record's own position tells by how much.
void ZIPDIRECTORY::FindExtraBytes() {
  int64_t expected = (int64_t)directoryEnd - (int64_t)end.directorySize;
  shift = expected - (int64_t)end.directoryOffset;
  if (shift > 0 && end.directoryOffset == 0) {
    report.Say("error [%s]:  NULL central directory offset\n  (attempting to process anyway)\n", archive.c_str());
    Raise(UNZIP_ERROR);
  } else if (shift > 0) {
    report.Say("warning [%s]:  extra %lld bytes at beginning or within zipfile\n"
               "  (attempting to process anyway)\n",
               archive.c_str(), (long long)shift);
    Raise(UNZIP_WARNING);
  } else if (shift < 0) {
    report.Say("error [%s]:  missing %lld bytes in zipfile\n  (attempting to process anyway)\n", archive.c_str(),
               (long long)-shift);
    Raise(UNZIP_ERROR);
  }
}

int ZIPDIRECTORY::CheckStart() {
  int64_t start = (int64_t)end.directoryOffset + shift;
  if (start >= 0 && HasSignature((uint64_t)start, ZIPFORMAT_CENTRALSIG)) {
    position = (uint64_t)start;
    return result;
  }
  if (shift != 0 && HasSignature(end.directoryOffset, ZIPFORMAT_CENTRALSIG)) {
    report.Say("error [%s]:  reported length of central directory is\n"
               "  %lld bytes too long.  Compensating...\n",
               archive.c_str(), (long long)shift);
    shift = 0;
    position = end.directoryOffset;
    return Raise(UNZIP_ERROR);
  }
  report.Say("error [%s]:  start of central directory not found;\n  zipfile corrupt.\n%s", archive.c_str(),
             ZIPDIRECTORY_BINARYHINT);
  return Raise(UNZIP_BADZIP);
}

bool ZIPDIRECTORY::HasSignature(uint64_t offset, uint32_t signature) {
  uint8_t bytes[4];
  return input.ReadAt(offset, bytes, sizeof(bytes)) && ZipGet32(bytes) == signature;
}

bool ZIPDIRECTORY::Next(ZIPMEMBER *member) {
  if (result >= UNZIP_BADZIP || Empty())
    return false;
  if (entriesRead == end.entries && CountWrapped())
    end.entries += 0x10000;
  if (entriesRead == end.entries) {
    if (!CheckEndFollows())
      Raise(UNZIP_WARNING);
    entriesRead++;
    return false;
  }
  if (entriesRead > end.entries)
    return false;
  uint8_t fixed[ZIPFORMAT_CENTRALSIZE];
  if (!input.ReadAt(position, fixed, sizeof(fixed)) || !ZipParseCentralHeader(fixed, &member->header)) {
    report.Say("error:  expected central file header signature not found (file #%llu).\n",
               (unsigned long long)entriesRead + 1);
    Raise(UNZIP_BADZIP);
    return false;
  }
  member->number = ++entriesRead;
  if (!ReadName(member))
    return false;
  uint64_t extra = position + ZIPFORMAT_CENTRALSIZE + member->header.nameLength;
  uint64_t comment = extra + member->header.extraLength;
  uint64_t next = comment + member->header.commentLength;
  if (comment > size) {
    report.Say("%s:  bad extra field length (%s)\n", archive.c_str(), "central");
    Raise(UNZIP_READFAILED);
    return false;
  }
  if (next > size) {
    report.Say("\n%s:  bad file comment length\n", archive.c_str());
    Raise(UNZIP_READFAILED);
    return false;
  }
  if (ZipNeedsZip64Extra(member->header) && !ReadZip64Extra(member, extra))
    return false;
  position = next;
  DeriveFlags(member);
  return true;
}

// Sizes and offsets beyond 63 bits fit no archive; refusing them here keeps every offset
// computed from them in range.
bool ZIPDIRECTORY::ReadZip64Extra(ZIPMEMBER *member, uint64_t at) {
  ZIP_CENTRALHEADER &h = member->header;
  extraField.resize(h.extraLength);
  if (h.extraLength && !input.ReadAt(at, extraField.data(), extraField.size())) {
    report.Say("%s:  bad extra field length (%s)\n", archive.c_str(), "central");
    Raise(UNZIP_READFAILED);
    return false;
  }
  ZIP_ZIP64FIELDS applied = ZipApplyZip64Extra(extraField.data(), extraField.size(), &h);
  if (applied == ZIP_ZIP64_SHORT) {
    report.Say("error:  %s:  Zip64 extra field too short for the sizes and offset it must hold\n",
               member->name.c_str());
    Raise(UNZIP_BADZIP);
    return false;
  }
  if ((h.size | h.compressedSize | h.localOffset) >> 63) {
    report.Say("error:  %s:  Zip64 extra field holds a size or offset beyond any archive\n", member->name.c_str());
    Raise(UNZIP_BADZIP);
    return false;
  }
  return true;
}

bool ZIPDIRECTORY::ReadName(ZIPMEMBER *member) {
  member->name.assign(member->header.nameLength, '\0');
  if (member->header.nameLength &&
      !input.ReadAt(position + ZIPFORMAT_CENTRALSIZE, &member->name[0], member->name.size())) {
    report.Say("%s:  bad filename length (%s)\n", archive.c_str(), "central");
    Raise(UNZIP_READFAILED);
    return false;
  }
  // A name stored with "\" would separate folders on Windows all the same: one separator
  // for every check that follows.
  for (char &c : member->name)
    if (c == '\\')
      c = '/';
  return true;
}

void ZIPDIRECTORY::DeriveFlags(ZIPMEMBER *member) {
  const ZIP_CENTRALHEADER &h = member->header;
  unsigned host = h.versionMadeBy >> 8;
  member->host = host > ZIPHOST_NTFS ? ZIPHOST_LAST : host;
  // Systems that know only upper-case names store them so; they read better in lower case.
  member->lowerCase = !keepCase && (host == ZIPHOST_FAT || host == ZIPHOST_VMCMS || host == ZIPHOST_ATARI ||
                                    host == ZIPHOST_CPM || host == ZIPHOST_TOPS20);
  member->volumeLabel = (h.externalAttributes & 0x08) &&
                        (host == ZIPHOST_FAT || host == ZIPHOST_ATARI || host == ZIPHOST_HPFS || host == ZIPHOST_NTFS);
  member->dosAttributes = (h.externalAttributes & 0xFF) | 0x20;
  member->text = h.internalAttributes & 1;
  member->foreignName = false;
  if (member->lowerCase)
    for (char &c : member->name)
      if (c >= 'A' && c <= 'Z')
        c = (char)(c - 'A' + 'a');
}

// Writers without Zip64 kept only the low 16 bits of a count past 65,535: while the directory
// holds a further entry, and room for 65,536 more counted ones, the count goes on.
bool ZIPDIRECTORY::CountWrapped() {
  return directoryEnd == endPosition && position < directoryEnd && HasSignature(position, ZIPFORMAT_CENTRALSIG) &&
         end.entries + 0x10000 <= end.directorySize / ZIPFORMAT_CENTRALSIZE;
}

bool ZIPDIRECTORY::CheckEndFollows() {
  if (HasSignature(position, ZIPFORMAT_ENDSIG) || HasSignature(position, ZIPFORMAT_ZIP64ENDSIG))
    return true;
  report.Say("\nnote:  didn't find end-of-central-dir signature at end of central dir.\n");
  return false;
}

int ZIPDIRECTORY::Fail(int code) {
  Raise(code);
  return code;
}

int ZIPDIRECTORY::LocateData(const ZIPMEMBER &member, uint64_t *data) {
  int64_t at = (int64_t)member.header.localOffset + shift;
  if (at < 0) {
    // The member's own fault: the members after it are still extracted.
    report.Say("error [%s]:  attempt to seek before beginning of zipfile\n%s", archive.c_str(),
               ZIPDIRECTORY_BINARYHINT);
    return UNZIP_BADZIP;
  }
  uint64_t header = (uint64_t)at;
  bool moved = false;
  if (!FindLocalHeader(member, &header, &moved))
    return Fail(UNZIP_ERROR);
  uint8_t fixed[ZIPFORMAT_LOCALSIZE];
  ZIP_LOCALHEADER local;
  if (!input.ReadAt(header, fixed, sizeof(fixed)) || !ZipParseLocalHeader(fixed, &local)) {
    report.Say("\nfile #%llu:  bad local header\n", (unsigned long long)member.number);
    return Fail(UNZIP_ERROR);
  }
  uint64_t extra = header + ZIPFORMAT_LOCALSIZE + local.nameLength;
  if (extra > size || extra + local.extraLength > size) {
    report.Say(extra > size ? "%s:  bad filename length (%s)\n" : "%s:  bad extra field length (%s)\n",
               member.name.c_str(), "local");
    return Fail(UNZIP_ERROR);
  }
  *data = extra + local.extraLength;
  return moved ? Fail(UNZIP_ERROR) : UNZIP_OK;
}

// The first member sought tells whether the offsets really are shifted: an archive whose
// directory was moved but whose members were not keeps them unshifted.
bool ZIPDIRECTORY::FindLocalHeader(const ZIPMEMBER &member, uint64_t *at, bool *moved) {
  bool first = !dataLocated;
  dataLocated = true;
  if (HasSignature(*at, ZIPFORMAT_LOCALSIG))
    return true;
  report.Say("file #%llu:  bad zipfile offset (%s):  %lld\n", (unsigned long long)member.number, "local header sig",
             (long long)*at);
  if (!first || shift == 0 || !HasSignature(member.header.localOffset, ZIPFORMAT_LOCALSIG))
    return false;
  report.Say("  (attempting to re-compensate)\n");
  shift = 0;
  *at = member.header.localOffset;
  *moved = true;
  return true;
}

bool ZIPDATASOURCE::Read(uint8_t *buffer, size_t wanted, size_t *got) {
  uint64_t available = input.Size();
  available = available > at ? available - at : 0;
  size_t n = wanted;
  if (n > left)
    n = (size_t)left;
  if (n > available)
    n = (size_t)available;
  if (n && !input.ReadAt(at, buffer, n))
    return false;
  at += n;
  left -= n;
  *got = n;
  return true;
}
