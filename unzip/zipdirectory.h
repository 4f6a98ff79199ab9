// Reader of a ZIP archive's central directory and local headers over any byte source: finds and
// checks the end record and its Zip64 record, walks the directory entries and finds each member's data, reporting
// every fault with its message and result code. No Windows header, so it is fuzzed natively.
#pragma once

#include "unzip/decoder.h"
#include "unzip/zipformat.h"

#include <stdint.h>

#include <string>
#include <vector>

// The archive's bytes.
class ZIPINPUT {
public:
  virtual uint64_t Size() = 0;
  // Reads size bytes at offset; false when not all of them could be read (buffer undefined).
  virtual bool ReadAt(uint64_t offset, void *buffer, size_t size) = 0;

protected:
  ~ZIPINPUT() = default;
};

// Receives the engine's messages, each a whole text with its own line ends.
class ZIPREPORT {
public:
  virtual void Message(const char *text) = 0;
  // printf-style convenience over Message.
  void Say(const char *fmt, ...) __attribute__((format(printf, 2, 3)));

protected:
  ~ZIPREPORT() = default;
};

// Host systems of the version-made-by field that the engine tells apart.
#define ZIPHOST_FAT 0
#define ZIPHOST_VMS 2
#define ZIPHOST_UNIX 3
#define ZIPHOST_VMCMS 4
#define ZIPHOST_ATARI 5
#define ZIPHOST_HPFS 6
#define ZIPHOST_CPM 9
#define ZIPHOST_TOPS20 10
#define ZIPHOST_NTFS 11
#define ZIPHOST_LAST 12 // every value above ZIPHOST_NTFS

// One central directory entry and what the engine derives from it.
struct ZIPMEMBER {
  ZIP_CENTRALHEADER header;
  std::string name; // every "\" turned into "/", lower case with lowerCase
  uint64_t number;  // 1 for the first entry
  unsigned host;
  bool lowerCase; // names from case-less systems: converted and matched ignoring case
  bool volumeLabel;
  unsigned dosAttributes; // archive bit always set
  bool text;
  bool foreignName; // stored as UTF-8 and not to be written in this system's code page
};

class ZIPDIRECTORY {
public:
  // archive is the name used in messages; keepCase is the "-U" option.
  ZIPDIRECTORY(ZIPINPUT &input, ZIPREPORT &report, const std::string &archive, bool keepCase);

  // Finds and checks the end record and the start of the directory. Returns the archive's
  // result so far: below UNZIP_BADZIP when the entries can be read with Next.
  int Open();
  // The archive comment as stored (after a successful Open).
  std::string Comment();
  // Reads the next entry into *member; false after the last one or on a fault, which then
  // raised Result(). The member is undefined when false is returned.
  bool Next(ZIPMEMBER *member);
  // The highest result met so far.
  int Result() const { return result; }
  // Finds the member's local header and stores the position of its data in *data whenever it
  // was found, even when the result is an error because the offsets had to be corrected;
  // *data is untouched otherwise. Returns the member's result.
  int LocateData(const ZIPMEMBER &member, uint64_t *data);

private:
  int Raise(int code);
  bool Empty() const { return end.entries == 0 && end.directorySize == 0; }
  int Fail(int code);
  bool FindEnd(uint64_t *position, ZIP_ENDRECORD *record);
  int ReadZip64End();
  bool NeedsZip64End() const;
  bool FindZip64End(const ZIP_ZIP64LOCATOR &locator, uint64_t locatorAt, uint64_t *at);
  int CheckZip64Directory();
  int CheckDisks();
  void FindExtraBytes();
  int CheckStart();
  bool HasSignature(uint64_t offset, uint32_t signature);
  bool ReadName(ZIPMEMBER *member);
  bool ReadZip64Extra(ZIPMEMBER *member, uint64_t at);
  void DeriveFlags(ZIPMEMBER *member);
  bool CheckEndFollows();
  bool CountWrapped();
  bool FindLocalHeader(const ZIPMEMBER &member, uint64_t *at, bool *moved);

  ZIPINPUT &input;
  ZIPREPORT &report;
  std::string archive;
  bool keepCase;
  int result = UNZIP_OK;
  uint64_t size = 0;
  uint64_t endPosition = 0;
  uint64_t directoryEnd = 0; // where the directory ends: the Zip64 end record or the end record
  ZIP_ENDRECORD end = {};
  int64_t shift = 0;     // extra bytes in front of the archive, added to every offset
  uint64_t position = 0; // of the next directory entry
  uint64_t entriesRead = 0;
  std::vector<uint8_t> extraField; // one entry's extra field, when it holds Zip64 values
  bool dataLocated = false;        // a first member's local header was sought
};

// The compressed data of one member, read from the archive in the decoder's own pieces.
class ZIPDATASOURCE : public DECODER_SOURCE {
public:
  ZIPDATASOURCE(ZIPINPUT &input, uint64_t start, uint64_t length) : input(input), at(start), left(length) {}
  bool Read(uint8_t *buffer, size_t wanted, size_t *got) override;

private:
  ZIPINPUT &input;
  uint64_t at;
  uint64_t left;
};
