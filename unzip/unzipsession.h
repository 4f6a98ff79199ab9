// An archive held open for a run of extractions: its directory is read once, and each extraction
// finds its member by name at once instead of walking the whole directory again. An extraction
// does and returns what the engine's call "unzip -qq ARCHIVE MEMBER -d FOLDER" does and returns.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>

#include "unzip/unzipconsole.h"
#include "unzip/unzipfiles.h"
#include "unzip/unzipoptions.h"
#include "unzip/unzippaths.h"
#include "unzip/zipdirectory.h"

class UNZIPSESSION {
public:
  UNZIPSESSION();
  UNZIPSESSION(const UNZIPSESSION &) = delete;
  UNZIPSESSION &operator=(const UNZIPSESSION &) = delete;

  // Opens the archive at path (or at path with ".zip" appended, as the engine's archive argument
  // does) and reads its directory. Returns the result of listing it.
  int Open(const std::string &path);
  // The entries read, in directory order.
  const std::vector<ZIPMEMBER> &Members() const { return Entries; }
  // Extracts the member name (as listed; every one of that name) below folder, whose last level
  // is created when missing. An archive that could not be opened is opened again first.
  int Extract(const std::string &name, const std::string &folder);

private:
  int Read(const std::string &archive);
  void Close();
  int PrepareRoot(const std::string &folder);
  std::vector<uint32_t> Named(const std::string &name) const;

  UNZIPCONSOLE Report;
  UNZIPCONSOLE Progress;
  UNZIPOPTIONS Options;
  std::string Archive;
  std::unique_ptr<uint8_t[]> Input;
  std::unique_ptr<uint8_t[]> Output;
  std::unique_ptr<UNZIPARCHIVEFILE> File;
  std::unique_ptr<ZIPDIRECTORY> Directory;
  std::vector<ZIPMEMBER> Entries;
  std::vector<uint32_t> ByName;      // indices of Entries by name, case ignored, then in directory order
  int Listed = UNZIP_OK;             // the result of reading the directory
  std::unique_ptr<UNZIPPATHS> Paths; // prepared for Root
  std::string Root;
};
