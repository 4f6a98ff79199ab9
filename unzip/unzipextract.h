// Extraction of one selected member: the skip checks, the name mapping, the overwrite decision,
// decoding by method into the file with the running CRC-32, the file's time and attributes and
// the CRC check.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <string>

#include "unzip/decoder.h"
#include "unzip/unzipfiles.h"
#include "unzip/unzipoptions.h"
#include "unzip/unzippaths.h"
#include "unzip/zipdirectory.h"

class UNZIPEXTRACTOR {
public:
  // buffer holds UNZIPFILES_OUTPUTBUFFER bytes; everything stays the caller's. Messages go to
  // report, progress lines to progress.
  UNZIPEXTRACTOR(const UNZIPOPTIONS &options, ZIPREPORT &report, ZIPREPORT &progress, ZIPDIRECTORY &directory,
                 ZIPINPUT &input, UNZIPPATHS &paths, uint8_t *buffer);

  // Extracts, tests or prints one member as the options say. Returns the member's result;
  // *stop is set when the archive cannot go on (the output could not be written).
  int Extract(const ZIPMEMBER &member, bool *stop);

private:
  int Pass(const ZIPMEMBER &member, uint64_t data, bool *stop);
  bool Skipped(const ZIPMEMBER &member);
  int MapPath(const ZIPMEMBER &member, std::string *path, bool *done);
  bool Create(const ZIPMEMBER &member, const std::string &path, OWNEDHANDLE &file, bool *fresh, int *result);
  bool CannotCreate(const std::string &path, int *result);
  bool Replaces(const ZIPMEMBER &member, const std::string &path, const WIN32_FILE_ATTRIBUTE_DATA &existing,
                int *result);
  int WriteFile(const ZIPMEMBER &member, const std::string &path, uint64_t data, OWNEDHANDLE &file, bool fresh,
                bool *stop);
  int Output(const ZIPMEMBER &member, uint64_t data, HANDLE file, bool *stop);
  int Outcome(const ZIPMEMBER &member, DECODE_RESULT decoded, bool *stop);
  int CheckCrc(const ZIPMEMBER &member, uint32_t crc);
  void MethodError(const ZIPMEMBER &member, const char *quietText, const char *text);
  void Finish(const ZIPMEMBER &member, const std::string &path, OWNEDHANDLE &file, bool fresh);
  static DWORD Attributes(const ZIPMEMBER &member);

  const UNZIPOPTIONS &Options;
  ZIPREPORT &Report;
  ZIPREPORT &Progress;
  ZIPDIRECTORY &Directory;
  ZIPINPUT &Input;
  UNZIPPATHS &Paths;
  uint8_t *Buffer;
};
